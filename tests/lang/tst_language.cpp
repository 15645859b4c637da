// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ConfForm.h"
#include "app/ProgramState.h"
#include "config/ConfigFile.h"
#include "core/Language.h"
#include "support/RecordingPrompter.h"
#include "terminal/TerminalForm.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using zm::Language;

Q_DECLARE_METATYPE(zm::Language)

namespace {

QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The window as zmconf builds it, in the language installed before.
struct Window {
    ProgramState state;
    std::unique_ptr<TConfForm> form;
    std::unique_ptr<TTerminalForm> terminal;
    zm::test::RecordingPrompter prompter;

    Window()
    {
        form = std::make_unique<TConfForm>(state);
        terminal = std::make_unique<TTerminalForm>(form.get(), state.Terminal);
        form->setTerminal(terminal.get());
        form->setPrompter(&prompter);
        form->show();
    }
    ~Window()
    {
        form->shutdown();
        terminal.reset();
        form.reset();
    }
};

void choose(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// Every list of the window set as the operator would: to its last item, then
// to its first worded (translated) item where it has one, then saved.
QByteArray savedAfterChoosingItems(Language language)
{
    zm::installTranslations(language);
    Window window;
    for (QComboBox *combo : window.form->findChildren<QComboBox *>()) {
        if (!combo->isVisible() || combo->count() < 2)
            continue;
        choose(combo, combo->count() - 1);
        for (int i = 0; i < combo->count() - 1; ++i) {
            if (combo->itemText(i).contains(QRegularExpression(QStringLiteral("[^\\d ()]")))) {
                choose(combo, i);
                break;
            }
        }
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chosen.cfg"));
    if (!SaveConfigFile(path, window.state.Params))
        return {};
    return readFileBytes(path);
}

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { zm::installTranslations(Language::Russian); }
    void locale_choosesTheLanguage_data();
    void locale_choosesTheLanguage();
    void langOption_takesRuAndEnOnly_data();
    void langOption_takesRuAndEnOnly();
    void englishWindow_showsEnglishCaptions();
    void englishWindow_savesTheRussianFileBytes();
    void everyCommand_hasAMnemonicOfItsOwn_data();
    void everyCommand_hasAMnemonicOfItsOwn();
    void cli_messagesFollowTheLocaleAndLang_data();
    void cli_messagesFollowTheLocaleAndLang();
};

void TestLanguage::locale_choosesTheLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Language>("language");
    QTest::newRow("none") << QString() << Language::Russian;
    QTest::newRow("C") << QStringLiteral("C") << Language::Russian;
    QTest::newRow("C.UTF-8") << QStringLiteral("C.UTF-8") << Language::Russian;
    QTest::newRow("POSIX") << QStringLiteral("POSIX") << Language::Russian;
    QTest::newRow("ru_RU.UTF-8") << QStringLiteral("ru_RU.UTF-8") << Language::Russian;
    QTest::newRow("ru_UA") << QStringLiteral("ru_UA") << Language::Russian;
    QTest::newRow("ru") << QStringLiteral("ru") << Language::Russian;
    QTest::newRow("en_US.UTF-8") << QStringLiteral("en_US.UTF-8") << Language::English;
    QTest::newRow("de_DE@euro") << QStringLiteral("de_DE@euro") << Language::English;
    QTest::newRow("uk_UA.UTF-8") << QStringLiteral("uk_UA.UTF-8") << Language::English;
    QTest::newRow("rue_UA") << QStringLiteral("rue_UA") << Language::English;
}

void TestLanguage::locale_choosesTheLanguage()
{
    QFETCH(QString, locale);
    QFETCH(Language, language);
    QCOMPARE(zm::languageForLocale(locale), language);
}

void TestLanguage::langOption_takesRuAndEnOnly_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("language"); // -1: refused
    QTest::newRow("ru") << QStringLiteral("ru") << int(Language::Russian);
    QTest::newRow("en") << QStringLiteral("en") << int(Language::English);
    QTest::newRow("RU") << QStringLiteral("RU") << -1;
    QTest::newRow("de") << QStringLiteral("de") << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestLanguage::langOption_takesRuAndEnOnly()
{
    QFETCH(QString, word);
    QFETCH(int, language);
    const std::optional<Language> parsed = zm::parseLanguage(word);
    QCOMPARE(parsed ? int(*parsed) : -1, language);
}

void TestLanguage::englishWindow_showsEnglishCaptions()
{
    QVERIFY(zm::installTranslations(Language::English));
    Window window;
    QCOMPARE(window.form->windowTitle(), QStringLiteral("ZM Series Modem Configurator"));
    QCOMPARE(window.form->ButtonRead->text(), QStringLiteral("&Read"));
    QCOMPARE(window.form->Panels[0]->text(), QStringLiteral("Port:"));
    QCOMPARE(window.form->Panels[3]->text(), QStringLiteral("Modem type:"));
    QCOMPARE(window.form->Panels[6]->text(), QStringLiteral("State:"));
    QCOMPARE(window.form->VoltageInput->itemText(0), QStringLiteral("As the radio station"));
    QCOMPARE(window.form->VoltageInput->toolTip(), QStringLiteral("Radio station interface input voltage"));
    // Qt's own buttons: English here, Russian in a Russian window.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    QVERIFY(zm::installTranslations(Language::Russian));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Да"));
}

void TestLanguage::englishWindow_savesTheRussianFileBytes()
{
    const QByteArray russian = savedAfterChoosingItems(Language::Russian);
    QVERIFY(!russian.isEmpty());
    // The choices took: the file is not the factory one.
    QVERIFY(russian != readFileBytes(QStringLiteral(ZM_TEST_DATA_DIR "/zm21-defaults.cfg")));
    QCOMPARE(savedAfterChoosingItems(Language::English), russian);
}

void TestLanguage::everyCommand_hasAMnemonicOfItsOwn_data()
{
    QTest::addColumn<Language>("language");
    QTest::newRow("Russian") << Language::Russian;
    QTest::newRow("English") << Language::English;
}

// Alt and a letter reach the menu bar and the buttons of the window; a letter
// alone, an item of the open menu. Within each of those every command needs
// a letter, and no two the same, in either language.
void TestLanguage::everyCommand_hasAMnemonicOfItsOwn()
{
    QFETCH(Language, language);
    QVERIFY(zm::installTranslations(language));
    Window window;
    TConfForm &f = *window.form;
    QList<QPair<QString, QList<QAction *>>> groups;
    groups.append({QStringLiteral("menu bar"), f.menuBar()->actions()});
    for (QMenu *menu : {f.MenuItem, f.Modems})
        groups.append({menu->title(), menu->actions()});
    QStringList windowTexts;
    for (QPushButton *b : {f.ButtonReset, f.ButtonRead, f.ButtonWrite, f.ExitCommandModeButton})
        windowTexts << b->text();
    for (const auto &[name, actions] : std::as_const(groups)) {
        QStringList texts = name == QStringLiteral("menu bar") ? windowTexts : QStringList();
        for (QAction *a : actions) {
            if (!a->isSeparator())
                texts << a->text();
        }
        QVERIFY(texts.size() > 1);
        QSet<QChar> letters;
        for (const QString &text : std::as_const(texts)) {
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(?<!&)&([^&])")).match(text);
            QVERIFY2(m.hasMatch(), qPrintable(name + QStringLiteral(": no mnemonic in ") + text));
            const QChar letter = m.captured(1).at(0).toLower();
            QVERIFY2(!letters.contains(letter),
                     qPrintable(name + QStringLiteral(": taken twice: ") + letter));
            letters.insert(letter);
        }
    }
}

void TestLanguage::cli_messagesFollowTheLocaleAndLang_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("expected");
    const QString en = QStringLiteral("Port ttyZMnone not found");
    const QString ru = QStringLiteral("Порт ttyZMnone не найден");
    QTest::newRow("C") << QStringLiteral("C") << QStringList() << ru;
    QTest::newRow("ru_RU") << QStringLiteral("ru_RU.UTF-8") << QStringList() << ru;
    QTest::newRow("en_US") << QStringLiteral("en_US.UTF-8") << QStringList() << en;
    QTest::newRow("C --lang en") << QStringLiteral("C")
                                 << QStringList{QStringLiteral("--lang"), QStringLiteral("en")} << en;
    QTest::newRow("en_US --lang ru") << QStringLiteral("en_US.UTF-8")
                                     << QStringList{QStringLiteral("--lang"), QStringLiteral("ru")} << ru;
}

void TestLanguage::cli_messagesFollowTheLocaleAndLang()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, extra);
    QFETCH(QString, expected);
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANG"), lang);
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(ZMCONF_CLI_BINARY),
              QStringList{QStringLiteral("identify"), QStringLiteral("--port"), QStringLiteral("ttyZMnone"),
                          QStringLiteral("--timeout"), QStringLiteral("1")} +
                  extra);
    QVERIFY(cli.waitForFinished(30000));
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    QVERIFY2(err.contains(expected), qPrintable(err));
    // The exit code does not follow the language: a port error either way.
    QCOMPARE(cli.exitCode(), 4);
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
