// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ModemSession.h"

#include "comm/CommDevice.h"
#include "comm/SerialDevice.h"
#include "core/Prompter.h"
#include "dialogue/ModemDialogue.h"
#include "dialogue/Protocol.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace zm {

ModemSession::ModemSession(DialogueState &state, ParamSet &params, ISessionHost &host, IPrompter &prompter,
                           QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_params(params)
    , m_host(host)
    , m_prompter(&prompter)
    , m_dialogue(std::make_unique<ModemDialogue>(state, params, asHost(), prompter))
    , m_device(new TCommDevice(this))
    , m_sendTimer(new QTimer(this))
    , m_isClosing([this] { return m_state.Closing; })
{
    // The port's name until one is chosen, the line until the dialogue sets
    // its own, and room for a whole settings list either way.
    m_device->SetDeviceName(QByteArrayLiteral("COM1"));
    m_device->SetBaudRate(9600);
    m_device->SetReadTimeout(1000);
    m_device->SetWriteTimeout(1000);
    m_device->SetRxBufferSize(16384);
    m_device->SetTxBufferSize(16384);

    m_sendTimer->setObjectName(QStringLiteral("ModemSendTimer"));
    m_sendTimer->setInterval(proto::kTickMs);
    // A coarse timer would round 333 ms down to 325 and shorten every tick-counted time.
    m_sendTimer->setTimerType(Qt::PreciseTimer);
    connect(m_sendTimer, &QTimer::timeout, this, &ModemSession::tick);
}

ModemSession::~ModemSession()
{
    shutdown();
}

void ModemSession::setPrompter(IPrompter &prompter)
{
    m_prompter = &prompter;
    m_dialogue = std::make_unique<ModemDialogue>(m_state, m_params, asHost(), prompter);
    if (m_serial) {
        m_dialogue->setLine(m_serial.get());
        m_serial->SetPrompter(m_prompter);
    }
}

void ModemSession::setTerminalSink(ITerminalSink *sink)
{
    m_sink = sink;
    if (m_serial)
        m_serial->SetTerminalSink(sink);
}

void ModemSession::startPorts()
{
    if (m_serial)
        return;
    m_serial = std::make_unique<TSerialDevice>(m_device, [this](char *data, unsigned *length) {
        m_dialogue->ParseReply(data, length);
        Q_EMIT replied();
    });
    m_serial->SetOnPortChange([this](bool reopened) {
        m_dialogue->OnPortChange(reopened);
        Q_EMIT portChanged(reopened);
    });
    m_serial->SetOnPortOpened([this] { m_dialogue->OnPortOpened(); });
    if (m_waitForLostPort)
        m_serial->SetOnPortLost([this] { m_dialogue->OnPortLost(); });
    m_serial->SetPrompter(m_prompter);
    m_serial->SetTerminalSink(m_sink);
    m_serial->SetIsClosing([this] { return m_isClosing(); });
    m_serial->SetRequestQuit([this] { m_host.requestQuit(); });
    connect(m_serial.get(), &TSerialDevice::portsChanged, this, &ModemSession::portsChanged);
    m_dialogue->setLine(m_serial.get());
}

bool ModemSession::choosePort(const QByteArray &name)
{
    if (!m_serial)
        return false;
    if (m_serial->ChoosePort(name))
        return true;
    m_prompter->message(QCoreApplication::translate("zm::ModemSession", "Порт ") +
                            QString::fromLocal8Bit(name) +
                            QCoreApplication::translate("zm::ModemSession", " не найден"),
                        QCoreApplication::translate("zm::ModemSession", "Ошибка!"), MsgError);
    return false;
}

void ModemSession::tick()
{
    // After a sleep, or the shortened wait back to the beat, the next tick
    // comes at the pace again.
    m_sleepTicks = 0;
    backToPace();
    if (m_halted)
        return;
    m_dialogue->OnModemSendTimer();
    Q_EMIT ticked();
}

void ModemSession::halt()
{
    m_halted = true;
    m_sendTimer->stop();
}

void ModemSession::shutdown()
{
    m_sendTimer->stop();
    if (m_dialogue)
        m_dialogue->setLine(nullptr);
    m_serial.reset();
}

void ModemSession::backToPace()
{
    if (!m_offPace)
        return;
    m_offPace = false;
    m_sendTimer->setInterval(proto::kTickMs);
}

void ModemSession::startSendTimer()
{
    // Once a run is ending no further step may run (it could poll the modem
    // back into command mode).
    backToPace();
    if (!m_halted)
        m_sendTimer->start();
}

void ModemSession::stopSendTimer()
{
    m_sendTimer->stop();
    m_sleepTicks = 0;
    backToPace();
}

// One wake-up per poll or presence check instead of three a second: the
// clock's next expiry moves on by the ticks the dialogue says are idle, so
// the tick after them comes exactly when it would have.
bool ModemSession::sleepSendTimer(int ticks)
{
    if (m_halted || !m_sendTimer->isActive() || m_offPace || m_sendTimer->interval() != proto::kTickMs)
        return false;
    if (!m_host.mayIdle(ticks))
        return false;
    const int toNext = std::clamp(m_sendTimer->remainingTime(), 0, proto::kTickMs);
    m_sleepTicks = ticks;
    m_sleepFirstTickMs = toNext;
    m_sleepClock.start();
    m_offPace = true;
    m_sendTimer->start(toNext + ticks * proto::kTickMs);
    return true;
}

int ModemSession::wakeSendTimer()
{
    if (m_sleepTicks == 0)
        return 0;
    const qint64 elapsed = m_sleepClock.elapsed();
    const int passed = elapsed < m_sleepFirstTickMs
                           ? 0
                           : static_cast<int>(std::min<qint64>(
                                 m_sleepTicks, (elapsed - m_sleepFirstTickMs) / proto::kTickMs + 1));
    m_sleepTicks = 0;
    // Back on the beat: the next tick when the first one not yet passed is due.
    const qint64 next = m_sleepFirstTickMs + qint64(passed) * proto::kTickMs;
    m_sendTimer->start(static_cast<int>(std::max<qint64>(0, next - elapsed)));
    return passed;
}

void ModemSession::requestQuit()
{
    m_host.requestQuit();
}

void ModemSession::setMainWindowEnabled(bool enabled)
{
    Q_EMIT mainWindowEnabled(enabled);
}

void ModemSession::setModemMenuEnabled(bool enabled)
{
    Q_EMIT modemMenuEnabled(enabled);
}

void ModemSession::showStatus(const QString &text, StatusColour colour)
{
    Q_EMIT statusChanged(text, colour);
}

void ModemSession::showProgress(bool visible, int position)
{
    Q_EMIT progressChanged(visible, position);
}

void ModemSession::setModelPanel(const QString &text)
{
    Q_EMIT modelChanged(text);
}

void ModemSession::settingsMatchModem()
{
    Q_EMIT settingsMatchedModem();
}

void ModemSession::showOperation(const QString &text, bool stoppable)
{
    Q_EMIT operationChanged(text, stoppable);
}

int ModemSession::report(const Outcome &outcome)
{
    return m_host.report(outcome);
}

} // namespace zm
