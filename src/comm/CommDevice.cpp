// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/CommDevice.h"

#include "comm/DeviceMap.h"
#include "comm/posix/SerialPort.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cerrno>

// Runs a serial port through a port object and three workers for receiving, transmitting and line
// events. Property setters store their values, and Open builds the port and workers from them,
// installs the handlers and starts the workers. While the device is active, calls go on to the
// port or to a worker; while inactive, reads and status queries give 0 or false. Under AutoRTS,
// Write raises RTS and the transmit-empty report lowers it again. Close reverses Open, and the
// destructor calls it.
Q_LOGGING_CATEGORY(lcComm, "zmconf.comm")

namespace {

constexpr int kMaxBuffer = 16384;

std::uint32_t eventMask(TCommEvents events)
{
    using namespace zm::posix;
    // Transmit-empty is in the mask whatever the caller asked for, so an empty event set still
    // gives EvTxEmpty.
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

TCommDevice::TCommDevice(QObject *owner)
    : QObject(owner)
{
}

TCommDevice::~TCommDevice()
{
    Close();
}

void TCommDevice::OpenFailed(int err)
{
    // Stored before the handler runs, so OnOpenError can already read LastError().
    m_lastError = err;
    qCInfo(lcComm) << "cannot open" << m_deviceName << ":" << qt_error_string(err);
    if (m_onOpenError)
        m_onOpenError(this);
}

bool TCommDevice::Open()
{
    if (m_active)
        return false;

    // Everything is built in locals and becomes the component's only when
    // every step has succeeded.
    const QByteArray path = zm::resolvePort(m_deviceName);
    // Set before the checks, so after a failed Open DevicePath() tells what was tried, or is empty
    // if the name did not resolve.
    m_devicePath = path;
    if (path.isEmpty()) {
        OpenFailed(ENOENT);
        return false;
    }
    int err = 0;
    const zm::posix::LineSettings settings{m_baudRate, m_parity, m_stopBits, m_ctsFlow};
    std::unique_ptr<zm::posix::SerialPort> port =
        zm::posix::SerialPort::open(path, settings, m_readTimeout, m_writeTimeout, &err);
    if (!port) {
        OpenFailed(err);
        return false;
    }
    auto rx = std::make_unique<TCommRxThread>(*port, m_rxBufferSize);
    auto tx = std::make_unique<TCommTxThread>(*port, m_txBufferSize);
    auto ev = std::make_unique<TCommEventThread>(*port);
    if (!rx->Valid() || !tx->Valid() || !ev->Valid()) {
        // errno is read before the resets, because destroying the workers and closing the port may
        // overwrite it. The workers hold a reference to *port, so they go first.
        err = errno;
        rx.reset();
        tx.reset();
        ev.reset();
        port.reset();
        OpenFailed(err);
        return false;
    }

    port->setDtr(m_dtr);
    // Under AutoRTS the line starts low even if RTS was requested; Write raises it.
    port->setRts(m_rts && !m_autoRts);
    port->setCommMask(eventMask(m_monitorEvents));

    rx->SetOnRx(m_onRx);
    rx->SetOnRxError(m_onRxError);
    // Goes through NotifyTxEmpty rather than a copy of the handler, so RTS is dropped even when no
    // OnTxEmpty is set.
    tx->SetOnTxEmpty([this](QObject *) { NotifyTxEmpty(this); });
    tx->SetOnTxError(m_onTxError);
    ev->SetOnCommEvent(m_onCommEvent);

    m_port = std::move(port);
    m_rxThread = std::move(rx);
    m_txThread = std::move(tx);
    m_eventThread = std::move(ev);
    // Set before the workers start, since a report may arrive at once and its handler needs Read
    // to work. The failure path below needs it too: Close returns early on an inactive device and
    // would leave the workers in place.
    m_active = true;
    if (!m_rxThread->Resume() || !m_txThread->Resume() || !m_eventThread->Resume()) {
        Close();
        OpenFailed(EAGAIN);
        return false;
    }
    m_lastError = 0;
    if (m_onOpen)
        m_onOpen(this);
    return true;
}

bool TCommDevice::Close()
{
    if (!m_active)
        return false;
    // Cleared first, so a nested Close during the wait returns false instead of tearing down
    // twice.
    m_active = false;

    // Taken out first, so that whatever runs while the workers are awaited
    // (UI events are dispatched meanwhile) finds a clean, inactive component.
    auto rx = std::move(m_rxThread);
    auto tx = std::move(m_txThread);
    auto ev = std::move(m_eventThread);
    auto port = std::move(m_port);

    // Handlers are detached before the workers are stopped, and the transmit-empty lambda, which
    // captures this, goes with them.
    rx->SetOnRx(nullptr);
    rx->SetOnRxError(nullptr);
    tx->SetOnTxEmpty(nullptr);
    tx->SetOnTxError(nullptr);
    ev->SetOnCommEvent(nullptr);

    // Terminate is called on all three before the first one is destroyed. The port outlives them
    // because each was built on a reference to it.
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
    if (active == m_active)
        return;
    if (active)
        Open();
    else
        Close();
}

void TCommDevice::Write(const char *data, int count)
{
    if (!m_active)
        return;
    // RTS goes up before the bytes are queued, so the line is already raised when the transmit
    // thread gets them.
    if (m_autoRts)
        m_port->setRts(true);
    m_txThread->Enqueue(data, count);
}

int TCommDevice::Read(char *buffer, int max)
{
    return m_active ? m_rxThread->Fetch(buffer, max) : 0;
}

int TCommDevice::GetReceived() const
{
    return m_active ? m_rxThread->Stored() : 0;
}

std::uint32_t TCommDevice::ModemStatus() const
{
    return m_active ? m_eventThread->ModemStatus() : 0;
}

bool TCommDevice::GetCTS() const
{
    return ModemStatus() & zm::posix::MsCtsOn;
}
bool TCommDevice::GetDSR() const
{
    return ModemStatus() & zm::posix::MsDsrOn;
}
bool TCommDevice::GetRI() const
{
    return ModemStatus() & zm::posix::MsRingOn;
}
bool TCommDevice::GetRLSD() const
{
    return ModemStatus() & zm::posix::MsRlsdOn;
}

void TCommDevice::Purge()
{
    if (m_active)
        m_port->purge();
}

void TCommDevice::NotifyTxEmpty(QObject *)
{
    // The check for m_active matters because m_port is null once Close has taken it out.
    if (m_autoRts && m_active)
        m_port->setRts(false);
    // Calls a copy, so a handler that replaces OnTxEmpty does not destroy the function it is
    // running in.
    if (const TNotifyEvent h = m_onTxEmpty)
        h(this);
}

void TCommDevice::ApplyModemLines()
{
    m_port->setDtr(m_dtr);
    // Under AutoRTS the line is left alone, as a transmission may be holding it up.
    if (!m_autoRts)
        m_port->setRts(m_rts);
}

void TCommDevice::SetDeviceName(const QByteArray &name)
{
    if (!m_active)
        m_deviceName = name;
}

void TCommDevice::SetBaudRate(int rate)
{
    // Out-of-range rates are pulled to the nearest limit, not rejected: 10 becomes 50 and 300000
    // becomes 115200.
    if (!m_active)
        m_baudRate = std::clamp(rate, 50, 115200);
}

void TCommDevice::SetParity(int parity)
{
    if (!m_active && parity >= cpNone && parity <= cpSpace)
        m_parity = static_cast<TCommParity>(parity);
}

void TCommDevice::SetStopBits(int stopBits)
{
    if (!m_active && stopBits >= csbOne && stopBits <= csbTwo)
        m_stopBits = static_cast<TCommStopBits>(stopBits);
}

void TCommDevice::SetReadTimeout(int ms)
{
    if (ms <= 0)
        return;
    m_readTimeout = ms;
    if (m_active)
        m_port->setReadInterval(ms);
}

void TCommDevice::SetWriteTimeout(int ms)
{
    if (ms <= 0)
        return;
    m_writeTimeout = ms;
    if (m_active)
        m_port->setWriteTimeout(ms);
}

void TCommDevice::SetDTR(bool on)
{
    m_dtr = on;
    if (m_active)
        m_port->setDtr(on);
}

void TCommDevice::SetRTS(bool on)
{
    // A request made under AutoRTS is dropped, not remembered, so switching AutoRTS off later
    // leaves RTS low until SetRTS is called again.
    m_rts = m_autoRts ? false : on;
    if (m_active && !m_autoRts)
        m_port->setRts(on);
}

void TCommDevice::SetAutoRTS(bool on)
{
    m_autoRts = on;
    if (on)
        m_rts = false;
    if (m_active)
        m_port->setRts(!on && m_rts);
}

void TCommDevice::SetFlowControlCTS(bool on)
{
    m_ctsFlow = on;
    if (m_active) {
        m_port->setCtsFlow(on);
        // DTR and RTS are set again from the stored values after the flow control change.
        ApplyModemLines();
    }
}

void TCommDevice::SetFlowControlDSR(bool on)
{
    // Linux has no output flow control by DSR: the value is only kept.
    m_dsrFlow = on;
    if (m_active)
        ApplyModemLines();
}

void TCommDevice::SetMonitorEvents(TCommEvents events)
{
    m_monitorEvents = events;
    if (m_active)
        m_port->setCommMask(eventMask(events));
}

void TCommDevice::SetRxBufferSize(int size)
{
    if (!m_active && size > 0)
        m_rxBufferSize = std::min(size, kMaxBuffer);
}

void TCommDevice::SetTxBufferSize(int size)
{
    if (!m_active && size > 0)
        m_txBufferSize = std::min(size, kMaxBuffer);
}
