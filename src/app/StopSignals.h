// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <csignal>
#include <functional>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in the launching
// terminal) close the main window as its close button would, so the modem
// is sent back to data mode before the program ends. A second signal ends
// the program at once, for when the first one could not. One instance at a
// time; the destructor restores the handlers it replaced.
class StopSignals : public QObject {
public:
    explicit StopSignals(std::function<void()> onFirstSignal, QObject *parent = nullptr);
    ~StopSignals() override;
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    bool active() const { return m_notifier != nullptr; }

private:
    static void handle(int signal);
    void readSignal();

    std::function<void()> m_onFirstSignal;
    QSocketNotifier *m_notifier = nullptr;
    struct sigaction m_previous[3] = {};
    bool m_called = false;
};
