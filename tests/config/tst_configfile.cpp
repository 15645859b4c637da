// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigTestWindow.h"
#include "config/ConfigFile.h"
#include "core/Cp1251.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// For a missing file the box holds this sentence alone. For other refusals a blank line and the
// reason follow it.
const QString kOpenError = QStringLiteral("Ошибка открытия файла конфигурации");
const QString kEmpty = QStringLiteral("Файл пустой");

// These files hold a few settings only: what they may show is the one note
// that names the settings the file lacked, never an error.
bool onlyMissingSettingsNote(const zm::test::RecordingPrompter &prompter)
{
    // No box at all passes too, so a caller can use this for complete files and for partial ones.
    if (prompter.boxes.isEmpty())
        return true;
    const auto &box = prompter.boxes.first();
    // Three signs tell the note from an error: the plain type, the caption and the words about
    // lacking parameters. A second box fails the check even if the first one is right.
    return prompter.boxes.size() == 1 && box.type == zm::MsgPlain &&
           box.caption == QStringLiteral("Внимание!") &&
           box.text.contains(QStringLiteral(" нет параметров:"));
}
const QString kOtherModem = QStringLiteral("Файл конфигурации другого модема");
// Used when the text names no model and no modem is connected. With a modem the same file is
// refused as another modem's.
const QString kUnknown = QStringLiteral("Неизвестный файл конфигурации");
const QString kCaption = QStringLiteral("Ошибка!");

// Any model other than "ZM-23" gets the ZM-21 file. ZM_TEST_DATA_DIR has to be a string literal,
// since the compiler joins it to the slash.
QString golden(const QByteArray &model)
{
    return QStringLiteral(ZM_TEST_DATA_DIR "/") +
           (model == "ZM-23" ? QStringLiteral("zm23-defaults.cfg") : QStringLiteral("zm21-defaults.cfg"));
}

// Gives a mode of 0 for a path that cannot be examined, which no existing file has. Two results
// for a missing path are equal, so comparing before with after also works when nothing was there.
// Links are followed.
struct stat statOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        info.st_mode = 0;
    return info;
}

} // namespace

// Checks loading and saving without the menu and its list. Each test creates its own temporary
// folder and windows, and the prompter inside a window records the boxes a load shows. Loads that
// must fail are checked from both sides: the window keeps its text, and the file on disk stays as
// it was.
class TestConfigFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaults_saveToTheGoldenFileBytes_data();
    void defaults_saveToTheGoldenFileBytes();
    void loadThenSave_isByteIdentical_data();
    void loadThenSave_isByteIdentical();
    void load_takesEachCodeFromTheFirstValueLine_data();
    void load_takesEachCodeFromTheFirstValueLine();
    void load_decidesTheModelFromTheText_data();
    void load_decidesTheModelFromTheText();
    void load_emptyRegularFile_isReportedAndKept();
    void load_valuesTheModelLacks_keptAndToldInOneBox_data();
    void load_valuesTheModelLacks_keptAndToldInOneBox();
    void load_specialFile_isRefusedWithTheReasonAndKept_data();
    void load_specialFile_isRefusedWithTheReasonAndKept();
    void load_unopenableFile_isReportedAndKept_data();
    void load_unopenableFile_isReportedAndKept();
    void load_fileAtTheSizeBound_isRead();
    void save_unwritableTarget_returnsFalseAndLeavesItAlone_data();
    void save_unwritableTarget_returnsFalseAndLeavesItAlone();
    void save_failedWrite_keepsThePreviousFileByteIdentical();
    void save_replacesAnExistingFile();
};

void TestConfigFile::defaults_saveToTheGoldenFileBytes_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::newRow("ZM-21") << QByteArray("ZM-21");
    QTest::newRow("ZM-23") << QByteArray("ZM-23");
}

// Holds the text made in memory and the bytes on disk against the same stored file, so a
// difference in the second comparison alone points to the writing.
void TestConfigFile::defaults_saveToTheGoldenFileBytes()
{
    QFETCH(QByteArray, model);
    const QByteArray expected = readFileBytes(golden(model));
    // An unreadable golden file must not pass as an expectation of empty text.
    QVERIFY(!expected.isEmpty());
    ConfigTestWindow window(model);
    QCOMPARE(ConfigFileText(window.set), expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("defaults.cfg");
    QVERIFY(SaveConfigFile(path, window.set));
    QCOMPARE(readFileBytes(path), expected);
    QVERIFY(window.prompter.boxes.isEmpty());
}

void TestConfigFile::loadThenSave_isByteIdentical_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArrayList>("settings");

    // The lists name settings in the form of device commands. Those that a row leaves out keep the
    // window's defaults.
    QTest::newRow("ZM-21 with an address list")
        << QByteArray("ZM-21")
        << QByteArrayList{"*B14", "*R2", "*H3", "*G9",   "*N1",  "*M1",  "*D0",
                          "*P2",  "*F1", "*E0", "*K255", "*L17", "*T63", "*A#1#5#17#254"};
    QTest::newRow("ZM-21 exchanging with all stations")
        << QByteArray("ZM-21") << QByteArrayList{"*B0", "*R1", "*H9", "*G1", "*T1", "*A#000"};
    // The *T1 and the other values listed differ from a plain default window, and the addresses
    // use the form for all stations.
    QTest::newRow("ZM-23 with speeds per address")
        << QByteArray("ZM-23")
        << QByteArrayList{"*B5", "*R3", "*G25", "*V1", "*M1", "*F0", "*T40", "A1:0 A5:2 A200:4 A254:3 "};
    // Codes are written to the file as commands, so the load has to find the same entry again from
    // the code and not from its position.
    QTest::newRow("ZM-23 with out-of-order codes")
        << QByteArray("ZM-23") << QByteArrayList{"*B4", "*R4", "*G50", "A7:1 "};
}

// Goes from window to file to the other window to a second file. Equal commands show that nothing
// was lost in loading, equal bytes that the format is stable.
void TestConfigFile::loadThenSave_isByteIdentical()
{
    QFETCH(QByteArray, model);
    QFETCH(QByteArrayList, settings);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    ConfigTestWindow source(model);
    source.apply(settings);
    // Makes sure that the settings really took effect in the source window; a value it had ignored
    // would travel unnoticed. Address settings are left out, as the window may write them in
    // another order than they were given.
    for (const QByteArray &setting : settings) {
        if (!setting.startsWith("*A") && !setting.startsWith('A'))
            QVERIFY2(source.commands().contains(setting), setting.constData());
    }
    const QString first = dir.filePath("first.cfg");
    QVERIFY(SaveConfigFile(first, source.set));
    // If the file equalled the defaults, a load that did nothing but switch the model could pass.
    QVERIFY(readFileBytes(first) != readFileBytes(golden(model)));

    // Start from the other model, so the load also switches.
    ConfigTestWindow target(model == "ZM-21" ? "ZM-23" : "ZM-21");
    QVERIFY(LoadConfigFile(first, target.set, false, &target.prompter));
    QVERIFY(target.prompter.boxes.isEmpty());
    QCOMPARE(target.set.ModemType(), model);
    QCOMPARE(target.commands(), source.commands());

    const QString second = dir.filePath("second.cfg");
    QVERIFY(SaveConfigFile(second, target.set));
    QCOMPARE(readFileBytes(second), readFileBytes(first));
}

void TestConfigFile::load_takesEachCodeFromTheFirstValueLine_data()
{
    QTest::addColumn<QByteArray>("model");
    // Applied to the window before the load. It lets a row tell a value that was read from one
    // that merely stayed.
    QTest::addColumn<QByteArrayList>("before");
    QTest::addColumn<QByteArray>("content");
    // Commands that must be present after the load. A row lists only those it is about.
    QTest::addColumn<QByteArrayList>("expected");

    QTest::newRow("value lines in another order")
        << QByteArray("ZM-21") << QByteArrayList{} << QByteArray("ZM-21\r\n*R2\r\n*P1\r\n*B3\r\n")
        << QByteArrayList{"*B3", "*R2", "*P1"};
    // The model may stand anywhere, even behind the values and without a line end.
    QTest::newRow("identity on the last line")
        << QByteArray("ZM-21") << QByteArrayList{} << QByteArray("*B5\r\n*R1\r\nZM-21")
        << QByteArrayList{"*B5", "*R1"};
    QTest::newRow("two commands on one line")
        << QByteArray("ZM-21") << QByteArrayList{"*B3", "*R2"} << QByteArray("ZM-21\r\n*B8 *R1")
        << QByteArrayList{"*B8", "*R1"};
    // With *B3 and later *B5 the result is *B3: a repeated code does not override the first.
    QTest::newRow("first occurrence counts")
        << QByteArray("ZM-21") << QByteArrayList{} << QByteArray("ZM-21\r\n*B3\r\n*B5\r\n")
        << QByteArrayList{"*B3"};
    // The window starts with *B5, so *B0 can only come from the line without digits; a skipped
    // line would have left 5.
    QTest::newRow("letters without digits give 0") << QByteArray("ZM-21") << QByteArrayList{"*B5"}
                                                   << QByteArray("ZM-21\r\n*B\r\n") << QByteArrayList{"*B0"};
    // As the row above, but the text ends right after the letter, where a reader must not look for
    // further characters.
    QTest::newRow("letters at the very end give 0")
        << QByteArray("ZM-21") << QByteArrayList{"*B5"} << QByteArray("ZM-21\r\n*B") << QByteArrayList{"*B0"};
    // The heading has digits but no star, so its 57600 is not taken for a value.
    QTest::newRow("comment line has no effect")
        << QByteArray("ZM-21") << QByteArrayList{}
        << QByteArray("ZM-21\r\n" + zm::cp1251("#Скорость обмена по последовательному интерфейсу: 57600") +
                      "\r\n*B3\r\n")
        << QByteArrayList{"*B3"};
    QTest::newRow("comment line in UTF-8 has no effect")
        << QByteArray("ZM-21") << QByteArrayList{"*B5"}
        << QByteArray("ZM-21\r\n" + QStringLiteral("#Скорость: 57600").toUtf8() + "\r\n*B3\r\n")
        << QByteArrayList{"*B3"};
    // The mark at the start of a line does not hide what follows. Here the *B5 inside the comment
    // comes first and wins over the *B3 below it.
    QTest::newRow("a star in a comment line is read as a value")
        << QByteArray("ZM-21") << QByteArrayList{} << QByteArray("ZM-21\r\n#was *B5\r\n*B3\r\n")
        << QByteArrayList{"*B5"};
    // In ZM-23 files an address needs no star, so "A7" in the comment counts as address 7. No
    // speed follows it, which gives 0, and the result lists it behind A1:4.
    QTest::newRow("ZM-23: A and digits in a comment line are read as an address")
        << QByteArray("ZM-23") << QByteArrayList{} << QByteArray("ZM-23\r\n#A7 was here\r\n*B5\r\nA1:4 ")
        << QByteArrayList{"*B5", "A1:4 A7:0 "};
    QTest::newRow("missing line keeps a list value")
        << QByteArray("ZM-21") << QByteArrayList{"*R2", "*P1"} << QByteArray("ZM-21\r\n*B3")
        << QByteArrayList{"*B3", "*R2", "*P1"};
    // The same rule as in the row above, for a number field in place of a list.
    QTest::newRow("missing line keeps a spin edit's value")
        << QByteArray("ZM-21") << QByteArrayList{"*T5"} << QByteArray("ZM-21\r\n*B3")
        << QByteArrayList{"*T5"};
    // Of the digits 00000025 only the first seven are read. They are 0000002, so the value is 2
    // and not 25.
    QTest::newRow("value field holds seven characters")
        << QByteArray("ZM-21") << QByteArrayList{} << QByteArray("ZM-21\r\n*K00000025\r\n")
        << QByteArrayList{"*K2"};
    QTest::newRow("LF line ends are read as well")
        << QByteArray("ZM-21") << QByteArrayList{} << QByteArray("ZM-21\n*B3\n*R1\n")
        << QByteArrayList{"*B3", "*R1"};
    // The addresses come back in ascending order: 17 and 5 in the file give #5#17.
    QTest::newRow("address list taken from the whole text")
        << QByteArray("ZM-21") << QByteArrayList{} << QByteArray("ZM-21\r\n*A#17#5\r\n*B3")
        << QByteArrayList{"*B3", "*A#5#17"};
    // The word on the line before the addresses is skipped, and A5:2 A1:4 comes back sorted as
    // A1:4 A5:2.
    QTest::newRow("ZM-23 values and address list")
        << QByteArray("ZM-23") << QByteArrayList{}
        << QByteArray("ZM-23\r\n*B5\r\n*G25\r\n*V1\r\nSpisok:\r\nA5:2 A1:4 ")
        << QByteArrayList{"*B5", "*G25", "*V1", "A1:4 A5:2 "};
}

// Loads one small text with no modem connected and looks for the expected commands among all those
// the window would send.
void TestConfigFile::load_takesEachCodeFromTheFirstValueLine()
{
    QFETCH(QByteArray, model);
    QFETCH(QByteArrayList, before);
    QFETCH(QByteArray, content);
    QFETCH(QByteArrayList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("in.cfg");
    QVERIFY(writeFileBytes(path, content));

    ConfigTestWindow window(model);
    window.apply(before);
    QVERIFY(LoadConfigFile(path, window.set, false, &window.prompter));
    // The texts hold few settings, so a note about the lacking ones is allowed, but no error.
    QVERIFY(onlyMissingSettingsNote(window.prompter));
    QCOMPARE(window.set.ModemType(), model);
    const QByteArrayList commands = window.commands();
    // Looks for each command instead of comparing whole lists, since the settings not named in the
    // text keep values that the row does not state.
    for (const QByteArray &command : expected)
        QVERIFY2(commands.contains(command), (command + " not in " + commands.join(' ')).constData());
    // A load must leave its file as it is, also when parts of the text were ignored.
    QCOMPARE(readFileBytes(path), content);
}

void TestConfigFile::load_decidesTheModelFromTheText_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<bool>("commandMode");
    // True stands for a connected modem, which forbids changing the model.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QByteArray>("modelAfter");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("type");

    // The window starts as ZM-23 and ZM-23 is named first, yet the result is ZM-21: the order of
    // the names does not decide.
    QTest::newRow("both models named counts as ZM-21")
        << QByteArray("ZM-23") << false << QByteArray("ZM-23\r\nZM-21\r\n*B3") << true << QByteArray("ZM-21")
        << QString() << 0;
    QTest::newRow("identity on any line")
        << QByteArray("ZM-21") << false << QByteArray("*B3\r\n#note\r\nZM-23\r\n") << true
        << QByteArray("ZM-23") << QString() << 0;
    QTest::newRow("other model without a modem switches")
        << QByteArray("ZM-21") << false << QByteArray("ZM-23\r\n*B5") << true << QByteArray("ZM-23")
        << QString() << 0;
    QTest::newRow("same model with a modem loads")
        << QByteArray("ZM-23") << true << QByteArray("ZM-23\r\n*B5") << true << QByteArray("ZM-23")
        << QString() << 0;
    QTest::newRow("other model with a modem is refused")
        << QByteArray("ZM-21") << true << QByteArray("ZM-23\r\n*B5") << false << QByteArray("ZM-21")
        << kOtherModem + QStringLiteral("\n\nФайл: ZM-23, модем: ZM-21") << int(zm::MsgError);
    // With a modem connected, a text without a model is reported as an error that says what was
    // compared.
    QTest::newRow("no model with a modem is refused as another modem's")
        << QByteArray("ZM-21") << true << QByteArray("*B5\r\n") << false << QByteArray("ZM-21")
        << kOtherModem + QStringLiteral("\n\nФайл: модель не указана, модем: ZM-21") << int(zm::MsgError);
    // ZM-22 is no known model, so the file counts as naming none. The box is of the plain type
    // here, unlike the two refusals above.
    QTest::newRow("no model without a modem is unknown")
        << QByteArray("ZM-23") << false << QByteArray("*B5\r\nZM-22\r\n") << false << QByteArray("ZM-23")
        << kUnknown << int(zm::MsgPlain);
}

// Covers both outcomes with one body. An accepted file changes the window and the model buttons,
// and a refused one shows a single box and changes nothing.
void TestConfigFile::load_decidesTheModelFromTheText()
{
    QFETCH(QByteArray, model);
    QFETCH(bool, commandMode);
    QFETCH(QByteArray, content);
    QFETCH(bool, applied);
    QFETCH(QByteArray, modelAfter);
    QFETCH(QString, message);
    QFETCH(int, type);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("in.cfg");
    QVERIFY(writeFileBytes(path, content));

    ConfigTestWindow window(model);
    // Values set on purpose, so that a refused load which resets the window to its defaults would
    // show in the text.
    window.apply({"*B1", "*T7"});
    const QByteArray textBefore = ConfigFileText(window.set);
    // The address of the parameter object and not its value. If a refused load rebuilt the
    // parameters and set them back, the text would be equal but this pointer would normally
    // differ.
    const TModemParam *slot0Before = window.set.param(Slot::SerialSpeed);

    QCOMPARE(LoadConfigFile(path, window.set, commandMode, &window.prompter), applied);
    QCOMPARE(window.set.ModemType(), modelAfter);
    QCOMPARE(window.zm21.isChecked(), modelAfter == "ZM-21");
    QCOMPARE(window.zm23.isChecked(), modelAfter == "ZM-23");
    if (message.isEmpty()) {
        QVERIFY(onlyMissingSettingsNote(window.prompter));
    } else {
        QCOMPARE(window.prompter.boxes.size(), 1);
        QCOMPARE(window.prompter.boxes[0].text, message);
        QCOMPARE(window.prompter.boxes[0].caption, kCaption);
        QCOMPARE(window.prompter.boxes[0].type, type);
    }
    if (!applied) {
        QCOMPARE(ConfigFileText(window.set), textBefore);
        QCOMPARE(window.set.param(Slot::SerialSpeed), slot0Before);
    } else {
        // Each accepted row changes the model or the *B value, so unchanged text would mean that
        // the load was not applied.
        QVERIFY(ConfigFileText(window.set) != textBefore);
    }
    QCOMPARE(readFileBytes(path), content);
}

void TestConfigFile::load_emptyRegularFile_isReportedAndKept()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("empty.cfg");
    QVERIFY(writeFileBytes(path, QByteArray()));
    const struct stat before = statOf(path);
    ConfigTestWindow window("ZM-21");
    const QByteArray textBefore = ConfigFileText(window.set);

    QVERIFY(!LoadConfigFile(path, window.set, false, &window.prompter));
    QCOMPARE(window.prompter.boxes.size(), 1);
    QCOMPARE(window.prompter.boxes[0].text, kEmpty);
    QCOMPARE(window.prompter.boxes[0].caption, kCaption);
    QCOMPARE(window.prompter.boxes[0].type, int(zm::MsgPlain));
    // Kept: another program may be writing it at this very moment.
    QVERIFY(QFileInfo(path).isFile());
    // The same inode means that the file was not removed and created again under its name.
    QCOMPARE(statOf(path).st_ino, before.st_ino);
    QCOMPARE(ConfigFileText(window.set), textBefore);
}

void TestConfigFile::load_valuesTheModelLacks_keptAndToldInOneBox_data()
{
    QTest::addColumn<QByteArray>("content");
    // The type of the box, or -1 where no box may appear.
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QByteArrayList>("expected");

    const QByteArray whole = "ZM-21\r\n*B3\r\n*R1\r\n*H0\r\n*G0\r\n*N4\r\n*M0\r\n*D1\r\n*P0\r\n*F0\r\n*E1\r\n"
                             "*K0\r\n*L0\r\n*T0\r\n*A#000";
    QTest::newRow("whole file: no box")
        << whole << -1 << QStringList{} << QByteArrayList{"*B3", "*R1", "*T0"};
    // The codes 99 and 300 are not taken over: the window keeps the *B1 and *K7 it had, while *R1
    // from the same file is applied.
    QTest::newRow("codes no entry or range has")
        << QByteArray(whole).replace("*B3", "*B99").replace("*K0", "*K300") << int(zm::MsgError)
        << QStringList{"есть значения, которых нет у модели ZM-21",
                       "Скорость обмена по последовательному интерфейсу (*B): 99, строка 2",
                       "Время работы передатчика радиостанции (*K): 300, строка 12"}
        << QByteArrayList{"*B1", "*R1", "*K7"};
    QTest::newRow("a value unknown and a setting lacking")
        << QByteArray(whole).replace("*T0", "*T64").replace("*E1\r\n", "") << int(zm::MsgError)
        << QStringList{"(*T): 64, строка 13", "нет параметров:\n\nКонтроль ошибок (*E)"}
        << QByteArrayList{"*T9", "*E0"};
    // Without a wrong value the box is a plain note, with the lacking settings listed one per
    // line.
    QTest::newRow("settings lacking only: a note")
        << QByteArray(whole).replace("*R1\r\n", "").replace("*A#000", "") << int(zm::MsgPlain)
        << QStringList{"нет параметров:\n\nСкорость обмена по радиоканалу (*R)\nСписок разрешенных адресов "
                       "(*A)"}
        << QByteArrayList{"*B3", "*R2", "*A#5"};
}

// A load with such gaps still succeeds. What the file gives correctly is applied, the rest keeps
// its former value, and everything is told in one box.
void TestConfigFile::load_valuesTheModelLacks_keptAndToldInOneBox()
{
    QFETCH(QByteArray, content);
    QFETCH(int, type);
    QFETCH(QStringList, told);
    QFETCH(QByteArrayList, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("in.cfg");
    QVERIFY(writeFileBytes(path, content));
    ConfigTestWindow window("ZM-21");
    // Each value differs from the one in the whole text, for example *K7 from *K0 and *E0 from
    // *E1. That way a command shows whether it was kept or loaded.
    window.apply({"*B1", "*R2", "*K7", "*T9", "*E0", "*A#5"});
    ConfigLoad load;
    QVERIFY(LoadConfigFile(path, window.set, false, &window.prompter, &load));
    // The caller also gets the problems as data. That list is empty exactly when nothing is told
    // to the user.
    QCOMPARE(load.issues.isEmpty(), told.isEmpty());
    if (type < 0) {
        QVERIFY(window.prompter.boxes.isEmpty());
    } else {
        QCOMPARE(window.prompter.boxes.size(), 1);
        QCOMPARE(window.prompter.boxes[0].type, type);
        // The box shows the path in the platform's own notation, so the expected one is converted
        // in the same way.
        QVERIFY(window.prompter.boxes[0].text.contains(QDir::toNativeSeparators(path)));
        for (const QString &part : told)
            QVERIFY2(window.prompter.boxes[0].text.contains(part), qPrintable(window.prompter.boxes[0].text));
    }
    const QByteArrayList commands = window.commands();
    for (const QByteArray &command : expected)
        QVERIFY2(commands.contains(command), (command + " not in " + commands.join(' ')).constData());
}

void TestConfigFile::load_specialFile_isRefusedWithTheReasonAndKept_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    const QString device = QStringLiteral("Это файл устройства, а не обычный файл.");
    // Reading this device gives no bytes at all. It must be refused for what it is and not be
    // reported as an empty file.
    QTest::newRow("/dev/null") << QStringLiteral("null") << device;
    QTest::newRow("/dev/zero") << QStringLiteral("zero") << device;
    // An ordinary open for reading would wait here for a writer that never comes.
    QTest::newRow("FIFO without a writer")
        << QStringLiteral("fifo") << QStringLiteral("Это именованный канал (FIFO), а не файл.");
}

// The kind of file has to be found out before anything is read, since reading could block or never
// end. The file must still be the same one afterwards.
void TestConfigFile::load_specialFile_isRefusedWithTheReasonAndKept()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path;
    const QString fifo = dir.filePath("pipe.cfg");
    // Made for every row: the FIFO row loads it, and the device rows use it for the trial run.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    if (kind == "fifo") {
        path = fifo;
    } else {
        // Tests run as root: prove on a stand-in that the loader keeps special
        // files before letting it near a real device node.
        ConfigTestWindow probe("ZM-21");
        // The result does not matter here, only whether the FIFO is still there afterwards.
        LoadConfigFile(fifo, probe.set, false, &probe.prompter);
        if (!QFileInfo::exists(fifo))
            QFAIL("the loader deleted a FIFO; not trying it on a device");
        path = QStringLiteral("/dev/") + kind;
    }
    const struct stat before = statOf(path);
    // Zero would mean that the path does not exist, and the comparisons below would then hold for
    // the wrong reason.
    QVERIFY(before.st_mode != 0);
    QVERIFY(!S_ISREG(before.st_mode));
    ConfigTestWindow window("ZM-21");

    QVERIFY(!LoadConfigFile(path, window.set, false, &window.prompter));
    QCOMPARE(window.prompter.boxes.size(), 1);
    QCOMPARE(window.prompter.boxes[0].text, kOpenError + QStringLiteral("\n\n") + reason);
    QCOMPARE(window.prompter.boxes[0].type, int(zm::MsgError));
    const struct stat after = statOf(path);
    QCOMPARE(after.st_mode, before.st_mode);
    // The device number tells one device node from another, even where the type and the
    // permissions are equal.
    QCOMPARE(after.st_rdev, before.st_rdev);
    QCOMPARE(after.st_ino, before.st_ino);
}

void TestConfigFile::load_unopenableFile_isReportedAndKept_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing file: the design's words alone") << QStringLiteral("missing") << kOpenError;
    QTest::newRow("folder") << QStringLiteral("folder")
                            << kOpenError + QStringLiteral("\n\nЭто папка, а не файл.");
    // The bound in the message comes from the same constant as the check, so the row stays right
    // if the bound is changed.
    QTest::newRow("10 MiB file beyond the size bound")
        << QStringLiteral("huge")
        << kOpenError + QStringLiteral("\n\nФайл больше %1 байт.").arg(kMaxConfigFileSize);
}

// The missing row creates nothing, the others put a folder or a large file in the path. None of
// them may alter the window or the thing at the path.
void TestConfigFile::load_unopenableFile_isReportedAndKept()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath("x.cfg");
    QByteArray content;
    if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("x.cfg"));
    } else if (kind == "huge") {
        // The text starts as a good ZM-23 file and goes on with 10485760 spaces. A loader that
        // took only the beginning would accept it and change the window.
        content = "ZM-23\r\n*B5\r\n" + QByteArray(10 * 1024 * 1024, ' ');
        QVERIFY(writeFileBytes(path, content));
    }
    ConfigTestWindow window("ZM-21");
    const QByteArray textBefore = ConfigFileText(window.set);

    QVERIFY(!LoadConfigFile(path, window.set, false, &window.prompter));
    QCOMPARE(window.prompter.boxes.size(), 1);
    QCOMPARE(window.prompter.boxes[0].text, text);
    QCOMPARE(window.prompter.boxes[0].caption, kCaption);
    QCOMPARE(window.prompter.boxes[0].type, int(zm::MsgError));
    QCOMPARE(ConfigFileText(window.set), textBefore);
    QCOMPARE(QFileInfo::exists(path), kind != "missing");
    // The large file must not have been shortened either.
    if (kind == "huge")
        QCOMPARE(QFileInfo(path).size(), content.size());
}

// A file of exactly kMaxConfigFileSize bytes is still accepted; the bound is the largest size
// allowed.
void TestConfigFile::load_fileAtTheSizeBound_isRead()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("padded.cfg");
    QByteArray content = "*B3 " + QByteArray(kMaxConfigFileSize, ' ');
    // Leaves room for the five characters of the model name, which brings the total to exactly the
    // bound. As the name fills the last five bytes, a read that stops even one byte early finds no
    // model and fails.
    content.truncate(kMaxConfigFileSize - 5);
    content += "ZM-23";
    QCOMPARE(content.size(), kMaxConfigFileSize);
    QVERIFY(writeFileBytes(path, content));
    ConfigTestWindow window("ZM-21");

    QVERIFY(LoadConfigFile(path, window.set, false, &window.prompter));
    QCOMPARE(window.set.ModemType(), QByteArray("ZM-23"));
    QVERIFY(window.commands().contains("*B3"));
}

// Failures that do not depend on permissions, so they happen for root too.
void TestConfigFile::save_unwritableTarget_returnsFalseAndLeavesItAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder does not exist") << QStringLiteral("nofolder");
    QTest::newRow("a file stands in place of the folder") << QStringLiteral("fileasfolder");
    QTest::newRow("target is a folder") << QStringLiteral("folder");
    QTest::newRow("target is a FIFO") << QStringLiteral("fifo");
    // Writing to this device always fails with the error for a full disk.
    QTest::newRow("/dev/full") << QStringLiteral("devfull");
}

// A failed save must return false with a reason and leave no trace: the target is the same object
// as before and the folder has the same entries.
void TestConfigFile::save_unwritableTarget_returnsFalseAndLeavesItAlone()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path;
    if (kind == "nofolder") {
        path = dir.filePath("missing/x.cfg");
    } else if (kind == "fileasfolder") {
        // A path that goes through a regular file cannot be resolved. The content is checked at
        // the end, to see that the file was not replaced by a folder.
        QVERIFY(writeFileBytes(dir.filePath("plain"), "kept"));
        path = dir.filePath("plain/x.cfg");
    } else if (kind == "folder") {
        path = dir.filePath("x.cfg");
        QVERIFY(QDir(dir.path()).mkdir("x.cfg"));
    } else if (kind == "fifo") {
        path = dir.filePath("x.cfg");
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        // Tests run as root: prove on a stand-in that the writer leaves special
        // files alone before letting it near a real device node.
        const QString fifo = dir.filePath("stand-in");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        ConfigTestWindow probe("ZM-21");
        // Only the state of the FIFO counts here, so the result is not looked at.
        SaveConfigFile(fifo, probe.set);
        if (!S_ISFIFO(statOf(fifo).st_mode))
            QFAIL("the writer replaced a FIFO; not trying it on a device");
        path = QStringLiteral("/dev/full");
    }
    // For the two paths that do not exist this holds zeros, and the comparison below then demands
    // that they still do not exist.
    const struct stat before = statOf(path);
    // Taken after the preparations, so that the FIFO or folder made for the row is not counted as
    // a change.
    const QStringList entriesBefore = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ConfigTestWindow window("ZM-21");

    zm::FileFailure failure;
    QVERIFY(!SaveConfigFile(path, window.set, &failure));
    // The save gets no prompter. It hands the reason back through failure, and showing it is left
    // to the caller.
    QVERIFY(window.prompter.boxes.isEmpty());
    QVERIFY(!zm::fileFailureText(failure).trimmed().isEmpty());
    const struct stat after = statOf(path);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_rdev, before.st_rdev);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entriesBefore);
    if (kind == "fileasfolder")
        QCOMPARE(readFileBytes(dir.filePath("plain")), QByteArray("kept"));
}

// Lets a write break off in the middle and requires the old file to be whole afterwards. The new
// text thus may not go straight into the existing file.
void TestConfigFile::save_failedWrite_keepsThePreviousFileByteIdentical()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("kept.cfg");
    const QByteArray previous = readFileBytes(golden("ZM-23"));
    QVERIFY(writeFileBytes(path, previous));
    ConfigTestWindow window("ZM-21");
    // With 100 bytes or fewer the limit would never be reached and the save would succeed.
    QVERIFY(ConfigFileText(window.set).size() > 100);

    // Root ignores permissions, but not a file size limit: every write past
    // 100 bytes fails with EFBIG, as on a full disk.
    struct rlimit saved {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // A copy, so the hard limit stays as it was. Only the soft limit is lowered, and a process may
    // raise that again up to the hard one.
    struct rlimit small = saved;
    small.rlim_cur = 100;
    // By default the signal sent for crossing the limit ends the process. Ignored, it lets the
    // write return an error that the save can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    zm::FileFailure failure;
    // The result is only stored here and checked after the limit and the handler are restored. A
    // failing check leaves the function at once and would let the small limit act on all later
    // tests and on a log written to a file.
    const bool saved_ok = SaveConfigFile(path, window.set, &failure);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Comes after the limit is lifted, so that no write can meet the default action while the
    // limit still holds.
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!saved_ok);
    QVERIFY(!zm::fileFailureText(failure).trimmed().isEmpty());
    QVERIFY(window.prompter.boxes.isEmpty());
    QCOMPARE(readFileBytes(path), previous);
    // Hidden files are listed as well, so an unfinished temporary file with a leading dot would be
    // found.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.cfg"});
}

// An existing file is replaced as a whole: none of the 5000 old characters may remain behind the
// new text.
void TestConfigFile::save_replacesAnExistingFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("over.cfg");
    QVERIFY(writeFileBytes(path, QByteArray(5000, 'x')));
    ConfigTestWindow window("ZM-23");
    QVERIFY(SaveConfigFile(path, window.set));
    QCOMPARE(readFileBytes(path), readFileBytes(golden("ZM-23")));
}

int main(int argc, char **argv)
{
    // Must exist before the first test creates its windows.
    QCoreApplication app(argc, argv);
    TestConfigFile test;
    // The count of failed tests becomes the exit code, which is how a test runner learns the
    // result.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_configfile.moc"
