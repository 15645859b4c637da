// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogue/OutcomeText.h"

#include "core/Cp1251.h"
#include "core/Prompter.h"

namespace zm {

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
        return {QStringLiteral("    Ошибка выполнения команды!\n\nПожалуйста, свяжитесь с "
                               "разработчиком\n        см. файл ConfigZM.err"),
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
