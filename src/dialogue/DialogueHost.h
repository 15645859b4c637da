// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogue/Outcome.h"

#include <QString>

namespace zm {

// A colour of the status text, as the window shows it.
struct StatusColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const StatusColour &, const StatusColour &) = default;
};

// What the modem dialogue needs of the program that carries it. The modem
// session (session/ModemSession) implements it for the window and the
// command-line tool alike; the dialogue's tests have their own.
class IDialogueHost {
public:
    virtual ~IDialogueHost() = default;
    virtual void startSendTimer() = 0;
    virtual void stopSendTimer() = 0;
    // The next `ticks` ticks would only count down: a host may let them pass
    // without calling the tick, and call it again on the tick after them.
    // Returns whether it does. A host that always ticks keeps the default.
    virtual bool sleepSendTimer(int ticks)
    {
        (void)ticks;
        return false;
    }
    // Something other than the tick is about to reach the dialogue during
    // such a sleep: the host goes back to a tick every 333 ms, on the same
    // beat as before, and returns how many ticks have passed meanwhile.
    virtual int wakeSendTimer() { return 0; }
    // Ends the application once the current handler has returned.
    virtual void requestQuit() = 0;
    virtual void setMainWindowEnabled(bool enabled) = 0;
    virtual void setModemMenuEnabled(bool enabled) = 0;
    virtual void showStatus(const QString &text, StatusColour colour) = 0;
    // visible false hides the bar; position is 0..100 while visible.
    virtual void showProgress(bool visible, int position) = 0;
    virtual void setModelPanel(const QString &text) = 0;
    // The settings shown are now the modem's own: a read was taken whole,
    // or a write was stored with every command taken.
    virtual void settingsMatchModem() {}
    // The words on the progress bar (the time left while it moves, what was
    // done once it stands at 100 %; empty: none), and whether the operation
    // under way can be stopped (StopOperation). Told on every tick.
    virtual void showOperation(const QString &text, bool stoppable)
    {
        (void)text;
        (void)stoppable;
    }
    // What happened (OutcomeText words it for a box). Questions are
    // answered zm::MrYes or zm::MrNo; the answer to anything else is ignored.
    virtual int report(const Outcome &outcome) = 0;
};

} // namespace zm
