// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CompareCommands.h"
#include "app/ConfForm.h"
#include "config/ConfigFile.h"
#include "core/Language.h"
#include "support/WindowRig.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

using zm::Language;

// Lets Language be a column of test data, which Qt Test keeps by metatype. The macro has to stand
// at global scope, outside any namespace.
Q_DECLARE_METATYPE(zm::Language)

namespace {

// The -1 stays when the program did not start, crashed or ran out of time. No test expects that
// code, so such a run fails the comparison of exit codes.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// zmconf-cli (or another program) run under the locale `lang` (LANG, with
// LC_ALL and LC_MESSAGES unset).
CliRun runCli(const QString &lang, const QStringList &arguments,
              const QString &program = QStringLiteral(ZMCONF_CLI_BINARY))
{
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL and LC_MESSAGES take precedence over LANG, so a value inherited from the tester's
    // shell would hide the locale under test.
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANG"), lang);
    cli.setProcessEnvironment(env);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    cli.start(program, arguments);
    CliRun run;
    // Failure to start, a run of over 30 seconds and a crash all end here, with both texts empty.
    if (!cli.waitForFinished(30000) || cli.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = cli.exitCode();
    // Read as UTF-8 whatever LANG says: the tests expect Russian words from a program run under
    // the C locale too.
    run.out = QString::fromUtf8(cli.readAllStandardOutput());
    run.err = QString::fromUtf8(cli.readAllStandardError());
    return run;
}

QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Window = zm::test::WindowRig;

// setCurrentIndex() alone does not emit activated(), which Qt keeps for a choice made by the user,
// so the signal is sent by hand for the window to take the value.
void choose(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// Every list of the window set as the operator would: to its last item, then
// to its first worded (translated) item where it has one, then saved.
QByteArray savedAfterChoosingItems(Language language)
{
    // The language is set before the window is built, so that its lists are filled with the words
    // of that language. It stays in force after the return.
    zm::installTranslations(language);
    Window window;
    for (QComboBox *combo : window.form->findChildren<QComboBox *>()) {
        // Hidden lists are out of the operator's reach, and one with fewer than two items offers
        // no choice.
        if (!combo->isVisible() || combo->count() < 2)
            continue;
        choose(combo, combo->count() - 1);
        // The last item is left out, as it has just been chosen. A list with numbers only
        // therefore ends on its last item, one with words on the first of them.
        for (int i = 0; i < combo->count() - 1; ++i) {
            // Matches a character other than a digit, a space or a parenthesis. "As the radio
            // station" matches at its A and is chosen, while an item such as "300 (1)" is passed
            // over. Both languages must find the same index, or the two files would differ for
            // that reason alone.
            if (combo->itemText(i).contains(QRegularExpression(QStringLiteral("[^\\d ()]")))) {
                choose(combo, i);
                break;
            }
        }
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chosen.cfg"));
    // A failed save gives an empty array, which the caller checks for before it compares anything.
    if (!SaveConfigFile(path, window.state.Params))
        return {};
    return readFileBytes(path);
}

} // namespace

// The tests work in two ways. Those of the window install a language in this process and look at
// the widgets; those of --help and of zmconf-cli start the built programs, with the language given
// by the environment and --lang.
class TestLanguage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls cleanup() after each row, passed or failed. Translators belong to the whole
    // application, so without this an English test would leave its language to the next one.
    void cleanup() { zm::installTranslations(Language::Russian); }
    void locale_choosesTheLanguage_data();
    void locale_choosesTheLanguage();
    void langOption_takesRuAndEnOnly_data();
    void langOption_takesRuAndEnOnly();
    void englishWindow_showsEnglishCaptions();
    void englishWindow_savesTheRussianFileBytes();
    void englishWindow_showsNoRussianText_data();
    void englishWindow_showsNoRussianText();
    void everyCommand_hasAMnemonicOfItsOwn_data();
    void everyCommand_hasAMnemonicOfItsOwn();
    void windowHelp_followsTheLocaleAndLang_data();
    void windowHelp_followsTheLocaleAndLang();
    void cli_messagesFollowTheLocaleAndLang_data();
    void cli_messagesFollowTheLocaleAndLang();
    void cli_ownMessagesInBothLanguages_data();
    void cli_ownMessagesInBothLanguages();
    void cli_machineOutputTheSameInBothLanguages_data();
    void cli_machineOutputTheSameInBothLanguages();
};

void TestLanguage::locale_choosesTheLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Language>("language");
    // No locale at all counts like C and POSIX: with no language named, Russian is used.
    QTest::newRow("none") << QString() << Language::Russian;
    QTest::newRow("C") << QStringLiteral("C") << Language::Russian;
    QTest::newRow("C.UTF-8") << QStringLiteral("C.UTF-8") << Language::Russian;
    QTest::newRow("POSIX") << QStringLiteral("POSIX") << Language::Russian;
    QTest::newRow("ru_RU.UTF-8") << QStringLiteral("ru_RU.UTF-8") << Language::Russian;
    // The language part decides, not the country: ru_UA is Russian here, and uk_UA below, with the
    // same country, is English.
    QTest::newRow("ru_UA") << QStringLiteral("ru_UA") << Language::Russian;
    QTest::newRow("ru") << QStringLiteral("ru") << Language::Russian;
    QTest::newRow("en_US.UTF-8") << QStringLiteral("en_US.UTF-8") << Language::English;
    QTest::newRow("de_DE@euro") << QStringLiteral("de_DE@euro") << Language::English;
    QTest::newRow("uk_UA.UTF-8") << QStringLiteral("uk_UA.UTF-8") << Language::English;
    // Another language whose code begins with the same two letters. A bare test for the prefix
    // "ru" would take it for Russian.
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
    // The option is compared exactly, so capitals are refused and not folded.
    QTest::newRow("RU") << QStringLiteral("RU") << -1;
    // The option is stricter than the locale: de_DE as a locale falls back to English, but de as a
    // word is an error.
    QTest::newRow("de") << QStringLiteral("de") << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestLanguage::langOption_takesRuAndEnOnly()
{
    QFETCH(QString, word);
    QFETCH(int, language);
    const std::optional<Language> parsed = zm::parseLanguage(word);
    // A refusal and a language are brought to one number, so that a single column can hold either;
    // an empty optional becomes -1.
    QCOMPARE(parsed ? int(*parsed) : -1, language);
}

void TestLanguage::englishWindow_showsEnglishCaptions()
{
    // Must come before the window is made, since the captions checked below are those it was built
    // with.
    QVERIFY(zm::installTranslations(Language::English));
    Window window;
    QCOMPARE(window.form->windowTitle(), QStringLiteral("ZM Series Modem Configurator"));
    QCOMPARE(window.form->ButtonRead->text(), QStringLiteral("&Read"));
    QCOMPARE(window.form->Panels[0]->text(), QStringLiteral("Port:"));
    QCOMPARE(window.form->Panels[3]->text(), QStringLiteral("Modem type:"));
    QCOMPARE(window.form->Panels[6]->text(), QStringLiteral("State:"));
    QCOMPARE(window.form->VoltageInput->itemText(0), QStringLiteral("As the radio station"));
    // The tooltip names the setting, then its help.
    QCOMPARE(window.form->VoltageInput->toolTip().section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("Radio station interface input voltage"));
    // Qt's own buttons: English here, Russian in a Russian window.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    // Installing a second language has to replace the first, not just add to it. QPlatformTheme is
    // the context under which Qt looks up the captions of its standard dialog buttons.
    QVERIFY(zm::installTranslations(Language::Russian));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Да"));
}

void TestLanguage::englishWindow_savesTheRussianFileBytes()
{
    // Both calls choose by position in the list, so equal bytes mean that the words shown on the
    // screen do not reach the file.
    const QByteArray russian = savedAfterChoosingItems(Language::Russian);
    QVERIFY(!russian.isEmpty());
    // The choices took: the file is not the factory one.
    QVERIFY(russian != readFileBytes(QStringLiteral(ZM_TEST_DATA_DIR "/zm21-defaults.cfg")));
    QCOMPARE(savedAfterChoosingItems(Language::English), russian);
}

void TestLanguage::englishWindow_showsNoRussianText_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::newRow("ZM-21") << QByteArray("ZM-21");
    QTest::newRow("ZM-23") << QByteArray("ZM-23");
}

// Every text of the English window, its menus, tooltips, What's This and
// list items included, and the comparison list of every setting moved off
// its factory value.
void TestLanguage::englishWindow_showsNoRussianText()
{
    QFETCH(QByteArray, model);
    QVERIFY(zm::installTranslations(Language::English));
    Window window;
    TConfForm &f = *window.form;
    // The window starts as ZM-21, so only the other model needs a click.
    if (model == "ZM-23")
        f.ModemZM23Click();
    // Texts are gathered from all the sources first and checked in one loop at the end, where a
    // failure prints the offending text.
    QStringList texts;
    // findChildren() goes down through the whole tree of widgets. A widget can add several texts:
    // a button gives its tooltip, its What's This and its caption.
    for (QWidget *w : f.findChildren<QWidget *>()) {
        texts << w->toolTip() << w->whatsThis();
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->text();
        if (auto *group = qobject_cast<QGroupBox *>(w))
            texts << group->title();
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            texts << edit->text();
        // The items are read from the list itself, as those of a closed list are not on the
        // screen.
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        }
    }
    for (QAction *a : f.findChildren<QAction *>())
        texts << a->text() << a->toolTip();
    for (QMenu *m : f.findChildren<QMenu *>())
        texts << m->title();
    // Some entries may be null and are skipped. The others need at least two values, since the
    // second one is selected by its code.
    for (auto &param : f.state().Params.ModemParams) {
        if (param)
            param->SelectByCode(param->values[1].code);
    }
    // trigger() returns with the comparison still open, so the dialog can be found among the
    // window's children and read straight away.
    f.compareCommands()->factoryItem()->trigger();
    auto *dialog = f.findChild<zm::CompareDialog *>();
    QVERIFY(dialog && dialog->table());
    for (int row = 0; row < dialog->table()->rowCount(); ++row) {
        for (int column = 0; column < 3; ++column)
            texts << dialog->table()->item(row, column)->text();
    }
    dialog->close();
    // The whole Cyrillic block of Unicode, U+0400 to U+04FF. The letter ы, for one, is U+044B, so
    // a single Russian letter left in a text is enough to fail.
    const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    for (const QString &text : std::as_const(texts))
        QVERIFY2(!text.contains(cyrillic), qPrintable(text));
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
    // Each group is a set of texts within which letters must differ. The same letter may be used
    // again in another group.
    QList<QPair<QString, QList<QAction *>>> groups;
    groups.append({QStringLiteral("menu bar"), f.menuBar()->actions()});
    for (QMenu *menu : {f.MenuItem, f.Modems})
        groups.append({menu->title(), menu->actions()});
    QStringList windowTexts;
    for (QPushButton *b : {f.ButtonReset, f.ButtonRead, f.ButtonWrite, f.ExitCommandModeButton})
        windowTexts << b->text();
    for (const auto &[name, actions] : std::as_const(groups)) {
        // The buttons join the menu bar's group, because Alt and a letter reaches both; inside an
        // open menu they do not compete.
        QStringList texts = name == QStringLiteral("menu bar") ? windowTexts : QStringList();
        for (QAction *a : actions) {
            // A separator has no text and takes no letter.
            if (!a->isSeparator())
                texts << a->text();
        }
        // With fewer than two texts there would be nothing to clash, and the check would pass
        // without testing anything.
        QVERIFY(texts.size() > 1);
        QSet<QChar> letters;
        for (const QString &text : std::as_const(texts)) {
            // Finds a single & and the character after it. In "&Read" that is R. In "A && B",
            // where && shows as a plain ampersand, the first & is followed by another and the
            // second is preceded by one, so there is no match.
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(?<!&)&([^&])")).match(text);
            QVERIFY2(m.hasMatch(), qPrintable(name + QStringLiteral(": no mnemonic in ") + text));
            // Case is dropped because the keyboard shortcut ignores it: &Read and &reset would
            // both claim r.
            const QChar letter = m.captured(1).at(0).toLower();
            QVERIFY2(!letters.contains(letter),
                     qPrintable(name + QStringLiteral(": taken twice: ") + letter));
            letters.insert(letter);
        }
    }
}

void TestLanguage::windowHelp_followsTheLocaleAndLang_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    const QString ru = QStringLiteral("Открыть при запуске последовательный порт <имя>");
    const QString en = QStringLiteral("Open serial port <name> at start");
    QTest::newRow("C") << QStringLiteral("C") << QStringList{QStringLiteral("--help")} << ru;
    QTest::newRow("en_US") << QStringLiteral("en_US.UTF-8") << QStringList{QStringLiteral("--help")} << en;
    // These two rows give --lang as two words before --help and as one word with = after it. The
    // second works only if the language is settled before the help is printed.
    QTest::newRow("C --lang en") << QStringLiteral("C")
                                 << QStringList{QStringLiteral("--lang"), QStringLiteral("en"),
                                                QStringLiteral("--help")}
                                 << en;
    QTest::newRow("en_US --lang=ru") << QStringLiteral("en_US.UTF-8")
                                     << QStringList{QStringLiteral("--help"), QStringLiteral("--lang=ru")}
                                     << ru;
}

// zmconf --help in the window's language, which --lang may choose.
void TestLanguage::windowHelp_followsTheLocaleAndLang()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const CliRun run = runCli(lang, arguments, QStringLiteral(ZMCONF_BINARY));
    QCOMPARE(run.exitCode, 0);
    // The help breaks long lines to fit its columns. simplified() turns each break and its indent
    // into one space, so the sentence is found wherever it was broken.
    QVERIFY2(run.out.simplified().contains(expected), qPrintable(run.out));
}

void TestLanguage::cli_messagesFollowTheLocaleAndLang_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("expected");
    // The name is of a port that does not exist, so the message comes without a modem or a
    // simulator.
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
    // The extra words follow the command here, so --lang has to be accepted after identify; the
    // test of the program's own messages puts it before the command.
    const CliRun run = runCli(lang, QStringList{QStringLiteral("identify"), QStringLiteral("--port"),
                                                QStringLiteral("ttyZMnone"), QStringLiteral("--timeout"),
                                                QStringLiteral("1")} +
                                        extra);
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    // The exit code does not follow the language: a port error either way.
    QCOMPARE(run.exitCode, 4);
}

void TestLanguage::cli_ownMessagesInBothLanguages_data()
{
    QTest::addColumn<QStringList>("args"); // %DIR: a folder of the test's own
    // Says which stream must carry the text: the help and the table of several ports go to
    // standard output, the errors of usage and of files to standard error.
    QTest::addColumn<bool>("onStdout");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("russian");
    QTest::addColumn<QString>("english");
    // No arguments of its own: only --lang and its word are passed, which must still count as no
    // command.
    QTest::newRow("usage error") << QStringList() << false << 2
                                 << QStringLiteral("zmconf-cli: не указана команда\n"
                                                   "Справка: «zmconf-cli --help».\n")
                                 << QStringLiteral("zmconf-cli: no command given\n"
                                                   "Try 'zmconf-cli --help'.\n");
    QTest::newRow("usage error naming the word")
        << QStringList{QStringLiteral("frobnicate")} << false << 2
        << QStringLiteral("zmconf-cli: неизвестная команда «frobnicate»\n")
        << QStringLiteral("zmconf-cli: unknown command 'frobnicate'\n");
    QTest::newRow("help: an option") << QStringList{QStringLiteral("--help")} << true << 0
                                     << QStringLiteral("Сколько ждать ответа модема (по умолчанию 10).")
                                     // The help lays it out over two lines.
                                     << QStringLiteral("How long to wait for the modem to answer");
    QTest::newRow("help: an exit code")
        << QStringList{QStringLiteral("--help")} << true << 0
        << QStringLiteral("  3    модем не ответил за время --timeout или перестал отвечать\n")
        << QStringLiteral("  3    no modem answered within --timeout, or the modem stopped answering\n");
    // The output path is the folder itself, so the write fails whatever rights the tester has, and
    // the reason given in the message is known beforehand.
    QTest::newRow("file error")
        << QStringList{QStringLiteral("defaults"), QStringLiteral("--model"), QStringLiteral("ZM-21"),
                       QStringLiteral("-o"), QStringLiteral("%DIR")}
        << false << 5 << QStringLiteral("zmconf-cli: не удалось записать файл %DIR: Это папка, а не файл.\n")
        << QStringLiteral("zmconf-cli: cannot write %DIR: This is a folder, not a file.\n");
    // Each port is served by a child of its own; its message comes in the
    // language of the parent, whatever the locale says.
    QTest::newRow("several ports: a child's message")
        << QStringList{QStringLiteral("--port"), QStringLiteral("zmnone-a"), QStringLiteral("--port"),
                       QStringLiteral("zmnone-b"), QStringLiteral("identify")}
        << true << 4 << QStringLiteral("zmnone-a\tport-error\t\t[Ошибка!] Порт zmnone-a не найден\n")
        << QStringLiteral("zmnone-a\tport-error\t\t[Error!] Port zmnone-a not found\n");
}

void TestLanguage::cli_ownMessagesInBothLanguages()
{
    QFETCH(QStringList, args);
    QFETCH(bool, onStdout);
    QFETCH(int, exitCode);
    QFETCH(QString, russian);
    QFETCH(QString, english);
    QTemporaryDir dir;
    // args is the test's own copy of the row, so each run puts in the path of its fresh folder.
    args.replaceInStrings(QStringLiteral("%DIR"), dir.path());
    // --lang against the locale: it decides for the help and the parser too.
    for (const auto &[locale, lang, expected] :
         {std::tuple{QStringLiteral("en_US.UTF-8"), QStringLiteral("ru"), russian},
          std::tuple{QStringLiteral("C"), QStringLiteral("en"), english}}) {
        const CliRun run = runCli(locale, QStringList{QStringLiteral("--lang"), lang} + args);
        const QString shown = onStdout ? run.out : run.err;
        // The names bound in the loop are const, while replace() changes its string in place, so
        // the expected text is copied first.
        const QString wanted = QString(expected).replace(QStringLiteral("%DIR"), dir.path());
        QVERIFY2(shown.contains(wanted), qPrintable(lang + QStringLiteral(": ") + shown));
        // Checked inside the loop, so both languages must give the same code.
        QCOMPARE(run.exitCode, exitCode);
    }
}

void TestLanguage::cli_machineOutputTheSameInBothLanguages_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    const QString zm21 = QStringLiteral(ZM_TEST_DATA_DIR "/zm21-defaults.cfg");
    const QString zm23 = QStringLiteral(ZM_TEST_DATA_DIR "/zm23-defaults.cfg");
    // Exit code 1 with output means that the two files differ, not that the comparison failed.
    QTest::newRow("diff --json of the two models")
        << QStringList{QStringLiteral("--json"), QStringLiteral("diff"), zm21, zm23} << 1;
    // An error must be reported in the same machine form too: the port is missing, the code is 4,
    // and there is still output to compare.
    QTest::newRow("check --json on a port that is not there")
        << QStringList{QStringLiteral("--json"), QStringLiteral("--port"), QStringLiteral("zmnone"),
                       QStringLiteral("check"), zm21}
        << 4;
    QTest::newRow("diff lines of the two models") << QStringList{QStringLiteral("diff"), zm21, zm23} << 1;
}

void TestLanguage::cli_machineOutputTheSameInBothLanguages()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    // Both runs have the same locale and differ only in --lang, so any difference in the output
    // comes from the language.
    const CliRun russian =
        runCli(QStringLiteral("C"), QStringList{QStringLiteral("--lang"), QStringLiteral("ru")} + args);
    const CliRun english =
        runCli(QStringLiteral("C"), QStringList{QStringLiteral("--lang"), QStringLiteral("en")} + args);
    QCOMPARE(russian.exitCode, exitCode);
    QCOMPARE(english.exitCode, exitCode);
    // Two empty outputs would be equal as well, so there has to be something to compare.
    QVERIFY(!russian.out.isEmpty());
    // Only standard output is held to this; messages on standard error may follow the language.
    QCOMPARE(english.out, russian.out);
}

// QTEST_MAIN makes the QApplication that the window tests need. The moc file is included below
// because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
