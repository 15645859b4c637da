// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Line.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The device map: which serial ports exist and which device each one opens.
// It is the union of the kernel's serial ttys (every <sysfs>/NAME with a
// `device` link that is not virtual, opened as <dev>/NAME; a ttyS port whose
// <sysfs>/NAME/type says there is no UART is left out) and the virtual ports
// (every symbolic link in <runtime dir>/zmconf/ports; file name = port name,
// target = device). Only terminals are in it: a link or node that leads to a
// regular file, FIFO, socket or any other device is left out.
//
// A virtual port's provider may keep a lock (flock or fcntl) on the file
// NAME.lock beside its link for as long as it serves the port. When that
// file exists the link is in the map only while someone holds a lock on it,
// so a link left behind by a provider that was killed is never followed
// into whatever terminal reuses its pty number. Without the file, a link is
// in the map while its target exists.
//
// Nothing here opens a device: whether a port is busy comes from the kernel's
// lock table (/proc/locks) and UUCP lock files, whether it may be opened from
// its mode and the caller's groups. Widget-free.
namespace zm {

struct DeviceMapRoots {
    QString sysClassTty;  // normally /sys/class/tty
    QString dev;          // normally /dev (by-id names under <dev>/serial/by-id)
    QString virtualPorts; // normally QStandardPaths::RuntimeLocation + /zmconf/ports
    QString lockTable = QStringLiteral("/proc/locks");
    QString uucpLocks = QStringLiteral("/run/lock");
};

DeviceMapRoots defaultDeviceMapRoots();
// The roots every lookup uses from now on; tests point them at a temporary tree.
void setDeviceMapRoots(const DeviceMapRoots &roots);
DeviceMapRoots deviceMapRoots();

struct DeviceMapEntry {
    QByteArray name;       // ttyUSB0, or the virtual link's name
    QByteArray devicePath; // what to open
    QString description;   // USB product and manufacturer; empty for others
    // The same text when the same device comes back, whatever name it then
    // gets: its /dev/serial/by-id name, else its USB serial number, else its
    // port name (always the name for a virtual port).
    QByteArray identity;
    qint64 providerPid = 0; // who holds the virtual port's lock file; 0 if none
    // For a virtual port without a lock file: which link this is (its inode
    // and change time). Nothing vouches for such a link's target, so only a
    // link made anew may be taken for the device that went; the old link's
    // pty number may since belong to another program. Empty for the others.
    QByteArray linkStamp;
};

// Every entry, naturally sorted by name (ttyS2, ttyS10, ttyUSB0). Nothing is opened.
std::vector<DeviceMapEntry> readDeviceMap();
// The device a port name opens; an absolute path stands for itself. A
// virtual link that leads to something other than a terminal resolves to
// its target too, so that the opening can refuse it with that reason; a
// link whose provider is gone resolves to nothing. Empty when the name is
// not known.
QByteArray resolvePort(const QByteArray &name);

// Prefix first, then the number, so ttyS2 < ttyS10 < ttyUSB0.
bool naturalLess(const QByteArray &a, const QByteArray &b);

// Why path cannot serve as a port, for people: "… — не терминал (обычный
// файл)"; empty when it is a terminal.
QString nonTerminalReason(const QByteArray &path);

// One port as the " Порт " menu and `zmconf-cli` list it.
struct SerialDeviceStruct {
    QByteArray Name;
    bool Available = false; // free and allowed to us; false for the chosen port, which is not looked at
    QByteArray DevicePath;
    QString Description;
    QByteArray Identity;
    QByteArray LinkStamp; // DeviceMapEntry::linkStamp
    int Error = 0;        // EBUSY or EACCES when not available
    QString Reason; // for people: "занят — minicom (PID 1234)", "нет доступа — группа dialout"
};

// The device map with every port looked at except `chosen`. A port that is
// busy or that we may not open is listed unavailable with its reason.
std::vector<SerialDeviceStruct> enumerateSerialPorts(const PortChoice &chosen = std::nullopt);

} // namespace zm
