// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/CommDevice.h"

#include "comm/DeviceMap.h"
#include "comm/posix/SerialPort.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cerrno>

Q_LOGGING_CATEGORY(lcComm, "zmconf.comm")

namespace {

constexpr int kMaxBuffer = 16384;

std::uint32_t eventMask(TCommEvents events)
{
    using namespace zm::posix;
    std::uint32_t mask = EvTxEmpty;
    if (events & commEventBit(ceBreak))
        mask |= EvBreak;
    if (events & commEventBit(ceRxError))
        mask |= EvErr;
    if (events & commEventBit(ceCTS))
        mask |= EvCts;
    if (events & commEventBit(ceDSR))
        mask |= EvDsr;
    if (events & commEventBit(ceRLSD))
        mask |= EvRlsd;
    if (events & commEventBit(ceRing))
        mask |= EvRing;
    return mask;
}

} // namespace

TCommDevice::TCommDevice(QObject *owner) : QObject(owner) {}

TCommDevice::~TCommDevice() { Close(); }

void TCommDevice::OpenFailed(int err)
{
    lastError_ = err;
    qCInfo(lcComm) << "cannot open" << deviceName_ << ":" << qt_error_string(err);
    if (onOpenError_)
        onOpenError_(this);
}

bool TCommDevice::Open()
{
    if (active_)
        return false;

    // Everything is built in locals and becomes the component's only when
    // every step has succeeded.
    const QByteArray path = zm::resolvePort(deviceName_);
    devicePath_ = path;
    if (path.isEmpty()) {
        OpenFailed(ENOENT);
        return false;
    }
    int err = 0;
    const zm::posix::LineSettings settings{baudRate_, parity_, stopBits_, ctsFlow_};
    std::unique_ptr<zm::posix::SerialPort> port =
        zm::posix::SerialPort::open(path, settings, readTimeout_, writeTimeout_, &err);
    if (!port) {
        OpenFailed(err);
        return false;
    }
    auto rx = std::make_unique<TCommRxThread>(*port, rxBufferSize_);
    auto tx = std::make_unique<TCommTxThread>(*port, txBufferSize_);
    auto ev = std::make_unique<TCommEventThread>(*port);
    if (!rx->Valid() || !tx->Valid() || !ev->Valid()) {
        err = errno;
        rx.reset();
        tx.reset();
        ev.reset();
        port.reset();
        OpenFailed(err);
        return false;
    }

    port->setDtr(dtr_);
    port->setRts(rts_ && !autoRts_);
    port->setCommMask(eventMask(monitorEvents_));

    rx->SetOnRx(onRx_);
    rx->SetOnRxError(onRxError_);
    tx->SetOnTxEmpty([this](QObject *) { NotifyTxEmpty(this); });
    tx->SetOnTxError(onTxError_);
    ev->SetOnCommEvent(onCommEvent_);

    port_ = std::move(port);
    rxThread_ = std::move(rx);
    txThread_ = std::move(tx);
    eventThread_ = std::move(ev);
    active_ = true;
    if (!rxThread_->Resume() || !txThread_->Resume() || !eventThread_->Resume()) {
        Close();
        OpenFailed(EAGAIN);
        return false;
    }
    lastError_ = 0;
    if (onOpen_)
        onOpen_(this);
    return true;
}

bool TCommDevice::Close()
{
    if (!active_)
        return false;
    active_ = false;

    // Taken out first, so that whatever runs while the workers are awaited
    // (UI events are dispatched meanwhile) finds a clean, inactive component.
    auto rx = std::move(rxThread_);
    auto tx = std::move(txThread_);
    auto ev = std::move(eventThread_);
    auto port = std::move(port_);

    rx->SetOnRx(nullptr);
    rx->SetOnRxError(nullptr);
    tx->SetOnTxEmpty(nullptr);
    tx->SetOnTxError(nullptr);
    ev->SetOnCommEvent(nullptr);

    rx->Terminate();
    tx->Terminate();
    ev->Terminate();
    rx.reset();
    tx.reset();
    ev.reset();
    port.reset();
    return true;
}

void TCommDevice::SetActive(bool active)
{
    if (active == active_)
        return;
    if (active)
        Open();
    else
        Close();
}

void TCommDevice::Write(const char *data, int count)
{
    if (!active_)
        return;
    if (autoRts_)
        port_->setRts(true);
    txThread_->Enqueue(data, count);
}

int TCommDevice::Read(char *buffer, int max)
{
    return active_ ? rxThread_->Fetch(buffer, max) : 0;
}

int TCommDevice::GetReceived() const { return active_ ? rxThread_->Stored() : 0; }

std::uint32_t TCommDevice::ModemStatus() const { return active_ ? eventThread_->ModemStatus() : 0; }

bool TCommDevice::GetCTS() const { return ModemStatus() & zm::posix::MsCtsOn; }
bool TCommDevice::GetDSR() const { return ModemStatus() & zm::posix::MsDsrOn; }
bool TCommDevice::GetRI() const { return ModemStatus() & zm::posix::MsRingOn; }
bool TCommDevice::GetRLSD() const { return ModemStatus() & zm::posix::MsRlsdOn; }

void TCommDevice::Purge()
{
    if (active_)
        port_->purge();
}

void TCommDevice::NotifyTxEmpty(QObject *)
{
    if (autoRts_ && active_)
        port_->setRts(false);
    if (const TNotifyEvent h = onTxEmpty_)
        h(this);
}

void TCommDevice::ApplyModemLines()
{
    port_->setDtr(dtr_);
    if (!autoRts_)
        port_->setRts(rts_);
}

void TCommDevice::SetDeviceName(const QByteArray &name)
{
    if (!active_)
        deviceName_ = name;
}

void TCommDevice::SetBaudRate(int rate)
{
    if (!active_)
        baudRate_ = std::clamp(rate, 50, 115200);
}

void TCommDevice::SetParity(int parity)
{
    if (!active_ && parity >= cpNone && parity <= cpSpace)
        parity_ = static_cast<TCommParity>(parity);
}

void TCommDevice::SetStopBits(int stopBits)
{
    if (!active_ && stopBits >= csbOne && stopBits <= csbTwo)
        stopBits_ = static_cast<TCommStopBits>(stopBits);
}

void TCommDevice::SetReadTimeout(int ms)
{
    if (ms <= 0)
        return;
    readTimeout_ = ms;
    if (active_)
        port_->setReadInterval(ms);
}

void TCommDevice::SetWriteTimeout(int ms)
{
    if (ms <= 0)
        return;
    writeTimeout_ = ms;
    if (active_)
        port_->setWriteTimeout(ms);
}

void TCommDevice::SetDTR(bool on)
{
    dtr_ = on;
    if (active_)
        port_->setDtr(on);
}

void TCommDevice::SetRTS(bool on)
{
    rts_ = autoRts_ ? false : on;
    if (active_ && !autoRts_)
        port_->setRts(on);
}

void TCommDevice::SetAutoRTS(bool on)
{
    autoRts_ = on;
    if (on)
        rts_ = false;
    if (active_)
        port_->setRts(!on && rts_);
}

void TCommDevice::SetFlowControlCTS(bool on)
{
    ctsFlow_ = on;
    if (active_) {
        port_->setCtsFlow(on);
        ApplyModemLines();
    }
}

void TCommDevice::SetFlowControlDSR(bool on)
{
    // Linux has no output flow control by DSR: the value is only kept.
    dsrFlow_ = on;
    if (active_)
        ApplyModemLines();
}

void TCommDevice::SetMonitorEvents(TCommEvents events)
{
    monitorEvents_ = events;
    if (active_)
        port_->setCommMask(eventMask(events));
}

void TCommDevice::SetRxBufferSize(int size)
{
    if (!active_ && size > 0)
        rxBufferSize_ = std::min(size, kMaxBuffer);
}

void TCommDevice::SetTxBufferSize(int size)
{
    if (!active_ && size > 0)
        txBufferSize_ = std::min(size, kMaxBuffer);
}
