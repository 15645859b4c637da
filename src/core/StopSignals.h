// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <csignal>
#include <functional>
#include <initializer_list>
#include <vector>

class QSocketNotifier;

namespace zm {

// Termination signals turned into ordinary events on the UI thread, so that
// a program can send the modem back to data mode before it ends. The handler
// itself only writes the signal number into a pipe (the one thing that is
// safe there); a QSocketNotifier reads it in the event loop.
//
// Two ways to meet a signal that comes again:
//  - the window's: SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in
//    the launching terminal); the first calls onSignal once, and a later one
//    ends the program at once, for when the first could not;
//  - zmconf-cli's: each of the signals given is handed to onSignal, which
//    decides what a second one means.
// One instance at a time; the destructor restores the handlers it replaced.
class StopSignals : public QObject {
    Q_OBJECT
public:
    // The window's way.
    explicit StopSignals(std::function<void()> onFirstSignal, QObject *parent = nullptr);
    // Every one of these signals, each time it comes.
    StopSignals(std::initializer_list<int> signalNumbers, std::function<void(int signal)> onSignal,
                QObject *parent = nullptr);
    ~StopSignals() override;
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // False when the pipe could not be made; the signals then keep their default effect.
    bool active() const { return m_notifier != nullptr; }

private:
    void install(bool repeatEndsProgram);
    void readSignals();

    std::vector<int> m_signals;
    std::vector<struct sigaction> m_previous;
    std::function<void(int)> m_onSignal;
    bool m_onlyFirst = false;
    bool m_called = false;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace zm
