// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRig.h"

#include <QTest>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace clitest;

// Runs the command-line tool as a separate process, mostly against a simulated modem, and checks
// what its caller can see: exit code, stdout, stderr, the files it writes and the error log. Qt
// Test calls a test once for each row that its _data function adds, and QFETCH picks that row's
// values up by column name. Each test builds its own Rig, so no folder or simulator is carried
// from row to row. The simulator has to be started before the tool, and its log is read afterwards
// to see whether the modem was sent back to data mode.
class TestCliExit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ports_listTheSimulatorAvailableOrBusy_data();
    void ports_listTheSimulatorAvailableOrBusy();
    void refusedParameter_stopsOrGoesOnByKeepGoing_data();
    void refusedParameter_stopsOrGoesOnByKeepGoing();
    void exitCodes_data();
    void exitCodes();
    void writeEmptyFile_keepsItAndExits5();
    void modemBytes_reachTheTerminalOnlyAsVisibleSymbols_data();
    void modemBytes_reachTheTerminalOnlyAsVisibleSymbols();
    void signalWhileConnected_sendsAtoAndExits130_data();
    void signalWhileConnected_sendsAtoAndExits130();
    void modemStopsAnswering_isSentAtoOnTheWayOut();
    void portNamedByDevicePath_isServed_data();
    void portNamedByDevicePath_isServed();
    void noRuntimeFolderSet_noWarningAndTheSimulatorIsFound();
    void output_goesWhereItIsTold_data();
    void output_goesWhereItIsTold();
    void output_processSubstitution_getsTheFile();
};

// The two rows differ in whether something else holds the device while the tool lists ports, and
// the state column is the word expected in the listing.
void TestCliExit::ports_listTheSimulatorAvailableOrBusy_data()
{
    QTest::addColumn<bool>("held");
    QTest::addColumn<QByteArray>("state");
    QTest::newRow("free port") << false << QByteArray("available");
    QTest::newRow("port held by another program") << true << QByteArray("busy");
}

// The machine may have ports of its own, so the test checks the shape of the whole listing but the
// state of the simulator's line alone.
void TestCliExit::ports_listTheSimulatorAvailableOrBusy()
{
    QFETCH(bool, held);
    QFETCH(QByteArray, state);
    Rig rig;
    QVERIFY(rig.startSim({}));
    // Declared outside the if so that the port stays held while the tool runs. It comes after rig,
    // so it is destroyed first, before the simulator's rig goes.
    std::unique_ptr<PortHolder> holder;
    if (held) {
        holder = std::make_unique<PortHolder>(rig.portDevice());
        QVERIFY(holder->locked());
    }
    const Run run = rig.runCli({QStringLiteral("ports")});
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.split('\n');
    // The tab belongs to the prefix: without it a port "sim1" would also match the line of
    // "sim10".
    const QByteArray prefix = rig.port().toLocal8Bit() + '\t';
    QByteArray ours;
    for (const QByteArray &line : lines) {
        // Three fields mean exactly two tabs. The newline at the end of the output leaves an empty
        // last element after the split, which is let through by counting it as 2.
        QCOMPARE(line.isEmpty() ? 2 : line.count('\t'), 2);
        if (line.startsWith(prefix))
            ours = line;
    }
    // Has to come before the at(1) below, which would be out of range on an empty line. A line
    // that was found has two tabs, as checked above, so its second field exists.
    QVERIFY2(!ours.isEmpty(), run.out.constData());
    QCOMPARE(ours.split('\t').at(1), state);
}

void TestCliExit::refusedParameter_stopsOrGoesOnByKeepGoing_data()
{
    QTest::addColumn<bool>("keepGoing");
    QTest::newRow("without --keep-going the rest is dropped") << false;
    QTest::newRow("with --keep-going the rest is written and stored") << true;
}

// The simulator refuses one command, AT*R, in the middle of a write. Both rows must end with exit
// code 1 and an entry in the error log; they differ in whether the settings after the refused one
// still reach the modem.
void TestCliExit::refusedParameter_stopsOrGoesOnByKeepGoing()
{
    QFETCH(bool, keepGoing);
    Rig rig;
    QVERIFY(rig.startSim({QStringLiteral("--model"), QStringLiteral("ZM-23"), QStringLiteral("--refuse"),
                          QStringLiteral("AT*R"), QStringLiteral("--state"), rig.path("stored")}));
    // The file to write and the last command looked for below both come from this one object, so
    // the two cannot disagree about the values.
    Params wanted("ZM-23");
    wanted.changeEverything("A0 ");
    QVERIFY(writeFile(rig.path("wanted.cfg"), wanted.text()));
    // In English: the answer is the tool's own text.
    QStringList args{QStringLiteral("--lang"), QStringLiteral("en"),    QStringLiteral("--port"),
                     QStringLiteral("%PORT"),  QStringLiteral("write"), QStringLiteral("%TMP/wanted.cfg")};
    if (keepGoing)
        args << QStringLiteral("--keep-going");

    const Run run = rig.runCli(args);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("[Command failed!] Command ignored"), run.err.constData());
    // The Yes text is matched without its closing bracket, so more words may follow it, while the
    // No text has to end right there.
    QVERIFY(run.err.contains(keepGoing ? "(answered Yes" : "(answered No)"));
    QVERIFY(readFile(rig.errorLogPath()).contains("AT*R"));
    // The last setting reaches the modem's store only when the write went on.
    const QByteArray last = wanted.set().param(Slot::StartUpTime)->GetCommand();
    // The newline keeps a value from matching the start of a longer one, as 1 would match 10. The
    // comparison works both ways: without --keep-going the setting must be absent from the store.
    QCOMPARE(readFile(rig.path("stored")).contains(last + '\n'), keepGoing);
    // Needed in both rows: a refused setting must not leave the modem in command mode.
    QVERIFY(rig.simLog().contains(kLeave));
}

// The number that opens a row's name is its expected exit code. By these rows 1 is a refusal or a
// bad answer from the modem, 2 a wrong command line, 3 a modem that does not answer, 4 a port that
// cannot be used, and 5 a file or modem model that does not fit.
void TestCliExit::exitCodes_data()
{
    QTest::addColumn<QStringList>("simArgs"); // empty: no simulator
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input"); // written to %TMP/input.cfg when not empty
    QTest::addColumn<bool>("holdPort");
    QTest::addColumn<int>("exitCode");
    // Despite its name this is the whole of stdout, not a part of it; when empty, the tool must
    // print nothing there.
    QTest::addColumn<QByteArray>("stdoutHas");
    // A fragment to find in stderr. An empty one is contained in any text, so a row that leaves it
    // empty does not check stderr.
    QTest::addColumn<QByteArray>("stderrHas");
    // True asks for exactly one return to data mode in the simulator's log, false for none; rows
    // without a simulator skip this check.
    QTest::addColumn<bool>("leavesCommandMode");
    QTest::addColumn<bool>("errorLogged");

    const QStringList sim21{QStringLiteral("--model"), QStringLiteral("ZM-21")};
    const QStringList none;
    // Puts the port option in front, so port({"read"}) gives --port %PORT read. The %PORT argument
    // also makes exitCodes() start a simulator.
    auto port = [](std::initializer_list<const char *> rest) {
        QStringList a{QStringLiteral("--port"), QStringLiteral("%PORT")};
        for (const char *r : rest)
            a << QString::fromUtf8(r);
        return a;
    };
    // Takes the arguments as they are; rows built with it and with no simulator arguments run
    // without a simulator.
    auto plain = [](std::initializer_list<const char *> all) {
        QStringList a;
        for (const char *r : all)
            a << QString::fromUtf8(r);
        return a;
    };

    // No --model is passed to the simulator, so this row also relies on ZM-21 being its default
    // model.
    QTest::newRow("0: identify prints model and version")
        << QStringList{QStringLiteral("--fw-version"), QStringLiteral("1.23")} << port({"identify"})
        << QByteArray() << false << 0 << QByteArray("ZM-21 V1.23\n") << QByteArray() << true << false;
    // Without --lang the messages are expected in Russian. The expected text stops at the slash
    // that begins the log's path, so the path itself is not compared, only that it is absolute.
    QTest::newRow("1: read refused three times")
        << (sim21 + QStringList{QStringLiteral("--refuse"), QStringLiteral("ati4")}) << port({"read"})
        << QByteArray() << false << 1 << QByteArray()
        << QByteArray("    Чтение конфигурации (ati4)\n    Модем отказал: ERROR\n\nПожалуйста, свяжитесь с "
                      "разработчиком\n"
                      "        см. файл /")
        << true << true;
    // Two sends of *B get no answer and the third gets a late one. The write must still succeed,
    // so a late answer to the last attempt may not be counted as silence.
    QTest::newRow("0: the third send answered late is taken")
        << (sim21 + QStringList{QStringLiteral("--mute"), QStringLiteral("*B:2"), QStringLiteral("--late"),
                                QStringLiteral("*B:1"), QStringLiteral("--late-by"), QStringLiteral("600")})
        << port({"write", "%DATA/zm21-defaults.cfg"}) << QByteArray() << false << 0 << QByteArray()
        << QByteArray() << true << false;
    // The count after the colon limits the cutting to two listings. Stdout is compared whole with
    // the golden file, so nothing of the two cut attempts may have been printed.
    QTest::newRow("0: listing cut twice, whole the third time")
        << (sim21 + QStringList{QStringLiteral("--cut-listing"), QStringLiteral("40:2")}) << port({"read"})
        << QByteArray() << false << 0 << readFile(golden("ZM-21")) << QByteArray() << true << false;
    // With no count after the 40 every attempt is cut, and the read ends as a failure that is also
    // entered in the error log.
    QTest::newRow("1: listing cut every time")
        << (sim21 + QStringList{QStringLiteral("--cut-listing"), QStringLiteral("40")}) << port({"read"})
        << QByteArray() << false << 1 << QByteArray() << QByteArray("ConfigZM.err") << true << true;
    // Exits with 1 like a refused read but leaves no error log. Stdout must stay empty, so the
    // rest of the listing is not printed either.
    QTest::newRow("1: the modem lists a code the model lacks")
        << (sim21 + QStringList{QStringLiteral("--list-value"), QStringLiteral("B=99")}) << port({"read"})
        << QByteArray() << false << 1 << QByteArray()
        << QByteArray("Скорость обмена по последовательному интерфейсу (*B): 99") << true << false;
    // The tool's own messages are checked in English.
    QTest::newRow("2: no command") << none << plain({"--lang", "en"}) << QByteArray() << false << 2
                                   << QByteArray() << QByteArray("no command") << false << false;
    QTest::newRow("2: unknown command")
        << none << plain({"--lang", "en", "frobnicate"}) << QByteArray() << false << 2 << QByteArray()
        << QByteArray("unknown command") << false << false;
    // Matches just the option's name, which stands in the message whatever its language, so no
    // --lang is needed.
    QTest::newRow("2: unknown option") << none << plain({"--frob", "ports"}) << QByteArray() << false << 2
                                       << QByteArray() << QByteArray("frob") << false << false;
    QTest::newRow("2: read without a port")
        << none << plain({"--lang", "en", "read"}) << QByteArray() << false << 2 << QByteArray()
        << QByteArray("--port") << false << false;
    // No simulator runs and x is merely a made-up port name. Code 2 instead of 4 shows that the
    // command line is judged before the port is looked for; the rows below with port x rely on the
    // same order.
    QTest::newRow("2: write without a file")
        << none << plain({"--lang", "en", "--port", "x", "write"}) << QByteArray() << false << 2
        << QByteArray("") << QByteArray("FILE") << false << false;
    QTest::newRow("2: defaults of an unknown model")
        << none << plain({"--lang", "en", "defaults", "--model", "ZM-99"}) << QByteArray() << false << 2
        << QByteArray() << QByteArray("--model") << false << false;
    QTest::newRow("2: timeout not a number")
        << none << plain({"--lang", "en", "--port", "x", "--timeout", "soon", "read"}) << QByteArray()
        << false << 2 << QByteArray() << QByteArray("--timeout") << false << false;
    QTest::newRow("2: verify with read")
        << none << plain({"--lang", "en", "--port", "x", "--verify", "read"}) << QByteArray() << false << 2
        << QByteArray() << QByteArray("--verify") << false << false;
    QTest::newRow("2: read on two ports with one stdout")
        << none << plain({"--lang", "en", "--port", "x", "--port", "y", "read"}) << QByteArray() << false << 2
        << QByteArray() << QByteArray("--json or -o with {port}") << false << false;
    QTest::newRow("2: --all and --port")
        << none << plain({"--lang", "en", "--all", "--port", "x", "identify"}) << QByteArray() << false << 2
        << QByteArray() << QByteArray("exclude") << false << false;
    QTest::newRow("2: diff with one side")
        << none << plain({"--lang", "en", "diff", "a.cfg"}) << QByteArray() << false << 2 << QByteArray()
        << QByteArray("two sides") << false << false;
    QTest::newRow("2: --json on station")
        << none << plain({"--lang", "en", "station", "a.cfg", "--json"}) << QByteArray() << false << 2
        << QByteArray() << QByteArray("--json does not apply") << false << false;
    QTest::newRow("2: --all on station")
        << none << plain({"--lang", "en", "station", "a.cfg", "--all"}) << QByteArray() << false << 2
        << QByteArray() << QByteArray("--all does not apply") << false << false;
    QTest::newRow("2: --operator on write")
        << none << plain({"--lang", "en", "--port", "x", "write", "a.cfg", "--operator", "Ann"})
        << QByteArray() << false << 2 << QByteArray() << QByteArray("--operator does not apply") << false
        << false;
    // A modem that never answered was not brought into command mode, so no return to data mode may
    // be sent to it.
    QTest::newRow("3: silent modem, short timeout")
        << QStringList{QStringLiteral("--silent")} << port({"--lang", "en", "--timeout", "1", "read"})
        << QByteArray() << false << 3 << QByteArray() << QByteArray("no modem answered") << false << false;
    QTest::newRow("4: unknown port") << none << plain({"--port", "no-such-port", "read"}) << QByteArray()
                                     << false << 4 << QByteArray()
                                     << QByteArray("Порт no-such-port не найден") << false << false;
    // The simulator runs, but the port is locked before the tool starts, so its log must show no
    // return to data mode.
    QTest::newRow("4: port held by another program")
        << sim21 << port({"read"}) << QByteArray() << true << 4 << QByteArray()
        << QByteArray("Невозможно открыть порт") << false << false;
    // The line drops once the modem has been identified. Nothing can be sent over it any more,
    // hence no return to data mode is expected although the tool was connected.
    QTest::newRow("4: port unplugged after identification")
        << QStringList{QStringLiteral("--hangup-after"), QStringLiteral("2")} << port({"read"})
        << QByteArray() << false << 4 << QByteArray() << QByteArray("отключен!") << false << false;
    // Port x does not exist either, yet the code is 5 and not 4: the file is read before the port
    // is looked for.
    QTest::newRow("5: missing file") << none << plain({"--port", "x", "write", "%TMP/missing.cfg"})
                                     << QByteArray() << false << 5 << QByteArray()
                                     << QByteArray("Ошибка открытия файла конфигурации") << false << false;
    QTest::newRow("5: file names no model")
        << none << plain({"--port", "x", "write", "%TMP/input.cfg"}) << QByteArray("*B8\r\n*R1\r\n") << false
        << 5 << QByteArray() << QByteArray("Неизвестный файл конфигурации") << false << false;
    // The mismatch shows only once the modem has told its model, so the tool has been connected
    // and must send the modem back to data mode.
    QTest::newRow("5: file of the other model")
        << sim21 << port({"write", "%DATA/zm23-defaults.cfg"}) << QByteArray() << false << 5 << QByteArray()
        << QByteArray("Файл конфигурации другого модема") << true << false;
    // Here the file alone is enough to refuse, so the modem is never brought into command mode.
    // The 23 is the line of the *K setting in the golden file and has to change if lines are added
    // above it there.
    QTest::newRow("5: file value the model lacks, nothing sent")
        << sim21 << port({"write", "%TMP/input.cfg"})
        << QByteArray(readFile(golden("ZM-21"))).replace("*K0", "*K300") << false << 5 << QByteArray()
        << QByteArray("(*K): 300, строка 23") << false << false;
    // The modem does answer and is identified, so it has to be sent back to data mode even though
    // the tool cannot work with its model.
    QTest::newRow("5: unsupported modem")
        << QStringList{QStringLiteral("--model"), QStringLiteral("ZM-99")} << port({"read"}) << QByteArray()
        << false << 5 << QByteArray() << QByteArray("Обнаруженный модем ZM-99") << true << false;
}

// Runs one row: prepares the simulator, the input file and the held port as the row asks, starts
// the tool once, then compares everything it left behind.
void TestCliExit::exitCodes()
{
    QFETCH(QStringList, simArgs);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(bool, holdPort);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, stdoutHas);
    QFETCH(QByteArray, stderrHas);
    QFETCH(bool, leavesCommandMode);
    QFETCH(bool, errorLogged);

    Rig rig;
    // A row may need a simulator without passing it arguments, so %PORT counts as well. It has to
    // be an argument of its own, since contains() on a list compares whole elements.
    const bool withSim = !simArgs.isEmpty() || args.contains(QStringLiteral("%PORT"));
    if (withSim)
        QVERIFY(rig.startSim(simArgs));
    if (!input.isEmpty())
        QVERIFY(writeFile(rig.path("input.cfg"), input));
    std::unique_ptr<PortHolder> holder;
    // portDevice() is the simulator's device, so a row that holds the port must also be one that
    // starts a simulator.
    if (holdPort) {
        holder = std::make_unique<PortHolder>(rig.portDevice());
        QVERIFY(holder->locked());
    }

    const Run run = rig.runCli(args);
    // Checked first because the exit code means nothing after a crash.
    QCOMPARE(run.status, QProcess::NormalExit);
    QVERIFY2(run.exitCode == exitCode, run.err.constData());
    if (stdoutHas.isEmpty())
        QVERIFY2(run.out.isEmpty(), run.out.constData());
    else
        QCOMPARE(run.out, stdoutHas);
    QVERIFY2(run.err.contains(stderrHas), run.err.constData());
    if (withSim)
        // Back to data mode exactly once, whoever sent it.
        QVERIFY2(rig.simLog().count(kLeave) == (leavesCommandMode ? 1 : 0), rig.simLog().constData());
    // Works in both directions: a log that appears for a mere usage or port error fails the row
    // just as a missing one does.
    QCOMPARE(QFile::exists(rig.errorLogPath()), errorLogged);
}

void TestCliExit::modemBytes_reachTheTerminalOnlyAsVisibleSymbols_data()
{
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("shown"); // on stdout or stderr
    const QString port = QStringLiteral("%PORT");
    // U+241B, the symbol of ESC, in UTF-8.
    const QByteArray esc = "\xe2\x90\x9b";
    // ESC [2J would clear the screen if it got through. The version must come out as the three
    // bytes of the visible symbol followed by a plain [2J.
    QTest::newRow("identify: the version")
        << QStringList{QStringLiteral("--fw-version"), QStringLiteral("\x1b[2J")}
        << QStringList{QStringLiteral("--port"), port, QStringLiteral("identify")} << 0
        << "ZM-21 V" + esc + "[2J\n";
    // ESC ]0; begins a sequence that sets the terminal's title; here it arrives in the line that
    // reports a successful write.
    QTest::newRow("write: the success line's version")
        << QStringList{QStringLiteral("--fw-version"), QStringLiteral("\x1b]0;")}
        << QStringList{QStringLiteral("--lang"), QStringLiteral("en"),
                       QStringLiteral("--port"), port,
                       QStringLiteral("write"),  QStringLiteral("%DATA/zm21-defaults.cfg")}
        << 0 << "ZM-21 V" + esc + "]0;";
    QTest::newRow("read: an unsupported model's name in the box")
        << QStringList{QStringLiteral("--model"), QStringLiteral("ZM\x1b[H")}
        << QStringList{QStringLiteral("--port"), port, QStringLiteral("read")} << 5 << "ZM" + esc + "[H";
}

// Two things are needed together: no raw ESC byte in either stream, and the visible symbol in one
// of them. The second check fails a tool that silently drops the text instead of showing it.
void TestCliExit::modemBytes_reachTheTerminalOnlyAsVisibleSymbols()
{
    QFETCH(QStringList, simArgs);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, shown);
    Rig rig;
    QVERIFY(rig.startSim(simArgs));
    const Run run = rig.runCli(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(!run.out.contains('\x1b'), run.out.constData());
    QVERIFY2(!run.err.contains('\x1b'), run.err.constData());
    QVERIFY2(run.out.contains(shown) || run.err.contains(shown), (run.out + run.err).constData());
}

// The tool must refuse an empty file before it talks to the modem and must leave the file in
// place.
void TestCliExit::writeEmptyFile_keepsItAndExits5()
{
    Rig rig;
    QVERIFY(rig.startSim({}));
    const QString input = rig.path("empty.cfg");
    QVERIFY(writeFile(input, QByteArray()));
    const Run run =
        rig.runCli({QStringLiteral("--port"), QStringLiteral("%PORT"), QStringLiteral("write"), input});
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 5);
    QVERIFY2(run.err.contains("Файл пустой"), run.err.constData());
    QVERIFY(QFileInfo(input).isFile());
    // The simulator's log marks what it receives with "in  ", as in "in  ati4", so this says that
    // not one command arrived.
    QVERIFY2(!rig.simLog().contains("in  "), rig.simLog().constData());
}

// Both signals must end in 130, which is 128 + 2, the shell's number for SIGINT; SIGTERM does not
// get its own 143.
void TestCliExit::signalWhileConnected_sendsAtoAndExits130_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("Ctrl+C") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

void TestCliExit::signalWhileConnected_sendsAtoAndExits130()
{
    QFETCH(int, signal);
    Rig rig;
    // A modem that never accepts the read keeps the tool busy in command mode.
    QVERIFY(rig.startSim({QStringLiteral("--refuse"), QStringLiteral("ati4")}));
    // Started by hand and not through runCli(), which gives its result after the run, because the
    // signal has to be sent while the tool is working.
    QProcess cli;
    rig.prepareCli(cli, {QStringLiteral("--port"), QStringLiteral("%PORT"), QStringLiteral("read")});
    cli.start();
    QVERIFY(cli.waitForStarted(kWaitMs));
    // Seeing the read command in the log proves that the tool is past identification. A signal
    // sent earlier could hit it before there was anything to undo.
    QTRY_VERIFY_WITH_TIMEOUT(rig.simLog().contains("in  ati4"), kWaitMs);
    // Makes sure that the return to data mode found at the end was brought about by the signal.
    QVERIFY(!rig.simLog().contains(kLeave));

    ::kill(pid_t(cli.processId()), signal);
    QVERIFY(cli.waitForFinished(kWaitMs));
    // QProcess reports a process killed by a signal as CrashExit, so NormalExit means that the
    // tool caught the signal and ended by itself.
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 130);
    QVERIFY(cli.readAllStandardOutput().isEmpty());
    QVERIFY2(logAfter(rig.simLog(), "in  ati4").contains(kLeave), rig.simLog().constData());
}

// A modem that stops answering in command mode may still be listening (or
// only slow): the tool's last word to it is "ATO", after the poll that the
// lost presence check brings.
void TestCliExit::modemStopsAnswering_isSentAtoOnTheWayOut()
{
    Rig rig;
    // The read's answer comes too late to count; the modem is frozen before it.
    QVERIFY(rig.startSim({QStringLiteral("--late"), QStringLiteral("ati4"), QStringLiteral("--late-by"),
                          QStringLiteral("5000")}));
    QProcess cli;
    rig.prepareCli(cli, {QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--port"),
                         QStringLiteral("%PORT"), QStringLiteral("read")});
    cli.start();
    QVERIFY(cli.waitForStarted(kWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(rig.simLog().contains("in  ati4"), kWaitMs);
    // Frozen only after the read command has arrived; what the tool sends from here on waits
    // unread until the simulator is let go.
    QVERIFY(rig.freezeSim(true));
    // The result is kept and checked later, because a failing QVERIFY returns from the test at
    // once and would leave the simulator frozen.
    const bool ended = cli.waitForFinished(3 * kWaitMs);
    QVERIFY(rig.freezeSim(false));
    QVERIFY(ended);
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 3); // the modem was lost
    // What the frozen modem was sent, read now (in one block): presence
    // check, poll, leave.
    const QByteArray leave = "ATO\\r\\n";
    // The log spells out line ends as backslash letters, hence the doubled backslashes. The
    // simulator needs a moment to read what piled up, so the log is polled and not read once.
    QTRY_VERIFY_WITH_TIMEOUT(rig.simLog().contains(leave), kWaitMs);
    const QByteArray after = logAfter(rig.simLog(), "in  ati4");
    const qsizetype check = after.indexOf("ati0\\r\\n");
    const qsizetype poll = after.indexOf("at*c\\r\\n");
    // The chain also catches missing entries, since indexOf() gives -1: with check at 0 or more, a
    // missing poll fails check < poll, and a missing leave fails the last comparison.
    QVERIFY2(check >= 0 && check < poll && poll < after.indexOf(leave), after.constData());
    QCOMPARE(rig.simLog().count(leave), 1);
}

void TestCliExit::portNamedByDevicePath_isServed_data()
{
    QTest::addColumn<QString>("port"); // %LINK: a by-id style link to the device
    QTest::addColumn<QString>("command");
    QTest::newRow("identify on the pseudo-terminal's path")
        << QStringLiteral("%DEV") << QStringLiteral("identify");
    QTest::newRow("read through a link named as under /dev/serial/by-id")
        << QStringLiteral("%LINK") << QStringLiteral("read");
    QTest::newRow("write through the link") << QStringLiteral("%LINK") << QStringLiteral("write");
}

// The port is given as a path and not by its listed name. Each command must work as usual through
// it and still send the modem back to data mode.
void TestCliExit::portNamedByDevicePath_isServed()
{
    QFETCH(QString, port);
    QFETCH(QString, command);
    Rig rig;
    QVERIFY(rig.startSim({QStringLiteral("--fw-version"), QStringLiteral("1.23")}));
    const QString link =
        rig.path("serial/by-id") + QStringLiteral("/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    // QFile::link() does not create folders, so the one for the link has to exist first.
    QVERIFY(QDir().mkpath(rig.path("serial/by-id")));
    QVERIFY(QFile::link(rig.portDevice(), link));
    // Only %LINK is filled in here; %DEV goes on to runCli() like the other placeholders.
    // replace() changes its string in place, so it works on a copy.
    QStringList args{QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--port"),
                     QString(port).replace(QStringLiteral("%LINK"), link), command};
    if (command == QStringLiteral("write"))
        args << QStringLiteral("%DATA/zm21-defaults.cfg");

    const Run run = rig.runCli(args);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    if (command == QStringLiteral("identify"))
        QCOMPARE(run.out, QByteArray("ZM-21 V1.23\n"));
    else if (command == QStringLiteral("read"))
        QCOMPARE(run.out, readFile(golden("ZM-21")));
    // The success line names the port as it was given.
    if (command == QStringLiteral("write"))
        QVERIFY2(run.err.contains(link.toUtf8() + ": ZM-21 V1.23 written and stored"), run.err.constData());
    else
        QVERIFY2(run.err.isEmpty(), run.err.constData());
    QVERIFY(rig.simLog().contains(kLeave));
}

void TestCliExit::noRuntimeFolderSet_noWarningAndTheSimulatorIsFound()
{
    Rig rig;
    // As under cron or ssh: no runtime folder; the temporary folder is the
    // test's own, so the fallback folder made there goes with it.
    QVERIFY(QDir().mkpath(rig.path("tmp")));
    // The environment has to be set before both the simulator and the tool start, so that the two
    // arrive at the same fallback folder and can find each other.
    rig.unsetEnv(QStringLiteral("XDG_RUNTIME_DIR"));
    rig.setEnv(QStringLiteral("TMPDIR"), rig.path("tmp"));
    const QString port = rig.startNamedSim(QStringLiteral("unsetrun"), {});
    QCOMPARE(port, QStringLiteral("unsetrun"));
    // Without XDG_RUNTIME_DIR Qt falls back to a folder named runtime- plus the user's name below
    // the temporary folder. This check shows that the simulator really used it.
    QVERIFY(rig.namedSimLog(port).contains(rig.path("tmp").toUtf8() + "/runtime-"));

    const Run ports = rig.runCli({QStringLiteral("ports")});
    QCOMPARE(ports.exitCode, 0);
    QVERIFY2(ports.out.contains("unsetrun\tavailable"), ports.out.constData());
    // Qt prints a warning of its own when it falls back like this; none of it may reach the user.
    QVERIFY2(ports.err.isEmpty(), ports.err.constData());
    const Run identify = rig.runCli({QStringLiteral("--port"), port, QStringLiteral("identify")});
    QVERIFY2(identify.exitCode == 0, identify.err.constData());
    QCOMPARE(identify.out, QByteArray("ZM-21 V1.40\n"));
    QVERIFY2(identify.err.isEmpty(), identify.err.constData());
}

void TestCliExit::output_goesWhereItIsTold_data()
{
    QTest::addColumn<QString>("command"); // defaults, or read from a simulator
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("stderrHas");

    const QString defaults = QStringLiteral("defaults");
    const QString read = QStringLiteral("read");
    QTest::newRow("regular file: replaced whole") << defaults << QStringLiteral("file") << 0 << QByteArray();
    QTest::newRow("/dev/stdout") << defaults << QStringLiteral("stdout") << 0 << QByteArray();
    QTest::newRow("read into /dev/stdout") << read << QStringLiteral("stdout") << 0 << QByteArray();
    QTest::newRow("/dev/null") << defaults << QStringLiteral("null") << 0 << QByteArray();
    QTest::newRow("FIFO with a reader") << defaults << QStringLiteral("fifo") << 0 << QByteArray();
    QTest::newRow("read into a FIFO with a reader") << read << QStringLiteral("fifo") << 0 << QByteArray();
    // Opening a FIFO for writing normally blocks until a reader comes, so the tool has to notice
    // the missing reader and fail instead of hanging.
    QTest::newRow("FIFO nobody reads: said at once") << defaults << QStringLiteral("lonely fifo") << 5
                                                     << QByteArray("No program is reading from this FIFO.");
    QTest::newRow("folder") << defaults << QStringLiteral("folder") << 5
                            << QByteArray("This is a folder, not a file.");
    QTest::newRow("missing folder") << defaults << QStringLiteral("missing folder") << 5
                                    << QByteArray("The folder does not exist.");
    QTest::newRow("another user's link in a sticky folder")
        << defaults << QStringLiteral("nobody's link") << 5
        << QByteArray("is a symbolic link of user nobody in a folder everyone may write to");
}

// Prepares the target that kind names, runs the tool with -o on it, then checks the target and
// both streams. All rows expect the same ZM-21 text, whether it comes from defaults or is read
// from the simulator.
void TestCliExit::output_goesWhereItIsTold()
{
    QFETCH(QString, command);
    QFETCH(QString, kind);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, stderrHas);
    Rig rig;
    QStringList args{QStringLiteral("--lang"), QStringLiteral("en")};
    if (command == QLatin1String("read")) {
        QVERIFY(rig.startSim({QStringLiteral("--model"), QStringLiteral("ZM-21")}));
        args << QStringLiteral("--port") << QStringLiteral("%PORT") << QStringLiteral("read");
    } else {
        args << QStringLiteral("defaults") << QStringLiteral("--model") << QStringLiteral("ZM-21");
    }
    const QByteArray expected = readFile(golden("ZM-21"));
    QString out = rig.path("out.cfg");
    // Stays -1 unless the row has a FIFO with a reader, which is how the check after the run knows
    // whether there is something to read.
    int reader = -1;
    const QString victim = rig.path("victim");
    if (kind == QLatin1String("stdout")) {
        out = QStringLiteral("/dev/stdout");
    } else if (kind == QLatin1String("null")) {
        out = QStringLiteral("/dev/null");
    } else if (kind.endsWith(QLatin1String("fifo"))) {
        // endsWith() covers both FIFO rows; the comparison inside then leaves "lonely fifo"
        // without a reader.
        QCOMPARE(::mkfifo(QFile::encodeName(out).constData(), 0600), 0);
        if (kind == QLatin1String("fifo")) {
            // O_NONBLOCK lets the open return although nobody writes yet; without it the test
            // would hang here, as the tool starts later. Nothing is read until the tool has ended,
            // so the whole text must fit into the pipe's buffer.
            reader = ::open(QFile::encodeName(out).constData(), O_RDONLY | O_NONBLOCK);
            QVERIFY(reader >= 0);
        }
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(out));
    } else if (kind == QLatin1String("missing folder")) {
        out = rig.path("gone/out.cfg");
    } else if (kind == QLatin1String("nobody's link")) {
        // Root is needed to run ln under another user's id, so that the link belongs to that user.
        if (::geteuid() != 0)
            QSKIP("making a link as another user needs root (the tests run as root in CI)");
        QVERIFY(writeFile(victim, "root's file\n"));
        const QString shared = rig.path("shared");
        QVERIFY(QDir().mkpath(shared));
        // 01777 is the mode of /tmp: everyone may create files there, but the sticky bit lets only
        // the owners remove them. chmod() sets it exactly, whereas a mode given at creation would
        // be cut by the umask.
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        // nobody must reach the shared folder through the test's own.
        QVERIFY(::chmod(QFile::encodeName(QFileInfo(shared).absolutePath()).constData(), 0755) == 0);
        out = shared + QStringLiteral("/modem.cfg");
        // 65534 is the usual id of nobody. The extra groups are dropped too, so that ln runs with
        // none of root's rights.
        QCOMPARE(QProcess::execute(QStringLiteral("setpriv"),
                                   {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                    QStringLiteral("--clear-groups"), QStringLiteral("ln"),
                                    QStringLiteral("-s"), victim, out}),
                 0);
    }

    const Run run = rig.runCli(args << QStringLiteral("-o") << out);
    QCOMPARE(run.status, QProcess::NormalExit);
    QVERIFY2(run.exitCode == exitCode, run.err.constData());
    QVERIFY2(run.err.contains(stderrHas), run.err.constData());
    // Apart from the /dev/stdout rows, stdout must be empty, in the failing rows as well.
    if (kind == QLatin1String("stdout"))
        QCOMPARE(run.out, expected);
    else
        QVERIFY2(run.out.isEmpty(), run.out.constData());
    if (kind == QLatin1String("file"))
        QCOMPARE(readFile(out), expected);
    if (reader >= 0) {
        // The buffer is 100 bytes larger than the expected text, so surplus output shows up as a
        // difference instead of being cut off unseen.
        QByteArray got(expected.size() + 100, '\0');
        const ssize_t n = ::read(reader, got.data(), size_t(got.size()));
        ::close(reader);
        // read() returns -1 on failure; raising it to 0 compares an empty text, which fails the
        // check cleanly.
        QCOMPARE(got.left(qsizetype(std::max<ssize_t>(n, 0))), expected);
    }
    if (kind == QLatin1String("nobody's link")) {
        // The file behind the link must be untouched and the link still a link: the tool may
        // neither write through it nor replace it.
        QCOMPARE(readFile(victim), QByteArray("root's file\n"));
        QVERIFY(QFileInfo(out).isSymLink());
    }
}

// -o >(gzip > x.gz): the shell hands a pipe as /dev/fd/N.
void TestCliExit::output_processSubstitution_getsTheFile()
{
    Rig rig;
    const QString copy = rig.path("copy.cfg");
    QProcess shell;
    // The >( ) form needs bash. The tool's status is saved before wait, which would overwrite $?.
    // Both paths go in with one arg() call, so a percent sign in the first is not taken for a
    // placeholder.
    shell.start(QStringLiteral("bash"),
                {QStringLiteral("-c"),
                 QStringLiteral(
                     "'%1' --lang en defaults --model ZM-23 -o >(cat > '%2'); status=$?; wait; exit $status")
                     .arg(QStringLiteral(ZMCONF_CLI_BINARY), copy)});
    QVERIFY(shell.waitForFinished(kWaitMs));
    QVERIFY2(shell.exitCode() == 0, shell.readAllStandardError().constData());
    // The substituted process may end just after the shell's wait.
    QTRY_COMPARE_WITH_TIMEOUT(readFile(copy), readFile(golden("ZM-23")), kWaitMs);
}

// Supplies main() and runs the private slots. The .moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp file, so its generated code has to be compiled in here.
QTEST_MAIN(TestCliExit)
#include "tst_cliexit.moc"
