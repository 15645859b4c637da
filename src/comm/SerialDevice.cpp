// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/SerialDevice.h"

#include "comm/PortWatcher.h"
#include "comm/posix/SerialPort.h"
#include "core/Prompter.h"
#include "core/TerminalMessage.h"
#include "core/Tick.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <cerrno>

Q_DECLARE_LOGGING_CATEGORY(lcComm)

namespace {

// Translated where it is shown: the translator is installed after static initialisation.
const char *const kNotChosen = QT_TRANSLATE_NOOP("TSerialDevice", "Не выбран");
// How soon a device that came back but could not be opened yet (udev still
// setting its mode, another program probing it) is tried again.
constexpr int kRetryMs = 1000;
// The transmit-error check's step: the send clock's.
constexpr qint64 kTxErrorStepMs = zm::kTickMs;

std::unique_ptr<TerminalMessage> makeMessage(const char *data, unsigned length, std::uint8_t kind)
{
    auto m = std::make_unique<TerminalMessage>();
    m->text = QByteArray(data, static_cast<qsizetype>(length));
    m->length = length;
    m->kind = kind;
    return m;
}

QString openFailureReason(int err, const QByteArray &path)
{
    if (zm::posix::errorKind(err) == zm::posix::PortError::NotSerial) {
        const QString why = zm::nonTerminalReason(path);
        if (!why.isEmpty())
            return why;
    }
    QString reason = qt_error_string(err);
    if (zm::posix::errorKind(err) == zm::posix::PortError::AccessDenied)
        reason += QCoreApplication::translate("TSerialDevice",
                                              "\nДобавьте пользователя в группу dialout "
                                              "(sudo usermod -aG dialout $USER) и войдите в систему заново.");
    return reason;
}

} // namespace

TSerialDevice::TSerialDevice(TCommDevice *device, ReplyHandler onReply, QObject *parent)
    : QObject(parent)
    , m_txErrorTimer(new QTimer(this))
    , m_device(device)
    , m_onReply(std::move(onReply))
    , m_watcher(new TPortWatcher(this))
    , m_retryTimer(new QTimer(this))
{
    EnumeratePorts();
    m_device->SetActive(false);

    m_device->SetOnOpenError([this](QObject *) { DeviceOpenError(); });
    m_device->SetOnTxEmpty([this](QObject *) { DeviceTxEmpty(); });
    m_device->SetOnTxError([this](QObject *) { DeviceTxError(); });
    m_device->SetOnRx([this](QObject *) { DeviceRx(); });
    m_device->SetOnCommEvent([this](QObject *, TCommEvents events) { DeviceCommEvent(events); });
    m_device->SetReadTimeout(200);
    m_device->SetWriteTimeout(200);
    m_rxBuffer.resize(static_cast<size_t>(m_device->RxBufferSize()));

    m_txErrorTimer->setObjectName(QStringLiteral("TxErrorTimer"));
    m_txErrorTimer->setSingleShot(true);
    // Never early: a step that came a little before its time would be
    // followed by another one at once.
    m_txErrorTimer->setTimerType(Qt::PreciseTimer);
    connect(m_txErrorTimer, &QTimer::timeout, this, &TSerialDevice::TxErrorTimerTick);
    m_txErrorSteps.start();

    connect(m_watcher, &TPortWatcher::changed, this, &TSerialDevice::DeviceMapChanged);
    connect(m_watcher, &TPortWatcher::rescanningStarted, this, [this] {
        qCWarning(lcComm).noquote() << "no watch on the devices (" + m_watcher->rescanReason() +
                                           "): ports are rescanned every"
                                    << TPortWatcher::kRescanMs / 1000 << "s";
        UpdateStatus();
    });
    m_retryTimer->setSingleShot(true);
    m_retryTimer->setInterval(kRetryMs);
    connect(m_retryTimer, &QTimer::timeout, this, &TSerialDevice::DeviceMapChanged);
}

TSerialDevice::~TSerialDevice()
{
    m_txErrorTimer->stop();
    m_device->SetOnOpenError(nullptr);
    m_device->SetOnTxEmpty(nullptr);
    m_device->SetOnTxError(nullptr);
    m_device->SetOnRx(nullptr);
    m_device->SetOnCommEvent(nullptr);
    m_device->SetActive(false);
}

std::vector<zm::SerialDeviceStruct> TSerialDevice::ListPorts()
{
    return zm::enumerateSerialPorts();
}

void TSerialDevice::TellPortChange(bool chosen)
{
    if (m_onPortChange)
        m_onPortChange(chosen);
}

bool TSerialDevice::ChosenPortPresent() const
{
    if (std::any_of(m_ports.begin(), m_ports.end(),
                    [this](const zm::SerialDeviceStruct &p) { return p.Name == m_portName; }))
        return true;
    // A device the operator named by its path is not in the map; it is there
    // as long as its node is.
    return m_portName && m_portName->startsWith('/') &&
           zm::posix::nodeKind(*m_portName) == zm::posix::NodeKind::Terminal;
}

void TSerialDevice::EnumeratePorts()
{
    // A port being waited for is looked at like any other: it is not open.
    m_ports = zm::enumerateSerialPorts(m_lost ? zm::PortChoice() : m_portName);
    // Links may lead somewhere new, and folders may have appeared.
    m_watcher->rewatch();
    if (!m_portName || m_lost || m_closing || ChosenPortPresent())
        return;
    PortVanished();
}

void TSerialDevice::PortVanished()
{
    // Whatever the transmit thread says about it belongs to the port being
    // closed; and closing dispatches events, in which neither the timer nor
    // the device watch may close it a second time.
    m_txErrorPending = false;
    m_closing = true;
    m_device->Purge();
    m_device->SetActive(false);
    m_closing = false;
    if (m_onPortLost) {
        m_lost = true;
        UpdateStatus();
        m_onPortLost();
        return;
    }
    TellPortChange(false);
    m_portName.reset();
    // Without this the panel would go on naming the lost port until the next
    // change; the "no port" state shows "Не выбран" and no terminal.
    UpdateStatus();
}

void TSerialDevice::DeviceMapChanged()
{
    if (m_inReply || m_closing) {
        // Closing a port here would wait for the receive thread, which waits
        // for the reply handler under us; or a close is already under way.
        m_retryTimer->start();
        return;
    }
    EnumeratePorts();
    BuildPortMenu();
    TryReconnect();
}

void TSerialDevice::TryReconnect()
{
    if (!m_lost)
        return;
    const auto back = std::find_if(m_ports.begin(), m_ports.end(), [this](const zm::SerialDeviceStruct &p) {
        return p.Identity == m_identity;
    });
    if (back == m_ports.end())
        return; // not there yet: the watcher will say when something comes
    if (!m_linkStamp.isEmpty() && back->LinkStamp == m_linkStamp)
        return; // the old link's pty number, now another program's terminal
    if (!back->Available) {
        m_retryTimer->start();
        return;
    }
    const QByteArray name = back->Name;
    m_portName = name;
    m_linkStamp = back->LinkStamp;
    m_device->SetDeviceName(name);
    m_reconnecting = true;
    m_device->SetActive(true);
    m_reconnecting = false;
    if (!m_device->Active()) {
        m_retryTimer->start();
        UpdateStatus();
        return;
    }
    m_lost = false;
    m_retryTimer->stop();
    qCInfo(lcComm) << "port" << name << "is back and open again";
    m_ports = zm::enumerateSerialPorts(m_portName);
    BuildPortMenu();
    TellPortChange(true);
    UpdateStatus();
    if (m_onPortOpened)
        m_onPortOpened();
}

void TSerialDevice::BuildPortMenu()
{
    Q_EMIT portsChanged();
}

void TSerialDevice::PortMenuClick()
{
    EnumeratePorts();
    BuildPortMenu();
}

void TSerialDevice::ChooseName(const zm::PortChoice &name)
{
    Q_EMIT portChosen(name);
    if (name == m_portName && !m_lost)
        return;
    m_lost = false;
    m_retryTimer->stop();
    m_portName = name;
    TellPortChange(true);
    m_device->SetActive(false);
    // A transmit error belongs to the port it happened on: left pending, it
    // would close the newly chosen port at the next tick.
    m_txErrorPending = false;
    UpdateStatus();
    if (!name)
        return;
    const auto entry = std::find_if(m_ports.begin(), m_ports.end(),
                                    [&](const zm::SerialDeviceStruct &p) { return p.Name == *name; });
    m_identity = entry != m_ports.end() ? entry->Identity : *name;
    m_linkStamp = entry != m_ports.end() ? entry->LinkStamp : QByteArray();
    m_device->SetDeviceName(*name);
    m_device->SetActive(true);
    TellPortChange(true);
    UpdateStatus();
    if (m_device->Active() && m_onPortOpened)
        m_onPortOpened();
}

bool TSerialDevice::ChoosePort(const QByteArray &name)
{
    PortMenuClick();
    QByteArray chosen = name;
    auto found = std::find_if(m_ports.begin(), m_ports.end(),
                              [&](const zm::SerialDeviceStruct &p) { return p.Name == name; });
    if (found == m_ports.end() && name.startsWith('/')) {
        // A path to a listed port chooses that port under its name.
        const QString canonical = QFileInfo(QFile::decodeName(name)).canonicalFilePath();
        found = std::find_if(m_ports.begin(), m_ports.end(), [&](const zm::SerialDeviceStruct &p) {
            return !canonical.isEmpty() &&
                   QFileInfo(QFile::decodeName(p.DevicePath)).canonicalFilePath() == canonical;
        });
    }
    if (found != m_ports.end()) {
        chosen = found->Name;
    } else {
        // Known but not listed: a path of its own, or a virtual link to
        // something that is not a terminal, which the opening refuses.
        const QByteArray path = zm::resolvePort(name);
        if (path.isEmpty() || zm::posix::nodeKind(path) == zm::posix::NodeKind::Missing)
            return false;
    }
    ChooseName(chosen);
    return true;
}

// The port failed (its opening, or the transmitter): it is no longer the
// chosen one, and the list and the panel say so.
void TSerialDevice::GiveUpPort()
{
    TellPortChange(false);
    m_portName.reset();
    EnumeratePorts();
    BuildPortMenu();
    UpdateStatus();
}

void TSerialDevice::DeviceOpenError()
{
    if (m_reconnecting) {
        // Still waiting: the next try or the next change of the map decides.
        qCInfo(lcComm) << "port" << m_device->DeviceName()
                       << "is back but cannot be opened yet:" << qt_error_string(m_device->LastError());
        return;
    }
    GiveUpPort();
    const QString text = QCoreApplication::translate("TSerialDevice", "Невозможно открыть порт ") +
                         QString::fromLocal8Bit(m_device->DeviceName());
    const QString reason = openFailureReason(m_device->LastError(), m_device->DevicePath());
    if (m_prompter)
        m_prompter->message(text, QCoreApplication::translate("TSerialDevice", "Ошибка!"), zm::MsgError,
                            reason);
    else
        qCWarning(lcComm).noquote() << text << '-' << reason;
}

bool TSerialDevice::SetLineParams(int baudRate, TCommStopBits stopBits, TCommParity parity)
{
    if (m_device->Active() && m_device->BaudRate() == baudRate && m_device->StopBits() == stopBits &&
        m_device->Parity() == parity)
        return true;
    const bool wasActive = m_device->Active();
    m_device->SetActive(false);
    m_device->SetBaudRate(baudRate);
    m_device->SetStopBits(stopBits);
    m_device->SetParity(parity);
    m_device->SetActive(wasActive);
    UpdateStatus();
    return wasActive;
}

void TSerialDevice::Send(const char *text, unsigned length)
{
    auto message = makeMessage(text, length, kMessageSent);
    m_device->Write(text, static_cast<int>(length));
    if (m_sink)
        m_sink->AddMessage(std::move(message));
}

void TSerialDevice::DeviceRx()
{
    unsigned n =
        static_cast<unsigned>(m_device->Read(m_rxBuffer.data(), static_cast<int>(m_rxBuffer.size())));
    if (m_sink)
        m_sink->AddMessage(makeMessage(m_rxBuffer.data(), n, kMessageReceived));
    if (m_onReply) {
        // The reply handler may open a modal box; the receive thread waits for
        // it meanwhile, so the timer must not close the port from inside it.
        m_inReply = true;
        m_onReply(m_rxBuffer.data(), &n);
        m_inReply = false;
    }
}

void TSerialDevice::DeviceTxError()
{
    m_txErrorPending = true;
    ArmTxErrorTick();
}

void TSerialDevice::SetTxErrorTicksByHand(bool byHand)
{
    m_txErrorByHand = byHand;
    if (byHand)
        m_txErrorTimer->stop();
    else if (m_txErrorPending)
        ArmTxErrorTick();
}

// The next 333 ms step, unless one is already due.
void TSerialDevice::ArmTxErrorTick()
{
    if (m_txErrorByHand || m_txErrorHandling || m_txErrorTimer->isActive())
        return;
    const qint64 into = m_txErrorSteps.elapsed() % kTxErrorStepMs;
    m_txErrorTimer->start(static_cast<int>(kTxErrorStepMs - into));
}

void TSerialDevice::TxErrorTimerTick()
{
    if (!m_txErrorPending)
        return;
    if (m_inReply || m_closing) {
        ArmTxErrorTick();
        return;
    }
    m_txErrorTimer->stop();
    // As the free-running timer this replaces was stopped here: no step
    // until this one is done.
    m_txErrorHandling = true;
    m_closing = true;
    m_device->SetActive(false);
    m_closing = false;
    if (m_onPortLost) {
        // A port whose device is gone is waited for; one that is still there
        // failed, and is given up as before.
        m_ports = zm::enumerateSerialPorts(m_portName);
        if (!ChosenPortPresent()) {
            PortVanished();
            BuildPortMenu();
            m_txErrorHandling = false;
            m_txErrorSteps.restart();
            if (m_txErrorPending)
                ArmTxErrorTick();
            return;
        }
    }
    GiveUpPort();
    m_txErrorPending = false;
    m_txErrorHandling = false;
    m_txErrorSteps.restart();
}

void TSerialDevice::DeviceTxEmpty()
{
    if (!m_isClosing || !m_isClosing())
        return;
    if (m_requestQuit)
        m_requestQuit();
    else
        QCoreApplication::quit();
}

void TSerialDevice::DeviceCommEvent(TCommEvents events)
{
    // A receive error needs no reset on Linux: the driver latches no error
    // state that would hold reception, so it goes on by itself.
    Q_UNUSED(events);
}

void TSerialDevice::UpdateStatus()
{
    Status now;
    if (m_device->Active()) {
        now.text = QString::fromLocal8Bit(m_device->DeviceName()) + QLatin1Char(' ') +
                   QString::number(m_device->BaudRate()) + QStringLiteral("-8") +
                   QLatin1Char("NOEMS"[m_device->Parity()]) + QLatin1Char("152"[m_device->StopBits()]);
        now.terminal = Status::EnableTerminal;
    } else if (m_lost) {
        now.text = QString::fromLocal8Bit(m_portName.value_or(QByteArray())) +
                   QCoreApplication::translate("TSerialDevice", ": ожидание");
        now.toolTip = QCoreApplication::translate("TSerialDevice", "Порт ") +
                      QString::fromLocal8Bit(m_portName.value_or(QByteArray())) +
                      QCoreApplication::translate("TSerialDevice",
                                                  " пропал. Когда это устройство появится снова, порт будет "
                                                  "открыт с теми же настройками.");
    } else {
        now.text = QCoreApplication::translate("TSerialDevice", kNotChosen);
        if (!m_portName)
            now.terminal = Status::DisableTerminal;
    }
    if (m_watcher->rescanning()) {
        // Not an error, but the operator would wonder why a plugged adapter
        // takes a moment to show up.
        const QString note = QCoreApplication::translate(
            "TSerialDevice", "Порты проверяются каждые 2 с: система не дала следить за устройствами.");
        now.toolTip = now.toolTip.isEmpty() ? note : now.toolTip + QLatin1Char('\n') + note;
    }
    m_status = now;
    Q_EMIT statusChanged();
}
