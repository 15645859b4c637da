// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "comm/CommDevice.h"
#include "comm/DeviceMap.h"
#include "core/Line.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QTimer;
namespace zm {
class ITerminalSink;
}
class TPortWatcher;
namespace zm {
class IPrompter;
}

// The port manager: keeps the device map's ports, opens the chosen one on the
// TCommDevice, writes and echoes outgoing text, hands every received block to
// the reply handler, and closes the port when it is lost. Everything runs on
// the UI thread. It must be destroyed before the TCommDevice it drives. It
// knows no window: the " Порт " menu and the port's status panel are the
// window's view of it (comm/PortMenu), which follows portsChanged,
// portChosen and statusChanged.
//
// OnPortChange(true) is told when the operator chooses a port, before the old
// port closes and again after the new one opened (or failed). OnPortChange(false)
// is told when the port is lost or failed to open, while PortName() still
// names it. OnPortOpened is told once more after that second OnPortChange(true)
// when the chosen port is open, and when a lost port has been reopened, and at
// no other time (never for "Отключен", a failed opening, or a reopening with
// other line settings).
//
// The list follows the devices as they come and go (TPortWatcher), so a
// menu built from it is current even while it is open; listing opens no port.
//
// Reconnection is for those who set OnPortLost: when the open port's device
// goes away, the manager closes it but keeps its name and line settings,
// shows it as waiting, and tells OnPortLost instead of OnPortChange(false).
// When the same device comes back (same by-id name or USB serial number,
// or for a virtual port the same name; for one without a lock file only
// through a link made anew) it is reopened with those settings
// and OnPortChange(true) is told, exactly as after the operator's choice.
// Choosing any port (or none) ends the waiting.
class TSerialDevice : public QObject, public zm::ILine {
    Q_OBJECT
public:
    using ReplyHandler = std::function<void(char *data, unsigned *length)>;
    using PortChangeHandler = std::function<void(bool)>;
    using PortOpenedHandler = std::function<void()>;
    using PortLostHandler = std::function<void()>;

    // What the status panel shows and what becomes of the terminal command.
    struct Status {
        enum Terminal { KeepTerminal, EnableTerminal, DisableTerminal };
        QString text;
        QString toolTip;
        Terminal terminal = KeepTerminal;
    };

    // Enumerates the ports at once.
    TSerialDevice(TCommDevice *device, ReplyHandler onReply, QObject *parent = nullptr);
    ~TSerialDevice() override;

    void Send(const char *text, unsigned length) override;
    bool SetLineParams(int baudRate, TCommStopBits stopBits, TCommParity parity) override;
    zm::PortChoice PortName() const override { return m_portName; }

    void SetOnPortChange(PortChangeHandler handler) { m_onPortChange = std::move(handler); }
    void SetOnPortOpened(PortOpenedHandler handler) { m_onPortOpened = std::move(handler); }
    // Told once the port is lost and being waited for, while PortName() names it.
    void SetOnPortLost(PortLostHandler handler) { m_onPortLost = std::move(handler); }
    bool WaitingForPort() const { return m_lost; }
    // The open-failure box goes here; without one it is only logged.
    void SetPrompter(zm::IPrompter *prompter) { m_prompter = prompter; }
    // Echo of the traffic and the terminal window's visibility; may be null.
    void SetTerminalSink(zm::ITerminalSink *sink) { m_sink = sink; }
    zm::ITerminalSink *TerminalSink() const { return m_sink; }
    // When isClosing says so, the next transmitter-empty report calls
    // requestQuit (QCoreApplication::quit unless set).
    void SetIsClosing(std::function<bool()> isClosing) { m_isClosing = std::move(isClosing); }
    void SetRequestQuit(std::function<void()> requestQuit) { m_requestQuit = std::move(requestQuit); }

    // Chooses the port exactly as the operator's click on its menu item does
    // (also a busy one: its opening then fails with the reason). A name the
    // map leaves out because it is not a terminal, or the absolute path of a
    // device, is chosen too: a terminal opens, anything else is refused by
    // the opening with that reason and never opened. False, and nothing
    // done, when the name is not known at all.
    bool ChoosePort(const QByteArray &name);

    // Every port of the device map, looked at; needs no widgets or event loop.
    static std::vector<zm::SerialDeviceStruct> ListPorts();

    const std::vector<zm::SerialDeviceStruct> &Ports() const { return m_ports; }
    bool TxErrorPending() const { return m_txErrorPending; }

    // The operator chose the port of a menu item, or none.
    void ChooseName(const zm::PortChoice &name);
    // The " Порт " menu is being opened: enumerate, and have it rebuilt.
    void PortMenuClick();
    // A device came or went: enumerate, rebuild, and reopen a port being waited for.
    void DeviceMapChanged();
    // At the 333 ms steps while a transmit error waits: closes the port.
    // The steps are counted from the component's start and from every
    // handled error, as a free-running timer would tick, but the timer is
    // only armed while an error waits, so a healthy port wakes nothing.
    void TxErrorTimerTick();
    // Tests drive the check by calling TxErrorTimerTick themselves.
    void SetTxErrorTicksByHand(bool byHand);
    void EnumeratePorts();
    // Tells the view to build the menu again from Ports().
    void BuildPortMenu();
    void UpdateStatus();
    const Status &CurrentStatus() const { return m_status; }

Q_SIGNALS:
    // Ports() or the chosen port's state changed: the menu is built again.
    void portsChanged();
    // A port (or none) is being chosen: its menu item is ticked.
    void portChosen(const zm::PortChoice &name);
    // CurrentStatus() changed.
    void statusChanged();

private:
    void PortVanished();
    void TryReconnect();
    bool ChosenPortPresent() const;
    void DeviceOpenError();
    void DeviceTxEmpty();
    void DeviceTxError();
    void DeviceRx();
    void DeviceCommEvent(TCommEvents events);
    void TellPortChange(bool chosen);
    void GiveUpPort();
    void ArmTxErrorTick();

    std::vector<zm::SerialDeviceStruct> m_ports;
    std::vector<char> m_rxBuffer;
    zm::PortChoice m_portName;
    QTimer *m_txErrorTimer;
    QElapsedTimer m_txErrorSteps; // since the step the check counts from
    bool m_txErrorByHand = false;
    bool m_txErrorHandling = false;
    TCommDevice *m_device;
    ReplyHandler m_onReply;
    Status m_status;
    PortChangeHandler m_onPortChange;
    PortOpenedHandler m_onPortOpened;
    PortLostHandler m_onPortLost;
    TPortWatcher *m_watcher;
    QTimer *m_retryTimer;   // while a device being waited for is there but not yet usable
    QByteArray m_identity;  // of the open port
    QByteArray m_linkStamp; // of the open port, when it is a lockless virtual one
    bool m_lost = false;
    bool m_reconnecting = false;
    bool m_closing = false; // a lost or failed port is being closed
    zm::IPrompter *m_prompter = nullptr;
    zm::ITerminalSink *m_sink = nullptr;
    std::function<bool()> m_isClosing;
    std::function<void()> m_requestQuit;
    bool m_txErrorPending = false;
    bool m_inReply = false;
};
