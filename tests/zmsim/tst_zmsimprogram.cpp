// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/LockTable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 15000;
const QByteArray kOk = "\r\nOK\r\n";

// One zmsim process with a runtime folder of its own.
class Sim {
public:
    // A runtime folder of its own, or the one another simulator uses.
    explicit Sim(const QString &runtime = QString())
        : m_runtimePath(runtime.isEmpty() ? m_runtime.path() : runtime)
    {
        QFile::setPermissions(m_runtimePath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~Sim()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kWaitMs);
        }
    }

    // Starts zmsim and waits for the line with the port name.
    bool start(const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimePath);
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(ZMSIM_BINARY),
                        QStringList{QStringLiteral("--log"), logPath()} + arguments);
        if (!m_process.waitForStarted(kWaitMs))
            return false;
        QDeadlineTimer deadline(kWaitMs);
        while (!m_process.canReadLine() && !deadline.hasExpired()) {
            if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
                break;
        }
        if (!m_process.canReadLine())
            return false;
        m_name = QString::fromLocal8Bit(m_process.readLine()).trimmed();
        return !m_name.isEmpty();
    }

    bool stop(int signal)
    {
        ::kill(pid_t(m_process.processId()), signal);
        return m_process.waitForFinished(kWaitMs);
    }

    QProcess &process() { return m_process; }
    QString name() const { return m_name; }
    QString runtimePath() const { return m_runtimePath; }
    QString linkPath() const { return m_runtimePath + QStringLiteral("/zmconf/ports/") + m_name; }
    QString logPath() const { return m_runtime.filePath(QStringLiteral("zmsim.log")); }
    QString statePath() const { return m_runtime.filePath(QStringLiteral("state")); }
    QByteArray log() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_runtime;
    const QString m_runtimePath;
    QProcess m_process;
    QString m_name;
};

// Whether anybody holds a lock on the file, asked by trying to take one.
bool lockedByOthers(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Opens the port the way the configurator does: raw, without becoming its
// controlling terminal.
int openPort(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    termios raw{};
    ::tcgetattr(fd, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(fd, TCSANOW, &raw);
    return fd;
}

// Takes the port as the configurator's serial layer does: the flock, then
// exclusive use unless someone has it already. The fd, or -errno (EBUSY when
// the port is held).
int openAsClient(const QString &path, qint64 *lockHolder = nullptr)
{
    const int fd = openPort(path);
    if (fd < 0)
        return -errno;
    int exclusive = 0;
    int err = 0;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        err = errno == EWOULDBLOCK ? EBUSY : errno;
        // Who holds it, as far as the kernel's lock table still tells.
        struct stat st {};
        if (lockHolder && ::fstat(fd, &st) == 0)
            *lockHolder = zm::LockTable().holder(st).value_or(0);
    } else if (::ioctl(fd, TIOCGEXCL, &exclusive) != 0 || exclusive)
        err = exclusive ? EBUSY : errno;
    else if (::ioctl(fd, TIOCEXCL) != 0)
        err = errno;
    if (err == 0)
        return fd;
    ::close(fd);
    return -err;
}

// Lets the port go as the configurator does.
void closeAsClient(int fd)
{
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
}

// Reads until `expected` has arrived, the line hangs up, or time runs out.
// hungUp, when given, tells whether the line hung up.
QByteArray readUntil(int fd, const QByteArray &expected, bool *hungUp = nullptr)
{
    QByteArray got;
    QDeadlineTimer deadline(kWaitMs);
    while (!got.contains(expected) && !deadline.hasExpired()) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(deadline.remainingTime())) <= 0)
            continue;
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            got.append(buffer, n);
        } else if (n == 0 || errno == EIO || (p.revents & POLLHUP)) {
            if (hungUp)
                *hungUp = true;
            break;
        }
    }
    return got;
}

QByteArray exchange(int fd, const QByteArray &command, const QByteArray &expected)
{
    if (::write(fd, command.constData(), size_t(command.size())) != command.size())
        return QByteArray("<write failed>");
    return readUntil(fd, expected);
}

// Milliseconds between the log lines that start with these tags and texts.
int msBetween(const QByteArray &log, const QByteArray &first, const QByteArray &second)
{
    QTime a;
    QTime b;
    for (const QByteArray &line : log.split('\n')) {
        const QByteArray rest = line.mid(13);
        if (!a.isValid() && rest.startsWith(first))
            a = QTime::fromString(QString::fromLatin1(line.left(12)), QStringLiteral("HH:mm:ss.zzz"));
        else if (a.isValid() && !b.isValid() && rest.startsWith(second))
            b = QTime::fromString(QString::fromLatin1(line.left(12)), QStringLiteral("HH:mm:ss.zzz"));
    }
    return a.isValid() && b.isValid() ? a.msecsTo(b) : -1;
}

} // namespace

class TestZmsimProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersOverThePty_andSignalRemovesTheLink_data();
    void answersOverThePty_andSignalRemovesTheLink();
    void hangupAfter_closesThePortAndRemovesTheLink();
    void lockFile_heldWhileServing_freeAfterAKill();
    void clientOpening_isNeverRefusedBySimulator();
    void exclusiveUse_keptForALiveClient_clearedAfterADeadOne();
    void storedSettings_surviveARestart();
    void delayAndSplit_showInTheLogTimes();
    void stream_arrivesAtItsRateWithRepliesBetween();
    void version_printsTheProgramVersion();
};

void TestZmsimProgram::answersOverThePty_andSignalRemovesTheLink_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("ident");
    QTest::addColumn<int>("signal");
    QTest::newRow("zm21_sigterm") << QStringList{} << "zmsim" << QByteArray("\r\nZM-21 v1.40\r\n") << SIGTERM;
    QTest::newRow("zm23Named_sigint") << QStringList{"--model", "ZM-23", "--name", "bench"} << "bench"
                                      << QByteArray("\r\nZM-23 v1.80\r\n") << SIGINT;
}

void TestZmsimProgram::answersOverThePty_andSignalRemovesTheLink()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, name);
    QFETCH(QByteArray, ident);
    QFETCH(int, signal);

    Sim sim;
    QVERIFY(sim.start(arguments));
    QCOMPARE(sim.name(), name);
    const QFileInfo link(sim.linkPath());
    QVERIFY(link.isSymLink());
    QVERIFY(link.symLinkTarget().startsWith(QLatin1String("/dev/pts/")));
    QCOMPARE(QFileInfo(link.path()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());

    int fd = openPort(sim.linkPath());
    QVERIFY(fd >= 0);
    QCOMPARE(exchange(fd, "at*c\r\n", kOk), kOk);
    QCOMPARE(exchange(fd, "ati0\r\n", ident), ident);
    // The configurator closes and reopens the port; the modem stays.
    ::close(fd);
    fd = openPort(sim.linkPath());
    QVERIFY(fd >= 0);
    QCOMPARE(exchange(fd, "ati0\r\n", ident), ident);
    ::close(fd);

    QVERIFY(sim.stop(signal));
    QCOMPARE(sim.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.process().exitCode(), 0);
    QVERIFY(!QFileInfo::exists(sim.linkPath()) && !QFileInfo(sim.linkPath()).isSymLink());
}

void TestZmsimProgram::lockFile_heldWhileServing_freeAfterAKill()
{
    Sim first;
    QVERIFY(first.start({"--name", "zmL"}));
    const QString lockFile = first.linkPath() + QStringLiteral(".lock");
    QVERIFY(QFileInfo(first.linkPath()).isSymLink());
    QVERIFY(lockedByOthers(lockFile));

    // The name is being served: a second simulator does not take it over.
    Sim second(first.runtimePath());
    QVERIFY(!second.start({"--name", "zmL"}));
    QVERIFY(second.process().state() == QProcess::NotRunning || second.process().waitForFinished(kWaitMs));
    QVERIFY(second.process().exitCode() != 0);
    QVERIFY(second.process().readAllStandardError().contains("served by another running program"));
    QVERIFY(QFileInfo(first.linkPath()).isSymLink());

    // Killed: link and lock file stay behind, but nobody holds the lock, so
    // the configurator no longer lists the link; the next run takes the name.
    QVERIFY(first.stop(SIGKILL));
    QVERIFY(QFileInfo(first.linkPath()).isSymLink());
    QVERIFY(QFileInfo::exists(lockFile));
    QVERIFY(!lockedByOthers(lockFile));
    Sim third(first.runtimePath());
    QVERIFY(third.start({"--name", "zmL"}));
    QVERIFY(lockedByOthers(lockFile));
    QTRY_VERIFY(third.log().contains("replaced an old link"));

    // Ending normally removes both.
    QVERIFY(third.stop(SIGTERM));
    QVERIFY(!QFileInfo(third.linkPath()).isSymLink());
    QVERIFY(!QFileInfo::exists(lockFile));
}

void TestZmsimProgram::clientOpening_isNeverRefusedBySimulator()
{
    // The stream makes the simulator go round its loop every few
    // milliseconds, each time looking whether a client holds the port.
    Sim sim;
    QVERIFY(sim.start({"--stream", "1000"}));
    const qint64 simPid = sim.process().processId();
    int refused = 0;
    int lastError = 0;
    QStringList others;
    for (int i = 0; i < 200000; ++i) {
        qint64 holder = 0;
        const int fd = openAsClient(sim.linkPath(), &holder);
        if (fd < 0) {
            // A lock the table shows in the hands of a third program is not
            // the simulator's doing: with tests running side by side, one
            // may open a pty by the number its own had before ours got it.
            // One held by the simulator, or gone again at once, is.
            if (holder > 0 && holder != simPid && holder != QCoreApplication::applicationPid()) {
                QFile comm(QStringLiteral("/proc/%1/comm").arg(holder));
                others << QStringLiteral("%1 (%2)").arg(holder).arg(
                    comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll().trimmed())
                                                   : QStringLiteral("gone"));
                continue;
            }
            ++refused;
            lastError = -fd;
            continue;
        }
        closeAsClient(fd);
    }
    if (!others.isEmpty())
        qWarning("refused while other programs held the pty: %s",
                 qPrintable(others.join(QStringLiteral(", "))));
    QVERIFY2(refused == 0, qPrintable(QStringLiteral("refused %1 times, last: %2")
                                          .arg(refused)
                                          .arg(QString::fromLocal8Bit(std::strerror(lastError)))));
}

void TestZmsimProgram::exclusiveUse_keptForALiveClient_clearedAfterADeadOne()
{
    Sim sim;
    QVERIFY(sim.start({}));
    const int client = openAsClient(sim.linkPath());
    QVERIFY(client >= 0);
    // Each exchange takes the simulator round its loop, where it looks.
    QCOMPARE(exchange(client, "at*c\r\n", kOk), kOk);
    QCOMPARE(exchange(client, "at*c\r\n", kOk), kOk);
    int exclusive = 0;
    QCOMPARE(::ioctl(client, TIOCGEXCL, &exclusive), 0);
    QCOMPARE(exclusive, 1);

    // A client that dies lets go of its lock, but exclusive use stays with
    // the pty, which the simulator keeps open: it must clear that itself.
    ::close(client);
    int next = -1;
    // Tried until it is had, then kept: the condition is looked at again.
    QTRY_VERIFY_WITH_TIMEOUT(next >= 0 || (next = openAsClient(sim.linkPath())) >= 0, kWaitMs);
    QCOMPARE(exchange(next, "at*c\r\n", kOk), kOk);
    closeAsClient(next);
}

void TestZmsimProgram::hangupAfter_closesThePortAndRemovesTheLink()
{
    Sim sim;
    QVERIFY(sim.start({"--hangup-after", "2"}));
    const int fd = openPort(sim.linkPath());
    QVERIFY(fd >= 0);
    QCOMPARE(exchange(fd, "at*c\r\n", kOk), kOk);
    const QByteArray ident = "\r\nZM-21 v1.40\r\n";
    QCOMPARE(exchange(fd, "ati0\r\n", ident), ident);
    bool hungUp = false;
    readUntil(fd, "never comes", &hungUp);
    ::close(fd);
    QVERIFY(hungUp);
    QVERIFY(sim.process().waitForFinished(kWaitMs));
    QCOMPARE(sim.process().exitCode(), 0);
    QVERIFY(!QFileInfo(sim.linkPath()).isSymLink());
}

void TestZmsimProgram::storedSettings_surviveARestart()
{
    Sim first;
    const QString state = first.statePath();
    QVERIFY(first.start({"--state", state}));
    int fd = openPort(first.linkPath());
    QVERIFY(fd >= 0);
    QCOMPARE(exchange(fd, "at*c\r\n", kOk), kOk);
    QCOMPARE(exchange(fd, "AT*B3\r\n", kOk), kOk);
    QCOMPARE(exchange(fd, "AT*A#7\r\n", kOk), kOk);
    QCOMPARE(exchange(fd, "AT&W\r", kOk), kOk);
    ::close(fd);
    QVERIFY(first.stop(SIGTERM));

    Sim second;
    QVERIFY(second.start({"--state", state}));
    fd = openPort(second.linkPath());
    QVERIFY(fd >= 0);
    QCOMPARE(exchange(fd, "at*c\r\n", kOk), kOk);
    const QByteArray list = exchange(fd, "ati4\r\n\n", "OK");
    ::close(fd);
    QVERIFY2(list.contains("*B3 ") && list.contains("*A#7\r"), list.constData());
    QVERIFY(second.stop(SIGTERM));
}

void TestZmsimProgram::delayAndSplit_showInTheLogTimes()
{
    Sim sim;
    QVERIFY(sim.start({"--delay", "400", "--split"}));
    const int fd = openPort(sim.linkPath());
    QVERIFY(fd >= 0);
    QCOMPARE(exchange(fd, "at*c\r\n", kOk), kOk);
    ::close(fd);
    QVERIFY(sim.stop(SIGTERM));

    const QByteArray log = sim.log();
    QVERIFY2(msBetween(log, "in  at*c", "out \\r\\nO") >= 400, log.constData());
    QVERIFY2(msBetween(log, "out \\r\\nO", "out K\\r\\n") >= 300, log.constData());
}

void TestZmsimProgram::stream_arrivesAtItsRateWithRepliesBetween()
{
    Sim sim;
    QVERIFY(sim.start({"--stream", "11520"}));
    const int fd = openPort(sim.linkPath());
    QVERIFY(fd >= 0);
    // What piled up before the port was opened is not counted.
    readUntil(fd, "00000020 stream");

    QElapsedTimer timer;
    timer.start();
    qint64 got = 0;
    while (timer.elapsed() < 2000) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            got += n;
    }
    const double rate = got * 1000.0 / double(timer.elapsed());
    QVERIFY2(rate > 11520 * 0.5 && rate < 11520 * 1.5, qPrintable(QString::number(rate)));

    // The modem still answers in between.
    QVERIFY(exchange(fd, "at*c\r\n", kOk).contains(kOk));
    ::close(fd);
    QVERIFY(sim.stop(SIGTERM));
    const QByteArray log = sim.log();
    QVERIFY2(log.contains("streaming 11520 bytes a second") && !log.contains("stream data"), log.constData());
}

void TestZmsimProgram::version_printsTheProgramVersion()
{
    QProcess process;
    process.start(QStringLiteral(ZMSIM_BINARY), {QStringLiteral("--version")});
    QVERIFY(process.waitForFinished(kWaitMs));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput().trimmed(), QByteArray("zmsim " ZM_VERSION));
}

QTEST_GUILESS_MAIN(TestZmsimProgram)
#include "tst_zmsimprogram.moc"
