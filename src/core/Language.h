// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace zm {

// The language of the window's and zmconf-cli's messages. The window's texts
// are written in Russian, zmconf-cli's own in English; translations/ holds
// both catalogues. Files and the wire never follow it.
enum class Language { Russian, English };

// A locale name as in LANG ("ru_RU.UTF-8", "de_DE", "C", ""): Russian for a
// Russian locale, for C and POSIX and for none; English for any other.
Language languageForLocale(const QString &localeName);

// The locale the messages follow: the first set of LC_ALL, LC_MESSAGES, LANG.
QString messagesLocale();

// "ru" or "en" as given to --lang; nothing for any other word.
std::optional<Language> parseLanguage(const QString &word);

// Puts the program's and Qt's own translators for language on the running
// QCoreApplication: the program's catalogue for the language, and for Russian
// Qt's Russian texts for its buttons and dialogs. Returns false when a
// translation it needs could not be loaded (the texts then stay as written,
// or Qt's English). Called again, it replaces the previous choice.
bool installTranslations(Language language);

// The language last installed; Russian before any.
Language currentLanguage();

} // namespace zm
