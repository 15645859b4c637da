// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRig.h"
#include "JsonSchema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace clitest;

namespace {

// Gives the factory file of a model with the first occurrence of one piece of text replaced, so a
// row states only what sets it apart from the defaults. For example, "*R0" to "*R2" on "ZM-21"
// changes that one setting and leaves every other byte as it was. A piece that does not occur
// leaves the text unchanged, so it must match the golden file exactly, trailing blanks and line
// ends included.
QByteArray goldenWith(const char *model, const QByteArray &from, const QByteArray &to)
{
    QByteArray text = readFile(golden(model));
    // An empty piece would be found at position 0 and put the new text in front of the file.
    if (!from.isEmpty()) {
        const qsizetype at = text.indexOf(from);
        if (at >= 0)
            text.replace(at, from.size(), to);
    }
    return text;
}

// Gives an expected text the type of its column. A bare literal streamed into a row becomes a
// QString, which Qt Test refuses for a QByteArray column, and two literals cannot be joined with
// +. The bytes are copied up to the terminating zero.
QByteArray utf8(const char *text)
{
    return QByteArray(text);
}

// The value at a path such as "differences/0/b/code" as text: strings as
// they are, numbers in decimal, "true"/"false", "null"; "#" gives an array's
// size; "(missing)" when the path leads nowhere.
QString valueAt(const QJsonObject &root, const QString &path)
{
    // Holds the value reached so far; each part of the path replaces it with one of its children.
    // For "differences/0/b/code" it is in turn the array, its first object, the side b and the
    // code.
    QJsonValue v = root;
    for (const QString &part : path.split(QLatin1Char('/'))) {
        // The size ends the walk at once, so "#" belongs at the end of a path: "settings/#" gives
        // "13" for thirteen settings.
        if (part == QStringLiteral("#"))
            return v.isArray() ? QString::number(v.toArray().size()) : QStringLiteral("(missing)");
        // A part that reads as a number is taken only as an array index, never as an object key,
        // and a name never matches inside an array. Either mismatch, like an index past the end,
        // gives "(missing)", so a test can also demand that a key is absent.
        bool isIndex = false;
        const int index = part.toInt(&isIndex);
        if (isIndex && v.isArray() && index < v.toArray().size())
            v = v.toArray().at(index);
        else if (!isIndex && v.isObject() && v.toObject().contains(part))
            v = v.toObject().value(part);
        else
            return QStringLiteral("(missing)");
    }
    // The type is lost here: the number 0 and the string "0" both give "0". Types are left to the
    // schema check.
    switch (v.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // The default format keeps six significant digits, so whole numbers up to 999999 come out
        // plain (9600 gives "9600") and larger ones may turn into exponent form.
        return QString::number(v.toDouble());
    case QJsonValue::String:
        return v.toString();
    default:
        // Arrays and objects come back as compact JSON, so a path that stops too early shows its
        // content in the failure message.
        return QString::fromUtf8(
            QJsonDocument(v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject()))
                .toJson(QJsonDocument::Compact));
    }
}

} // namespace

// End-to-end tests of the tool's comparisons and of its JSON. Qt Test calls the _data slot first
// and then the test of the same name once for each row. Rows that run the tool build a fresh Rig,
// so no files, simulator or modem settings pass from one row to the next. Placeholders in the rows
// stand for paths and ports, which are known only once that Rig exists.
class TestCliCompare : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The _data suffix is what ties a table to its test, so the two names have to change together.
    void diffFiles_listsEveryDifferenceInTheOperatorsWords_data();
    void diffFiles_listsEveryDifferenceInTheOperatorsWords();
    void compareWithModem_readsItAndLeavesItInDataMode_data();
    void compareWithModem_readsItAndLeavesItInDataMode();
    void everyDialect_writeVerifyDiffResetRead_data();
    void everyDialect_writeVerifyDiffResetRead();
    void json_followsTheDocumentedSchema_data();
    void json_followsTheDocumentedSchema();
    void schemaCheck_findsWhatTheSchemaForbids_data();
    void schemaCheck_findsWhatTheSchemaForbids();
};

// Two files are compared without any simulator. The rows show the exit codes: 0 for equal, 1 for
// different, 5 when a side cannot be used.
void TestCliCompare::diffFiles_listsEveryDifferenceInTheOperatorsWords_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b"); // empty: no such file
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out"); // %A, %B: the two paths
    // A piece of the error output; an empty one is found in any text and so checks nothing.
    QTest::addColumn<QByteArray>("errHas");

    const QByteArray zm21 = readFile(golden("ZM-21"));
    const QByteArray zm23 = readFile(golden("ZM-23"));
    // Equal files give no output at all, not even the two header lines.
    QTest::newRow("equal files: nothing, exit 0") << zm21 << zm21 << 0 << QByteArray() << QByteArray();
    QTest::newRow("one setting: caption, value text and code each side")
        << zm21 << goldenWith("ZM-21", "*R0", "*R2") << 1
        << utf8("--- %A\n+++ %B\n*R Скорость обмена по радиоканалу: 1200 (*R0) -> 4800 (*R2)\n")
        << QByteArray();
    // Address 5 is in both lists and is not reported; only 17 and 18, each on one side, get a
    // line.
    QTest::newRow("ZM-21 list: an address out, another in")
        << goldenWith("ZM-21", "*A#000", "*A#5#17") << goldenWith("ZM-21", "*A#000", "*A#5#18") << 1
        << utf8("--- %A\n+++ %B\n"
                "*A Список разрешенных адресов, address 17: listed (*A#17) -> not listed\n"
                "*A Список разрешенных адресов, address 18: not listed -> listed (*A#18)\n")
        << QByteArray();
    // "*A#000" admits every station, so this is one change of the permission itself and not a line
    // for address 5.
    QTest::newRow("ZM-21 every station against a list")
        << zm21 << goldenWith("ZM-21", "*A#000", "*A#5") << 1
        << utf8("--- %A\n+++ %B\n*A Разрешение обмена: cо всеми (*A#000) -> c адресным листом (*A#5)\n")
        << QByteArray();
    // A ZM-23 entry carries a speed code after the colon. Address 5 is on both sides with codes 1
    // and 2, so its speeds are compared (2400 and 4800), while 7 and 8 are each on one side and
    // show the speed they have there.
    QTest::newRow("ZM-23 list: a speed changed, an address in and one out")
        << goldenWith("ZM-23", "A0 ", "A5:1 A7:0 ") << goldenWith("ZM-23", "A0 ", "A5:2 A8:4 ") << 1
        << utf8("--- %A\n+++ %B\n"
                "A Список разрешенных адресов, address 5: 2400 (A5:1) -> 4800 (A5:2)\n"
                "A Список разрешенных адресов, address 7: 1200 (A7:0) -> not listed\n"
                "A Список разрешенных адресов, address 8: not listed -> 9600 (A8:4)\n")
        << QByteArray();
    // Codes alone do not decide here: *G has code 0 on both sides and is still listed, because the
    // two models show different values for it. A setting one model lacks appears as "(not there)"
    // on that side.
    QTest::newRow("the other model: settings compared by what they show")
        << zm21 << zm23 << 1
        << utf8(
               "--- %A\n+++ %B\nmodel: ZM-21 -> ZM-23\n"
               "*H Входное напряжение интерфейса радиостанции: Соответствует радиостанции (*H0) -> (not "
               "there)\n"
               "*G Выходное напряжение интерфейса радиостанции: Соответствует радиостанции (*G0) -> 0 (*G0)\n"
               "*N Длина кадра в \"прозрачном\" режиме: 250 (*N4) -> (not there)\n"
               "*D Активный интерфейс: RS-232 (*D1) -> (not there)\n"
               "*P Контроль четности: Проверка отсутствует (*P0) -> (not there)\n"
               "*F Управление RTS/CTS: Управление RTS/CTS выключено (*F0) -> Управление RTS/CTS включено "
               "(*F1)\n"
               "*E Контроль ошибок: Проверка вкючена (*E1) -> (not there)\n"
               "*K Время работы передатчика радиостанции: 0 (*K0) -> (not there)\n"
               "*L Время работы последовательного интерфейса: 0 (*L0) -> (not there)\n"
               "*V Разрешение обмена: (not there) -> cо всеми (*V0)\n")
        << QByteArray();
    // The whole line goes, line end included, so the file stays well formed. A missing setting is
    // a difference (exit 1) with a note on the error output, and not a failure to read the file.
    QTest::newRow("a setting the file lacks is not there, and said so")
        << zm21 << goldenWith("ZM-21", "*K0\r\n", "") << 1
        << utf8("--- %A\n+++ %B\n*K Время работы передатчика радиостанции: 0 (*K0) -> (not there)\n")
        << utf8("lacks the settings");
    QTest::newRow("5: a side cannot be read")
        << zm21 << QByteArray() << 5 << QByteArray() << utf8("Error opening the configuration file");
    // "*K0" becomes "*K300", a code the model's table does not have. The file is refused as a
    // whole: exit 5 and no partial list of differences.
    QTest::newRow("5: a value the model lacks")
        << zm21 << goldenWith("ZM-21", "*K0", "*K300") << 5 << QByteArray() << utf8("does not have");
}

void TestCliCompare::diffFiles_listsEveryDifferenceInTheOperatorsWords()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, errHas);
    Rig rig;
    QVERIFY(writeFile(rig.path("a.cfg"), a));
    // Left unwritten for an empty text, so the tool meets a path that does not exist instead of an
    // empty file.
    if (!b.isEmpty())
        QVERIFY(writeFile(rig.path("b.cfg"), b));
    // The language is fixed because the rows expect English words such as "not listed" and "does
    // not have", whatever the locale of the machine. The captions stay Russian in the expected
    // text.
    const Run run = rig.runCli({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("diff"),
                                rig.path("a.cfg"), rig.path("b.cfg")});
    // Comes before the exit code: a run that crashed, did not start or timed out has CrashExit
    // here, and its -1 would say less.
    QCOMPARE(run.status, QProcess::NormalExit);
    QVERIFY2(run.exitCode == exitCode, run.err.constData());
    // The paths are filled in only now, since the temporary folder differs for each row.
    QCOMPARE(QString::fromUtf8(run.out), QString::fromUtf8(out)
                                             .replace(QStringLiteral("%A"), rig.path("a.cfg"))
                                             .replace(QStringLiteral("%B"), rig.path("b.cfg")));
    QVERIFY2(run.err.contains(errHas), run.err.constData());
}

// Here at least one side is a modem, or a port name that leads to none. The last column tells
// whether the modem may have been spoken to.
void TestCliCompare::compareWithModem_readsItAndLeavesItInDataMode_data()
{
    QTest::addColumn<QStringList>("args"); // %FILE: the file below
    QTest::addColumn<QByteArray>("file");  // empty: no such file
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out"); // %FILE, %PORT, %DEV
    QTest::addColumn<bool>("modemTouched");

    const QByteArray changed = goldenWith("ZM-21", "*R0", "*R2");
    // The file is the first side and the fresh modem the second, so the change reads from 4800
    // back to 1200. The row with the modem first spells out the opposite direction.
    const QByteArray rLine = utf8("*R Скорость обмена по радиоканалу: 4800 (*R2) -> 1200 (*R0)\n");
    QTest::newRow("check: the factory file equals a fresh modem")
        << QStringList{QStringLiteral("--port"), QStringLiteral("%PORT"), QStringLiteral("check"),
                       QStringLiteral("%FILE")}
        << readFile(golden("ZM-21")) << 0 << QByteArray() << true;
    QTest::newRow("check: a changed setting")
        << QStringList{QStringLiteral("--port"), QStringLiteral("%PORT"), QStringLiteral("check"),
                       QStringLiteral("%FILE")}
        << changed << 1 << utf8("--- %FILE\n+++ %PORT (ZM-21 V1.40)\n") + rLine << true;
    // The header repeats the name given on the command line, here the device path and not the port
    // name, followed by the model and version the modem reported.
    QTest::newRow("diff: a file and a modem named by its device")
        << QStringList{QStringLiteral("diff"), QStringLiteral("%FILE"), QStringLiteral("%DEV")} << changed
        << 1 << utf8("--- %FILE\n+++ %DEV (ZM-21 V1.40)\n") + rLine << true;
    QTest::newRow("diff: a modem and a file")
        << QStringList{QStringLiteral("diff"), QStringLiteral("%PORT"), QStringLiteral("%FILE")} << changed
        << 1
        << utf8("--- %PORT (ZM-21 V1.40)\n+++ %FILE\n") +
               utf8("*R Скорость обмена по радиоканалу: 1200 (*R0) -> 4800 (*R2)\n")
        << true;
    // Both names lead to the same pseudo-terminal, so the tool has to cope with one modem on both
    // sides.
    QTest::newRow("diff: the modem with itself")
        << QStringList{QStringLiteral("diff"), QStringLiteral("%PORT"), QStringLiteral("%DEV")}
        << QByteArray() << 0 << QByteArray() << true;
    // The file is read before the modem is approached: with no file there, the simulator's log
    // must show neither a read nor a return to data mode.
    QTest::newRow("check: 5 and the modem untouched when the file cannot be read")
        << QStringList{QStringLiteral("--port"), QStringLiteral("%PORT"), QStringLiteral("check"),
                       QStringLiteral("%FILE")}
        << QByteArray() << 5 << QByteArray() << false;
    // The simulator runs in this row too, under another name, and has to stay untouched.
    QTest::newRow("diff: 4 when the port is not there")
        << QStringList{QStringLiteral("diff"), QStringLiteral("%FILE"), QStringLiteral("no-such-port")}
        << changed << 4 << QByteArray() << false;
}

void TestCliCompare::compareWithModem_readsItAndLeavesItInDataMode()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, file);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(bool, modemTouched);
    Rig rig;
    QVERIFY(rig.startSim({}));
    if (!file.isEmpty())
        QVERIFY(writeFile(rig.path("wanted.cfg"), file));
    // Only %FILE is replaced here; runCli() expands %PORT and %DEV itself.
    args.replaceInStrings(QStringLiteral("%FILE"), rig.path("wanted.cfg"));
    const Run run = rig.runCli(args);
    QCOMPARE(run.status, QProcess::NormalExit);
    QVERIFY2(run.exitCode == exitCode, run.err.constData());
    // The same three names are filled into the expected text, as the tool prints them just as they
    // were given.
    QCOMPARE(QString::fromUtf8(run.out), QString::fromUtf8(out)
                                             .replace(QStringLiteral("%FILE"), rig.path("wanted.cfg"))
                                             .replace(QStringLiteral("%PORT"), rig.port())
                                             .replace(QStringLiteral("%DEV"), rig.portDevice()));
    // Nothing is ever written into the modem by a comparison.
    QVERIFY(!rig.simLog().contains("in  AT*"));
    QVERIFY(!rig.simLog().contains("in  AT&W"));
    // Both checks work in both directions. A modem that was read must also have been sent ATO, or
    // it would stay in command mode; one that should be left alone must have received neither
    // command.
    QCOMPARE(rig.simLog().contains("in  ati4"), modemTouched);
    QCOMPARE(rig.simLog().contains(kLeave), modemTouched);
}

// Runs each model in its usual form and in two others that vary layout, line end, separator and
// echo, so the tool has to read the same settings out of different listings.
void TestCliCompare::everyDialect_writeVerifyDiffResetRead_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QStringList>("dialect");
    QTest::addColumn<QByteArray>("file");
    for (const char *model : {"ZM-21", "ZM-23"}) {
        const bool zm23 = QByteArray(model) == "ZM-23";
        // The text has to be in exactly the form the tool prints, since the test compares it byte
        // for byte with the output of "read".
        const QByteArray file =
            zm23 ? goldenWith(model, "A0 ", "A5:0 A120:4 ") : goldenWith(model, "*A#000", "*A#5#17");
        // The stray text comes once, before the first reply to "ati4".
        const QString stray = zm23 ? QStringLiteral("\\r\\nA9:1 \\r\\n") : QStringLiteral("*K77 *L5\\r\\n");
        // The stray text looks like real settings with values the wanted file does not have
        // (address 9, or *K77 and *L5). Had the tool taken it, the later comparison or read would
        // differ. The backslashes are doubled, so the simulator's argument holds the escapes as
        // text.
        QTest::addRow("%s, usual", model) << QString::fromLatin1(model) << QStringList() << file;
        QTest::addRow("%s, spread, LF, no OK, echo", model)
            << QString::fromLatin1(model)
            << QStringList{QStringLiteral("--layout"),        QStringLiteral("spread"),
                           QStringLiteral("--line-end"),      QStringLiteral("lf"),
                           QStringLiteral("--no-listing-ok"), QStringLiteral("--echo")}
            << file;
        QTest::addRow("%s, one line, CR, *B3*R2, stray text first", model)
            << QString::fromLatin1(model)
            << QStringList{QStringLiteral("--layout"),         QStringLiteral("one-line"),
                           QStringLiteral("--line-end"),       QStringLiteral("cr"),
                           QStringLiteral("--separator"),      QStringLiteral("star"),
                           QStringLiteral("--unasked"),        stray,
                           QStringLiteral("--unasked-before"), QStringLiteral("ati4:1")}
            << file;
    }
}

// One simulator serves all four runs, so each step depends on the state the step before left in
// the modem: write, compare, read back, reset.
void TestCliCompare::everyDialect_writeVerifyDiffResetRead()
{
    QFETCH(QString, model);
    QFETCH(QStringList, dialect);
    QFETCH(QByteArray, file);
    Rig rig;
    QVERIFY(rig.startSim(QStringList{QStringLiteral("--model"), model} + dialect));
    QVERIFY(writeFile(rig.path("wanted.cfg"), file));
    const QString port = rig.port();
    const QString wanted = rig.path("wanted.cfg");

    // With --verify the tool checks its own write; the separate diff and read below check the same
    // result without relying on that.
    const Run write = rig.runCli(
        {QStringLiteral("--port"), port, QStringLiteral("--verify"), QStringLiteral("write"), wanted});
    QVERIFY2(write.exitCode == 0, write.err.constData());
    const Run diff = rig.runCli({QStringLiteral("diff"), port, wanted});
    QVERIFY2(diff.exitCode == 0, diff.err.constData());
    QCOMPARE(diff.out, QByteArray());
    const Run read = rig.runCli({QStringLiteral("--port"), port, QStringLiteral("read")});
    QVERIFY2(read.exitCode == 0, read.err.constData());
    QCOMPARE(read.out, file);
    // After the reset the tool prints the settings, and they must be the model's factory file
    // again, which shows that the written values are gone.
    const Run reset = rig.runCli({QStringLiteral("--port"), port, QStringLiteral("reset")});
    QVERIFY2(reset.exitCode == 0, reset.err.constData());
    QCOMPARE(reset.out, readFile(golden(model.toLatin1().constData())));
    // The stray text was never taken: its read was asked again.
    QCOMPARE(rig.simLog().count("in  ati4"), dialect.contains(QStringLiteral("--unasked")) ? 5 : 4);
}

// Each row names the schema definition its output must meet and the values to find in it.
void TestCliCompare::json_followsTheDocumentedSchema_data()
{
    // These arguments go to the simulator as they are; an empty list starts it with its defaults,
    // and the rows then expect a ZM-21.
    QTest::addColumn<QStringList>("simArgs"); // empty: no simulator
    QTest::addColumn<QStringList>("args");    // %FILE: the file below
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QStringList>("expected"); // "path=value", see valueAt()

    // Builds a list from plain literals. They are decoded as UTF-8 because some expected values
    // are Cyrillic.
    auto list = [](std::initializer_list<const char *> items) {
        QStringList out;
        for (const char *i : items)
            out << QString::fromUtf8(i);
        return out;
    };
    const QStringList zm23 = list({"--model", "ZM-23"});
    const QByteArray changed23 = goldenWith("ZM-23", "*R0", "*R2");
    // "settings=(missing)" demands that the key is absent: identifying a modem does not report its
    // settings.
    QTest::newRow("identify") << zm23 << list({"--port", "%PORT", "--json", "identify"}) << QByteArray() << 0
                              << QStringLiteral("port")
                              << list({"command=identify", "port=zmsim-cli", "model=ZM-23", "version=V1.80",
                                       "settings=(missing)", "outcome/result=done", "outcome/exit_code=0"});
    QTest::newRow("read") << QStringList() << list({"--port", "%PORT", "--json", "read"}) << QByteArray() << 0
                          << QStringLiteral("port")
                          << list({"model=ZM-21", "settings/#=13", "settings/1/letters=*R",
                                   "settings/1/code=0", "settings/1/caption=Скорость обмена по радиоканалу",
                                   "settings/1/value=1200", "addresses/all_stations=true",
                                   "addresses/command=*A#000", "outcome/result=done"});
    QTest::newRow("write --verify, read back the same")
        << zm23 << list({"--port", "%PORT", "--json", "write", "%FILE", "--verify"})
        << goldenWith("ZM-23", "A0 ", "A5:1 ") << 0 << QStringLiteral("port")
        << list({"command=write", "differences/#=0", "addresses/entries/0/address=5",
                 "addresses/entries/0/speed_code=1", "addresses/entries/0/speed=2400",
                 "outcome/result=done"});
    // The file asks for code 2 and the simulator is told to use R=1. Side a is what was wanted
    // (4800) and side b what was read back (2400), so the run ends as "different" with exit 1
    // although the write itself went through.
    QTest::newRow("write --verify, the modem stored another value")
        << (zm23 + list({"--corrupt", "R=1"}))
        << list({"--port", "%PORT", "--json", "write", "%FILE", "--verify"}) << changed23 << 1
        << QStringLiteral("port")
        << list({"differences/#=1", "differences/0/kind=setting", "differences/0/letters=*R",
                 "differences/0/a/code=2", "differences/0/a/value=4800", "differences/0/b/code=1",
                 "differences/0/b/value=2400", "outcome/result=different", "outcome/exit_code=1"});
    QTest::newRow("check, different")
        << zm23 << list({"--port", "%PORT", "--json", "check", "%FILE"}) << changed23 << 1
        << QStringLiteral("port")
        << list({"command=check", "differences/0/letters=*R", "outcome/result=different"});
    // The modem still admits every station while the file has a list, so the difference is of the
    // kind "exchange" and not one address.
    QTest::newRow("diff of a file and a modem")
        << QStringList() << list({"--json", "diff", "%FILE", "%PORT"})
        << goldenWith("ZM-21", "*A#000", "*A#9") << 1 << QStringLiteral("diff")
        << list({"a/source=file", "b/source=port", "b/name=zmsim-cli", "b/model=ZM-21", "b/version=V1.40",
                 "differences/0/kind=exchange", "differences/0/a/command=*A#9", "differences/0/b/code=0",
                 "outcome/result=different"});
    // The port opens but nobody answers. The model and version are null and not left out, and the
    // short timeout keeps the row quick.
    QTest::newRow("3: no modem answered")
        << list({"--silent"}) << list({"--port", "%PORT", "--json", "--timeout", "1", "read"}) << QByteArray()
        << 3 << QStringLiteral("port") << list({"model=null", "version=null", "outcome/result=no-modem"});
    QTest::newRow("4: no such port") << QStringList()
                                     << list({"--port", "no-such-port", "--json", "check", "%FILE"})
                                     << readFile(golden("ZM-21")) << 4 << QStringLiteral("port")
                                     << list({"file=%FILE", "outcome/result=port-error"});
}

void TestCliCompare::json_followsTheDocumentedSchema()
{
    QFETCH(QStringList, simArgs);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, file);
    QFETCH(int, exitCode);
    QFETCH(QString, definition);
    QFETCH(QStringList, expected);
    // Checked first, so a validator that cannot run fails here and is not mistaken for a fault in
    // the tool's output.
    QVERIFY(JsonSchema::ready());
    Rig rig;
    QVERIFY(rig.startSim(simArgs));
    if (!file.isEmpty())
        QVERIFY(writeFile(rig.path("input.cfg"), file));
    args.replaceInStrings(QStringLiteral("%FILE"), rig.path("input.cfg"));
    const Run run = rig.runCli(args);
    QVERIFY2(run.exitCode == exitCode, run.err.constData());
    // One object on one line.
    QVERIFY2(run.out.endsWith('\n') && run.out.count('\n') == 1, run.out.constData());
    // The narrow definition comes first because its messages name the exact place; the whole
    // schema would only say that no kind fits.
    const QStringList faults = JsonSchema::check(run.out, definition);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n')) + QLatin1Char('\n') + run.out));
    // The whole schema takes it too (it is one of its kinds).
    QVERIFY(JsonSchema::check(run.out).isEmpty());
    // Text that is not JSON gives an empty object, and the next comparison then fails with
    // "(missing)".
    const QJsonObject object = QJsonDocument::fromJson(run.out).object();
    // The exit code inside the object must be the one the process really ended with.
    QCOMPARE(valueAt(object, QStringLiteral("outcome/exit_code")), QString::number(exitCode));
    for (const QString &pair : expected) {
        // Splits at the first "=", so a value may hold more of them but a path may not:
        // "addresses/command=*A#000" gives the path "addresses/command" and the value "*A#000".
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString path = pair.left(eq);
        const QString value = pair.mid(eq + 1).replace(QStringLiteral("%FILE"), rig.path("input.cfg"));
        QCOMPARE(valueAt(object, path), value);
    }
}

// Tests the checker itself: a validator that accepted everything would make the JSON test above
// pass for nothing. Each faulty line breaks one rule and is otherwise valid.
void TestCliCompare::schemaCheck_findsWhatTheSchemaForbids_data()
{
    QTest::addColumn<QByteArray>("line");
    // Part of the expected message, empty for a valid line. "$" is the root of the document, so
    // "$.port" points at its "port" member.
    QTest::addColumn<QString>("fault");
    // A complete outcome shared by the rows, so that its absence is the fault only in the row that
    // leaves it out.
    const QByteArray outcome = R"("outcome":{"exit_code":0,"result":"done","message":""})";
    QTest::newRow("valid") << R"({"command":"identify","port":"p","model":"ZM-21","version":null,)" +
                                  outcome + "}"
                           << QString();
    QTest::newRow("no outcome") << QByteArray(
                                       R"({"command":"identify","port":"p","model":null,"version":null})")
                                << QStringLiteral("$: 'outcome' is a required property");
    QTest::newRow("unknown property")
        << R"({"command":"read","port":"p","model":null,"version":null,"extra":1,)" + outcome + "}"
        << QStringLiteral("$: Additional properties are not allowed ('extra' was unexpected)");
    QTest::newRow("wrong type") << R"({"command":"read","port":7,"model":null,"version":null,)" + outcome +
                                       "}"
                                << QStringLiteral("$.port: 7 is not of type 'string'");
    // The expected message stops before the list of allowed commands, so adding a command to the
    // schema does not break this row. The row on setting letters leaves out the pattern in the
    // same way.
    QTest::newRow("outside the enum")
        << R"({"command":"frob","port":"p","model":null,"version":null,)" + outcome + "}"
        << QStringLiteral("$.command: 'frob' is not one of");
    QTest::newRow("setting letters")
        << R"({"command":"read","port":"p","model":null,"version":null,"settings":[{"letters":"B","code":1,"caption":"c","value":"v"}],)" +
               outcome + "}"
        << QStringLiteral("$.settings[0].letters: 'B' does not match");
}

void TestCliCompare::schemaCheck_findsWhatTheSchemaForbids()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, fault);
    QVERIFY(JsonSchema::ready());
    // The faults are joined into one text, so the expected one is found wherever it stands among
    // them.
    const QString faults = JsonSchema::check(line, QStringLiteral("port")).join(QLatin1Char('\n'));
    // The valid line needs its own branch: an empty text is contained in every string, so the
    // check below would pass whatever faults were found.
    if (fault.isEmpty())
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    else
        QVERIFY2(faults.contains(fault), qPrintable(faults));
}

// The class is declared in a source file, so its moc output has to be included here, after the
// class, for the slots to be found.
QTEST_MAIN(TestCliCompare)
#include "tst_clicompare.moc"
