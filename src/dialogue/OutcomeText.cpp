// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogue/OutcomeText.h"

#include "core/Cp1251.h"
#include "core/Prompter.h"
#include "dialogue/Protocol.h"

#include <QDir>

namespace zm {
namespace {

// What the operator calls what a command sets or does: its operation, or the
// caption of the setting or address list it came from; empty if none.
QString commandCaption(const Outcome &outcome)
{
    switch (outcome.query) {
    case QueryRead:
        return QStringLiteral("Чтение конфигурации");
    case QueryStore:
        return QStringLiteral("Запись конфигурации");
    case QueryFactoryReset:
        return QStringLiteral("Сброс настроек");
    default:
        return outcome.settingCaption;
    }
}

// "caption (command)", or the command alone when it has no caption.
QString commandInWords(const Outcome &outcome)
{
    const QString command = fromCp1251(outcome.command.trimmed());
    const QString caption = commandCaption(outcome);
    return caption.isEmpty() ? command : caption + QStringLiteral(" (") + command + QLatin1Char(')');
}

} // namespace

OutcomeBox outcomeBox(const Outcome &outcome)
{
    const QString error = QStringLiteral("Ошибка!");
    switch (outcome.kind) {
    case OutcomeKind::NoPortChosen:
        // "СОМ" is written in Cyrillic letters in this message.
        return {QString::fromUtf8("Не указан \u0421\u041E\u041C-порт"), error, MsgError};
    case OutcomeKind::ModemLost:
        return {outcome.operationInterrupted
                    ? QStringLiteral("Операция прервана!\n\nВосстановить соединение?")
                    : QStringLiteral("Восстановить соединение?"),
                QStringLiteral("Отсутствует связь с модемом"), MsgWarningYesNo};
    case OutcomeKind::CommandGivenUp:
        // The setting in the operator's words with the command itself, and
        // where the log is.
        return {QStringLiteral("    Ошибка выполнения команды!\n    ") + commandInWords(outcome) +
                    QStringLiteral("\n\nПожалуйста, свяжитесь с разработчиком\n        см. файл ") +
                    QDir::toNativeSeparators(outcome.errorLog),
                error, MsgError};
    case OutcomeKind::GoOnAfterGiveUp:
        return {QStringLiteral("Команда игнорирована\n\nПродолжить операцию?   "),
                QStringLiteral("Ошибка выполнения команды!"), MsgWarningYesNo};
    case OutcomeKind::UnsupportedModem:
        return {QStringLiteral("  Обнаруженный модем ") + fromCp1251(outcome.model) +
                    QStringLiteral("\n\nпрограммой не поддерживается"),
                QStringLiteral("Ошибка подключения модема!"), MsgError};
    case OutcomeKind::UnknownValues:
        return {DescribeUnknownValues(outcome.issues, outcome.model, true), error, MsgError};
    case OutcomeKind::PortDisconnected:
        return {QStringLiteral("Порт ") + fromCp1251(outcome.port) + QStringLiteral(" отключен!"), error,
                MsgError};
    case OutcomeKind::PortLost:
        return {QStringLiteral("Порт ") + fromCp1251(outcome.port) +
                    QStringLiteral(" отключен!\n\nОперация прервана!"),
                error, MsgError};
    }
    return {};
}

int showOutcome(IPrompter &prompter, const Outcome &outcome)
{
    const OutcomeBox box = outcomeBox(outcome);
    return prompter.message(box.text, box.caption, box.type);
}

} // namespace zm
