// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliPrompter.h"

#include <cstdio>

using namespace zm;

namespace zmcli {

CliPrompter::CliPrompter(bool keepGoing, std::function<void()> beforeOutput)
    : m_keepGoing(keepGoing)
    , m_beforeOutput(std::move(beforeOutput))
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

    int answer = type == MsgWarningYesNo ? MrNo : MrOk;
    if (caption == QStringLiteral("Ошибка выполнения команды!")) {
        // "Команда игнорирована — Продолжить операцию?"
        if (m_keepGoing)
            answer = MrYes;
        else
            m_outcome.commandGivenUp = true;
    } else if (text.startsWith(QStringLiteral("    Ошибка выполнения команды!"))) {
        m_outcome.commandGivenUp = true;
    } else if (caption == QStringLiteral("Отсутствует связь с модемом")) {
        m_outcome.modemLost = true;
    } else if (caption == QStringLiteral("Ошибка подключения модема!")) {
        m_outcome.unsupportedModem = true;
    } else if (text.startsWith(QStringLiteral("Невозможно открыть порт")) ||
               text == QString::fromUtf8("Не указан \u0421\u041E\u041C-порт")) {
        m_outcome.portFailed = true;
    }
    if (type == MsgWarningYesNo)
        shown += answer == MrYes ? QStringLiteral("\n(answered Yes: --keep-going)")
                                 : QStringLiteral("\n(answered No)");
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
