// SPDX-License-Identifier: GPL-3.0-or-later
#include "PtyPair.h"

#include "comm/PortFinder.h"

#include <QTest>

#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// The far end of one pseudo-terminal: a modem that names itself to the poll,
// one that says "OK" first and names itself to "ati0", or nothing at all.
class FarEnd {
public:
    enum Kind { Names, OkFirst, Silent };

    explicit FarEnd(Kind kind)
        : m_kind(kind)
    {
        // The thread starts here and not in an initialiser, so the pty, the mutex and the stop
        // flag already exist when run() first touches them.
        m_thread = std::thread([this] { run(); });
    }
    ~FarEnd()
    {
        // run() looks at the flag between two reads. The join has to end in the destructor body:
        // the members that run() uses are destroyed right after it, and a std::thread that is
        // still joinable at its own destruction ends the program.
        m_stop = true;
        m_thread.join();
    }
    FarEnd(const FarEnd &) = delete;
    FarEnd &operator=(const FarEnd &) = delete;

    const PtyPair &pty() const { return m_pty; }
    zm::SerialDeviceStruct port(const char *name) const
    {
        zm::SerialDeviceStruct p;
        p.Name = name;
        p.DevicePath = m_pty.slavePath();
        p.Available = true;
        return p;
    }
    // Everything the port was sent; read once the search is over.
    QByteArray heard() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_heard;
    }

private:
    void run()
    {
        // A command may arrive in pieces, "at*" and then "c\r\n", so the bytes are gathered until
        // a whole line is there. Each answer empties the buffer, or the same command would be
        // answered again on the next read; m_heard keeps everything.
        QByteArray pending;
        while (!m_stop) {
            const QByteArray got = m_pty.read(1, 20);
            if (got.isEmpty())
                continue;
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_heard += got;
            }
            pending += got;
            if (m_kind == Silent)
                continue;
            if (pending.contains("at*c\r\n")) {
                pending.clear();
                // The model is the first word of the answer: "ZM-21 v1.40" is expected back as
                // "ZM-21". The OkFirst kind gives a bare "OK" here and names itself to "ati0" as
                // "ZM-23 v1.80".
                m_pty.write(m_kind == Names ? "\r\nZM-21 v1.40\r\n" : "\r\nOK\r\n");
            } else if (pending.contains("ati0\r\n")) {
                pending.clear();
                m_pty.write("\r\nZM-23 v1.80\r\n");
            } else if (pending.contains("ATO\r\n")) {
                pending.clear();
                m_pty.write("\r\nOK\r\n");
            }
        }
    }

    Kind m_kind;
    PtyPair m_pty;
    mutable std::mutex m_mutex;
    QByteArray m_heard;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The line settings a port was left with.
struct Line {
    speed_t speed = 0;
    tcflag_t cflag = 0;
    // Both fields count. lineOf() masks cflag down to character size, parity and stop bits, so a
    // difference in any other flag does not make two lines unequal.
    bool operator==(const Line &) const = default;
};

bool lineOf(const QByteArray &path, Line *line, const Line *set = nullptr)
{
    // O_NOCTTY keeps the pty from becoming the test's controlling terminal, and O_NONBLOCK keeps
    // the open from waiting for a carrier.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    termios t{};
    bool ok = ::tcgetattr(fd, &t) == 0;
    if (ok && set) {
        ::cfsetspeed(&t, set->speed);
        t.c_cflag = (t.c_cflag & ~(CSIZE | PARENB | CSTOPB)) | (set->cflag & (CSIZE | PARENB | CSTOPB));
        // tcsetattr() reports success when any one of the changes was made, so the settings are
        // read back and the caller gets what the line really has.
        ok = ::tcsetattr(fd, TCSANOW, &t) == 0 && ::tcgetattr(fd, &t) == 0;
    }
    line->speed = ::cfgetospeed(&t);
    line->cflag = t.c_cflag & (CSIZE | PARENB | CSTOPB);
    ::close(fd);
    return ok;
}

// Nobody holds the port: an exclusive lock is free.
bool released(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A flock belongs to the open file description, so this fresh descriptor collides with a lock
    // held through another one even inside the same process. Closing it gives the lock up again.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

} // namespace

using FarEnds = QList<int>; // FarEnd::Kind per port
Q_DECLARE_METATYPE(FarEnds)

class TestPortFinder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void probe_findsTheModemsAndLeavesEveryPortAsFound_data();
    void probe_findsTheModemsAndLeavesEveryPortAsFound();
    void finder_reportsOnItsThread();
};

void TestPortFinder::probe_findsTheModemsAndLeavesEveryPortAsFound_data()
{
    QTest::addColumn<FarEnds>("ends");
    QTest::addColumn<QByteArrayList>("models"); // per port; empty: no modem
    QTest::newRow("one modem among three ports")
        << FarEnds{FarEnd::Silent, FarEnd::Names, FarEnd::Silent} << QByteArrayList{"", "ZM-21", ""};
    QTest::newRow("no modem") << FarEnds{FarEnd::Silent, FarEnd::Silent} << QByteArrayList{"", ""};
    QTest::newRow("two modems, one says OK first")
        << FarEnds{FarEnd::Names, FarEnd::OkFirst} << QByteArrayList{"ZM-21", "ZM-23"};
}

void TestPortFinder::probe_findsTheModemsAndLeavesEveryPortAsFound()
{
    QFETCH(FarEnds, ends);
    QFETCH(QByteArrayList, models);
    std::vector<std::unique_ptr<FarEnd>> far;
    std::vector<zm::SerialDeviceStruct> ports;
    // Each port starts with settings of its own: 19200 7E1, 4800 8N2, ...
    const Line before[] = {{B19200, CS7 | PARENB}, {B4800, CS8 | CSTOPB}, {B2400, CS8}};
    QList<Line> found;
    for (int i = 0; i < ends.size(); ++i) {
        far.push_back(std::make_unique<FarEnd>(static_cast<FarEnd::Kind>(ends[i])));
        QVERIFY(far.back()->pty().valid());
        Line line;
        // The settings to compare with later are those read back, not before[i], so a pty that
        // does not take a requested bit still compares equal. As before has three entries, a data
        // row may name at most three ports.
        QVERIFY(lineOf(far.back()->pty().slavePath(), &line, &before[i]));
        found << line;
        ports.push_back(far.back()->port(QByteArray("ttyT").append(QByteArray::number(i)).constData()));
    }

    const std::vector<zm::PortProbe> results = zm::probePorts(ports, 1500);

    QCOMPARE(results.size(), ports.size());
    for (int i = 0; i < ends.size(); ++i) {
        const zm::PortProbe &r = results[static_cast<size_t>(i)];
        // Results are matched by index: one for each port, in the order the ports were given,
        // whether the port answered or not.
        QCOMPARE(r.port, ports[static_cast<size_t>(i)].Name);
        QCOMPARE(r.answered, !models[i].isEmpty());
        QCOMPARE(r.model, models[i]);
        QCOMPARE(r.error, 0);
        const QByteArray heard = far[static_cast<size_t>(i)]->heard();
        QVERIFY2(heard.startsWith("at*c\r\n"), heard.constData());
        // A modem the poll found goes back to data mode; a silent port hears the poll alone.
        if (r.answered)
            QVERIFY2(heard.endsWith("ATO\r\n"), heard.constData());
        else
            QCOMPARE(heard, QByteArray("at*c\r\n"));
        // Closed, and with the line settings it had.
        const QByteArray path = far[static_cast<size_t>(i)]->pty().slavePath();
        QVERIFY(released(path));
        Line after;
        QVERIFY(lineOf(path, &after));
        QCOMPARE(after, found[i]);
    }
}

void TestPortFinder::finder_reportsOnItsThread()
{
    FarEnd modem(FarEnd::Names);
    FarEnd silent(FarEnd::Silent);
    // Declared after both far ends, the finder is destroyed first, while the ptys it searched
    // still exist.
    zm::PortFinder finder;
    int finished = 0;
    // With the test object as context the lambda runs in that object's thread, the one that reads
    // the counter below, so a plain int is enough.
    connect(&finder, &zm::PortFinder::finished, this, [&] {
        QCOMPARE(QThread::currentThread(), thread());
        ++finished;
    });
    QVERIFY(finder.start({silent.port("ttyA"), modem.port("ttyB")}, 1000));
    QVERIFY(finder.running());
    QVERIFY(!finder.start({}, 1000)); // one search at a time
    // The wait keeps the event loop running, which a queued finished() signal needs in order to
    // arrive.
    QTRY_COMPARE_WITH_TIMEOUT(finished, 1, 10000);
    QVERIFY(!finder.running());
    QCOMPARE(finder.results().size(), std::size_t(2));
    const std::vector<zm::PortProbe> answered = finder.answered();
    QCOMPARE(answered.size(), std::size_t(1));
    QCOMPARE(answered.front().port, QByteArray("ttyB"));
}

QTEST_GUILESS_MAIN(TestPortFinder)
#include "tst_portfinder.moc"
