// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRig.h"

#include <QTest>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace clitest;

// Takes the tool through whole sessions with a single modem: defaults, read, write, verify, reset
// and the progress line. The arguments use %PORT, %TMP and %DATA, which the rig fills in, and a
// file given as %TMP/x is read back through rig.path("x"). Every test has a fresh Rig, so no
// setting carries over from one to the next.
class TestCliSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaults_equalTheGoldenFiles_data();
    void defaults_equalTheGoldenFiles();
    void readFreshModem_givesTheFactoryFileAndLeavesCommandMode_data();
    void readFreshModem_givesTheFactoryFileAndLeavesCommandMode();
    void writeThenRead_givesTheWrittenFileBack_data();
    void writeThenRead_givesTheWrittenFileBack();
    void resetAfterWrite_givesTheFactoryFile();
    void verify_reportsTheSettingTheModemStoredWrong();
    void progress_showsTheBarsPercentagesOnlyOnATerminal_data();
    void progress_showsTheBarsPercentagesOnlyOnATerminal();
};

void TestCliSession::defaults_equalTheGoldenFiles_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<bool>("toFile");
    QTest::newRow("ZM-21 to stdout") << QByteArray("ZM-21") << false;
    QTest::newRow("ZM-23 to stdout") << QByteArray("ZM-23") << false;
    QTest::newRow("ZM-21 to a file") << QByteArray("ZM-21") << true;
    QTest::newRow("ZM-23 to a file") << QByteArray("ZM-23") << true;
}

// Needs no simulator, because the defaults are asked for by model name and not by port.
void TestCliSession::defaults_equalTheGoldenFiles()
{
    QFETCH(QByteArray, model);
    QFETCH(bool, toFile);
    Rig rig;
    QStringList args{QStringLiteral("defaults"), QStringLiteral("--model"), QString::fromLatin1(model)};
    if (toFile)
        args << QStringLiteral("-o") << QStringLiteral("%TMP/out.cfg");
    const Run run = rig.runCli(args);
    QCOMPARE(run.exitCode, 0);
    const QByteArray expected = readFile(golden(model.constData()));
    // A golden file that could not be read would come back empty and might match an empty output,
    // so this is ruled out first.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(toFile ? readFile(rig.path("out.cfg")) : run.out, expected);
    // With -o the settings go to the file alone.
    if (toFile)
        QVERIFY(run.out.isEmpty());
}

void TestCliSession::readFreshModem_givesTheFactoryFileAndLeavesCommandMode_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<bool>("toFile");
    QTest::newRow("ZM-21 to stdout") << QByteArray("ZM-21") << false;
    QTest::newRow("ZM-23 to a file") << QByteArray("ZM-23") << true;
}

// Reads an untouched simulator and compares the result with the factory settings, then looks in
// the log for the command that ends command mode.
void TestCliSession::readFreshModem_givesTheFactoryFileAndLeavesCommandMode()
{
    QFETCH(QByteArray, model);
    QFETCH(bool, toFile);
    Rig rig;
    QVERIFY(rig.startSim({QStringLiteral("--model"), QString::fromLatin1(model)}));
    QStringList args{QStringLiteral("--port"), QStringLiteral("%PORT"), QStringLiteral("read")};
    if (toFile)
        args << QStringLiteral("--output") << QStringLiteral("%TMP/read.cfg");
    const Run run = rig.runCli(args);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const Params expected(model);
    QCOMPARE(toFile ? readFile(rig.path("read.cfg")) : run.out, expected.text());
    // Ties the text built by Params to the golden file, so that the tests below may rely on Params
    // for changed settings.
    QCOMPARE(expected.text(), readFile(golden(model.constData())));
    if (toFile)
        QVERIFY(run.out.isEmpty());
    // Not a terminal: no progress line, and nothing went wrong.
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    // Searching only after ati4 makes sure the leave command followed the listing and does not
    // stem from an earlier step.
    QVERIFY2(logAfter(rig.simLog(), "in  ati4").contains(kLeave), rig.simLog().constData());
}

void TestCliSession::writeThenRead_givesTheWrittenFileBack_data()
{
    QTest::addColumn<QByteArray>("model");
    // The address list has its own form for each model: *A#5#17#200 for a ZM-21, and address:value
    // pairs, each closed by a blank, for a ZM-23.
    QTest::addColumn<QByteArray>("addresses");
    QTest::newRow("ZM-21, every setting and the list changed")
        << QByteArray("ZM-21") << QByteArray("*A#5#17#200");
    QTest::newRow("ZM-23, every setting and two addresses")
        << QByteArray("ZM-23") << QByteArray("A5:1 A120:3 ");
}

// Writes a file in which every setting is changed, then reads it back in a second run of the tool.
// Both runs talk to the same simulator, so what the second one gets is what the modem kept.
void TestCliSession::writeThenRead_givesTheWrittenFileBack()
{
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, addresses);
    Rig rig;
    QVERIFY(rig.startSim({QStringLiteral("--model"), QString::fromLatin1(model)}));
    Params wanted(model);
    wanted.changeEverything(addresses);
    // If the wanted text equalled the factory file, a write that did nothing would pass the read
    // below.
    QVERIFY(wanted.text() != readFile(golden(model.constData())));
    QVERIFY(writeFile(rig.path("wanted.cfg"), wanted.text()));

    const Run write = rig.runCli({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--port"),
                                  QStringLiteral("%PORT"), QStringLiteral("write"),
                                  QStringLiteral("%TMP/wanted.cfg"), QStringLiteral("--verify")});
    QVERIFY2(write.exitCode == 0, write.err.constData());
    QVERIFY(write.out.isEmpty());
    // Compared as a whole, so a progress line or any other message on stderr fails the test as
    // well.
    QCOMPARE(write.err, "zmconf-cli: zmsim-cli: " + model + " V" + (model == "ZM-23" ? "1.80" : "1.40") +
                            " written and stored, read back the same\n");
    QVERIFY2(logAfter(rig.simLog(), "in  AT&W").contains(kLeave), rig.simLog().constData());

    const Run read = rig.runCli({QStringLiteral("--port"), QStringLiteral("%PORT"), QStringLiteral("read")});
    QVERIFY2(read.exitCode == 0, read.err.constData());
    QCOMPARE(read.out, wanted.text());
}

// Writes changed settings first, so that the reset has something to undo; on a fresh modem a reset
// without effect would pass.
void TestCliSession::resetAfterWrite_givesTheFactoryFile()
{
    Rig rig;
    QVERIFY(rig.startSim({QStringLiteral("--model"), QStringLiteral("ZM-23")}));
    Params wanted("ZM-23");
    wanted.changeEverything("A7:2 ");
    QVERIFY(writeFile(rig.path("wanted.cfg"), wanted.text()));
    const Run write = rig.runCli({QStringLiteral("--port"), QStringLiteral("%PORT"), QStringLiteral("write"),
                                  QStringLiteral("%TMP/wanted.cfg")});
    QVERIFY2(write.exitCode == 0, write.err.constData());

    const Run reset = rig.runCli({QStringLiteral("--port"), QStringLiteral("%PORT"), QStringLiteral("reset"),
                                  QStringLiteral("-o"), QStringLiteral("%TMP/reset.cfg")});
    QVERIFY2(reset.exitCode == 0, reset.err.constData());
    QCOMPARE(readFile(rig.path("reset.cfg")), readFile(golden("ZM-23")));
    // The listing must come after AT&F: the file then holds what the modem reported after its
    // reset.
    QVERIFY2(logAfter(rig.simLog(), "in  AT&F").contains("in  ati4"), rig.simLog().constData());
}

// The simulator stores one chosen value for the radio speed whatever is written, and --verify must
// name that setting and no other.
void TestCliSession::verify_reportsTheSettingTheModemStoredWrong()
{
    Rig rig;
    Params wanted("ZM-23");
    wanted.changeEverything("A0 ");
    // The modem stores another radio speed than the one written.
    const QByteArray written = wanted.set().param(Slot::RadioSpeed)->GetCommand();
    // The wrong value is the first one the setting allows, so it is a real value of that setting
    // and not an impossible one.
    const int corrupt = wanted.set().param(Slot::RadioSpeed)->values[0].code;
    // Guards the setup: if changeEverything() had chosen this same value, nothing would be stored
    // wrong.
    QVERIFY(written != "*R" + QByteArray::number(corrupt));
    QVERIFY(rig.startSim({QStringLiteral("--model"), QStringLiteral("ZM-23"), QStringLiteral("--corrupt"),
                          QStringLiteral("R=%1").arg(corrupt)}));
    QVERIFY(writeFile(rig.path("wanted.cfg"), wanted.text()));

    const Run run = rig.runCli({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--port"),
                                QStringLiteral("%PORT"), QStringLiteral("write"),
                                QStringLiteral("%TMP/wanted.cfg"), QStringLiteral("--verify")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("written " + written + ", read back *R" + QByteArray::number(corrupt)),
             run.err.constData());
    // Only that setting differs.
    QCOMPARE(run.err.count("verify: *"), 1);
    QVERIFY(!QFile::exists(rig.errorLogPath()));
}

void TestCliSession::progress_showsTheBarsPercentagesOnlyOnATerminal_data()
{
    QTest::addColumn<bool>("quiet");
    QTest::newRow("stderr a terminal") << false;
    QTest::newRow("stderr a terminal, --quiet") << true;
}

// Runs a write with stderr on a pseudo-terminal, collects what appears there and checks the
// percentages one by one; with --quiet nothing at all may appear.
void TestCliSession::progress_showsTheBarsPercentagesOnlyOnATerminal()
{
    QFETCH(bool, quiet);
    Rig rig;
    QVERIFY(rig.startSim({QStringLiteral("--model"), QStringLiteral("ZM-23")}));
    QStringList args{QStringLiteral("--lang"), QStringLiteral("en"),
                     QStringLiteral("--port"), QStringLiteral("%PORT"),
                     QStringLiteral("write"),  QStringLiteral("%DATA/zm23-defaults.cfg")};
    if (quiet)
        args << QStringLiteral("--quiet");

    // stderr goes to a pseudo-terminal; stdout stays a pipe.
    const Fd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    QVERIFY(master.fd >= 0);
    // Both calls have to succeed before the other end can be opened.
    QVERIFY(::grantpt(master.fd) == 0 && ::unlockpt(master.fd) == 0);
    // O_NOCTTY keeps the terminal from becoming the controlling one of the test. This end stays
    // open here for the whole test, so the master sees no hang-up when the child closes its copy.
    const Fd slave(::open(::ptsname(master.fd), O_RDWR | O_NOCTTY | O_CLOEXEC));
    QVERIFY(slave.fd >= 0);
    ::fcntl(master.fd, F_SETFL, O_NONBLOCK);
    QProcess cli;
    rig.prepareCli(cli, args);
    const int slaveFd = slave.fd;
    // Runs in the child after QProcess has set up its pipes and before the program starts, so it
    // replaces the stderr pipe only. The copy made by dup2 does not inherit close-on-exec and
    // therefore survives into the program.
    cli.setChildProcessModifier([slaveFd] { ::dup2(slaveFd, STDERR_FILENO); });
    cli.start();
    QVERIFY(cli.waitForStarted(kWaitMs));
    QByteArray shown;
    // The master does not block: read() returns -1 once nothing is waiting, and the loop ends.
    auto drain = [&] {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(master.fd, buffer, sizeof buffer)) > 0)
            shown.append(buffer, n);
    };
    QDeadlineTimer deadline(kWaitMs);
    // Reads at least every 100 ms, since a terminal buffer that nobody empties could fill up and
    // stop the child in the middle of its output.
    while (!cli.waitForFinished(100) && !deadline.hasExpired())
        drain();
    // Picks up what was written between the last read and the end of the process.
    drain();
    QCOMPARE(cli.exitCode(), 0);
    QVERIFY(cli.readAllStandardOutput().isEmpty());

    if (quiet) {
        QVERIFY2(shown.isEmpty(), shown.constData());
        return;
    }
    // The bar of the main window: 100 - remaining x 100 / total, from the
    // first parameter command to the last address command; never 100.
    Params params("ZM-23");
    const unsigned total = unsigned(params.presentSlots()) + 2; // + list start + store
    qsizetype at = 0;
    // Stops at 2, as the last two steps show no percentage of their own. For a total of 12 the
    // first line is 100 - 1200 / 12 = 0 %, the next 100 - 1100 / 12 = 9 % by whole-number
    // division, and the last 100 - 200 / 12 = 84 %.
    for (unsigned remaining = total; remaining >= 2; --remaining) {
        const QByteArray line = "Sending settings " + QByteArray::number(100 - remaining * 100 / total) + '%';
        // Each search starts at the match before it, so the percentages must appear in rising
        // order, while two steps that round to the same number may share one line.
        at = shown.indexOf(line, at);
        QVERIFY2(at >= 0, (line + " missing in: " + shown).constData());
    }
    QVERIFY(!shown.contains("100%"));
    // The line is wiped at the end, so nothing else is left standing but the
    // one line that says the write is done.
    const qsizetype wiped = shown.lastIndexOf("\r\x1b[K");
    QVERIFY(wiped >= 0);
    // The wiping sequence is four bytes long: carriage return, escape, [ and K. The terminal turns
    // the newline of the message into \r\n.
    QCOMPARE(shown.mid(wiped + 4), QByteArray("zmconf-cli: zmsim-cli: ZM-23 V1.80 written and stored\r\n"));
}

QTEST_MAIN(TestCliSession)
#include "tst_clisession.moc"
