// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogue/DialogueHost.h"
#include "dialogue/DialogueState.h"
#include "dialogue/Outcome.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ModemDialogue;
class ParamSet;
class QTimer;
class TCommDevice;
class TSerialDevice;

namespace zm {

class IPrompter;
class ITerminalSink;

// What a session needs answered by the program it runs in.
class ISessionHost {
public:
    virtual ~ISessionHost() = default;
    // What happened, for the operator; a question's answer is zm::MrYes or zm::MrNo.
    virtual int report(const Outcome &outcome) = 0;
    // The send clock is about to sleep through `ticks` idle ticks: a host
    // that must see every tick meanwhile (a deadline of its own) says no.
    virtual bool mayIdle(int ticks)
    {
        (void)ticks;
        return true;
    }
    // The dialogue's closing is done, or "ATO" has left the transmitter.
    virtual void requestQuit() = 0;
};

// One modem, talked to: the serial component with the line settings every
// front end uses, the port manager wired to the dialogue, the dialogue, and
// the 333 ms send clock that sleeps while the dialogue only counts down.
// It knows no widget: what the dialogue shows goes out as signals, what it
// asks goes to the host and the prompter. The serial component keeps its
// worker threads; everything here runs on the thread that made the session.
class ModemSession : public QObject, private IDialogueHost {
    Q_OBJECT
public:
    ModemSession(DialogueState &state, ParamSet &params, ISessionHost &host, IPrompter &prompter,
                 QObject *parent = nullptr);
    ~ModemSession() override;

    ModemDialogue &dialogue() { return *m_dialogue; }
    TCommDevice *device() const { return m_device; }
    // Null until startPorts() and after shutdown().
    TSerialDevice *portManager() const { return m_serial.get(); }
    QTimer *sendTimer() const { return m_sendTimer; }

    // Before startPorts(): a lost port is waited for and reopened when it
    // comes back (the window), instead of ending the port's use (a run).
    void setWaitForLostPort(bool wait) { m_waitForLostPort = wait; }
    // Before startPorts(): when the next transmitter-empty report ends the
    // program (the dialogue's closing by default).
    void setIsClosing(std::function<bool()> isClosing) { m_isClosing = std::move(isClosing); }
    // The boxes go here from now on; the dialogue is made anew for it.
    void setPrompter(IPrompter &prompter);
    void setTerminalSink(ITerminalSink *sink);

    // Makes the port manager (the ports are enumerated) and wires it to the dialogue.
    void startPorts();
    // Chooses the port as the operator would; a name not known at all is
    // told in a box ("Порт … не найден") and false returned.
    bool choosePort(const QByteArray &name);
    // One step of the dialogue, as the send clock calls it.
    void tick();
    // The clock, as the dialogue starts and stops it.
    void startSendTimer() override;
    void stopSendTimer() override;
    // From now on no step runs and the clock stays stopped (a run that ends).
    void halt();
    // Stops the clock, and closes the port with the port manager.
    void shutdown();

Q_SIGNALS:
    void statusChanged(const QString &text, zm::StatusColour colour);
    // visible false hides the bar; position is 0..100 while visible.
    void progressChanged(bool visible, int position);
    void modelChanged(const QString &text);
    void operationChanged(const QString &text, bool stoppable);
    // The settings shown are the modem's own (IDialogueHost::settingsMatchModem).
    void settingsMatchedModem();
    void mainWindowEnabled(bool enabled);
    void modemMenuEnabled(bool enabled);
    // After every step of the dialogue.
    void ticked();
    // After every block received was handed to the dialogue.
    void replied();
    // After the dialogue was told of a port change (TSerialDevice::SetOnPortChange).
    void portChanged(bool reopened);
    // The port list or the chosen port's state changed (TSerialDevice::portsChanged).
    void portsChanged();

private:
    // IDialogueHost
    bool sleepSendTimer(int ticks) override;
    int wakeSendTimer() override;
    void requestQuit() override;
    void setMainWindowEnabled(bool enabled) override;
    void setModemMenuEnabled(bool enabled) override;
    void showStatus(const QString &text, StatusColour colour) override;
    void showProgress(bool visible, int position) override;
    void setModelPanel(const QString &text) override;
    void settingsMatchModem() override;
    void showOperation(const QString &text, bool stoppable) override;
    int report(const Outcome &outcome) override;
    void backToPace();
    IDialogueHost &asHost() { return *this; }

    DialogueState &m_state;
    ParamSet &m_params;
    ISessionHost &m_host;
    IPrompter *m_prompter;
    ITerminalSink *m_sink = nullptr;
    std::unique_ptr<ModemDialogue> m_dialogue;
    TCommDevice *m_device;
    std::unique_ptr<TSerialDevice> m_serial; // goes before m_device
    QTimer *m_sendTimer;
    std::function<bool()> m_isClosing;
    bool m_waitForLostPort = false;
    bool m_halted = false;
    // The sleep through idle ticks: how many, when it began and how long
    // after that the first of them was due; and whether the clock runs at
    // another interval than its pace (sleeping, or on its way back).
    int m_sleepTicks = 0;
    QElapsedTimer m_sleepClock;
    qint64 m_sleepFirstTickMs = 0;
    bool m_offPace = false;
};

} // namespace zm
