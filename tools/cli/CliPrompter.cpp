// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliPrompter.h"

#include <cstdio>

using namespace zm;

namespace zmcli {

CliPrompter::CliPrompter(std::function<void()> beforeOutput)
    : m_beforeOutput(std::move(beforeOutput))
{
}

void CliPrompter::print(const QString &text)
{
    if (m_beforeOutput)
        m_beforeOutput();
    const QByteArray bytes = text.toUtf8() + '\n';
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
    const int answer = type == MsgWarningYesNo ? MrNo : MrOk;
    if (type == MsgWarningYesNo)
        shown += QStringLiteral("\n(answered No)");
    print(shown);
    return answer;
}

int CliPrompter::show(const QString &text, const QString &caption, int type, int answer,
                      const QString &answeredBecause)
{
    QString shown = QLatin1Char('[') + caption + QStringLiteral("] ") + text;
    if (type == MsgWarningYesNo) {
        shown += answer == MrYes ? QStringLiteral("\n(answered Yes") : QStringLiteral("\n(answered No");
        shown += answeredBecause.isEmpty() ? QStringLiteral(")")
                                           : QStringLiteral(": ") + answeredBecause + QLatin1Char(')');
    }
    print(shown);
    return answer;
}

void CliPrompter::openWaitDialog(const QString &, const QString &, std::function<void(int)> finished)
{
    m_waiting = true;
    m_waitedForModem = true;
    m_waitFinished = std::move(finished);
}

void CliPrompter::setWaitDialogResult(int result)
{
    if (!m_waiting || result == MrNone)
        return;
    m_waiting = false;
    // Taken out first: the callback may open the dialog again.
    auto finished = std::move(m_waitFinished);
    m_waitFinished = nullptr;
    if (finished)
        finished(result);
}

} // namespace zmcli
