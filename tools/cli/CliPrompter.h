// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Prompter.h"

#include <functional>

namespace zmcli {

// The message boxes of the dialogue, the port manager and the loader, for a
// tool without windows: every box is printed to stderr with its caption,
// text and details, and answered the way a script needs. What the boxes said
// is kept, so the session can turn it into an exit code once the code that
// raised them has returned.
//
// "Продолжить операцию?" is answered Yes only when keepGoing is set; the
// lost-modem question is always answered No. The waiting dialog prints
// nothing: it only records that the dialogue waits for a modem.
class CliPrompter : public zm::IPrompter {
public:
    struct Outcome {
        bool commandGivenUp = false; // a command was dropped after three failures
        bool modemLost = false;      // a presence check went unanswered
        bool portFailed = false;     // a port could not be opened, or none was chosen
        bool unsupportedModem = false;
    };

    // beforeOutput runs before anything is printed (it clears a progress line).
    explicit CliPrompter(bool keepGoing, std::function<void()> beforeOutput = {});

    int message(const QString &text, const QString &caption, int type,
                const QString &details = QString()) override;
    void openWaitDialog(const QString &text, const QString &caption,
                        std::function<void(int result)> finished) override;
    bool waitDialogOpen() const override { return m_waiting; }
    void setWaitDialogResult(int result) override;
    void raiseWaitDialog() override {}

    const Outcome &outcome() const { return m_outcome; }
    bool waitedForModem() const { return m_waitedForModem; }

    // Prints one line of the tool's own to stderr (after beforeOutput).
    void note(const QString &text);

private:
    void print(const QString &text);

    bool m_keepGoing;
    std::function<void()> m_beforeOutput;
    Outcome m_outcome;
    bool m_waiting = false;
    bool m_waitedForModem = false;
    std::function<void(int)> m_waitFinished;
};

} // namespace zmcli
