// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/SerialDevice.h"

#include "comm/PortWatcher.h"
#include "comm/posix/SerialPort.h"
#include "core/Prompter.h"
#include "core/TerminalMessage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <cerrno>

Q_DECLARE_LOGGING_CATEGORY(lcComm)

namespace {

const QString kNotChosen = QStringLiteral("Не выбран");
const QByteArray kNoPort = QByteArrayLiteral("NULL");
// How soon a device that came back but could not be opened yet (udev still
// setting its mode, another program probing it) is tried again.
constexpr int kRetryMs = 1000;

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
        reason += QStringLiteral("\nДобавьте пользователя в группу dialout "
                                 "(sudo usermod -aG dialout $USER) и войдите в систему заново.");
    return reason;
}

} // namespace

TSerialDevice::TSerialDevice(TCommDevice *device, ReplyHandler onReply, QObject *parent)
    : QObject(parent)
    , txErrorTimer_(new QTimer(this))
    , device_(device)
    , onReply_(std::move(onReply))
    , watcher_(new TPortWatcher(this))
    , retryTimer_(new QTimer(this))
{
    EnumeratePorts();
    device_->SetActive(false);

    device_->SetOnOpenError([this](QObject *) { DeviceOpenError(); });
    device_->SetOnTxEmpty([this](QObject *) { DeviceTxEmpty(); });
    device_->SetOnTxError([this](QObject *) { DeviceTxError(); });
    device_->SetOnRx([this](QObject *) { DeviceRx(); });
    device_->SetOnCommEvent([this](QObject *, TCommEvents events) { DeviceCommEvent(events); });
    device_->SetReadTimeout(200);
    device_->SetWriteTimeout(200);
    rxBuffer_.resize(static_cast<size_t>(device_->RxBufferSize()));

    txErrorTimer_->setObjectName(QStringLiteral("TxErrorTimer"));
    txErrorTimer_->setInterval(333);
    connect(txErrorTimer_, &QTimer::timeout, this, &TSerialDevice::TxErrorTimerTick);
    txErrorTimer_->start();

    connect(watcher_, &TPortWatcher::changed, this, &TSerialDevice::DeviceMapChanged);
    retryTimer_->setSingleShot(true);
    retryTimer_->setInterval(kRetryMs);
    connect(retryTimer_, &QTimer::timeout, this, &TSerialDevice::DeviceMapChanged);
}

TSerialDevice::~TSerialDevice()
{
    txErrorTimer_->stop();
    device_->SetOnOpenError(nullptr);
    device_->SetOnTxEmpty(nullptr);
    device_->SetOnTxError(nullptr);
    device_->SetOnRx(nullptr);
    device_->SetOnCommEvent(nullptr);
    device_->SetActive(false);
}

std::vector<zm::SerialDeviceStruct> TSerialDevice::ListPorts() { return zm::enumerateSerialPorts(); }

void TSerialDevice::TellPortChange(bool chosen)
{
    if (onPortChange_)
        onPortChange_(chosen);
}

bool TSerialDevice::ChosenPortPresent() const
{
    if (std::any_of(ports_.begin(), ports_.end(),
                    [this](const zm::SerialDeviceStruct &p) { return p.Name == portName_; }))
        return true;
    // A device the operator named by its path is not in the map; it is there
    // as long as its node is.
    return portName_.startsWith('/') && zm::posix::nodeKind(portName_) == zm::posix::NodeKind::Terminal;
}

void TSerialDevice::EnumeratePorts()
{
    // A port being waited for is looked at like any other: it is not open.
    ports_ = zm::enumerateSerialPorts(lost_ ? kNoPort : portName_);
    // Links may lead somewhere new, and folders may have appeared.
    watcher_->rewatch();
    if (portName_ == kNoPort || lost_ || closing_ || ChosenPortPresent())
        return;
    PortVanished();
}

void TSerialDevice::PortVanished()
{
    // Whatever the transmit thread says about it belongs to the port being
    // closed; and closing dispatches events, in which neither the timer nor
    // the device watch may close it a second time.
    txErrorPending_ = false;
    closing_ = true;
    device_->Purge();
    device_->SetActive(false);
    closing_ = false;
    if (onPortLost_) {
        lost_ = true;
        UpdateStatus();
        onPortLost_();
        return;
    }
    TellPortChange(false);
    portName_ = kNoPort;
    // Without this the panel would go on naming the lost port until the next
    // change; the "no port" state shows "Не выбран" and no terminal.
    UpdateStatus();
}

void TSerialDevice::DeviceMapChanged()
{
    if (inReply_ || closing_) {
        // Closing a port here would wait for the receive thread, which waits
        // for the reply handler under us; or a close is already under way.
        retryTimer_->start();
        return;
    }
    EnumeratePorts();
    BuildPortMenu();
    TryReconnect();
}

void TSerialDevice::TryReconnect()
{
    if (!lost_)
        return;
    const auto back = std::find_if(ports_.begin(), ports_.end(), [this](const zm::SerialDeviceStruct &p) {
        return p.Identity == identity_;
    });
    if (back == ports_.end())
        return; // not there yet: the watcher will say when something comes
    if (!back->Available) {
        retryTimer_->start();
        return;
    }
    const QByteArray name = back->Name;
    portName_ = name;
    device_->SetDeviceName(name);
    reconnecting_ = true;
    device_->SetActive(true);
    reconnecting_ = false;
    if (!device_->Active()) {
        retryTimer_->start();
        UpdateStatus();
        return;
    }
    lost_ = false;
    retryTimer_->stop();
    qCInfo(lcComm) << "port" << name << "is back and open again";
    ports_ = zm::enumerateSerialPorts(portName_);
    BuildPortMenu();
    TellPortChange(true);
    UpdateStatus();
    if (onPortOpened_)
        onPortOpened_();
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

void TSerialDevice::ChooseName(const QByteArray &name)
{
    Q_EMIT portChosen(name);
    if (name == portName_ && !lost_)
        return;
    lost_ = false;
    retryTimer_->stop();
    portName_ = name;
    TellPortChange(true);
    device_->SetActive(false);
    // A transmit error belongs to the port it happened on: left pending, it
    // would close the newly chosen port at the next tick.
    txErrorPending_ = false;
    UpdateStatus();
    if (name == kNoPort)
        return;
    const auto entry = std::find_if(ports_.begin(), ports_.end(),
                                    [&](const zm::SerialDeviceStruct &p) { return p.Name == name; });
    identity_ = entry != ports_.end() ? entry->Identity : name;
    device_->SetDeviceName(name);
    device_->SetActive(true);
    TellPortChange(true);
    UpdateStatus();
    if (device_->Active() && onPortOpened_)
        onPortOpened_();
}

bool TSerialDevice::ChoosePort(const QByteArray &name)
{
    PortMenuClick();
    QByteArray chosen = name;
    auto found = std::find_if(ports_.begin(), ports_.end(),
                              [&](const zm::SerialDeviceStruct &p) { return p.Name == name; });
    if (found == ports_.end() && name.startsWith('/')) {
        // A path to a listed port chooses that port under its name.
        const QString canonical = QFileInfo(QFile::decodeName(name)).canonicalFilePath();
        found = std::find_if(ports_.begin(), ports_.end(), [&](const zm::SerialDeviceStruct &p) {
            return !canonical.isEmpty() &&
                   QFileInfo(QFile::decodeName(p.DevicePath)).canonicalFilePath() == canonical;
        });
    }
    if (found != ports_.end()) {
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

void TSerialDevice::DeviceOpenError()
{
    if (reconnecting_) {
        // Still waiting: the next try or the next change of the map decides.
        qCInfo(lcComm) << "port" << device_->DeviceName()
                       << "is back but cannot be opened yet:" << qt_error_string(device_->LastError());
        return;
    }
    TellPortChange(false);
    portName_ = kNoPort;
    EnumeratePorts();
    BuildPortMenu();
    UpdateStatus();
    const QString text = QStringLiteral("Невозможно открыть порт ") + QString::fromLocal8Bit(device_->DeviceName());
    const QString reason = openFailureReason(device_->LastError(), device_->DevicePath());
    if (prompter_)
        prompter_->message(text, QStringLiteral("Ошибка!"), zm::MsgError, reason);
    else
        qCWarning(lcComm).noquote() << text << '-' << reason;
}

bool TSerialDevice::SetLineParams(int baudRate, TCommStopBits stopBits, TCommParity parity)
{
    if (device_->Active() && device_->BaudRate() == baudRate && device_->StopBits() == stopBits
        && device_->Parity() == parity)
        return true;
    const bool wasActive = device_->Active();
    device_->SetActive(false);
    device_->SetBaudRate(baudRate);
    device_->SetStopBits(stopBits);
    device_->SetParity(parity);
    device_->SetActive(wasActive);
    UpdateStatus();
    return wasActive;
}

void TSerialDevice::Send(const char *text, unsigned length)
{
    auto message = makeMessage(text, length, kMessageSent);
    device_->Write(text, static_cast<int>(length));
    if (sink_)
        sink_->AddMessage(std::move(message));
}

void TSerialDevice::DeviceRx()
{
    unsigned n = static_cast<unsigned>(device_->Read(rxBuffer_.data(), static_cast<int>(rxBuffer_.size())));
    if (sink_)
        sink_->AddMessage(makeMessage(rxBuffer_.data(), n, kMessageReceived));
    if (onReply_) {
        // The reply handler may open a modal box; the receive thread waits for
        // it meanwhile, so the timer must not close the port from inside it.
        inReply_ = true;
        onReply_(rxBuffer_.data(), &n);
        inReply_ = false;
    }
}

void TSerialDevice::DeviceTxError() { txErrorPending_ = true; }

void TSerialDevice::TxErrorTimerTick()
{
    if (!txErrorPending_ || inReply_ || closing_)
        return;
    txErrorTimer_->stop();
    closing_ = true;
    device_->SetActive(false);
    closing_ = false;
    if (onPortLost_) {
        // A port whose device is gone is waited for; one that is still there
        // failed, and is given up as before.
        ports_ = zm::enumerateSerialPorts(portName_);
        if (!ChosenPortPresent()) {
            PortVanished();
            BuildPortMenu();
            txErrorTimer_->start();
            return;
        }
    }
    TellPortChange(false);
    portName_ = kNoPort;
    EnumeratePorts();
    BuildPortMenu();
    UpdateStatus();
    txErrorPending_ = false;
    txErrorTimer_->start();
}

void TSerialDevice::DeviceTxEmpty()
{
    if (!isClosing_ || !isClosing_())
        return;
    if (requestQuit_)
        requestQuit_();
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
    if (device_->Active()) {
        now.text = QString::fromLocal8Bit(device_->DeviceName()) + QLatin1Char(' ') +
                   QString::number(device_->BaudRate()) + QStringLiteral("-8") +
                   QLatin1Char("NOEMS"[device_->Parity()]) + QLatin1Char("152"[device_->StopBits()]);
        now.terminal = Status::EnableTerminal;
    } else if (lost_) {
        now.text = QString::fromLocal8Bit(portName_) + QStringLiteral(": ожидание");
        now.toolTip = QStringLiteral("Порт ") + QString::fromLocal8Bit(portName_) +
                      QStringLiteral(" пропал. Когда это устройство появится снова, порт будет "
                                     "открыт с теми же настройками.");
    } else {
        now.text = kNotChosen;
        if (portName_ == kNoPort)
            now.terminal = Status::DisableTerminal;
    }
    status_ = now;
    Q_EMIT statusChanged();
}
