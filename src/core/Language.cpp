// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

#include <cstdlib>
#include <memory>

namespace zm {

namespace {

// Picks the message language and keeps its translators installed in the application.
// messagesLocale supplies a locale name that languageForLocale maps to a Language, parseLanguage
// maps an explicit word, and installTranslations acts on the choice. The globals own the installed
// translators, because Qt keeps only pointers to them, and hold the language that currentLanguage
// reports.
Language g_current = Language::Russian;
std::unique_ptr<QTranslator> g_qtTranslator;
std::unique_ptr<QTranslator> g_ownTranslator;

void dropTranslator(std::unique_ptr<QTranslator> &translator)
{
    if (translator) {
        // Unhooked first, while the object still exists; reset then frees it and leaves the
        // pointer empty for the next installation.
        QCoreApplication::removeTranslator(translator.get());
        translator.reset();
    }
}

} // namespace

Language languageForLocale(const QString &localeName)
{
    // "ru_RU.UTF-8@modifier" → "ru"; "C.UTF-8" → "C".
    QString language = localeName;
    // Without a separator indexOf gives -1 and the whole name is compared. "de_DE" is cut to "de"
    // and ends up as English.
    const qsizetype end = language.indexOf(QRegularExpression(QStringLiteral("[_.@]")));
    if (end >= 0)
        language.truncate(end);
    if (language.isEmpty() || language == u"C" || language == u"POSIX" || language == u"ru")
        return Language::Russian;
    return Language::English;
}

QString messagesLocale()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(name);
        // A variable set to an empty string counts as unset, so the search moves on to the next
        // name.
        if (value && *value)
            return QString::fromLocal8Bit(value);
    }
    return {};
}

std::optional<Language> parseLanguage(const QString &word)
{
    if (word == u"ru")
        return Language::Russian;
    if (word == u"en")
        return Language::English;
    return std::nullopt;
}

bool installTranslations(Language language)
{
    dropTranslator(g_qtTranslator);
    dropTranslator(g_ownTranslator);
    // Set before loading, so currentLanguage reports the requested language even if a catalogue
    // fails to load.
    g_current = language;
    bool loaded = true;
    if (language == Language::Russian) {
        // The window's texts are Russian already; Qt's buttons and dialogs are not.
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt.get());
            g_qtTranslator = std::move(qt);
        } else {
            // The failure is only noted: the program's own catalogue is still tried, and one
            // missing translation doesn't block the other.
            loaded = false;
        }
    }
    // Built into the program (src/core/CMakeLists.txt): nothing to find at
    // run time. The Russian catalogue matters for zmconf-cli's own messages,
    // which are written in English.
    auto own = std::make_unique<QTranslator>();
    if (own->load(language == Language::Russian ? QStringLiteral(":/i18n/zmconf_ru.qm")
                                                : QStringLiteral(":/i18n/zmconf_en.qm"))) {
        // Qt searches the latest installed translator first, so the program's texts take
        // precedence over Qt's.
        QCoreApplication::installTranslator(own.get());
        g_ownTranslator = std::move(own);
    } else {
        loaded = false;
    }
    return loaded;
}

Language currentLanguage()
{
    return g_current;
}

} // namespace zm
