// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The device map: which serial ports exist and which device each one opens.
// It is the union of the kernel's serial ttys (every <sysfs>/NAME with a
// `device` link that is not virtual, opened as <dev>/NAME) and the virtual
// ports (every symbolic link in <runtime dir>/zmconf/ports; file name = port
// name, target = device; dangling links are left out). Widget-free.
namespace zm {

struct DeviceMapRoots {
    QString sysClassTty;  // normally /sys/class/tty
    QString dev;          // normally /dev
    QString virtualPorts; // normally QStandardPaths::RuntimeLocation + /zmconf/ports
};

DeviceMapRoots defaultDeviceMapRoots();
// The roots every lookup uses from now on; tests point them at a temporary tree.
void setDeviceMapRoots(const DeviceMapRoots &roots);
DeviceMapRoots deviceMapRoots();

struct DeviceMapEntry {
    QByteArray name;       // ttyUSB0, or the virtual link's name
    QByteArray devicePath; // what to open
    QString description;   // USB product and manufacturer; empty for others
    bool uartCheck = false; // a serial-core ttyS port that may have no UART
};

// Every entry, naturally sorted by name (ttyS2, ttyS10, ttyUSB0). Nothing is opened.
std::vector<DeviceMapEntry> readDeviceMap();
// The device a port name opens; an absolute path stands for itself. Empty when
// the name is not in the device map.
QByteArray resolvePort(const QByteArray &name);

// Prefix first, then the number, so ttyS2 < ttyS10 < ttyUSB0.
bool naturalLess(const QByteArray &a, const QByteArray &b);

// One port as the " Порт " menu and `zmconf-cli` list it.
struct SerialDeviceStruct {
    QByteArray Name;
    bool Available = false; // the probe could open it; false for the chosen port, which is not probed
    QByteArray DevicePath;
    QString Description;
    int Error = 0; // errno of a failed probe
};

// The device map with every port probed except `chosen`. Ports whose probe
// fails are listed unavailable; only serial-core ports with no UART behind
// them are left out.
std::vector<SerialDeviceStruct> enumerateSerialPorts(const QByteArray &chosen = QByteArrayLiteral("NULL"));

} // namespace zm
