// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/ConfigFile.h"
#include "params/ParamKinds.h"
#include "params/ParamSet.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the command-line tool as a real process against a simulated modem and checks its exit code,
// its two output streams, the files it writes and the commands the modem received. Each test
// builds a Rig, starts the simulator when a port is needed, runs the tool and then reads the
// simulator's log to see the order of commands. Params builds the expected configuration text in
// this process, and golden files anchor it to fixed data. PortHolder plays a competing program.
// This limit of 60 seconds bounds each single wait, not a whole test.
constexpr int kWaitMs = 60000;

// Gives empty bytes both for an empty file and for one that can't be opened, so callers that
// compare two files check one of them for content first.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates an existing file. A short write counts as failure, so a test doesn't go on with half
// an input file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Any model other than "ZM-23" gets the ZM-21 file; there is no error for an unknown name.
QString golden(const char *model)
{
    return QStringLiteral(ZM_TEST_DATA_DIR "/") + (qstrcmp(model, "ZM-23") == 0 ? "zm23" : "zm21") +
           QStringLiteral("-defaults.cfg");
}

// A parameter set without a window, as the tool keeps one.
class Params {
public:
    explicit Params(const QByteArray &model)
    {
        m_controls.substituteParent = &m_hidden;
        if (model == "ZM-23")
            BuildZM23Params(m_set, m_controls);
        else
            BuildZM21Params(m_set, m_controls);
    }
    // Runs before the members are destroyed, so the parameters are taken down while the controls
    // and the hidden widget still exist.
    ~Params() { DestroyParams(m_set); }

    // Every setting moved off its factory value to another entry of its own
    // table (the top of a spin range), and the address list replaced.
    void changeEverything(const QByteArray &addressText)
    {
        for (auto &param : m_set.ModemParams) {
            // Slots can be empty: a model doesn't have to fill the whole array.
            if (!param)
                continue;
            const bool spin = dynamic_cast<TSpinEditParam *>(param.get()) != nullptr;
            // A spin setting keeps its range in the table, so entry 1 is its top. Any other kind
            // takes its last entry: with count 4 that is values[3].
            param->SelectByCode(param->values[spin ? 1 : param->count - 1].code);
        }
        // ParseText takes the length by pointer, so it needs a variable of exactly this type.
        const unsigned length = static_cast<unsigned>(addressText.size());
        m_set.AddressParam->ParseText(addressText.constData(), &length);
    }
    QByteArray text() const { return ConfigFileText(m_set); }
    // Counts the filled slots; the progress test derives its number of steps from this.
    int presentSlots() const
    {
        int n = 0;
        for (const auto &param : m_set.ModemParams)
            n += param ? 1 : 0;
        return n;
    }
    ParamSet &set() { return m_set; }

private:
    QWidget m_hidden;
    ParamControls m_controls;
    ParamSet m_set;
};

// The defaults describe a run that never finished. They stay in place when the tool doesn't start
// or overruns the wait, so a comparison with a real exit code then fails.
struct Run {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;
};

// One test's world: private XDG folders, simulators, and the tool.
class Rig {
public:
    Rig()
    {
        for (const char *sub : {"run", "config", "data"})
            QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
        // The XDG convention wants the runtime folder to be accessible to its owner alone.
        QFile::setPermissions(path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Starts from the caller's environment so that library paths and locale remain, then
        // points the three XDG folders into the temporary directory. The simulator and the tool
        // share this environment, which is how the tool finds the simulator's port.
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("run"));
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        // The tool must run without a display and choose its platform itself.
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            m_env.remove(QString::fromLatin1(name));
    }
    // Ends the simulators while the temporary folder still exists, since members are destroyed
    // after this body. SIGTERM comes first and a kill follows only after the full wait; the second
    // wait collects the killed process and returns at once for one already finished.
    ~Rig()
    {
        for (auto &sim : m_sims) {
            if (sim->state() != QProcess::NotRunning) {
                sim->terminate();
                if (!sim->waitForFinished(kWaitMs))
                    sim->kill();
                sim->waitForFinished(kWaitMs);
            }
        }
    }

    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QString simLogPath() const { return path("zmsim.log"); }
    QByteArray simLog() const { return readFile(simLogPath()); }
    // The tool creates this file when it logs an error, so tests take its mere existence as a
    // sign.
    QString errorLogPath() const { return path("data") + QStringLiteral("/zmconf/ConfigZM.err"); }
    const QString &port() const { return m_port; }

    // Starts the simulator and takes the port name from its first line.
    bool startSim(const QStringList &arguments)
    {
        // Owned locally until the port is known. On an early return the QProcess destructor kills
        // the child, so a failed start leaves no process behind.
        auto sim = std::make_unique<QProcess>();
        sim->setProcessEnvironment(m_env);
        sim->setProcessChannelMode(QProcess::SeparateChannels);
        sim->start(QStringLiteral(ZMSIM_BINARY),
                   QStringList{QStringLiteral("--name"), QStringLiteral("zmsim-cli"), QStringLiteral("--log"),
                               simLogPath()} +
                       arguments);
        if (!sim->waitForStarted(kWaitMs))
            return false;
        QDeadlineTimer deadline(kWaitMs);
        // Polls in slices of 50 ms until a whole line is there, the time is up or the simulator
        // has ended. Testing for a full line keeps a partly delivered port name from being taken.
        while (!sim->canReadLine() && !deadline.hasExpired() && sim->state() == QProcess::Running)
            sim->waitForReadyRead(50);
        // Decided by the line and not by the process state: a line that arrived just before the
        // simulator ended still counts.
        if (!sim->canReadLine())
            return false;
        // The line has to be read before the process is moved into the list. Trimming removes the
        // newline, which would otherwise end up in arguments and paths.
        m_port = QString::fromLocal8Bit(sim->readLine()).trimmed();
        m_sims.push_back(std::move(sim));
        return !m_port.isEmpty();
    }

    // The pseudo-terminal behind the simulator's virtual port.
    QString portDevice() const
    {
        // The simulator publishes its port as a symbolic link in the private runtime folder. The
        // link's target is the device that PortHolder has to lock; it is empty when there is no
        // such link.
        return QFileInfo(path("run") + QStringLiteral("/zmconf/ports/") + m_port).symLinkTarget();
    }

    // Fills in values known only at run time, so data rows can be written as constants. With the
    // folder /tmp/a, "%TMP/out.cfg" becomes "/tmp/a/out.cfg". Call it after startSim() when %PORT
    // is used, as the port name is empty until then.
    QStringList expand(const QStringList &arguments) const
    {
        QStringList out;
        for (QString a : arguments) {
            a.replace(QStringLiteral("%PORT"), m_port);
            a.replace(QStringLiteral("%DATA"), QStringLiteral(ZM_TEST_DATA_DIR));
            a.replace(QStringLiteral("%TMP"), m_dir.path());
            out << a;
        }
        return out;
    }

    // Kept apart from runCli() for the tests that must act while the tool is running, or change
    // its stderr before it starts.
    void prepareCli(QProcess &process, const QStringList &arguments) const
    {
        process.setProcessEnvironment(m_env);
        process.setProgram(QStringLiteral(ZMCONF_CLI_BINARY));
        process.setArguments(expand(arguments));
    }

    Run runCli(const QStringList &arguments) const
    {
        QProcess process;
        prepareCli(process, arguments);
        process.start();
        Run run;
        // waitForFinished() also collects both output streams, so a long output can't block the
        // tool. On a timeout the tool is killed and awaited, and the untouched Run is returned.
        if (!process.waitForStarted(kWaitMs) || !process.waitForFinished(kWaitMs)) {
            process.kill();
            process.waitForFinished(kWaitMs);
            return run;
        }
        run.exitCode = process.exitCode();
        run.status = process.exitStatus();
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
        return run;
    }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    std::vector<std::unique_ptr<QProcess>> m_sims;
    QString m_port;
};

// Holds the exclusive lock the serial layer takes on a port, as another
// configurator holding the port would.
class PortHolder {
public:
    // O_CLOEXEC keeps the descriptor, and with it the lock, out of the tool started later.
    // O_NOCTTY stops the pseudo-terminal from becoming the test's controlling terminal.
    explicit PortHolder(const QString &device)
        : m_fd(::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
    {
        // LOCK_NB makes a port already taken show up as locked() == false instead of hanging the
        // test.
        m_locked = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    // Closing the descriptor also releases the lock, so the port is held exactly as long as this
    // object lives.
    ~PortHolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice and drop the lock early.
    PortHolder(const PortHolder &) = delete;
    PortHolder &operator=(const PortHolder &) = delete;
    bool locked() const { return m_locked; }

private:
    int m_fd;
    bool m_locked = false;
};

// The part of the simulator's log after the first line holding `marker`.
QByteArray logAfter(const QByteArray &log, const QByteArray &marker)
{
    // The result starts right behind the marker itself. It is empty when the marker is missing, so
    // a search in it fails in that case as well; this is how tests require one command to come
    // after another.
    const qsizetype at = log.indexOf(marker);
    return at < 0 ? QByteArray() : log.mid(at + marker.size());
}

// The backslashes are doubled because the log shows control characters as written-out escapes: the
// text searched for ends in a visible \r\n, not in a line break.
const QByteArray kLeave = "in  ATO\\r\\n";

} // namespace

// Qt Test calls each slot once per row of the _data slot with the same name, or once if there is
// none. The Rig is a local of each test, so every row gets new folders and new processes.
class TestCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaults_equalTheGoldenFiles_data();
    void defaults_equalTheGoldenFiles();
    void ports_listTheSimulatorAvailableOrBusy_data();
    void ports_listTheSimulatorAvailableOrBusy();
    void readFreshModem_givesTheFactoryFileAndLeavesCommandMode_data();
    void readFreshModem_givesTheFactoryFileAndLeavesCommandMode();
    void writeThenRead_givesTheWrittenFileBack_data();
    void writeThenRead_givesTheWrittenFileBack();
    void resetAfterWrite_givesTheFactoryFile();
    void verify_reportsTheSettingTheModemStoredWrong();
    void refusedParameter_stopsOrGoesOnByKeepGoing_data();
    void refusedParameter_stopsOrGoesOnByKeepGoing();
    void exitCodes_data();
    void exitCodes();
    void signalWhileConnected_sendsAtoAndExits130_data();
    void signalWhileConnected_sendsAtoAndExits130();
    void progress_showsTheBarsPercentagesOnlyOnATerminal_data();
    void progress_showsTheBarsPercentagesOnlyOnATerminal();
};

void TestCli::defaults_equalTheGoldenFiles_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<bool>("toFile");
    QTest::newRow("ZM-21 to stdout") << QByteArray("ZM-21") << false;
    QTest::newRow("ZM-23 to stdout") << QByteArray("ZM-23") << false;
    QTest::newRow("ZM-21 to a file") << QByteArray("ZM-21") << true;
    QTest::newRow("ZM-23 to a file") << QByteArray("ZM-23") << true;
}

void TestCli::defaults_equalTheGoldenFiles()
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
    // An unreadable golden file reads as empty and would match a tool that printed nothing.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(toFile ? readFile(rig.path("out.cfg")) : run.out, expected);
    // With -o the configuration goes to the file alone.
    if (toFile)
        QVERIFY(run.out.isEmpty());
}

void TestCli::ports_listTheSimulatorAvailableOrBusy_data()
{
    QTest::addColumn<bool>("held");
    QTest::addColumn<QByteArray>("state");
    QTest::newRow("free port") << false << QByteArray("available");
    QTest::newRow("port held by another program") << true << QByteArray("busy");
}

void TestCli::ports_listTheSimulatorAvailableOrBusy()
{
    QFETCH(bool, held);
    QFETCH(QByteArray, state);
    Rig rig;
    QVERIFY(rig.startSim({}));
    // Declared after the rig, so it is destroyed first and lets go of the port before the
    // simulator is ended.
    std::unique_ptr<PortHolder> holder;
    if (held) {
        holder = std::make_unique<PortHolder>(rig.portDevice());
        // Without this check a failed lock would make the tool look wrong for reporting
        // "available".
        QVERIFY(holder->locked());
    }
    const Run run = rig.runCli({QStringLiteral("ports")});
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.split('\n');
    // The tab is part of the prefix, so a port whose name merely begins with ours is not mistaken
    // for it.
    const QByteArray prefix = rig.port().toLocal8Bit() + '\t';
    QByteArray ours;
    for (const QByteArray &line : lines) {
        // Each line has three fields and so two tabs. The empty piece that split() leaves after
        // the last newline is let through.
        QCOMPARE(line.isEmpty() ? 2 : line.count('\t'), 2);
        if (line.startsWith(prefix))
            ours = line;
    }
    QVERIFY2(!ours.isEmpty(), run.out.constData());
    QCOMPARE(ours.split('\t').at(1), state);
}

void TestCli::readFreshModem_givesTheFactoryFileAndLeavesCommandMode_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<bool>("toFile");
    QTest::newRow("ZM-21 to stdout") << QByteArray("ZM-21") << false;
    QTest::newRow("ZM-23 to a file") << QByteArray("ZM-23") << true;
}

void TestCli::readFreshModem_givesTheFactoryFileAndLeavesCommandMode()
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
    // Ties the text built in this process to the golden file, so a fault shared by the tool and
    // the parameter code can't hide.
    QCOMPARE(expected.text(), readFile(golden(model.constData())));
    if (toFile)
        QVERIFY(run.out.isEmpty());
    // Not a terminal: no progress line, and nothing went wrong.
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    // The leave command must follow the first model query; one sent only before it would not
    // count.
    QVERIFY2(logAfter(rig.simLog(), "in  ati4").contains(kLeave), rig.simLog().constData());
}

// The two models write their address lists in different notations, so each row brings a list in
// the form its model parses.
void TestCli::writeThenRead_givesTheWrittenFileBack_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("addresses");
    QTest::newRow("ZM-21, every setting and the list changed")
        << QByteArray("ZM-21") << QByteArray("*A#5#17#200");
    QTest::newRow("ZM-23, every setting and two addresses")
        << QByteArray("ZM-23") << QByteArray("A5:1 A120:3 ");
}

void TestCli::writeThenRead_givesTheWrittenFileBack()
{
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, addresses);
    Rig rig;
    QVERIFY(rig.startSim({QStringLiteral("--model"), QString::fromLatin1(model)}));
    Params wanted(model);
    wanted.changeEverything(addresses);
    // If the changed file equalled the defaults, the test would pass even when nothing was
    // written.
    QVERIFY(wanted.text() != readFile(golden(model.constData())));
    QVERIFY(writeFile(rig.path("wanted.cfg"), wanted.text()));

    const Run write = rig.runCli({QStringLiteral("--port"), QStringLiteral("%PORT"), QStringLiteral("write"),
                                  QStringLiteral("%TMP/wanted.cfg"), QStringLiteral("--verify")});
    QVERIFY2(write.exitCode == 0, write.err.constData());
    QVERIFY(write.out.isEmpty());
    // The tool has to store the settings with AT&W first and leave command mode afterwards.
    QVERIFY2(logAfter(rig.simLog(), "in  AT&W").contains(kLeave), rig.simLog().constData());

    // A second process does the reading, so the values can only come from the modem and not from
    // the first run's memory.
    const Run read = rig.runCli({QStringLiteral("--port"), QStringLiteral("%PORT"), QStringLiteral("read")});
    QVERIFY2(read.exitCode == 0, read.err.constData());
    QCOMPARE(read.out, wanted.text());
}

void TestCli::resetAfterWrite_givesTheFactoryFile()
{
    Rig rig;
    QVERIFY(rig.startSim({QStringLiteral("--model"), QStringLiteral("ZM-23")}));
    // The modem is first moved away from its factory state; otherwise a reset that did nothing
    // would give the same file.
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
    // The model is asked for again after the factory reset.
    QVERIFY2(logAfter(rig.simLog(), "in  AT&F").contains("in  ati4"), rig.simLog().constData());
}

void TestCli::verify_reportsTheSettingTheModemStoredWrong()
{
    Rig rig;
    Params wanted("ZM-23");
    wanted.changeEverything("A0 ");
    // The modem stores another radio speed than the one written.
    const QByteArray written = wanted.set().ModemParams[1]->GetCommand();
    // The code the modem will store instead. changeEverything() chose another entry of the table,
    // and the next check makes sure the two commands differ, as no mismatch could be seen
    // otherwise.
    const int corrupt = wanted.set().ModemParams[1]->values[0].code;
    QVERIFY(written != "*R" + QByteArray::number(corrupt));
    QVERIFY(rig.startSim({QStringLiteral("--model"), QStringLiteral("ZM-23"), QStringLiteral("--corrupt"),
                          QStringLiteral("R=%1").arg(corrupt)}));
    QVERIFY(writeFile(rig.path("wanted.cfg"), wanted.text()));

    const Run run = rig.runCli({QStringLiteral("--port"), QStringLiteral("%PORT"), QStringLiteral("write"),
                                QStringLiteral("%TMP/wanted.cfg"), QStringLiteral("--verify")});
    // A difference found by --verify gives exit code 1, though the write itself went through.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("written " + written + ", read back *R" + QByteArray::number(corrupt)),
             run.err.constData());
    // Only that setting differs.
    QCOMPARE(run.err.count("verify: *"), 1);
    // A mismatch is reported on stderr only and doesn't create the error log.
    QVERIFY(!QFile::exists(rig.errorLogPath()));
}

void TestCli::refusedParameter_stopsOrGoesOnByKeepGoing_data()
{
    QTest::addColumn<bool>("keepGoing");
    QTest::newRow("without --keep-going the rest is dropped") << false;
    QTest::newRow("with --keep-going the rest is written and stored") << true;
}

void TestCli::refusedParameter_stopsOrGoesOnByKeepGoing()
{
    QFETCH(bool, keepGoing);
    Rig rig;
    // The modem rejects commands with AT*R, and --state names the file where it keeps what was
    // stored, which the test reads at the end.
    QVERIFY(rig.startSim({QStringLiteral("--model"), QStringLiteral("ZM-23"), QStringLiteral("--refuse"),
                          QStringLiteral("AT*R"), QStringLiteral("--state"), rig.path("stored")}));
    Params wanted("ZM-23");
    wanted.changeEverything("A0 ");
    QVERIFY(writeFile(rig.path("wanted.cfg"), wanted.text()));
    QStringList args{QStringLiteral("--port"), QStringLiteral("%PORT"), QStringLiteral("write"),
                     QStringLiteral("%TMP/wanted.cfg")};
    if (keepGoing)
        args << QStringLiteral("--keep-going");

    const Run run = rig.runCli(args);
    // One refused setting gives exit code 1 even when --keep-going lets the others through.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("[Ошибка выполнения команды!] Команда игнорирована"), run.err.constData());
    // The bracket is left open for Yes because more text may follow the word there, while No must
    // be the whole answer.
    QVERIFY(run.err.contains(keepGoing ? "(answered Yes" : "(answered No)"));
    QVERIFY(readFile(rig.errorLogPath()).contains("AT*R"));
    // The last setting reaches the modem's store only when the write went on.
    const QByteArray last = wanted.set().ModemParams[12]->GetCommand();
    // The newline makes the command match up to its end, so a stored value that merely begins with
    // the same digits doesn't count.
    QCOMPARE(readFile(rig.path("stored")).contains(last + '\n'), keepGoing);
    // Command mode is left in both cases, also when the write is broken off.
    QVERIFY(rig.simLog().contains(kLeave));
}

// Each row name starts with the exit code it expects. The columns after it say what the two
// streams hold, whether the modem saw the leave command and whether the error log was created.
void TestCli::exitCodes_data()
{
    QTest::addColumn<QStringList>("simArgs"); // empty: no simulator
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input"); // written to %TMP/input.cfg when not empty
    QTest::addColumn<bool>("holdPort");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("stdoutHas");
    QTest::addColumn<QByteArray>("stderrHas");
    QTest::addColumn<bool>("leavesCommandMode");
    QTest::addColumn<bool>("errorLogged");

    const QStringList sim21{QStringLiteral("--model"), QStringLiteral("ZM-21")};
    const QStringList none;
    // For rows that talk to a modem. The literal %PORT is replaced just before the run and also
    // tells exitCodes() to start a simulator.
    auto port = [](std::initializer_list<const char *> rest) {
        QStringList a{QStringLiteral("--port"), QStringLiteral("%PORT")};
        for (const char *r : rest)
            a << QString::fromUtf8(r);
        return a;
    };
    // For rows that end before a modem is reached. Where they name port "x" and still expect 2 or
    // 5 instead of 4, they also show that arguments and files are checked before the port is
    // looked up.
    auto plain = [](std::initializer_list<const char *> all) {
        QStringList a;
        for (const char *r : all)
            a << QString::fromUtf8(r);
        return a;
    };

    // stdout is compared whole: version 1.23 has to print exactly "ZM-21 V1.23" and a newline.
    QTest::newRow("0: identify prints model and version")
        << QStringList{QStringLiteral("--fw-version"), QStringLiteral("1.23")} << port({"identify"})
        << QByteArray() << false << 0 << QByteArray("ZM-21 V1.23\n") << QByteArray() << true << false;
    // The one row that expects an error log.
    QTest::newRow("1: read refused three times")
        << (sim21 + QStringList{QStringLiteral("--refuse"), QStringLiteral("ati4")}) << port({"read"})
        << QByteArray() << false << 1 << QByteArray() << QByteArray("см. файл ConfigZM.err") << true << true;
    QTest::newRow("2: no command") << none << QStringList() << QByteArray() << false << 2 << QByteArray()
                                   << QByteArray("no command") << false << false;
    QTest::newRow("2: unknown command") << none << plain({"frobnicate"}) << QByteArray() << false << 2
                                        << QByteArray() << QByteArray("unknown command") << false << false;
    QTest::newRow("2: unknown option") << none << plain({"--frob", "ports"}) << QByteArray() << false << 2
                                       << QByteArray() << QByteArray("frob") << false << false;
    QTest::newRow("2: read without a port") << none << plain({"read"}) << QByteArray() << false << 2
                                            << QByteArray() << QByteArray("--port") << false << false;
    QTest::newRow("2: write without a file")
        << none << plain({"--port", "x", "write"}) << QByteArray() << false << 2 << QByteArray("")
        << QByteArray("FILE") << false << false;
    QTest::newRow("2: defaults of an unknown model")
        << none << plain({"defaults", "--model", "ZM-99"}) << QByteArray() << false << 2 << QByteArray()
        << QByteArray("--model") << false << false;
    QTest::newRow("2: timeout not a number")
        << none << plain({"--port", "x", "--timeout", "soon", "read"}) << QByteArray() << false << 2
        << QByteArray() << QByteArray("--timeout") << false << false;
    QTest::newRow("2: verify with read")
        << none << plain({"--port", "x", "--verify", "read"}) << QByteArray() << false << 2 << QByteArray()
        << QByteArray("--verify") << false << false;
    // The modem never answers, so the tool is not in command mode and must not send the leave
    // command.
    QTest::newRow("3: silent modem, short timeout")
        << QStringList{QStringLiteral("--silent")} << port({"--timeout", "1", "read"}) << QByteArray()
        << false << 3 << QByteArray() << QByteArray("no modem answered") << false << false;
    QTest::newRow("4: unknown port") << none << plain({"--port", "no-such-port", "read"}) << QByteArray()
                                     << false << 4 << QByteArray()
                                     << QByteArray("Порт no-such-port не найден") << false << false;
    QTest::newRow("4: port held by another program")
        << sim21 << port({"read"}) << QByteArray() << true << 4 << QByteArray()
        << QByteArray("Невозможно открыть порт") << false << false;
    // Here the connection is lost in the middle of the work, so the leave command can't reach the
    // modem, yet the exit code is the same as for a port that was never opened.
    QTest::newRow("4: port unplugged after identification")
        << QStringList{QStringLiteral("--hangup-after"), QStringLiteral("2")} << port({"read"})
        << QByteArray() << false << 4 << QByteArray() << QByteArray("отключен!") << false << false;
    QTest::newRow("5: missing file") << none << plain({"--port", "x", "write", "%TMP/missing.cfg"})
                                     << QByteArray() << false << 5 << QByteArray()
                                     << QByteArray("Ошибка открытия файла конфигурации") << false << false;
    // The file has well-formed settings but no line that names a model, so it is refused before
    // any port is opened.
    QTest::newRow("5: file names no model")
        << none << plain({"--port", "x", "write", "%TMP/input.cfg"}) << QByteArray("*B8\r\n*R1\r\n") << false
        << 5 << QByteArray() << QByteArray("Неизвестный файл конфигурации") << false << false;
    // The mismatch shows only once the modem has named its model, so the tool is already in
    // command mode and has to leave it again.
    QTest::newRow("5: file of the other model")
        << sim21 << port({"write", "%DATA/zm23-defaults.cfg"}) << QByteArray() << false << 5 << QByteArray()
        << QByteArray("Файл конфигурации другого модема") << true << false;
    QTest::newRow("5: unsupported modem")
        << QStringList{QStringLiteral("--model"), QStringLiteral("ZM-99")} << port({"read"}) << QByteArray()
        << false << 5 << QByteArray() << QByteArray("Обнаруженный модем ZM-99") << true << false;
}

void TestCli::exitCodes()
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
    // Either sign is enough: a row with %PORT and no simulator arguments gets a simulator with its
    // default settings.
    const bool withSim = !simArgs.isEmpty() || args.contains(QStringLiteral("%PORT"));
    if (withSim)
        QVERIFY(rig.startSim(simArgs));
    if (!input.isEmpty())
        QVERIFY(writeFile(rig.path("input.cfg"), input));
    std::unique_ptr<PortHolder> holder;
    if (holdPort) {
        holder = std::make_unique<PortHolder>(rig.portDevice());
        QVERIFY(holder->locked());
    }

    const Run run = rig.runCli(args);
    // Checked before the exit code, which means nothing after a crash or a timeout.
    QCOMPARE(run.status, QProcess::NormalExit);
    QVERIFY2(run.exitCode == exitCode, run.err.constData());
    // An empty expectation demands silence on stdout, so error rows also prove that nothing leaks
    // into the data stream. Any other expectation must match exactly, while stderr below only has
    // to contain its text.
    if (stdoutHas.isEmpty())
        QVERIFY2(run.out.isEmpty(), run.out.constData());
    else
        QCOMPARE(run.out, stdoutHas);
    QVERIFY2(run.err.contains(stderrHas), run.err.constData());
    // Compares both ways: a leave command that was sent without need fails the row just as a
    // missing one does.
    if (withSim)
        QVERIFY2(rig.simLog().contains(kLeave) == leavesCommandMode, rig.simLog().constData());
    QCOMPARE(QFile::exists(rig.errorLogPath()), errorLogged);
}

void TestCli::signalWhileConnected_sendsAtoAndExits130_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("Ctrl+C") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

void TestCli::signalWhileConnected_sendsAtoAndExits130()
{
    QFETCH(int, signal);
    Rig rig;
    // A modem that never accepts the read keeps the tool busy in command mode.
    QVERIFY(rig.startSim({QStringLiteral("--refuse"), QStringLiteral("ati4")}));
    QProcess cli;
    rig.prepareCli(cli, {QStringLiteral("--port"), QStringLiteral("%PORT"), QStringLiteral("read")});
    cli.start();
    QVERIFY(cli.waitForStarted(kWaitMs));
    // The signal may go out only once the modem has received the query; an earlier one could hit
    // the tool before it has connected.
    QTRY_VERIFY_WITH_TIMEOUT(rig.simLog().contains("in  ati4"), kWaitMs);
    // Shows that the leave command found at the end was caused by the signal.
    QVERIFY(!rig.simLog().contains(kLeave));

    ::kill(pid_t(cli.processId()), signal);
    QVERIFY(cli.waitForFinished(kWaitMs));
    // The tool has to catch the signal and end by itself; death by the signal would be reported as
    // CrashExit.
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    // 130 is 128 + 2, the shell's code for SIGINT. SIGTERM gives the same number here, not 143.
    QCOMPARE(cli.exitCode(), 130);
    QVERIFY(cli.readAllStandardOutput().isEmpty());
    QVERIFY2(logAfter(rig.simLog(), "in  ati4").contains(kLeave), rig.simLog().constData());
}

void TestCli::progress_showsTheBarsPercentagesOnlyOnATerminal_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<bool>("quiet");
    QTest::newRow("stderr a terminal") << true << false;
    QTest::newRow("stderr a terminal, --quiet") << true << true;
    QTest::newRow("stderr a pipe") << false << false;
}

void TestCli::progress_showsTheBarsPercentagesOnlyOnATerminal()
{
    QFETCH(bool, terminal);
    QFETCH(bool, quiet);
    Rig rig;
    QVERIFY(rig.startSim({QStringLiteral("--model"), QStringLiteral("ZM-23")}));
    QStringList args{QStringLiteral("--port"), QStringLiteral("%PORT"), QStringLiteral("write"),
                     QStringLiteral("%DATA/zm23-defaults.cfg")};
    if (quiet)
        args << QStringLiteral("--quiet");

    // -1 stands for "no terminal" and makes drain() below do nothing.
    int master = -1;
    int slave = -1;
    if (terminal) {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        QVERIFY(master >= 0);
        // The other end of a pseudo-terminal can't be opened until it has been granted and
        // unlocked.
        QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
        slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
        QVERIFY(slave >= 0);
        ::fcntl(master, F_SETFL, O_NONBLOCK);
    }
    QProcess cli;
    rig.prepareCli(cli, args);
    // The modifier runs in the child just before the tool is loaded and replaces the stderr pipe
    // by the terminal. The duplicate made by dup2() survives the exec, while the original
    // descriptor is closed by O_CLOEXEC.
    if (terminal)
        cli.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
    cli.start();
    QVERIFY(cli.waitForStarted(kWaitMs));
    QByteArray shown;
    // Reads what is there and stops at once when nothing is left, because the master end was made
    // non-blocking.
    auto drain = [&] {
        char buffer[4096];
        ssize_t n;
        while (master >= 0 && (n = ::read(master, buffer, sizeof buffer)) > 0)
            shown.append(buffer, n);
    };
    QDeadlineTimer deadline(kWaitMs);
    // The terminal has to be emptied while the tool runs: its buffer is small, and a full one
    // would block the tool's writes.
    while (!cli.waitForFinished(100) && !deadline.hasExpired())
        drain();
    // Picks up what was written between the last round and the end of the tool. The test's own
    // slave descriptor is closed only afterwards.
    drain();
    if (terminal) {
        ::close(slave);
        ::close(master);
    } else {
        shown = cli.readAllStandardError();
    }
    QCOMPARE(cli.exitCode(), 0);

    // Leaves only the row with a terminal and without --quiet for the checks below.
    if (!terminal || quiet) {
        QVERIFY2(shown.isEmpty(), shown.constData());
        return;
    }
    // The bar of the main window: 100 - remaining x 100 / total, from the
    // first parameter command to the last address command; never 100.
    Params params("ZM-23");
    const unsigned total = unsigned(params.presentSlots()) + 2; // + list start + store
    qsizetype at = 0;
    // Counts down as the tool does. With a total of 15 the first step is 100 - 1500 / 15 = 0, the
    // next 100 - 1400 / 15 = 7 (the division drops the fraction), and the last, with 2 remaining,
    // 100 - 200 / 15 = 87.
    for (unsigned remaining = total; remaining >= 2; --remaining) {
        const QByteArray line =
            "Передача параметров " + QByteArray::number(100 - remaining * 100 / total) + '%';
        // Each search starts where the previous percentage was found, so the steps have to appear
        // in rising order.
        at = shown.indexOf(line, at);
        QVERIFY2(at >= 0, (line + " missing in: " + shown).constData());
    }
    QVERIFY(!shown.contains("100%"));
    // The line is wiped at the end, so nothing else is left standing.
    QVERIFY(shown.endsWith("\r\x1b[K"));
}

// Params owns a QWidget, which needs an application object; in a widgets build this macro creates
// one before the tests run.
QTEST_MAIN(TestCli)
#include "tst_cli.moc"
