// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Prompter.h"

#include <functional>

namespace zmcli {

// The message boxes of the dialogue, the port manager and the loader, for a
// tool without windows: every box is printed to stderr with its caption,
// text and details. A question nobody asked this tool about is answered No;
// the session answers the dialogue's own questions (show). The waiting dialog
// prints nothing: it only records that the dialogue waits for a modem.
class CliPrompter : public zm::IPrompter {
public:
    // beforeOutput runs before anything is printed (it clears a progress line).
    explicit CliPrompter(std::function<void()> beforeOutput = {});

    int message(const QString &text, const QString &caption, int type,
                const QString &details = QString()) override;
    void openWaitDialog(const QString &text, const QString &caption,
                        std::function<void(int result)> finished) override;
    bool waitDialogOpen() const override { return m_waiting; }
    void setWaitDialogResult(int result) override;
    void raiseWaitDialog() override {}

    // Prints the box with the answer given to it (a question's answer is
    // named after it, with what chose it); gives that answer.
    int show(const QString &text, const QString &caption, int type, int answer,
             const QString &answeredBecause = QString());

    bool waitedForModem() const { return m_waitedForModem; }

    // Prints one line of the tool's own to stderr (after beforeOutput).
    void note(const QString &text);

private:
    void print(const QString &text);

    std::function<void()> m_beforeOutput;
    bool m_waiting = false;
    bool m_waitedForModem = false;
    std::function<void(int)> m_waitFinished;
};

} // namespace zmcli
