// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "comm/CommThreads.h"
#include "core/SerialTypes.h"

#include <QByteArray>
#include <QObject>

#include <memory>

namespace zm::posix {
class SerialPort;
}

// One serial port with its line settings, three worker threads while open,
// and events that run on the UI thread. Use it from the UI thread only.
//
// Open never leaves anything half-open: false means inactive, nothing held,
// OnOpenError raised once and LastError() telling the errno. Close waits for
// the workers while dispatching UI events; a handler run from a worker's
// report must not close the component (Close would wait for that worker).
// Destroy it before the application object: the workers report through it.
//
// DeviceName is a port name from the device map (ttyUSB0, a virtual port) or
// an absolute device path. FlowControlDSR is kept as a property but has no
// effect on Linux, which has no DSR output flow control.
class TCommDevice : public QObject {
    Q_OBJECT
public:
    explicit TCommDevice(QObject *owner = nullptr);
    ~TCommDevice() override;

    bool Open();
    bool Close();
    void SetActive(bool active);
    bool Active() const { return m_active; }

    // Queues count bytes for the transmit thread; nothing while inactive.
    void Write(const char *data, int count);
    // Waits until received bytes are waiting and moves up to max of them into
    // buffer. Call it from OnRx only. 0 at once while inactive.
    int Read(char *buffer, int max);
    int GetReceived() const;
    bool GetCTS() const;
    bool GetDSR() const;
    bool GetRI() const;
    bool GetRLSD() const;
    // Discards what is queued in the driver in both directions.
    void Purge();
    // errno of the last failed Open; 0 after a successful one.
    int LastError() const { return m_lastError; }
    // The device the last Open used.
    QByteArray DevicePath() const { return m_devicePath; }

    QByteArray DeviceName() const { return m_deviceName; }
    int BaudRate() const { return m_baudRate; }
    TCommParity Parity() const { return m_parity; }
    TCommStopBits StopBits() const { return m_stopBits; }
    int ReadTimeout() const { return m_readTimeout; }
    int WriteTimeout() const { return m_writeTimeout; }
    bool DTR() const { return m_dtr; }
    bool RTS() const { return m_rts; }
    bool AutoRTS() const { return m_autoRts; }
    bool FlowControlCTS() const { return m_ctsFlow; }
    bool FlowControlDSR() const { return m_dsrFlow; }
    int RxBufferSize() const { return m_rxBufferSize; }
    int TxBufferSize() const { return m_txBufferSize; }
    TCommEvents MonitorEvents() const { return m_monitorEvents; }

    // Line settings and buffer sizes change only while inactive; the rest
    // apply at once to an open port as well.
    void SetDeviceName(const QByteArray &name);
    void SetBaudRate(int rate);     // clamped to 50 ... 115200
    void SetParity(int parity);     // 0 ... 4, others ignored
    void SetStopBits(int stopBits); // 0 ... 2, others ignored
    void SetReadTimeout(int ms);    // above 0, others ignored
    void SetWriteTimeout(int ms);   // above 0, others ignored
    void SetDTR(bool on);
    void SetRTS(bool on); // stays false under AutoRTS
    void SetAutoRTS(bool on);
    void SetFlowControlCTS(bool on);
    void SetFlowControlDSR(bool on);
    void SetMonitorEvents(TCommEvents events);
    void SetRxBufferSize(int size); // above 0, at most 16384
    void SetTxBufferSize(int size); // above 0, at most 16384

    // OnOpen, OnOpenError and OnTxEmpty are read when the event happens;
    // OnRx, OnRxError, OnTxError and OnCommEvent are copied into the threads
    // by Open, so changing them while active takes effect at the next Open.
    void SetOnOpen(TNotifyEvent handler) { m_onOpen = std::move(handler); }
    void SetOnOpenError(TNotifyEvent handler) { m_onOpenError = std::move(handler); }
    void SetOnTxEmpty(TNotifyEvent handler) { m_onTxEmpty = std::move(handler); }
    void SetOnTxError(TNotifyEvent handler) { m_onTxError = std::move(handler); }
    void SetOnRx(TNotifyEvent handler) { m_onRx = std::move(handler); }
    void SetOnRxError(TNotifyEvent handler) { m_onRxError = std::move(handler); }
    void SetOnCommEvent(TCommEventHandler handler) { m_onCommEvent = std::move(handler); }

    // The transmit thread's transmit-empty report: drops RTS under AutoRTS,
    // then raises OnTxEmpty with the component as Sender.
    void NotifyTxEmpty(QObject *Sender);

private:
    void OpenFailed(int err);
    void ApplyModemLines();
    std::uint32_t ModemStatus() const;

    std::unique_ptr<zm::posix::SerialPort> m_port;
    std::unique_ptr<TCommTxThread> m_txThread;
    std::unique_ptr<TCommRxThread> m_rxThread;
    std::unique_ptr<TCommEventThread> m_eventThread;
    bool m_active = false;
    int m_lastError = 0;
    QByteArray m_devicePath;

    QByteArray m_deviceName = QByteArrayLiteral("ttyS0");
    int m_baudRate = 9600;
    TCommParity m_parity = cpNone;
    TCommStopBits m_stopBits = csbOne;
    int m_readTimeout = 1000;
    int m_writeTimeout = 1000;
    bool m_dtr = false;
    bool m_rts = false;
    bool m_autoRts = false;
    bool m_ctsFlow = false;
    bool m_dsrFlow = false;
    int m_rxBufferSize = 16384;
    int m_txBufferSize = 16384;
    TCommEvents m_monitorEvents = 0;
    TNotifyEvent m_onOpen;
    TNotifyEvent m_onOpenError;
    TNotifyEvent m_onTxEmpty;
    TNotifyEvent m_onTxError;
    TNotifyEvent m_onRx;
    TNotifyEvent m_onRxError;
    TCommEventHandler m_onCommEvent;
};
