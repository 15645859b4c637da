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
    bool Active() const { return active_; }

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
    int LastError() const { return lastError_; }
    // The device the last Open used.
    QByteArray DevicePath() const { return devicePath_; }

    QByteArray DeviceName() const { return deviceName_; }
    int BaudRate() const { return baudRate_; }
    TCommParity Parity() const { return parity_; }
    TCommStopBits StopBits() const { return stopBits_; }
    int ReadTimeout() const { return readTimeout_; }
    int WriteTimeout() const { return writeTimeout_; }
    bool DTR() const { return dtr_; }
    bool RTS() const { return rts_; }
    bool AutoRTS() const { return autoRts_; }
    bool FlowControlCTS() const { return ctsFlow_; }
    bool FlowControlDSR() const { return dsrFlow_; }
    int RxBufferSize() const { return rxBufferSize_; }
    int TxBufferSize() const { return txBufferSize_; }
    TCommEvents MonitorEvents() const { return monitorEvents_; }

    // Line settings and buffer sizes change only while inactive; the rest
    // apply at once to an open port as well.
    void SetDeviceName(const QByteArray &name);
    void SetBaudRate(int rate);          // clamped to 50 ... 115200
    void SetParity(int parity);          // 0 ... 4, others ignored
    void SetStopBits(int stopBits);      // 0 ... 2, others ignored
    void SetReadTimeout(int ms);         // above 0, others ignored
    void SetWriteTimeout(int ms);        // above 0, others ignored
    void SetDTR(bool on);
    void SetRTS(bool on);                // stays false under AutoRTS
    void SetAutoRTS(bool on);
    void SetFlowControlCTS(bool on);
    void SetFlowControlDSR(bool on);
    void SetMonitorEvents(TCommEvents events);
    void SetRxBufferSize(int size);      // above 0, at most 16384
    void SetTxBufferSize(int size);      // above 0, at most 16384

    // OnOpen, OnOpenError and OnTxEmpty are read when the event happens;
    // OnRx, OnRxError, OnTxError and OnCommEvent are copied into the threads
    // by Open, so changing them while active takes effect at the next Open.
    void SetOnOpen(TNotifyEvent handler) { onOpen_ = std::move(handler); }
    void SetOnOpenError(TNotifyEvent handler) { onOpenError_ = std::move(handler); }
    void SetOnTxEmpty(TNotifyEvent handler) { onTxEmpty_ = std::move(handler); }
    void SetOnTxError(TNotifyEvent handler) { onTxError_ = std::move(handler); }
    void SetOnRx(TNotifyEvent handler) { onRx_ = std::move(handler); }
    void SetOnRxError(TNotifyEvent handler) { onRxError_ = std::move(handler); }
    void SetOnCommEvent(TCommEventHandler handler) { onCommEvent_ = std::move(handler); }

    // The transmit thread's transmit-empty report: drops RTS under AutoRTS,
    // then raises OnTxEmpty with the component as Sender.
    void NotifyTxEmpty(QObject *Sender);

private:
    void OpenFailed(int err);
    void ApplyModemLines();
    std::uint32_t ModemStatus() const;

    std::unique_ptr<zm::posix::SerialPort> port_;
    std::unique_ptr<TCommTxThread> txThread_;
    std::unique_ptr<TCommRxThread> rxThread_;
    std::unique_ptr<TCommEventThread> eventThread_;
    bool active_ = false;
    int lastError_ = 0;
    QByteArray devicePath_;

    QByteArray deviceName_ = QByteArrayLiteral("ttyS0");
    int baudRate_ = 9600;
    TCommParity parity_ = cpNone;
    TCommStopBits stopBits_ = csbOne;
    int readTimeout_ = 1000;
    int writeTimeout_ = 1000;
    bool dtr_ = false;
    bool rts_ = false;
    bool autoRts_ = false;
    bool ctsFlow_ = false;
    bool dsrFlow_ = false;
    int rxBufferSize_ = 16384;
    int txBufferSize_ = 16384;
    TCommEvents monitorEvents_ = 0;
    TNotifyEvent onOpen_;
    TNotifyEvent onOpenError_;
    TNotifyEvent onTxEmpty_;
    TNotifyEvent onTxError_;
    TNotifyEvent onRx_;
    TNotifyEvent onRxError_;
    TCommEventHandler onCommEvent_;
};
