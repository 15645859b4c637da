// SPDX-License-Identifier: GPL-3.0-or-later
// The station as a production line meets it: the profile edited while it
// runs, a second station on the same machine, a report that cannot be
// written, hang-ups, silent, refusing and swapped units.
#include "CliRig.h"
#include "JsonSchema.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace clitest;

namespace {

// Every station of these tests serves only the test's own ports.
const QStringList kUnits{QStringLiteral("--port"), QStringLiteral("unit-1"), QStringLiteral("--port"),
                         QStringLiteral("unit-2")};

// A station run as a process, its output gathered as it comes.
class StationRun {
public:
    // Puts the language and the station command in front of the given arguments and starts the
    // process without waiting; ready() does the waiting. The modifier has to be set before
    // start(), because it runs in the child while that is being launched.
    StationRun(const Rig &rig, const QStringList &arguments, std::function<void()> modifier = {})
    {
        rig.prepareCli(m_process, QStringList{QStringLiteral("--lang"), QStringLiteral("en"),
                                              QStringLiteral("station")} +
                                      arguments);
        if (modifier)
            m_process.setChildProcessModifier(modifier);
        m_process.start();
    }
    // A failed check returns from the test at once, so a station may still be running here. It is
    // killed and waited for. In the tests the Rig is declared before the station, so it outlives
    // it.
    ~StationRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kWaitMs);
        }
    }
    // Whether it started and is waiting for units.
    bool ready()
    {
        // Ends on any of three events: the time is up, the process has quit, or the waiting
        // message has come. A station that refuses to start is thus noticed without sitting out
        // the whole time.
        QDeadlineTimer deadline(kWaitMs);
        while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning &&
               !err().contains("Ctrl+C ends"))
            m_process.waitForReadyRead(50);
        // Reads once more, for text that arrived together with the end of the process.
        return err().contains("Ctrl+C ends");
    }
    // Adds the new output to all that came before and returns the whole. A call is needed to see
    // anything new, and the returned reference shows the text grow with later calls.
    const QByteArray &out()
    {
        m_out += m_process.readAllStandardOutput();
        return m_out;
    }
    // Works like out(), for the messages on stderr.
    const QByteArray &err()
    {
        m_err += m_process.readAllStandardError();
        return m_err;
    }
    // Counts newlines, so a result line that has arrived only in part is not counted yet.
    int lines() { return static_cast<int>(out().count('\n')); }
    bool signal(int number) { return ::kill(pid_t(m_process.processId()), number) == 0; }
    // The exit code once it ended by itself or after `signal`; -1 when it did not.
    int end(int number = 0)
    {
        // With 0 no signal is sent, and the station is expected to stop of its own accord.
        if (number != 0)
            signal(number);
        // A process killed by a signal does not exit normally and gives -1 too; the SIGKILL row of
        // the hang-up test expects just that.
        if (!m_process.waitForFinished(kWaitMs) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        // Gathers what was still unread when the process ended, so that later checks see the
        // complete output.
        out();
        err();
        return m_process.exitCode();
    }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    // QProcess hands out each byte once, so everything read so far is kept here and in m_err.
    QByteArray m_out;
    QByteArray m_err;
};

// The report's lines, each checked against the schema's report line.
QList<QJsonObject> reportLines(const QString &path, QStringList *faults)
{
    // Problems are added to the caller's list and do not stop the reading. The caller must check
    // that list itself before it trusts the returned lines.
    QList<QJsonObject> out;
    const QByteArray text = readFile(path);
    // A line cut off in the middle shows by the missing newline at the end of the file. An empty
    // report is not a fault here.
    if (!text.isEmpty() && !text.endsWith('\n'))
        *faults << QStringLiteral("the report does not end with a whole line");
    const QStringList wrong = JsonSchema::check(text, QStringLiteral("report"));
    if (!wrong.isEmpty())
        *faults << wrong << QString::fromUtf8(text);
    // The last newline leaves an empty piece after the split, which is passed over. Text that does
    // not parse gives an empty object and keeps its place in the list.
    for (const QByteArray &line : text.split('\n')) {
        if (!line.isEmpty())
            out << QJsonDocument::fromJson(line).object();
    }
    return out;
}

// Shortens each line to port and result, such as "unit-1 START", in the order of the report. Tests
// with two units sort the list, because either unit may finish first.
QStringList results(const QList<QJsonObject> &lines)
{
    QStringList out;
    for (const QJsonObject &o : lines)
        out << o.value(QStringLiteral("port")).toString() + QLatin1Char(' ') +
                   o.value(QStringLiteral("result")).toString();
    return out;
}

// Every step down gives an empty value when the member is missing, so a line without a cause
// yields an empty string and no error.
QString causeKind(const QJsonObject &line)
{
    return line.value(QStringLiteral("outcome"))
        .toObject()
        .value(QStringLiteral("cause"))
        .toObject()
        .value(QStringLiteral("kind"))
        .toString();
}

// The last command the simulator received.
QByteArray lastCommand(const QByteArray &log)
{
    QByteArray last;
    for (const QByteArray &line : log.split('\n')) {
        // A line holds a 12-character time, one separator and then the direction, so "in  " starts
        // at 13 and the command at 13 + 4 = 17. From "10:20:30.400 in  ATO" this takes "ATO".
        // Shorter lines and outgoing ones are passed over.
        if (line.size() > 13 && line.mid(13).startsWith("in  "))
            last = line.mid(17);
    }
    return last;
}

// Makes a ZM-21 profile that differs from the factory file in the radio speed alone. As the
// factory value is *R0, an AT*R1 in a simulator log shows that the value came from the profile.
QByteArray profile(const char *radioSpeed)
{
    QByteArray text = readFile(golden("ZM-21"));
    text.replace("*R0", radioSpeed);
    return text;
}

} // namespace

// Runs the station command as a process of its own and checks it from three sides: the lines it
// prints, the report file it leaves, and the commands each simulator logged. Most of the control
// is in the order of steps: the profile is written before the station starts, ready() comes before
// a result is waited for, and end() comes before the final report is judged.
class TestCliStation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void profileEditedMidRun_neverReachesAUnit();
    void profileLackingSettings_refusedUnlessAllowed_data();
    void profileLackingSettings_refusedUnlessAllowed();
    void twoStations_writeEachUnitOnce_andReportCounts();
    void reportThatCannotBeOpened_stopsBeforeAnyUnit_data();
    void reportThatCannotBeOpened_stopsBeforeAnyUnit();
    void reportThatFills_stopsWithoutATornLine_data();
    void reportThatFills_stopsWithoutATornLine();
    void hangUpMidWrite_leavesAtoAndInterrupted_data();
    void hangUpMidWrite_leavesAtoAndInterrupted();
    void singleWrite_hangUpLeavesAto();
    void failingUnits_namedByTheirCause_data();
    void failingUnits_namedByTheirCause();
    void silentUnit_getsNoAnswer();
    void labelsFromStdin_oneEachUnit();
    void unitSwappedBehindAKeptPort_isServed();
    void unitsOfEveryDialect_readBackAndPass_data();
    void unitsOfEveryDialect_readBackAndPass();
};

// The station must work from the profile as it was at its start. The file is changed twice while
// the station runs, and both units still have to receive the first speed and carry the hash of the
// first text.
void TestCliStation::profileEditedMidRun_neverReachesAUnit()
{
    Rig rig;
    const QByteArray first = profile("*R1");
    QVERIFY(writeFile(rig.path("profile.cfg"), first));
    StationRun station(rig, QStringList{rig.path("profile.cfg"), QStringLiteral("--verify"),
                                        QStringLiteral("--report"), rig.path("report.jsonl"),
                                        QStringLiteral("--operator"), QStringLiteral("Ann"),
                                        QStringLiteral("--station"), QStringLiteral("bench-7")} +
                                kUnits);
    QVERIFY2(station.ready(), station.err().constData());
    // Half-saved, then saved with another radio speed: neither reaches a unit.
    QVERIFY(writeFile(rig.path("profile.cfg"), first.left(first.size() / 2)));
    QCOMPARE(rig.startNamedSim(QStringLiteral("unit-1"), {}), QStringLiteral("unit-1"));
    QVERIFY(writeFile(rig.path("profile.cfg"), profile("*R2")));
    QCOMPARE(rig.startNamedSim(QStringLiteral("unit-2"), {}), QStringLiteral("unit-2"));
    // Either unit may be done first, so the wait is for two lines and not for a certain one.
    QTRY_VERIFY_WITH_TIMEOUT(station.lines() == 2, kWaitMs);
    // An interrupt with every unit passed ends with 0.
    QCOMPARE(station.end(SIGINT), 0);
    for (const char *unit : {"unit-1", "unit-2"}) {
        const QByteArray log = rig.namedSimLog(QString::fromLatin1(unit));
        // Looks for both speeds: the first one must have been sent, and the one saved later must
        // not appear at all.
        QVERIFY2(log.contains("in  AT*R1") && !log.contains("in  AT*R2"), log.constData());
        QCOMPARE(log.count("in  AT&W"), 1);
    }

    QVERIFY(JsonSchema::ready());
    QStringList faults;
    const QList<QJsonObject> lines = reportLines(rig.path("report.jsonl"), &faults);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // Sorts the short forms only; lines keeps the order of the report, which the START check below
    // needs.
    QStringList seen = results(lines);
    seen.sort();
    QCOMPARE(seen, (QStringList{QStringLiteral("unit-1 PASS"), QStringLiteral("unit-1 START"),
                                QStringLiteral("unit-2 PASS"), QStringLiteral("unit-2 START")}));
    // Taken from the bytes kept in memory, because by now the file on disk holds the text with
    // *R2.
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(first, QCryptographicHash::Sha256).toHex());
    // START lines and end lines alike must carry the hash, station, operator and version, so that
    // each line can be read by itself.
    for (const QJsonObject &o : lines) {
        QCOMPARE(o.value(QStringLiteral("profile_sha256")).toString(), hash);
        QCOMPARE(o.value(QStringLiteral("station")).toString(), QStringLiteral("bench-7"));
        QCOMPARE(o.value(QStringLiteral("operator")).toString(), QStringLiteral("Ann"));
        QCOMPARE(o.value(QStringLiteral("tool_version")).toString(), QStringLiteral(ZM_VERSION));
    }
    // START is on the disk before the end line of the same unit.
    QCOMPARE(lines.at(0).value(QStringLiteral("result")).toString(), QStringLiteral("START"));
    QVERIFY2(station.err().contains(
                 "2 unit(s), 2 passed, 0 failed, 0 without answer, 0 interrupted; yield 100.0 %"),
             station.err().constData());
}

void TestCliStation::profileLackingSettings_refusedUnlessAllowed_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    // Turns the setting into a comment, so the file still loads but lacks the radio speed.
    QTest::newRow("a setting's line left out") << QByteArray("*R") << QByteArray("; R");
    // The loader reads up to a NUL: what follows is not there.
    QTest::newRow("a NUL in a comment") << QByteArray("*R") << QByteArray(";\0\n*R", 5);
}

// The same incomplete profile is tried twice: without the option the station refuses it before it
// starts, and with --allow-missing it goes on to wait for units.
void TestCliStation::profileLackingSettings_refusedUnlessAllowed()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    Rig rig;
    QByteArray text = readFile(golden("ZM-21"));
    const qsizetype at = text.indexOf(from);
    QVERIFY(at >= 0);
    // Replaces by position, so only the first occurrence changes and the rest of the file stays as
    // it was.
    text.replace(at, from.size(), to);
    QVERIFY(writeFile(rig.path("lacking.cfg"), text));
    const Run refused =
        rig.runCli({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("station"),
                    rig.path("lacking.cfg"), QStringLiteral("--report"), rig.path("report.jsonl"),
                    QStringLiteral("--port"), QStringLiteral("unit-1")});
    QCOMPARE(refused.exitCode, 5);
    QVERIFY2(refused.err.contains("not started (--allow-missing"), refused.err.constData());
    // The refusal comes before the report is created, so a shift that never began leaves no empty
    // file.
    QVERIFY(!QFileInfo::exists(rig.path("report.jsonl")));

    StationRun allowed(rig, {rig.path("lacking.cfg"), QStringLiteral("--allow-missing"),
                             QStringLiteral("--port"), QStringLiteral("unit-1")});
    QVERIFY2(allowed.ready(), allowed.err().constData());
    // No unit came and none failed, so ending it by SIGTERM gives 0.
    QCOMPARE(allowed.end(SIGTERM), 0);
}

// Two stations watch the same two ports. Each unit must be written by just one of them, a single
// command must respect their claim, and the report command must add up both files afterwards.
void TestCliStation::twoStations_writeEachUnitOnce_andReportCounts()
{
    Rig rig;
    QVERIFY(writeFile(rig.path("profile.cfg"), profile("*R1")));
    // Returns a pointer, as a StationRun owns a QProcess and can be neither copied nor moved. The
    // name serves both as station name and as name of the report file.
    auto start = [&](const char *name) {
        return std::make_unique<StationRun>(
            rig, QStringList{rig.path("profile.cfg"), QStringLiteral("--report"),
                             rig.path(name) + QStringLiteral(".jsonl"), QStringLiteral("--station"),
                             QString::fromLatin1(name)} +
                     kUnits);
    };
    // Both are launched before either is waited for, so they are running together by the time the
    // units come.
    auto a = start("a");
    auto b = start("b");
    QVERIFY2(a->ready(), a->err().constData());
    QVERIFY2(b->ready(), b->err().constData());
    QCOMPARE(rig.startNamedSim(QStringLiteral("unit-1"), {}), QStringLiteral("unit-1"));
    QCOMPARE(rig.startNamedSim(QStringLiteral("unit-2"), {}), QStringLiteral("unit-2"));
    // Only the sum is certain: one station may serve both units, or each may serve one.
    QTRY_VERIFY_WITH_TIMEOUT(a->lines() + b->lines() == 2, kWaitMs);
    // Both units sit there, served: the other station keeps off them, and so
    // does a single command.
    const Run single = rig.runCli({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--port"),
                                   QStringLiteral("unit-1"), QStringLiteral("identify")});
    // The port is claimed although its unit is already done, so the single command is turned away
    // with exit code 4.
    QCOMPARE(single.exitCode, 4);
    QVERIFY2(single.err.contains("port unit-1 is claimed by station "), single.err.constData());
    // Gives the other station three seconds in which it could wrongly take a unit that is still
    // plugged in; the sum must stay at 2.
    QTest::qWait(3000);
    QCOMPARE(a->lines() + b->lines(), 2);
    QCOMPARE(a->end(SIGINT), 0);
    QCOMPARE(b->end(SIGINT), 0);
    for (const char *unit : {"unit-1", "unit-2"}) {
        const QByteArray log = rig.namedSimLog(QString::fromLatin1(unit));
        // The strongest proof of one write for each unit: a second station at work would have
        // stored a second time.
        QCOMPARE(log.count("in  AT&W"), 1);
    }

    // The shift's numbers from both reports, a torn line among them.
    QByteArray torn = readFile(rig.path("a.jsonl"));
    // The added piece says PASS but has neither a closing brace nor a newline. If it were counted,
    // the totals below would show three units.
    torn += "{\"result\":\"PASS\",\"port\":\"unit-";
    QVERIFY(writeFile(rig.path("a.jsonl"), torn));
    const Run report = rig.runCli({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("report"),
                                   rig.path("a.jsonl"), rig.path("b.jsonl")});
    QCOMPARE(report.exitCode, 0);
    QVERIFY2(report.err.contains("report: 1 line(s) skipped, not whole"), report.err.constData());
    QVERIFY2(report.out.contains("all: 2 unit(s): 2 PASS, 0 FAIL, 0 NO-ANSWER, 0 INTERRUPTED; yield 100.0 %"),
             report.out.constData());
    // A station that served nothing has no line of its own.
    for (const auto &[name, run] : {std::pair{"a", a.get()}, std::pair{"b", b.get()}}) {
        // Takes the number of units from each station's own output, since it is not known
        // beforehand how the two were shared out.
        const int units = static_cast<int>(run->out().count('\n'));
        const QByteArray line =
            QStringLiteral("station %1: %2 unit(s)").arg(QLatin1String(name)).arg(units).toUtf8();
        // If a served both units, the text must hold "station a: 2 unit(s)" and no mention of
        // station b.
        QVERIFY2(units == 0 ? !report.out.contains(QByteArray("station ") + name) : report.out.contains(line),
                 report.out.constData());
    }
    const Run csv = rig.runCli(
        {QStringLiteral("report"), rig.path("a.jsonl"), rig.path("b.jsonl"), QStringLiteral("--csv")});
    QCOMPARE(csv.exitCode, 0);
    const QList<QByteArray> rows = csv.out.trimmed().split('\n');
    // One heading and one row for each of the two units; the torn line gives no row.
    QCOMPARE(rows.size(), 3);
    QVERIFY(rows.at(0).startsWith("unit,station,shift,operator,port,"));
    QVERIFY2(rows.at(1).contains(",PASS,") && rows.at(2).contains(",PASS,"), csv.out.constData());
}

void TestCliStation::reportThatCannotBeOpened_stopsBeforeAnyUnit_data()
{
    QTest::addColumn<QString>("report");
    // The %TMP in these rows is filled in by the rig when the command is run.
    QTest::newRow("missing folder") << QStringLiteral("%TMP/no-such-folder/report.jsonl");
    QTest::newRow("dangling link") << QStringLiteral("%TMP/dangling");
    QTest::newRow("a folder") << QStringLiteral("%TMP");
}

// The station has to find out at its start that the report cannot be opened. No simulator is
// needed, because it must stop before it looks for a unit.
void TestCliStation::reportThatCannotBeOpened_stopsBeforeAnyUnit()
{
    QFETCH(QString, report);
    Rig rig;
    // The target lies in a folder that does not exist, so the link is there but opening through it
    // cannot create a file.
    QVERIFY(QFile::link(rig.path("no-such-folder/x.jsonl"), rig.path("dangling")));
    QVERIFY(writeFile(rig.path("profile.cfg"), profile("*R1")));
    const Run run = rig.runCli({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("station"),
                                rig.path("profile.cfg"), QStringLiteral("--report"), report,
                                QStringLiteral("--port"), QStringLiteral("unit-1")});
    QCOMPARE(run.exitCode, 5);
    QVERIFY2(run.err.contains("cannot write the report ") && run.err.contains("; not started"),
             run.err.constData());
    // This message marks the point from which units are served, and it must not have been reached.
    QVERIFY(!run.err.contains("Ctrl+C ends"));
}

void TestCliStation::reportThatFills_stopsWithoutATornLine_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("limited"); // the report file may grow by one START line only
    // Every write fails: not even the unit's START goes in, so nothing is written to it.
    QTest::newRow("/dev/full") << QStringLiteral("/dev/full") << false;
    // START fits, the end line does not: it is taken back whole.
    QTest::newRow("file size limit") << QStringLiteral("%TMP/report.jsonl") << true;
}

// The report can be opened but runs out of room. The station has to stop by itself, keep the
// report made of whole lines, and write to a unit only when its START line went in.
void TestCliStation::reportThatFills_stopsWithoutATornLine()
{
    QFETCH(QString, report);
    QFETCH(bool, limited);
    Rig rig;
    // An earlier shift's line, longer than the profile (which the limit bounds as well).
    const QByteArray earlier = "{\"earlier\":\"" + QByteArray(4000, 'x') + "\"}\n";
    QVERIFY(writeFile(rig.path("report.jsonl"), earlier));
    // A START line is some 420 bytes and the profile's path, its end line as
    // many and more: room for the first and not for both.
    const int limit =
        limited ? int(earlier.size()) + 530 + static_cast<int>(rig.path("profile.cfg").toUtf8().size()) : 0;
    QVERIFY(writeFile(rig.path("profile.cfg"), profile("*R1")));
    std::function<void()> modifier;
    if (limit > 0) {
        // Set in the child alone, so the test process can go on writing files of any size. The
        // number is captured by value.
        modifier = [limit] {
            const struct rlimit r {
                rlim_t(limit), rlim_t(limit)
            };
            ::setrlimit(RLIMIT_FSIZE, &r);
        };
    }
    StationRun station(rig,
                       QStringList{rig.path("profile.cfg"), QStringLiteral("--report"),
                                   rig.expand({report}).at(0), QStringLiteral("--station"),
                                   QStringLiteral("s")} +
                           kUnits,
                       modifier);
    // Being ready is right even here: opening the report succeeds in both rows, and only a later
    // write to it fails.
    QVERIFY2(station.ready(), station.err().constData());
    QCOMPARE(rig.startNamedSim(QStringLiteral("unit-1"), {}), QStringLiteral("unit-1"));
    // No signal is sent; the failed write itself makes the station end, with exit code 5.
    QCOMPARE(station.end(), 5);
    QVERIFY2(station.err().contains("cannot write the report ") &&
                 station.err().contains("stopping, no further unit is served"),
             station.err().constData());
    const QByteArray log = rig.namedSimLog(QStringLiteral("unit-1"));
    // This is the row with /dev/full. START could not be recorded, so no setting may have been
    // sent to the unit.
    if (limit == 0) {
        QVERIFY2(!log.contains("in  AT*R"), log.constData());
        return;
    }
    // The unit was written under its START; its end line did not fit and is not there in part.
    QCOMPARE(log.count("in  AT&W"), 1);
    const QByteArray text = readFile(rig.path("report.jsonl"));
    QVERIFY(text.endsWith('\n'));
    const QList<QByteArray> lines = text.trimmed().split('\n');
    // The earlier line and the START, and nothing of the end line.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(QJsonDocument::fromJson(lines.at(1)).object().value(QStringLiteral("result")).toString(),
             QStringLiteral("START"));
}

// Each row names a signal and what StationRun::end() returns for it. The first two can be handled
// by the station, which then exits with 130; SIGKILL cannot be caught.
void TestCliStation::hangUpMidWrite_leavesAtoAndInterrupted_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("exitCode"); // -1: killed
    QTest::newRow("SIGHUP") << int(SIGHUP) << 130;
    QTest::newRow("SIGTERM") << int(SIGTERM) << 130;
    // Its child outlives it only long enough to leave command mode.
    QTest::newRow("SIGKILL") << int(SIGKILL) << -1;
}

// Signals the station while a unit is being written. The modem must be brought out of command
// mode, nothing may be stored, and the report must say that the unit was interrupted, if the
// station lived to write it.
void TestCliStation::hangUpMidWrite_leavesAtoAndInterrupted()
{
    QFETCH(int, signal);
    QFETCH(int, exitCode);
    Rig rig;
    QVERIFY(writeFile(rig.path("profile.cfg"), profile("*R1")));
    StationRun station(
        rig,
        QStringList{rig.path("profile.cfg"), QStringLiteral("--report"), rig.path("report.jsonl")} + kUnits);
    QVERIFY2(station.ready(), station.err().constData());
    // The delay makes the simulator slow to reply, which leaves time for the signal to arrive
    // between the first setting and the store.
    QCOMPARE(rig.startNamedSim(QStringLiteral("unit-1"), {QStringLiteral("--delay"), QStringLiteral("200")}),
             QStringLiteral("unit-1"));
    // Waits for the first setting in the log, so that the signal falls into the write and not into
    // the identification.
    QTRY_VERIFY_WITH_TIMEOUT(rig.namedSimLog(QStringLiteral("unit-1")).contains("in  AT*"), kWaitMs);
    QCOMPARE(station.end(signal), exitCode);
    // Polled rather than checked once, because after SIGKILL the child may still be at work when
    // the station is already gone.
    QTRY_VERIFY_WITH_TIMEOUT(logAfter(rig.namedSimLog(QStringLiteral("unit-1")), "in  AT*").contains(kLeave),
                             10000);
    const QByteArray log = rig.namedSimLog(QStringLiteral("unit-1"));
    // The store command must not have been sent, so the settings written so far were not made
    // permanent.
    QVERIFY2(!log.contains("in  AT&W"), log.constData());
    const QList<QByteArray> lines = readFile(rig.path("report.jsonl")).trimmed().split('\n');
    // START is there for every signal, since it is recorded before the unit is written.
    QCOMPARE(QJsonDocument::fromJson(lines.first()).object().value(QStringLiteral("result")).toString(),
             QStringLiteral("START"));
    if (signal == SIGKILL)
        return; // nobody was left to write its end
    QCOMPARE(lines.size(), 2);
    const QJsonObject end = QJsonDocument::fromJson(lines.last()).object();
    QCOMPARE(end.value(QStringLiteral("result")).toString(), QStringLiteral("INTERRUPTED"));
    QCOMPARE(causeKind(end), QStringLiteral("interrupted"));
}

// The same hang-up for a plain write command, where no station stands above the process that talks
// to the modem.
void TestCliStation::singleWrite_hangUpLeavesAto()
{
    Rig rig;
    QVERIFY(rig.startSim({QStringLiteral("--delay"), QStringLiteral("200")}));
    QVERIFY(writeFile(rig.path("profile.cfg"), profile("*R1")));
    QProcess write;
    rig.prepareCli(write, {QStringLiteral("--port"), QStringLiteral("%PORT"), QStringLiteral("write"),
                           rig.path("profile.cfg")});
    write.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.simLog().contains("in  AT*"), kWaitMs);
    ::kill(pid_t(write.processId()), SIGHUP);
    QVERIFY(write.waitForFinished(kWaitMs));
    // A normal exit shows that the signal was handled and did not end the process by itself.
    QCOMPARE(write.exitStatus(), QProcess::NormalExit);
    QCOMPARE(write.exitCode(), 130);
    // Checked without waiting: when the command has ended, the modem must already have been
    // released.
    QVERIFY2(logAfter(rig.simLog(), "in  AT*").contains(kLeave), rig.simLog().constData());
}

void TestCliStation::failingUnits_namedByTheirCause_data()
{
    // Column sim holds the options that make the simulator fail, options those added to the
    // station, kind the cause as it stands in the report and in the summary, and line the whole
    // result line.
    QTest::addColumn<QStringList>("sim");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("refused setting")
        << QStringList{QStringLiteral("--refuse"), QStringLiteral("AT*R")} << QStringList()
        << "command-refused"
        << QByteArray("FAIL unit-1 ZM-21 V1.40: AT*R1 (*R Скорость обмена по радиоканалу) "
                      "refused three times, reply \"ERROR\"");
    QTest::newRow("store unanswered")
        << QStringList{QStringLiteral("--mute"), QStringLiteral("AT&W")} << QStringList()
        << "command-unanswered" << QByteArray("FAIL unit-1 ZM-21 V1.40: AT&W unanswered three times");
    // This row needs --verify, because a value stored wrong is noticed only when the settings are
    // read back.
    QTest::newRow("stored another value")
        << QStringList{QStringLiteral("--corrupt"), QStringLiteral("R=0")}
        << QStringList{QStringLiteral("--verify")} << "different"
        << QByteArray("FAIL unit-1 ZM-21 V1.40: *R Скорость обмена по радиоканалу: 2400 (*R1) -> 1200 (*R0)");
    QTest::newRow("other model") << QStringList{QStringLiteral("--model"), QStringLiteral("ZM-23")}
                                 << QStringList() << "other-model"
                                 << QByteArray(
                                        "FAIL unit-1 ZM-23 V1.80: model ZM-23 found, the file is for ZM-21");
    // The modem works, but its 1.30 is below the 1.40 that the option demands.
    QTest::newRow("older firmware")
        << QStringList{QStringLiteral("--fw-version"), QStringLiteral("1.30")}
        << QStringList{QStringLiteral("--require-version"), QStringLiteral(">=V1.40")} << "version"
        << QByteArray("FAIL unit-1 ZM-21 V1.30: firmware V1.30 found, >=V1.40 required");
}

// One unit fails in the way the row describes. The same cause must then show in the printed line,
// in the summary and in the report, and the modem must be left in data mode in all of the cases.
void TestCliStation::failingUnits_namedByTheirCause()
{
    QFETCH(QStringList, sim);
    QFETCH(QStringList, options);
    QFETCH(QString, kind);
    QFETCH(QByteArray, line);
    Rig rig;
    QVERIFY(writeFile(rig.path("profile.cfg"), profile("*R1")));
    // One failure stops the line.
    StationRun station(rig, QStringList{rig.path("profile.cfg"), QStringLiteral("--report"),
                                        rig.path("report.jsonl"), QStringLiteral("--stop-after"),
                                        QStringLiteral("1")} +
                                options + kUnits);
    QVERIFY2(station.ready(), station.err().constData());
    QCOMPARE(rig.startNamedSim(QStringLiteral("unit-1"), sim), QStringLiteral("unit-1"));
    // No signal here: --stop-after 1 ends the station after this one failure.
    QCOMPARE(station.end(), 1);
    // Compares all of stdout, so the single line must be the only one.
    QCOMPARE(station.out().trimmed(), line);
    QVERIFY2(station.err().contains("1 unit(s) failed one after another; the line is stopped"),
             station.err().constData());
    // For the kind other-model the summary must contain "failed: other-model 1".
    QVERIFY2(station.err().contains(QStringLiteral("failed: %1 1").arg(kind).toUtf8()),
             station.err().constData());
    QStringList faults;
    const QList<QJsonObject> lines = reportLines(rig.path("report.jsonl"), &faults);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // The order is fixed here, because only one unit was served and its START comes first.
    QCOMPARE(results(lines), (QStringList{QStringLiteral("unit-1 START"), QStringLiteral("unit-1 FAIL")}));
    QCOMPARE(causeKind(lines.last()), kind);
    // A unit with the wrong firmware is turned away before the first setting is sent.
    if (kind == QStringLiteral("version"))
        QVERIFY(!rig.namedSimLog(QStringLiteral("unit-1")).contains("in  AT*"));
    // Whatever failed, the unit was left in data mode.
    QCOMPARE(lastCommand(rig.namedSimLog(QStringLiteral("unit-1"))), QByteArray("ATO\\r\\n"));
}

// A port appears but nothing behind it ever answers. That is a result of its own, NO-ANSWER, set
// apart from FAIL in the printed line as well as in the report.
void TestCliStation::silentUnit_getsNoAnswer()
{
    Rig rig;
    QVERIFY(writeFile(rig.path("profile.cfg"), profile("*R1")));
    StationRun station(rig, QStringList{rig.path("profile.cfg"), QStringLiteral("--report"),
                                        rig.path("report.jsonl"), QStringLiteral("--timeout"),
                                        QStringLiteral("2")} +
                                kUnits);
    QVERIFY2(station.ready(), station.err().constData());
    // The simulator opens the port and keeps silent, so the two seconds given by --timeout decide
    // when the station gives up.
    QCOMPARE(rig.startNamedSim(QStringLiteral("unit-1"), {QStringLiteral("--silent")}),
             QStringLiteral("unit-1"));
    QTRY_VERIFY_WITH_TIMEOUT(station.lines() == 1, kWaitMs);
    QCOMPARE(station.out().trimmed(), QByteArray("NO-ANSWER unit-1: no answer within 2 s"));
    // A unit without an answer counts against the run just as a failed one does, so the exit code
    // is 1.
    QCOMPARE(station.end(SIGINT), 1);
    QStringList faults;
    const QList<QJsonObject> lines = reportLines(rig.path("report.jsonl"), &faults);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QCOMPARE(results(lines),
             (QStringList{QStringLiteral("unit-1 START"), QStringLiteral("unit-1 NO-ANSWER")}));
    QCOMPARE(causeKind(lines.last()), QStringLiteral("no-answer"));
}

// With --serial-from stdin the station pairs each unit with a line from its input. The test holds
// the label back at first, then sends one, and at last closes the input to see the station end.
void TestCliStation::labelsFromStdin_oneEachUnit()
{
    Rig rig;
    QVERIFY(writeFile(rig.path("profile.cfg"), profile("*R1")));
    StationRun station(rig, QStringList{rig.path("profile.cfg"), QStringLiteral("--report"),
                                        rig.path("report.jsonl"), QStringLiteral("--serial-from"),
                                        QStringLiteral("stdin")} +
                                kUnits);
    QVERIFY2(station.ready(), station.err().constData());
    QCOMPARE(rig.startNamedSim(QStringLiteral("unit-1"), {}), QStringLiteral("unit-1"));
    // The unit waits for its label before anything is written into it.
    QTest::qWait(2500);
    // Two and a half seconds after the unit came, no setting may have been sent, as there is no
    // label for it yet.
    QVERIFY(!rig.namedSimLog(QStringLiteral("unit-1")).contains("in  AT*"));
    // The newline completes the label; it is not part of the serial in the report.
    station.process().write("SN-0042\n");
    QTRY_VERIFY_WITH_TIMEOUT(station.lines() == 1, kWaitMs);
    QCOMPARE(station.out(), QByteArray("PASS unit-1 ZM-21 V1.40 (label SN-0042)\n"));
    // No more labels: the line ends by itself.
    station.process().closeWriteChannel();
    // Ends without a signal once the input is closed, and with 0 because the one unit passed.
    QCOMPARE(station.end(), 0);
    QVERIFY2(station.err().contains("no more labels on stdin; ending"), station.err().constData());
    QStringList faults;
    const QList<QJsonObject> lines = reportLines(rig.path("report.jsonl"), &faults);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QCOMPARE(lines.size(), 2);
    // The label belongs to both lines of the unit, the START as well as the end.
    for (const QJsonObject &o : lines)
        QCOMPARE(o.value(QStringLiteral("serial")).toString(), QStringLiteral("SN-0042"));
}

// Covers a port that stays while units change behind it. The simulator is halted and resumed, so
// for the station the unit falls silent and then answers again, and it must treat what answers as
// a new unit.
void TestCliStation::unitSwappedBehindAKeptPort_isServed()
{
    Rig rig;
    QVERIFY(writeFile(rig.path("profile.cfg"), profile("*R1")));
    QCOMPARE(rig.startNamedSim(QStringLiteral("unit-1"), {}), QStringLiteral("unit-1"));
    // The port is there before the station: a bench adapter that stays.
    StationRun station(
        rig,
        QStringList{rig.path("profile.cfg"), QStringLiteral("--report"), rig.path("report.jsonl")} + kUnits);
    QVERIFY2(station.ready(), station.err().constData());
    // The unit has to be served completely before the simulator is halted; otherwise the silence
    // would fall into a write.
    QTRY_VERIFY_WITH_TIMEOUT(station.lines() == 1, kWaitMs);
    // The unit is taken off the adapter: nothing answers, the port stays.
    QVERIFY(rig.signalNamedSim(QStringLiteral("unit-1"), SIGSTOP));
    // The resume must wait for this message. If the simulator went on before the silence was
    // noticed, the station would still take it for the same unit.
    QTRY_VERIFY_WITH_TIMEOUT(station.err().contains("unit-1: the unit stopped answering"), kWaitMs);
    // The next one is put on.
    QVERIFY(rig.signalNamedSim(QStringLiteral("unit-1"), SIGCONT));
    QTRY_VERIFY_WITH_TIMEOUT(station.lines() == 2, kWaitMs);
    QCOMPARE(station.end(SIGINT), 0);
    QCOMPARE(station.out(), QByteArray("PASS unit-1 ZM-21 V1.40\nPASS unit-1 ZM-21 V1.40\n"));
    // Both servings are in one log, since the same simulator process stands for both units.
    QCOMPARE(rig.namedSimLog(QStringLiteral("unit-1")).count("in  AT&W"), 2);
    QStringList faults;
    const QList<QJsonObject> lines = reportLines(rig.path("report.jsonl"), &faults);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QCOMPARE(lines.size(), 4);
    // The lines come as START, end, START, end, so 1 and 3 are the two end lines, and their unit
    // values must differ.
    QVERIFY(lines.at(1).value(QStringLiteral("unit")) != lines.at(3).value(QStringLiteral("unit")));
}

// The verify reads each unit back in its own dialect: a modem that lays out
// its list otherwise than the simulator usually does still passes, and
// text it says unasked before the list is not taken for settings.
void TestCliStation::unitsOfEveryDialect_readBackAndPass_data()
{
    QTest::addColumn<QString>("model");
    QTest::newRow("ZM-21") << QStringLiteral("ZM-21");
    QTest::newRow("ZM-23") << QStringLiteral("ZM-23");
}

// Writes the unchanged golden file to two modems that format their listing in different ways, and
// expects the read-back to find no difference in either. For both models the wanted values equal
// the factory ones, so any difference would come from misreading the listing.
void TestCliStation::unitsOfEveryDialect_readBackAndPass()
{
    QFETCH(QString, model);
    Rig rig;
    QVERIFY(writeFile(rig.path("profile.cfg"), readFile(golden(model.toLatin1().constData()))));
    StationRun station(rig, QStringList{rig.path("profile.cfg"), QStringLiteral("--verify"),
                                        QStringLiteral("--report"), rig.path("report.jsonl")} +
                                kUnits);
    QVERIFY2(station.ready(), station.err().constData());
    // The stray text looks like a setting in the form of the model at hand: an address pair for a
    // ZM-23, *A and *K entries for a ZM-21. If it were taken as part of the listing, the verify
    // would report a difference. The doubled backslashes pass the escapes on to the simulator as
    // text.
    const QString stray = model == QStringLiteral("ZM-23") ? QStringLiteral("\\r\\nA9:1 \\r\\n")
                                                           : QStringLiteral("*A#9 *K77\\r\\n");
    const QStringList modelOption{QStringLiteral("--model"), model};
    // The first modem splits its listing over two lines, ends them with a line feed only, leaves
    // out the closing OK and echoes the commands.
    QCOMPARE(rig.startNamedSim(QStringLiteral("unit-1"),
                               modelOption +
                                   QStringList{QStringLiteral("--layout"), QStringLiteral("two-lines"),
                                               QStringLiteral("--line-end"), QStringLiteral("lf"),
                                               QStringLiteral("--no-listing-ok"), QStringLiteral("--echo")}),
             QStringLiteral("unit-1"));
    // The second puts everything on one line with blanks between and carriage returns at the end,
    // and sends the stray text before its reply to ati4.
    QCOMPARE(rig.startNamedSim(QStringLiteral("unit-2"),
                               modelOption +
                                   QStringList{QStringLiteral("--layout"), QStringLiteral("one-line"),
                                               QStringLiteral("--line-end"), QStringLiteral("cr"),
                                               QStringLiteral("--separator"), QStringLiteral("blank"),
                                               QStringLiteral("--unasked"), stray,
                                               QStringLiteral("--unasked-before"), QStringLiteral("ati4:1")}),
             QStringLiteral("unit-2"));
    // Allows three times the usual wait, as both units have to be written and read back before the
    // count reaches 2.
    QTRY_VERIFY_WITH_TIMEOUT(station.lines() == 2, 3 * kWaitMs);
    QCOMPARE(station.end(SIGINT), 0);
    // Counted over the whole output, as the two units may finish in either order.
    QCOMPARE(station.out().count("PASS unit-"), 2);
    for (const char *unit : {"unit-1", "unit-2"}) {
        const QByteArray log = rig.namedSimLog(QString::fromLatin1(unit));
        QCOMPARE(log.count("in  AT&W"), 1);
        // Written, then read back to verify.
        QVERIFY2(log.lastIndexOf("in  ati4") > log.indexOf("in  AT&W"), log.constData());
    }
}

// Gives the program its main(), which runs the private slots of the class as tests.
QTEST_MAIN(TestCliStation)
#include "tst_clistation.moc"
