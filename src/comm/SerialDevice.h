// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "comm/CommDevice.h"
#include "comm/DeviceMap.h"
#include "core/Line.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QTimer;
class ITerminalSink;
namespace zm {
class IPrompter;
}

// The port manager: lists the device map's ports under the " Порт " menu,
// opens the chosen one on the TCommDevice, shows it in the status panel,
// writes and echoes outgoing text, hands every received block to the reply
// handler, and closes the port when it is lost. Everything runs on the UI
// thread. It must be destroyed before the TCommDevice it drives.
//
// OnPortChange(true) is told when the operator chooses a port, before the old
// port closes and again after the new one opened (or failed). OnPortChange(false)
// is told when the port is lost or failed to open, while PortName() still
// names it. OnPortOpened is told once more after that second OnPortChange(true)
// when the chosen port is open, and at no other time (never for "Отключен", a
// failed opening, or a reopening with other line settings).
class TSerialDevice : public QObject, public zm::ILine {
    Q_OBJECT
public:
    using ReplyHandler = std::function<void(char *data, unsigned *length)>;
    using PortChangeHandler = std::function<void(bool)>;
    using PortOpenedHandler = std::function<void()>;

    // Any of the widgets may be null. Enumerates and builds the menu at once.
    TSerialDevice(TCommDevice *device, QMenu *portMenu, QAction *terminalMenu, ReplyHandler onReply,
                  QLabel *statusPanel, QObject *parent = nullptr);
    ~TSerialDevice() override;

    void Send(const char *text, unsigned length) override;
    bool SetLineParams(int baudRate, TCommStopBits stopBits, TCommParity parity) override;
    QByteArray PortName() const override { return portName_; }

    void SetOnPortChange(PortChangeHandler handler) { onPortChange_ = std::move(handler); }
    void SetOnPortOpened(PortOpenedHandler handler) { onPortOpened_ = std::move(handler); }
    // The open-failure box goes here; without one it is only logged.
    void SetPrompter(zm::IPrompter *prompter) { prompter_ = prompter; }
    // Echo of the traffic and the terminal window's visibility; may be null.
    void SetTerminalSink(ITerminalSink *sink) { sink_ = sink; }
    // When isClosing says so, the next transmitter-empty report calls
    // requestQuit (QCoreApplication::quit unless set).
    void SetIsClosing(std::function<bool()> isClosing) { isClosing_ = std::move(isClosing); }
    void SetRequestQuit(std::function<void()> requestQuit) { requestQuit_ = std::move(requestQuit); }

    // Chooses the port exactly as the operator's click on its menu item would
    // (also one whose probe failed: its opening then fails with the reason).
    // False, and nothing done, when the name is not in the device map.
    bool ChoosePort(const QByteArray &name);

    // Every port of the device map, probed; needs no widgets or event loop.
    static std::vector<zm::SerialDeviceStruct> ListPorts();

    const std::vector<zm::SerialDeviceStruct> &Ports() const { return ports_; }
    bool TxErrorPending() const { return txErrorPending_; }

    // The " Порт " menu is being opened: enumerate and rebuild it.
    void PortMenuClick();
    // Every 333 ms: closes the port after a transmit error.
    void TxErrorTimerTick();
    void EnumeratePorts();
    void BuildPortMenu();
    void UpdateStatus();

private:
    void PortItemClick(QAction *item);
    void ChooseItem(int tag, QAction *item);
    void TerminalMenuClick();
    void DeviceOpenError();
    void DeviceTxEmpty();
    void DeviceTxError();
    void DeviceRx();
    void DeviceCommEvent(TCommEvents events);
    void TellPortChange(bool chosen);

    std::vector<zm::SerialDeviceStruct> ports_;
    std::vector<char> rxBuffer_;
    QByteArray portName_ = QByteArrayLiteral("NULL");
    QTimer *txErrorTimer_;
    TCommDevice *device_;
    QPointer<QMenu> portMenu_;
    QPointer<QAction> terminalMenu_;
    ReplyHandler onReply_;
    QPointer<QLabel> statusPanel_;
    PortChangeHandler onPortChange_;
    PortOpenedHandler onPortOpened_;
    QActionGroup *portGroup_;
    zm::IPrompter *prompter_ = nullptr;
    ITerminalSink *sink_ = nullptr;
    std::function<bool()> isClosing_;
    std::function<void()> requestQuit_;
    bool txErrorPending_ = false;
    bool inReply_ = false;
};
