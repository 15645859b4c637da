// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace zmcli {

// SIGINT and SIGTERM turned into an ordinary event on the UI thread. The
// handler itself only writes the signal number into a pipe (the one thing
// that is safe there); a QSocketNotifier reads it and calls onSignal, so the
// session can end its dialogue with the modem properly. One instance at a
// time; the previous handlers come back when it is destroyed.
class SignalPipe : public QObject {
    Q_OBJECT
public:
    explicit SignalPipe(std::function<void(int signal)> onSignal, QObject *parent = nullptr);
    ~SignalPipe() override;
    // False when the pipe could not be made; signals then keep their default effect.
    bool valid() const { return m_notifier != nullptr; }

private:
    void readSignals();

    std::function<void(int)> m_onSignal;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace zmcli
