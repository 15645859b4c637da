// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/SerialDevice.h"

#include "comm/posix/SerialPort.h"
#include "core/Prompter.h"
#include "core/TerminalMessage.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <cerrno>

Q_DECLARE_LOGGING_CATEGORY(lcComm)

namespace {

const QString kNotChosen = QStringLiteral("Не выбран");
const QByteArray kNoPort = QByteArrayLiteral("NULL");

std::unique_ptr<TerminalMessage> makeMessage(const char *data, unsigned length, std::uint8_t kind)
{
    auto m = std::make_unique<TerminalMessage>();
    m->text = QByteArray(data, static_cast<qsizetype>(length));
    m->length = length;
    m->kind = kind;
    return m;
}

QString openFailureReason(int err)
{
    QString reason = qt_error_string(err);
    if (zm::posix::errorKind(err) == zm::posix::PortError::AccessDenied)
        reason += QStringLiteral("\nДобавьте пользователя в группу dialout "
                                 "(sudo usermod -aG dialout $USER) и войдите в систему заново.");
    return reason;
}

} // namespace

TSerialDevice::TSerialDevice(TCommDevice *device, QMenu *portMenu, QAction *terminalMenu, ReplyHandler onReply,
                             QLabel *statusPanel, QObject *parent)
    : QObject(parent), txErrorTimer_(new QTimer(this)), device_(device), portMenu_(portMenu),
      terminalMenu_(terminalMenu), onReply_(std::move(onReply)), statusPanel_(statusPanel),
      portGroup_(new QActionGroup(this))
{
    EnumeratePorts();
    device_->SetActive(false);
    portGroup_->setExclusive(true);
    if (portMenu_) {
        connect(portMenu_, &QMenu::aboutToShow, this, &TSerialDevice::PortMenuClick);
        portMenu_->setToolTipsVisible(true);
    }
    BuildPortMenu();

    device_->SetOnOpenError([this](QObject *) { DeviceOpenError(); });
    device_->SetOnTxEmpty([this](QObject *) { DeviceTxEmpty(); });
    device_->SetOnTxError([this](QObject *) { DeviceTxError(); });
    device_->SetOnRx([this](QObject *) { DeviceRx(); });
    device_->SetOnCommEvent([this](QObject *, TCommEvents events) { DeviceCommEvent(events); });
    device_->SetReadTimeout(200);
    device_->SetWriteTimeout(200);
    rxBuffer_.resize(static_cast<size_t>(device_->RxBufferSize()));

    if (terminalMenu_) {
        connect(terminalMenu_, &QAction::triggered, this, &TSerialDevice::TerminalMenuClick);
        terminalMenu_->setEnabled(false);
    }

    txErrorTimer_->setObjectName(QStringLiteral("TxErrorTimer"));
    txErrorTimer_->setInterval(333);
    connect(txErrorTimer_, &QTimer::timeout, this, &TSerialDevice::TxErrorTimerTick);
    txErrorTimer_->start();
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

void TSerialDevice::EnumeratePorts()
{
    ports_ = zm::enumerateSerialPorts(portName_);
    if (portName_ == kNoPort)
        return;
    const bool present = std::any_of(ports_.begin(), ports_.end(),
                                     [this](const zm::SerialDeviceStruct &p) { return p.Name == portName_; });
    if (present)
        return;
    device_->Purge();
    device_->SetActive(false);
    txErrorPending_ = false;
    TellPortChange(false);
    portName_ = kNoPort;
    // Without this the panel would go on naming the lost port until the next
    // change; the "no port" state shows "Не выбран" and no terminal.
    UpdateStatus();
}

void TSerialDevice::BuildPortMenu()
{
    const auto old = portGroup_->actions();
    for (QAction *a : old) {
        portGroup_->removeAction(a);
        if (portMenu_)
            portMenu_->removeAction(a);
        // Later: the action being triggered may be one of these.
        a->deleteLater();
    }
    if (!portMenu_)
        return;

    auto addItem = [this](const QString &caption, int tag) {
        auto *item = new QAction(caption, portMenu_);
        item->setCheckable(true);
        item->setData(tag);
        portGroup_->addAction(item);
        portMenu_->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { PortItemClick(item); });
        return item;
    };
    addItem(QStringLiteral("Отключен"), 0)->setChecked(portName_ == kNoPort);
    for (size_t i = 0; i < ports_.size(); ++i) {
        const zm::SerialDeviceStruct &p = ports_[i];
        QString caption = QString::fromLocal8Bit(p.Name);
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *item = addItem(caption, static_cast<int>(i) + 1);
        item->setToolTip(p.Description);
        if (p.Name == portName_)
            item->setChecked(true);
        else
            item->setEnabled(p.Available);
    }
}

void TSerialDevice::PortMenuClick()
{
    EnumeratePorts();
    BuildPortMenu();
}

void TSerialDevice::PortItemClick(QAction *item) { ChooseItem(item->data().toInt(), item); }

void TSerialDevice::ChooseItem(int tag, QAction *item)
{
    if (tag < 0 || static_cast<size_t>(tag) > ports_.size())
        return;
    const QByteArray name = tag == 0 ? kNoPort : ports_[static_cast<size_t>(tag) - 1].Name;
    if (item)
        item->setChecked(true);
    if (name == portName_)
        return;
    portName_ = name;
    TellPortChange(true);
    device_->SetActive(false);
    // A transmit error belongs to the port it happened on: left pending, it
    // would close the newly chosen port at the next tick.
    txErrorPending_ = false;
    UpdateStatus();
    if (name == kNoPort)
        return;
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
    const auto found = std::find_if(ports_.begin(), ports_.end(),
                                    [&](const zm::SerialDeviceStruct &p) { return p.Name == name; });
    if (found == ports_.end())
        return false;
    const int tag = static_cast<int>(found - ports_.begin()) + 1;
    const auto items = portGroup_->actions();
    const auto item = std::find_if(items.begin(), items.end(), [&](QAction *a) { return a->data().toInt() == tag; });
    ChooseItem(tag, item == items.end() ? nullptr : *item);
    return true;
}

void TSerialDevice::DeviceOpenError()
{
    TellPortChange(false);
    portName_ = kNoPort;
    EnumeratePorts();
    BuildPortMenu();
    UpdateStatus();
    const QString text = QStringLiteral("Невозможно открыть порт ") + QString::fromLocal8Bit(device_->DeviceName());
    const QString reason = openFailureReason(device_->LastError());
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
    if (!txErrorPending_ || inReply_)
        return;
    txErrorTimer_->stop();
    device_->SetActive(false);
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
    if (!statusPanel_)
        return;
    if (device_->Active()) {
        const QString text = QString::fromLocal8Bit(device_->DeviceName()) + QLatin1Char(' ')
            + QString::number(device_->BaudRate()) + QStringLiteral("-8")
            + QLatin1Char("NOEMS"[device_->Parity()]) + QLatin1Char("152"[device_->StopBits()]);
        statusPanel_->setText(text);
        if (terminalMenu_)
            terminalMenu_->setEnabled(true);
        return;
    }
    statusPanel_->setText(kNotChosen);
    if (portName_ == kNoPort) {
        if (terminalMenu_)
            terminalMenu_->setEnabled(false);
        if (sink_)
            sink_->hideTerminal();
    }
}

void TSerialDevice::TerminalMenuClick()
{
    if (sink_)
        sink_->showTerminal();
    if (portMenu_ && portMenu_->parentWidget())
        portMenu_->parentWidget()->window()->activateWindow();
}
