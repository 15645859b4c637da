// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux tty layer on real pseudo-terminals: what opening does to the
// line and puts back at closing, and what it refuses to open at all.
#include "PtyPair.h"
#include "support/OpenWatch.h"

#include "comm/posix/SerialPort.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

// Drives the serial port class against real kernel nodes and judges it by a second, independent
// observer. In the first test that observer is another descriptor on the same pseudo-terminal,
// which reads the line before the port opens, while it is open and after it is destroyed. In the
// second it is a watch counting opens of the node, set up between building the node and trying the
// port on it. Each test runs once per row of its matching _data function, fetching values by
// column name.
extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

namespace {

struct termios2 lineOf(int fd)
{
    // Zeroed first, so a failed TCGETS2 yields an all-zero line, and the ICANON check on the
    // starting state then stops the test.
    struct termios2 tio {};
    ioctl(fd, TCGETS2, &tio);
    return tio;
}

bool sameLine(const struct termios2 &a, const struct termios2 &b)
{
    // The speeds are compared apart from c_cflag because under BOTHER the flags say only that a
    // rate is explicit, not which one.
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           a.c_ispeed == b.c_ispeed && a.c_ospeed == b.c_ospeed;
}

// Sets each direction's speed as an exact rate, as a program using a
// non-standard speed leaves the line.
bool setSplitSpeeds(int fd, unsigned input, unsigned output)
{
    struct termios2 tio = lineOf(fd);
    // Both speed fields must be emptied before BOTHER goes in. With the usual Linux values, B38400
    // (017) left in place and ORed with BOTHER (010000) would give 010017, the code for B4000000.
    tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    // The shifted copy covers input; an input field of zero would make input follow the output
    // speed.
    tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    tio.c_ispeed = input;
    tio.c_ospeed = output;
    return ioctl(fd, TCSETS2, &tio) == 0;
}

} // namespace

// Lets the enum travel through the test table as a column type; it has to stand at global scope,
// ahead of the first addColumn and QFETCH using it.
Q_DECLARE_METATYPE(zm::posix::NodeKind)

class TestSerialPort : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void open_setsBothSpeeds_closePutsTheLineBack_data()
    {
        QTest::addColumn<unsigned>("startIn");
        QTest::addColumn<unsigned>("startOut");
        QTest::addColumn<int>("baud");
        // While open, both directions must read 9600; after closing, 31250 in and 19200 out must
        // be back.
        QTest::newRow("split exact speeds left behind, opened at 9600") << 31250u << 19200u << 9600;
        QTest::newRow("standard speed, opened at a rate without a constant") << 9600u << 9600u << 31250;
        // Zero speeds mean the new pseudo-terminal is left as it was created.
        QTest::newRow("cooked terminal at 38400, opened at 115200") << 0u << 0u << 115200;
    }
    void open_setsBothSpeeds_closePutsTheLineBack()
    {
        QFETCH(unsigned, startIn);
        QFETCH(unsigned, startOut);
        QFETCH(int, baud);
        PtyPair pty;
        QVERIFY(pty.valid());
        // Our own view of the line, as the next program to use it has.
        const int view = ::open(pty.slavePath().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        QVERIFY(view >= 0);
        if (startIn != 0)
            QVERIFY(setSplitSpeeds(view, startIn, startOut));
        const struct termios2 before = lineOf(view);
        // A precondition: if the line did not start in canonical mode, finding ICANON cleared and
        // later restored would prove nothing.
        QVERIFY(before.c_lflag & ICANON);

        int err = 0;
        auto port =
            zm::posix::SerialPort::open(pty.slavePath(), {baud, cpNone, csbOne, false}, 200, 200, &err);
        QVERIFY2(port, qPrintable(qt_error_string(err)));
        const struct termios2 open = lineOf(view);
        QCOMPARE(open.c_ispeed, speed_t(baud));
        QCOMPARE(open.c_ospeed, speed_t(baud));
        QVERIFY(!(open.c_lflag & ICANON));
        int in = 0, out = 0;
        QCOMPARE(zm::posix::lineSpeeds(view, &in, &out), 0);
        QCOMPARE(in, baud);
        QCOMPARE(out, baud);

        // Destroying the port is what closes it, so the line has to be read after this step.
        port.reset();
        const struct termios2 after = lineOf(view);
        QVERIFY(sameLine(after, before));
        QCOMPARE(after.c_ispeed, before.c_ispeed);
        QVERIFY(after.c_lflag & ICANON);
        ::close(view);
    }

    void nonTerminal_isRefusedWithoutBeingOpened_data()
    {
        using zm::posix::NodeKind;
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("error");
        QTest::addColumn<NodeKind>("node");
        QTest::newRow("pseudo-terminal: opened") << "pty" << 0 << NodeKind::Terminal;
        QTest::newRow("regular file") << "file" << ENOTTY << NodeKind::RegularFile;
        // The expected kind is that of the target, since the link is followed.
        QTest::newRow("link to a regular file") << "link" << ENOTTY << NodeKind::RegularFile;
        QTest::newRow("FIFO with a reader") << "fifo" << ENOTTY << NodeKind::Fifo;
        QTest::newRow("socket") << "socket" << ENOTTY << NodeKind::Socket;
        QTest::newRow("folder") << "folder" << ENOTTY << NodeKind::Directory;
        QTest::newRow("device that is no terminal") << "null" << ENOTTY << NodeKind::OtherDevice;
        QTest::newRow("nothing there") << "missing" << ENOENT << NodeKind::Missing;
    }
    void nonTerminal_isRefusedWithoutBeingOpened()
    {
        QFETCH(QString, kind);
        QFETCH(int, error);
        QFETCH(zm::posix::NodeKind, node);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        PtyPair pty;
        QVERIFY(pty.valid());
        const QByteArray content = "do not touch\n";
        QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("node")));
        // The node whose opens are counted can differ from the path given to the port: for the
        // link row it is the target file.
        QByteArray watched = path;
        int reader = -1;
        int socketFd = -1;
        if (kind == QLatin1String("pty")) {
            path = watched = pty.slavePath();
        } else if (kind == QLatin1String("file") || kind == QLatin1String("link")) {
            QFile f(QFile::decodeName(path));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(content) == content.size());
            f.close();
            if (kind == QLatin1String("link")) {
                path = QFile::encodeName(dir.filePath(QStringLiteral("port")));
                QVERIFY(::symlink(watched.constData(), path.constData()) == 0);
            }
        } else if (kind == QLatin1String("fifo")) {
            QVERIFY(::mkfifo(path.constData(), 0600) == 0);
            // O_NONBLOCK lets this open return with no writer present. The waiting reader means a
            // stray open for writing would succeed and be counted, instead of blocking or failing
            // by itself.
            reader = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            QVERIFY(reader >= 0);
        } else if (kind == QLatin1String("socket")) {
            socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // Strictly less, so that a terminating zero from the cleared address remains after the
            // copied path.
            QVERIFY(size_t(path.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
            QVERIFY(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
            QVERIFY(::listen(socketFd, 1) == 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(QFile::decodeName(path)));
        } else if (kind == QLatin1String("null")) {
            path = "/dev/null";
            watched.clear(); // opened by everyone all the time
        } else {
            watched.clear();
        }
        // Starts only after the node is built, so the test's own opens above are not counted.
        zm::test::OpenWatch opens(watched.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{watched});
        QVERIFY(opens.valid());

        // Starts at a value no row expects, so the successful row also proves that err gets set to
        // 0.
        int err = -1;
        auto port = zm::posix::SerialPort::open(path, {}, 200, 200, &err);
        QCOMPARE(err, error);
        QCOMPARE(bool(port), error == 0);
        // The pseudo-terminal row must show at least one open, which proves the watch can see
        // them; the refused rows must show none. This has to precede the read-back below, which
        // opens the file itself.
        if (!watched.isEmpty())
            QCOMPARE(opens.opens() > 0, error == 0);
        if (kind == QLatin1String("file") || kind == QLatin1String("link")) {
            QFile f(QFile::decodeName(watched));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);
        }
        if (reader >= 0) {
            char byte = 0;
            QCOMPARE(::read(reader, &byte, 1), ssize_t(0)); // no writer ever came
            ::close(reader);
        }
        if (socketFd >= 0)
            ::close(socketFd);
        // Asked last, so nothing it does to the node can affect the open count. For the missing
        // row it also shows that the failed attempt created nothing.
        QCOMPARE(zm::posix::nodeKind(path), node);
    }
};

QTEST_GUILESS_MAIN(TestSerialPort)
#include "tst_serialport.moc"
