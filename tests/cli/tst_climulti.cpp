// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRig.h"
#include "JsonSchema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QTime>

#include <csignal>

using namespace clitest;

namespace {

// The time of the first log line of a simulator that holds `marker`.
QTime firstTime(const QByteArray &log, const QByteArray &marker)
{
    // A log line opens with a 12-character time such as 10:20:30.400, which is just what left(12)
    // cuts off for the format HH:mm:ss.zzz. The first matching line wins, so a command that was
    // repeated counts from its first arrival.
    for (const QByteArray &line : log.split('\n')) {
        if (line.contains(marker))
            return QTime::fromString(QString::fromLatin1(line.left(12)), QStringLiteral("HH:mm:ss.zzz"));
    }
    // A null QTime stands for a marker that never came; the caller tests isValid() before it
    // compares times.
    return QTime();
}

// Finds a port's line by its prefix, so that the checks do not depend on the order in which the
// ports finish. Callers end the prefix with the tab or pass the verdict and port together, which
// keeps one port name from matching another.
QByteArray lineOf(const QList<QByteArray> &lines, const QByteArray &prefix)
{
    for (const QByteArray &line : lines) {
        if (line.startsWith(prefix))
            return line;
    }
    // Empty when no line matches; the comparison with the expected text then fails at the caller
    // and shows what was wanted.
    return QByteArray();
}

} // namespace

// Runs the command line tool against several simulated modems at once. Each test makes its own
// Rig, starts simulators under port names, runs the tool and then judges it twice: by what it
// printed and by the commands the simulators logged. Qt Test pairs a slot with the one of the same
// name ending in _data and runs it once for each row.
class TestCliMulti : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void severalPorts_servedAtOnceOneResultEachWorstExit_data();
    void severalPorts_servedAtOnceOneResultEachWorstExit();
    void severalPorts_readOneFileEachByPortName();
    void all_takesEveryPortThatAnswers();
    void station_servesUnitsAsTheyComeAndReportsEach();
};

void TestCliMulti::severalPorts_servedAtOnceOneResultEachWorstExit_data()
{
    // The column name and type must match the QFETCH in the test, which looks the value up by name
    // at run time.
    QTest::addColumn<bool>("json");
    QTest::newRow("result lines") << false;
    QTest::newRow("one JSON object a port") << true;
}

// One write command with three --port options serves three simulators, of which unit-b is set up
// to store a wrong value. The output must hold one result for each port, the exit code must be
// that of the worst port, and the times in the simulator logs must show that the ports were served
// side by side.
void TestCliMulti::severalPorts_servedAtOnceOneResultEachWorstExit()
{
    QFETCH(bool, json);
    Rig rig;
    // This list drives the simulators, the --port options, the expected line count and the
    // expected set of ports; only unit-b is singled out by name further down.
    const QStringList names{QStringLiteral("unit-a"), QStringLiteral("unit-b"), QStringLiteral("unit-c")};
    for (const QString &name : names) {
        // unit-b stores another radio speed than the one written.
        const QStringList args = name == QStringLiteral("unit-b")
                                     ? QStringList{QStringLiteral("--corrupt"), QStringLiteral("R=0")}
                                     : QStringList();
        QCOMPARE(rig.startNamedSim(name, args), name);
    }
    // The factory file holds *R0 and the test writes *R1, while unit-b stores 0 whatever it is
    // told. Without the replacement the wrong value would equal the written one and there would be
    // no difference to find.
    QByteArray wanted = readFile(golden("ZM-21"));
    wanted.replace("*R0", "*R1");
    QVERIFY(writeFile(rig.path("wanted.cfg"), wanted));
    QStringList args{QStringLiteral("--lang"), QStringLiteral("en")};
    for (const QString &name : names)
        args << QStringLiteral("--port") << name;
    args << QStringLiteral("write") << rig.path("wanted.cfg") << QStringLiteral("--verify");
    if (json)
        args << QStringLiteral("--json");

    const Run run = rig.runCli(args);
    // An exit code means something only after a normal exit, so this comes before the check of its
    // value.
    QCOMPARE(run.status, QProcess::NormalExit);
    // Two ports succeed and one differs, and the whole run still ends with 1.
    QVERIFY2(run.exitCode == 1, run.err.constData());
    // trimmed() takes off the last newline; otherwise split() would add an empty fourth element
    // and the count would not match the three names.
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    QCOMPARE(lines.size(), names.size());
    const QByteArray difference = "*R Скорость обмена по радиоканалу: 2400 (*R1) -> 1200 (*R0)";
    if (json) {
        QVERIFY(JsonSchema::ready());
        const QStringList faults = JsonSchema::check(run.out, QStringLiteral("port"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // Together with the line count above, equality with the set of names proves one object for
        // each port: three lines that give three different names leave no room for a repeated one.
        QSet<QString> ports;
        for (const QByteArray &line : lines) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            const QString port = o.value(QStringLiteral("port")).toString();
            ports.insert(port);
            const QJsonObject outcome = o.value(QStringLiteral("outcome")).toObject();
            const bool wrong = port == QStringLiteral("unit-b");
            QCOMPARE(outcome.value(QStringLiteral("result")).toString(),
                     wrong ? QStringLiteral("different") : QStringLiteral("done"));
            // toArray() turns a missing member into an empty array, so a port without a
            // "differences" member counts as having none.
            QCOMPARE(o.value(QStringLiteral("differences")).toArray().size(), wrong ? 1 : 0);
        }
        QCOMPARE(ports, QSet<QString>(names.begin(), names.end()));
    } else {
        // The fields of a result line are set apart by tabs: port, result, model with version, and
        // the text in the chosen language.
        QCOMPARE(lineOf(lines, "unit-a\t"),
                 QByteArray("unit-a\tdone\tZM-21 V1.40\twritten and stored, read back the same"));
        QCOMPARE(lineOf(lines, "unit-b\t"), "unit-b\tdifferent\tZM-21 V1.40\t1 difference(s): " + difference);
        QCOMPARE(lineOf(lines, "unit-c\t"),
                 QByteArray("unit-c\tdone\tZM-21 V1.40\twritten and stored, read back the same"));
    }
    // The port's own messages come with its name in front.
    QVERIFY2(run.err.contains("unit-b: zmconf-cli: verify: *R"), run.err.constData());

    // At once: every modem got its first setting before any stored its settings.
    QTime lastStart;
    // Both times start out null, and the loop takes the first valid value it meets before it
    // begins to compare.
    QTime firstStore;
    // Keeps the latest first setting and the earliest store over all ports. With starts at
    // 10:00:01.0, 01.1 and 01.2 and a first store at 10:00:03.0 the ports overlapped; served one
    // after another, the second port would start only after the first had stored.
    for (const QString &name : names) {
        const QByteArray log = rig.namedSimLog(name);
        QVERIFY2(logAfter(log, "in  AT&W").contains(kLeave), log.constData());
        const QTime start = firstTime(log, "in  AT*B");
        const QTime store = firstTime(log, "in  AT&W");
        // Without this a marker missing from a log would take part in the comparison as a null
        // time and blur the verdict.
        QVERIFY(start.isValid() && store.isValid());
        if (!lastStart.isValid() || start > lastStart)
            lastStart = start;
        if (!firstStore.isValid() || store < firstStore)
            firstStore = store;
    }
    QVERIFY2(lastStart < firstStore,
             qPrintable(lastStart.toString() + QStringLiteral(" >= ") + firstStore.toString()));
}

// Reads two modems of different models in one command. The models differ so that two files swapped
// between the ports would not match their golden files.
void TestCliMulti::severalPorts_readOneFileEachByPortName()
{
    Rig rig;
    QCOMPARE(rig.startNamedSim(QStringLiteral("r21"), {}), QStringLiteral("r21"));
    QCOMPARE(rig.startNamedSim(QStringLiteral("r23"), {QStringLiteral("--model"), QStringLiteral("ZM-23")}),
             QStringLiteral("r23"));
    // The output name holds {port}, which the tool fills in for each port: read-r21.cfg and
    // read-r23.cfg. A fixed name would send both reads to one file.
    const Run run = rig.runCli({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--port"),
                                QStringLiteral("r21"), QStringLiteral("--port"), QStringLiteral("r23"),
                                QStringLiteral("read"), QStringLiteral("-o"), rig.path("read-{port}.cfg")});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(readFile(rig.path("read-r21.cfg")), readFile(golden("ZM-21")));
    QCOMPARE(readFile(rig.path("read-r23.cfg")), readFile(golden("ZM-23")));
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lineOf(lines, "r23\t"), QByteArray("r23\tdone\tZM-23 V1.80\t7 settings read"));
}

// Leaves the choice of ports to --all. Two simulators answer and a third holds a port open but
// keeps silent; that one must neither appear in the results nor spoil the exit code.
void TestCliMulti::all_takesEveryPortThatAnswers()
{
    Rig rig;
    QCOMPARE(rig.startNamedSim(QStringLiteral("here-1"), {}), QStringLiteral("here-1"));
    QCOMPARE(
        rig.startNamedSim(QStringLiteral("here-2"), {QStringLiteral("--model"), QStringLiteral("ZM-23")}),
        QStringLiteral("here-2"));
    QCOMPARE(rig.startNamedSim(QStringLiteral("mute"), {QStringLiteral("--silent")}), QStringLiteral("mute"));
    const Run run = rig.runCli({QStringLiteral("--all"), QStringLiteral("--timeout"), QStringLiteral("2"),
                                QStringLiteral("identify"), QStringLiteral("--json")});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QStringList models;
    for (const QByteArray &line : run.out.trimmed().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        models << o.value(QStringLiteral("port")).toString() + QLatin1Char(' ') +
                      o.value(QStringLiteral("model")).toString();
    }
    // A machine's own serial ports may answer as well; ours are these two.
    models = models.filter(QRegularExpression(QStringLiteral("^(here|mute)")));
    // The filter above keeps "mute" names too, so a result invented for the silent port would show
    // up here and break the comparison. Sorting removes the order in which the ports answered.
    models.sort();
    QCOMPARE(models, (QStringList{QStringLiteral("here-1 ZM-21"), QStringLiteral("here-2 ZM-23")}));
    // The silent one was polled, and no result was made up for it.
    QVERIFY(rig.namedSimLog(QStringLiteral("mute")).contains("in  at*c"));
}

// Follows one station process through three units on two ports: a good one, one that stores a
// wrong value, and one of another model that takes over the first port. The simulators start only
// after the station is waiting, and logs, summary and report are judged after it was interrupted.
void TestCliMulti::station_servesUnitsAsTheyComeAndReportsEach()
{
    Rig rig;
    QByteArray wanted = readFile(golden("ZM-21"));
    wanted.replace("*R0", "*R1");
    QVERIFY(writeFile(rig.path("wanted.cfg"), wanted));
    // Only the test's own ports: a modem on the machine's ports is not ours to write.
    QProcess station;
    rig.prepareCli(station, {QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("station"),
                             rig.path("wanted.cfg"), QStringLiteral("--verify"), QStringLiteral("--report"),
                             rig.path("report.jsonl"), QStringLiteral("--port"), QStringLiteral("unit-1"),
                             QStringLiteral("--port"), QStringLiteral("unit-2")});
    station.start();
    QVERIFY(station.waitForStarted(kWaitMs));
    QByteArray out;
    QByteArray err;
    // Takes in whatever both streams have delivered so far and returns the number of whole result
    // lines. The text in err is only as fresh as the last call, so each wait below calls this
    // before it looks at err.
    auto lines = [&] {
        out += station.readAllStandardOutput();
        err += station.readAllStandardError();
        return out.count('\n');
    };
    // Ready and still without a result: the units that come next are seen arriving.
    QTRY_VERIFY_WITH_TIMEOUT(lines() == 0 && err.contains("Ctrl+C ends"), kWaitMs);

    // Two units turn up; the second starts answering only at the third poll,
    // and stores another radio speed than written.
    QCOMPARE(rig.startNamedSim(QStringLiteral("unit-1"), {}, rig.path("first.log")),
             QStringLiteral("unit-1"));
    QCOMPARE(
        rig.startNamedSim(QStringLiteral("unit-2"), {QStringLiteral("--mute"), QStringLiteral("at*c:2"),
                                                     QStringLiteral("--corrupt"), QStringLiteral("R=0")}),
        QStringLiteral("unit-2"));
    QTRY_VERIFY_WITH_TIMEOUT(lines() == 2, kWaitMs);
    QList<QByteArray> shown = out.trimmed().split('\n');
    QCOMPARE(lineOf(shown, "PASS unit-1"), QByteArray("PASS unit-1 ZM-21 V1.40"));
    QCOMPARE(
        lineOf(shown, "FAIL unit-2"),
        QByteArray("FAIL unit-2 ZM-21 V1.40: *R Скорость обмена по радиоканалу: 2400 (*R1) -> 1200 (*R0)"));

    // The first unit leaves and another comes on the same port: a new unit.
    QVERIFY(rig.stopNamedSim(QStringLiteral("unit-1")));
    // The comma operator refreshes err and then tests it on every poll; the extra parentheses keep
    // the macro from taking the comma as the end of its argument.
    QTRY_VERIFY_WITH_TIMEOUT((lines(), err.contains("station: unit-1 gone")), kWaitMs);
    // The newcomer gets a log file of its own, so that the checks on the first unit and on this
    // one do not mix.
    QCOMPARE(rig.startNamedSim(QStringLiteral("unit-1"), {QStringLiteral("--model"), QStringLiteral("ZM-23")},
                               rig.path("second.log")),
             QStringLiteral("unit-1"));
    QTRY_VERIFY_WITH_TIMEOUT(lines() == 3, kWaitMs);
    // A ZM-23 cannot take a ZM-21 file: it fails without anything written.
    QVERIFY2(out.trimmed().split('\n').last().startsWith("FAIL unit-1 ZM-23 V1.80: "), out.constData());

    ::kill(pid_t(station.processId()), SIGINT);
    QVERIFY(station.waitForFinished(kWaitMs));
    // The summary is written while the station ends, after the last poll, so the streams are read
    // once more.
    lines();
    QCOMPARE(station.exitStatus(), QProcess::NormalExit);
    QCOMPARE(station.exitCode(), 1);
    // One of three units passed, and 1 / 3 gives the 33.3 %.
    QVERIFY2(
        err.contains("station: 3 unit(s), 1 passed, 2 failed, 0 without answer, 0 interrupted; yield 33.3 %"),
        err.constData());
    QVERIFY2(err.contains("station: failed: different 1, other-model 1"), err.constData());

    // Each unit was written once and left in data mode.
    const QByteArray first = readFile(rig.path("first.log"));
    QCOMPARE(first.count("in  AT&W"), 1);
    QVERIFY2(logAfter(first, "in  AT&W").contains(kLeave), first.constData());
    const QByteArray second = rig.namedSimLog(QStringLiteral("unit-2"));
    // Three polls until it answered, then one more by the child that wrote it.
    QCOMPARE(second.count("in  at*c"), 4);
    QCOMPARE(second.count("in  AT&W"), 1);
    QVERIFY2(logAfter(second, "in  ati4").contains(kLeave), second.constData());
    const QByteArray third = readFile(rig.path("second.log"));
    // The search minds upper and lower case: the poll is logged as at*c and does not match, while
    // a written setting would.
    QVERIFY(!third.contains("in  AT*"));
    QVERIFY2(third.contains(kLeave), third.constData());

    // One JSON line a unit in the report.
    // A START line and an end line a unit in the report.
    const QByteArray reportText = readFile(rig.path("report.jsonl"));
    QVERIFY(JsonSchema::ready());
    const QStringList faults = JsonSchema::check(reportText, QStringLiteral("report"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n')) + QLatin1Char('\n') + reportText));
    QList<QByteArray> report = reportText.trimmed().split('\n');
    QCOMPARE(report.size(), 6);
    // removeIf() returns how many lines it dropped, so one call both counts the START lines and
    // leaves the three end lines for the summary.
    const qsizetype starts =
        report.removeIf([](const QByteArray &line) { return line.contains("\"result\":\"START\""); });
    QCOMPARE(starts, 3);
    QStringList summary;
    for (const QByteArray &line : report) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        // isNull() holds only for a member that is present and null; a missing one is undefined
        // and would fail here.
        QVERIFY(o.value(QStringLiteral("usb_serial")).isNull());
        QCOMPARE(o.value(QStringLiteral("file")).toString(), rig.path("wanted.cfg"));
        QStringList letters;
        for (const QJsonValue &d : o.value(QStringLiteral("differences")).toArray())
            letters << d.toObject().value(QStringLiteral("letters")).toString();
        // An empty list of letters leaves a blank at the end, as in "unit-1 ZM-21 PASS ", and the
        // expected strings below carry it as well.
        summary << QStringList{o.value(QStringLiteral("port")).toString(),
                               o.value(QStringLiteral("model")).toString(),
                               o.value(QStringLiteral("result")).toString(), letters.join(QLatin1Char(','))}
                       .join(QLatin1Char(' '));
    }
    summary.sort();
    QCOMPARE(summary, (QStringList{QStringLiteral("unit-1 ZM-21 PASS "), QStringLiteral("unit-1 ZM-23 FAIL "),
                                   QStringLiteral("unit-2 ZM-21 FAIL *R")}));
}

// The class with Q_OBJECT lives in this source file, so the moc output has to be included after
// it.
QTEST_MAIN(TestCliMulti)
#include "tst_climulti.moc"
