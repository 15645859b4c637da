// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogue/DialogueStatus.h"

#include <QCoreApplication>

#include <iterator>

namespace zm {
namespace {

constexpr StatusColour kRed{255, 0, 0};
constexpr StatusColour kGreen{0, 128, 0};
constexpr StatusColour kMaroon{128, 0, 0};
constexpr StatusColour kYellow{255, 255, 0};

// The text is the untranslated source string, which doubles as the lookup key; pointing at a
// literal keeps the table constexpr.
struct Entry {
    const char *text;
    StatusColour colour;
};

// In the order of DialogueStatus. Translated where shown: the translator is
// installed after static initialisation.
constexpr Entry kTable[] = {
    {QT_TRANSLATE_NOOP("zm::ModemDialogue", "Обработка ошибки..."), kRed},
    {QT_TRANSLATE_NOOP("zm::ModemDialogue", "Модем отключен"), kMaroon},
    {QT_TRANSLATE_NOOP("zm::ModemDialogue", "Чтение конфигурации"), kGreen},
    {QT_TRANSLATE_NOOP("zm::ModemDialogue", "Сброс настроек"), kMaroon},
    {QT_TRANSLATE_NOOP("zm::ModemDialogue", "Запись конфигурации"), kYellow},
    {QT_TRANSLATE_NOOP("zm::ModemDialogue", "Передача параметров"), kGreen},
    {QT_TRANSLATE_NOOP("zm::ModemDialogue", "Сброс не завершен"), kRed},
    {QT_TRANSLATE_NOOP("zm::ModemDialogue", "Запись не завершена"), kRed},
    {QT_TRANSLATE_NOOP("zm::ModemDialogue", "Модем готов"), kGreen},
    {QT_TRANSLATE_NOOP("zm::ModemDialogue", "Параметры не приняты"), kRed},
};
// Ten entries require NotAccepted to be 9. This compares the count only: two swapped rows still
// compile, so a new status needs its row at the same position.
static_assert(std::size(kTable) == static_cast<size_t>(DialogueStatus::NotAccepted) + 1,
              "one entry for every status");

// The enumerator's value is the row index, used without a range check, so status must be a
// declared enumerator.
const Entry &entry(DialogueStatus status)
{
    return kTable[static_cast<size_t>(status)];
}

} // namespace

// The context must equal the one in the table's QT_TRANSLATE_NOOP marks; when no translation is
// found, Qt returns the source text itself.
QString statusText(DialogueStatus status)
{
    return QCoreApplication::translate("zm::ModemDialogue", entry(status).text);
}

StatusColour statusColour(DialogueStatus status)
{
    return entry(status).colour;
}

// Keeps table order, so item i is the text of the status with value i, in the language installed
// at the time of the call.
QStringList statusTexts()
{
    QStringList texts;
    for (const Entry &e : kTable)
        texts.append(QCoreApplication::translate("zm::ModemDialogue", e.text));
    return texts;
}

} // namespace zm
