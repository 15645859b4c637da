// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "comm/DeviceMap.h"

#include <QByteArray>
#include <QObject>

#include <memory>
#include <thread>
#include <vector>

// Finding the modem: every free port is asked, at the same time, whether a
// modem sits on it. Opening a port raises DTR, which resets some boards, so
// nothing here runs except on the operator's request, and a port that is
// busy, denied or already chosen is never opened. Each port tried is opened
// raw at 9600 8N1 with DTR and RTS low, sent the poll "at*c" (and "ati0"
// after an "OK", as the dialogue does), and a modem that names itself is
// sent "ATO" so it goes back to data mode as it was found; then the port is
// closed with the line settings it had put back. Widget-free.
namespace zm {

struct PortProbe {
    QByteArray port;       // the port's name in the device map
    QByteArray devicePath; // what was opened
    bool answered = false; // a modem named itself
    QByteArray model;      // "ZM" and the three bytes after it, as the dialogue takes it
    QByteArray reply;      // everything the port sent
    int error = 0;         // errno when the port could not be opened
};

// The time a modem has to answer: the dialogue's reply time (6 ticks).
inline constexpr int kProbeMs = 2000;

// Tries every port given, all at once, and gives one result per port in the
// same order. Blocks for at most about timeoutMs.
std::vector<PortProbe> probePorts(const std::vector<SerialDeviceStruct> &ports, int timeoutMs = kProbeMs);

// The ports a search tries: every port of the device map that is free and
// allowed to us, except the chosen one.
std::vector<SerialDeviceStruct> portsToTry(const PortChoice &chosen);

// The search off the UI thread: start() tries the ports in a thread of its
// own; finished() comes on the object's thread with results() filled.
class PortFinder : public QObject {
    Q_OBJECT
public:
    explicit PortFinder(QObject *parent = nullptr);
    // Waits for a search under way.
    ~PortFinder() override;

    // False when a search is under way already.
    bool start(std::vector<SerialDeviceStruct> ports, int timeoutMs = kProbeMs);
    bool running() const { return m_running; }
    const std::vector<PortProbe> &results() const { return m_results; }
    // The probes whose modem answered.
    std::vector<PortProbe> answered() const;

Q_SIGNALS:
    void finished();

private:
    void done(std::vector<PortProbe> results);

    std::thread m_thread;
    bool m_running = false;
    std::vector<PortProbe> m_results;
};

} // namespace zm
