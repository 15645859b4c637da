// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliPrompter.h"

#include "CliText.h"

#include <cstdio>

using namespace zm;

namespace zmcli {

// Prints message boxes and notes to stderr as text and returns an answer at once, since there is
// no window to wait for. All output goes through print(), which runs the hook first. The waiting
// dialog is only a flag and a stored callback: opening sets them, a result clears them and calls
// it.
CliPrompter::CliPrompter(std::function<void()> beforeOutput)
    : m_beforeOutput(std::move(beforeOutput))
{
}

void CliPrompter::print(const QString &text)
{
    if (m_beforeOutput)
        m_beforeOutput();
    const QByteArray bytes = terminalText(text).toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

void CliPrompter::note(const QString &text)
{
    print(QStringLiteral("zmconf-cli: ") + text);
}

int CliPrompter::message(const QString &text, const QString &caption, int type, const QString &details)
{
    QString shown = QLatin1Char('[') + caption + QStringLiteral("] ") + text;
    if (!details.isEmpty())
        shown += QLatin1Char('\n') + details;
    // Nobody can be asked here, so a yes/no question gets No and any other box MrOk.
    const int answer = type == MsgWarningYesNo ? MrNo : MrOk;
    if (type == MsgWarningYesNo)
        shown += QLatin1Char('\n') + Cli::tr("(answered No)");
    print(shown);
    return answer;
}

int CliPrompter::show(const QString &text, const QString &caption, int type, int answer,
                      const QString &answeredBecause)
{
    QString shown = QLatin1Char('[') + caption + QStringLiteral("] ") + text;
    if (type == MsgWarningYesNo) {
        // Anything but MrYes is worded as No, yet the answer is returned unchanged.
        const bool yes = answer == MrYes;
        shown += QLatin1Char('\n');
        if (answeredBecause.isEmpty())
            shown += yes ? Cli::tr("(answered Yes)") : Cli::tr("(answered No)");
        else
            shown +=
                (yes ? Cli::tr("(answered Yes: %1)") : Cli::tr("(answered No: %1)")).arg(answeredBecause);
    }
    print(shown);
    return answer;
}

void CliPrompter::openWaitDialog(const QString &, const QString &, std::function<void(int)> finished)
{
    m_waiting = true;
    // Stays set after the dialog closes, unlike m_waiting.
    m_waitedForModem = true;
    m_waitFinished = std::move(finished);
}

void CliPrompter::setWaitDialogResult(int result)
{
    // MrNone leaves the dialog open; a result with no dialog open is dropped, so each opening is
    // answered at most once.
    if (!m_waiting || result == MrNone)
        return;
    m_waiting = false;
    // Taken out first: the callback may open the dialog again.
    auto finished = std::move(m_waitFinished);
    // Cleared before the call, not after, or a callback stored by reopening would be lost.
    m_waitFinished = nullptr;
    if (finished)
        finished(result);
}

} // namespace zmcli
