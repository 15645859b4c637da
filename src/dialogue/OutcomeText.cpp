// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogue/OutcomeText.h"

#include "core/Cp1251.h"
#include "core/Prompter.h"
#include "dialogue/Protocol.h"

#include <QCoreApplication>
#include <QDir>

namespace zm {
namespace {

// What the operator calls what a command sets or does: its operation, or the
// caption of the setting or address list it came from; empty if none.
QString commandCaption(const Outcome &outcome)
{
    // Only whole-configuration operations have fixed names here. Other codes, QueryParameter among
    // them, fall to the setting's own caption, which may be empty.
    switch (outcome.query) {
    case QueryRead:
        return QCoreApplication::translate("zm::OutcomeText", "Чтение конфигурации");
    case QueryStore:
        return QCoreApplication::translate("zm::OutcomeText", "Запись конфигурации");
    case QueryFactoryReset:
        return QCoreApplication::translate("zm::OutcomeText", "Сброс настроек");
    default:
        return outcome.settingCaption;
    }
}

// "caption (command)", or the command alone when it has no caption.
QString commandInWords(const Outcome &outcome)
{
    // Terminators are part of a command's bytes, so they are trimmed before the text goes between
    // brackets: a QueryStore outcome with "AT&W\r" ends in "(AT&W)".
    const QString command = fromCp1251(outcome.command.trimmed());
    const QString caption = commandCaption(outcome);
    return caption.isEmpty() ? command : caption + QStringLiteral(" (") + command + QLatin1Char(')');
}

// How the modem met the command: it never answered, or what it answered
// (on one line, the modem's own bytes shown, not obeyed).
QString replyInWords(const Outcome &outcome)
{
    if (outcome.unanswered)
        return QCoreApplication::translate("zm::OutcomeText", "Модем не ответил на команду");
    QString reply = fromCp1251(outcome.reply).simplified();
    for (QChar &c : reply) {
        if (!c.isPrint())
            c = QChar(0x00B7);
    }
    constexpr int kLongest = 60;
    if (reply.size() > kLongest)
        reply = reply.left(kLongest) + QChar(0x2026);
    if (reply.isEmpty())
        return QCoreApplication::translate("zm::OutcomeText", "Модем отказал без слов");
    return QCoreApplication::translate("zm::OutcomeText", "Модем отказал: %1").arg(reply);
}

} // namespace

OutcomeBox outcomeBox(const Outcome &outcome)
{
    const QString error = QCoreApplication::translate("zm::OutcomeText", "Ошибка!");
    switch (outcome.kind) {
    case OutcomeKind::NoPortChosen:
        // "СОМ" is written in Cyrillic letters in this message.
        return {QCoreApplication::translate("zm::OutcomeText", "Не указан \u0421\u041E\u041C-порт"), error,
                MsgError};
    case OutcomeKind::ModemLost:
        return {outcome.operationInterrupted
                    ? QCoreApplication::translate("zm::OutcomeText",
                                                  "Операция прервана!\n\nВосстановить соединение?")
                    : QCoreApplication::translate("zm::OutcomeText", "Восстановить соединение?"),
                QCoreApplication::translate("zm::OutcomeText", "Отсутствует связь с модемом"),
                MsgWarningYesNo};
    case OutcomeKind::CommandGivenUp:
        // The setting in the operator's words with the command itself, how
        // the modem met it, and where the log is.
        return {QCoreApplication::translate("zm::OutcomeText", "    Ошибка выполнения команды!\n    ") +
                    commandInWords(outcome) + QStringLiteral("\n    ") + replyInWords(outcome) +
                    QCoreApplication::translate(
                        "zm::OutcomeText", "\n\nПожалуйста, свяжитесь с разработчиком\n        см. файл ") +
                    QDir::toNativeSeparators(outcome.errorLog),
                error, MsgError};
    case OutcomeKind::GoOnAfterGiveUp:
        return {
            QCoreApplication::translate("zm::OutcomeText", "Команда игнорирована\n\nПродолжить операцию?   "),
            QCoreApplication::translate("zm::OutcomeText", "Ошибка выполнения команды!"), MsgWarningYesNo};
    case OutcomeKind::UnsupportedModem:
        return {QCoreApplication::translate("zm::OutcomeText", "  Обнаруженный модем ") +
                    fromCp1251(outcome.model) +
                    QCoreApplication::translate("zm::OutcomeText", "\n\nпрограммой не поддерживается"),
                QCoreApplication::translate("zm::OutcomeText", "Ошибка подключения модема!"), MsgError};
    case OutcomeKind::UnknownValues:
        return {DescribeUnknownValues(outcome.issues, outcome.model, true), error, MsgError};
    case OutcomeKind::PortDisconnected:
        return {QCoreApplication::translate("zm::OutcomeText", "Порт ") + fromCp1251(outcome.port) +
                    QCoreApplication::translate("zm::OutcomeText", " отключен!"),
                error, MsgError};
    case OutcomeKind::PortLost:
        return {QCoreApplication::translate("zm::OutcomeText", "Порт ") + fromCp1251(outcome.port) +
                    QCoreApplication::translate("zm::OutcomeText", " отключен!\n\nОперация прервана!"),
                error, MsgError};
    }
    return {};
}

// The answer has a meaning for the caller only when outcome.isQuestion() is true.
int showOutcome(IPrompter &prompter, const Outcome &outcome)
{
    const OutcomeBox box = outcomeBox(outcome);
    return prompter.message(box.text, box.caption, box.type);
}

} // namespace zm
