// SPDX-License-Identifier: GPL-3.0-or-later
// The device map over a fake sysfs tree, a fake /dev and a virtual-ports
// folder whose links lead to real pseudo-terminals.
#include "PtyPair.h"
#include "support/ActAsNobody.h"
#include "support/OpenWatch.h"

#include "comm/DeviceMap.h"
#include "comm/posix/SerialPort.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <grp.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Missing parent folders are made first, so a caller can name a deep path at once; if that fails,
// the open fails too and the result is false. An existing file is emptied. The file closes on
// return, so its content is there for the next call.
bool makeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// The target is stored as given and need not exist, which lets a test plant a dangling link. A
// relative target counts from the folder of the link, not from the working folder. An existing
// `link` makes this fail.
bool makeLink(const QString &target, const QString &link)
{
    QDir().mkpath(QFileInfo(link).path());
    return QFile::link(target, link);
}

// Asks the kernel for this process's name instead of using the program's file name, because the
// kernel cuts the name to 15 bytes. The trim drops the newline that ends it.
QByteArray readComm()
{
    QFile f(QStringLiteral("/proc/self/comm"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

using zm::test::ActAsNobody;

} // namespace

// Port listing takes its folders from setDeviceMapRoots(), which keeps them for the whole process.
// A test that lists or resolves by name therefore sets its own roots first; those of the test
// before point into a temporary folder that is already deleted.
class TestDeviceMap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void naturalLess_ordersPrefixThenNumber_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("less");
        // Plain byte order would fail here: '1' sorts before '2', so ttyS10 would come first. With
        // the number split off, the prefixes are equal and 2 < 10 decides.
        QTest::newRow("ttyS2 before ttyS10") << QByteArray("ttyS2") << QByteArray("ttyS10") << true;
        QTest::newRow("ttyS10 not before ttyS2") << QByteArray("ttyS10") << QByteArray("ttyS2") << false;
        // The prefix outranks the number: ttyS sorts before ttyUSB although 10 is greater than 0.
        QTest::newRow("ttyS10 before ttyUSB0") << QByteArray("ttyS10") << QByteArray("ttyUSB0") << true;
        QTest::newRow("ttyACM3 before ttyS0") << QByteArray("ttyACM3") << QByteArray("ttyS0") << true;
        QTest::newRow("ttyUSB9 before ttyUSB10") << QByteArray("ttyUSB9") << QByteArray("ttyUSB10") << true;
        QTest::newRow("prefix alone before numbered") << QByteArray("zm") << QByteArray("zm1") << true;
        // A comparison used for sorting must be strict, so a name may not be less than itself.
        QTest::newRow("equal names are not less") << QByteArray("ttyS1") << QByteArray("ttyS1") << false;
    }
    void naturalLess_ordersPrefixThenNumber()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, less);
        QCOMPARE(zm::naturalLess(a, b), less);
    }

    // Builds one tree with ports of several kinds beside entries that must be left out, then
    // checks the list, the list with a chosen port, and resolvePort() against it. The
    // pseudo-terminals stand behind the /dev names, so availability is judged on real terminals
    // while the sysfs facts are made up.
    void fakeTree_listsSortedPortsWithBusyOneDisabled()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // These must live as long as the listing does: closing a master removes its slave node,
        // and the links to it would then dangle.
        PtyPair s2, s4, s10, usb, acm, sim, other;
        QVERIFY(s2.valid() && s4.valid() && s10.valid() && usb.valid() && acm.valid() && sim.valid() &&
                other.valid());
        const QString sys = root.filePath(QStringLiteral("sys"));
        const QString dev = root.filePath(QStringLiteral("dev"));
        const QString ports = root.filePath(QStringLiteral("run/zmconf/ports"));
        // The USB attributes are put on the device folder, while the port lies deeper: two levels
        // down for ttyUSB0, three for ttyACM0. Finding them means climbing from the target of the
        // device link, not looking at a fixed depth.
        const QString usbDevice = sys + QStringLiteral("/devices/pci0000:00/usb1/1-2");
        const QString usbPort = usbDevice + QStringLiteral("/1-2:1.0/ttyUSB0");
        const QString acmDevice = sys + QStringLiteral("/devices/pci0000:00/usb1/1-3");
        const QString acmPort = acmDevice + QStringLiteral("/1-3:1.0/tty/ttyACM0");

        QVERIFY(QDir().mkpath(sys + QStringLiteral("/devices/pnp0/00:01")));
        QVERIFY(QDir().mkpath(sys + QStringLiteral("/devices/pnp0/00:02")));
        QVERIFY(QDir().mkpath(sys + QStringLiteral("/devices/platform/serial8250")));
        QVERIFY(QDir().mkpath(sys + QStringLiteral("/devices/virtual/tty/ttyS3")));
        QVERIFY(QDir().mkpath(usbPort));
        QVERIFY(QDir().mkpath(acmPort));
        // The two USB devices differ on purpose. This one has no product number or serial, so its
        // identity must come from the by-id link; the other has vendor, product and serial but no
        // such link. The values end in a newline as in sysfs, and the expected strings have none.
        QVERIFY(makeFile(usbDevice + QStringLiteral("/idVendor"), "067b\n"));
        QVERIFY(makeFile(usbDevice + QStringLiteral("/product"), "USB-Serial Controller\n"));
        QVERIFY(makeFile(usbDevice + QStringLiteral("/manufacturer"), "Prolific Technology Inc.\n"));
        QVERIFY(makeFile(acmDevice + QStringLiteral("/idVendor"), "2341\n"));
        QVERIFY(makeFile(acmDevice + QStringLiteral("/idProduct"), "0043\n"));
        QVERIFY(makeFile(acmDevice + QStringLiteral("/serial"), "85736323838351F0E1C1\n"));
        QVERIFY(makeLink(sys + QStringLiteral("/devices/pnp0/00:01"),
                         sys + QStringLiteral("/class/tty/ttyS2/device")));
        QVERIFY(makeFile(sys + QStringLiteral("/class/tty/ttyS2/type"), "4\n"));
        // ttyS4 gets a working terminal under the fake /dev, so if it is missing from the list,
        // the reason lies in its sysfs entry and not in a failed access.
        QVERIFY(makeLink(sys + QStringLiteral("/devices/platform/serial8250"),
                         sys + QStringLiteral("/class/tty/ttyS4/device")));
        QVERIFY(makeFile(sys + QStringLiteral("/class/tty/ttyS4/type"), "0\n")); // no UART behind it
        // ttyS10 has no `type` file and is still expected in the list: a missing type does not
        // rule a port out.
        QVERIFY(makeLink(sys + QStringLiteral("/devices/pnp0/00:02"),
                         sys + QStringLiteral("/class/tty/ttyS10/device")));
        QVERIFY(makeLink(usbPort, sys + QStringLiteral("/class/tty/ttyUSB0/device")));
        QVERIFY(makeLink(acmPort, sys + QStringLiteral("/class/tty/ttyACM0/device")));
        // ttyS3 does have a device link, but it leads into devices/virtual, and there is no node
        // for it under the fake /dev.
        QVERIFY(makeLink(sys + QStringLiteral("/devices/virtual/tty/ttyS3"),
                         sys + QStringLiteral("/class/tty/ttyS3/device")));
        QVERIFY(QDir().mkpath(sys + QStringLiteral("/class/tty/tty0"))); // no device link
        QVERIFY(makeLink(QString::fromLatin1(s2.slavePath()), dev + QStringLiteral("/ttyS2")));
        QVERIFY(makeLink(QString::fromLatin1(s4.slavePath()), dev + QStringLiteral("/ttyS4")));
        QVERIFY(makeLink(QString::fromLatin1(s10.slavePath()), dev + QStringLiteral("/ttyS10")));
        QVERIFY(makeLink(QString::fromLatin1(usb.slavePath()), dev + QStringLiteral("/ttyUSB0")));
        QVERIFY(makeLink(QString::fromLatin1(acm.slavePath()), dev + QStringLiteral("/ttyACM0")));
        // Counted from dev/serial/by-id, the two steps up lead to dev/ttyUSB0, the same relative
        // form udev uses.
        QVERIFY(
            makeLink(QStringLiteral("../../ttyUSB0"),
                     dev + QStringLiteral("/serial/by-id/usb-Prolific_USB-Serial_Controller-if00-port0")));
        QVERIFY(makeLink(QString::fromLatin1(sim.slavePath()), ports + QStringLiteral("/zmsim0")));
        // Entries of the ports folder that must not be listed: a dangling link, a plain file, and
        // a link that leads to a plain file.
        QVERIFY(makeLink(QStringLiteral("/dev/pts/zm-gone"), ports + QStringLiteral("/gone")));
        QVERIFY(makeFile(ports + QStringLiteral("/notes.txt"), "not a link"));
        QVERIFY(makeLink(ports + QStringLiteral("/notes.txt"), ports + QStringLiteral("/notaport")));
        zm::setDeviceMapRoots({sys + QStringLiteral("/class/tty"), dev, ports});

        int err = 0;
        // Kept open to the end of the test, so ttyS10 is busy in both listings below. The holder
        // is this very process, which makes the name and PID in the reason predictable.
        auto holder = zm::posix::SerialPort::open(QFile::encodeName(dev + QStringLiteral("/ttyS10")), {}, 200,
                                                  200, &err);
        QVERIFY2(holder, qPrintable(qt_error_string(err)));

        const auto list = zm::enumerateSerialPorts();
        QStringList names;
        for (const auto &p : list)
            names << QString::fromLatin1(p.Name);
        // Kernel and virtual ports come in one natural order. The checks below go by index and
        // rely on this one, which ends the test if the list has another length or order.
        QCOMPARE(names, QStringList({"ttyACM0", "ttyS2", "ttyS10", "ttyUSB0", "zmsim0"}));
        QVERIFY(list[0].Available);
        QCOMPARE(list[0].Identity, QByteArray("usb/2341:0043:85736323838351F0E1C1"));
        QVERIFY(list[1].Available);
        // With neither USB data nor a by-id link, the identity falls back to the port's name.
        QCOMPARE(list[1].Identity, QByteArray("name/ttyS2"));
        QVERIFY(!list[2].Available);
        QCOMPARE(list[2].Error, EBUSY);
        QCOMPARE(list[2].Reason, QStringLiteral("занят — %1 (PID %2)")
                                     .arg(QString::fromLocal8Bit(readComm()))
                                     .arg(QCoreApplication::applicationPid()));
        QVERIFY(list[3].Available);
        QVERIFY(list[3].Reason.isEmpty());
        QCOMPARE(list[3].Description, QStringLiteral("USB-Serial Controller (Prolific Technology Inc.)"));
        // A kernel port keeps its path under dev even though that is a link here, while the
        // virtual port below is given by the terminal its link leads to.
        QCOMPARE(list[3].DevicePath, QFile::encodeName(dev + QStringLiteral("/ttyUSB0")));
        QCOMPARE(list[3].Identity, QByteArray("by-id/usb-Prolific_USB-Serial_Controller-if00-port0"));
        QVERIFY(list[4].Available);
        QCOMPARE(list[4].DevicePath, sim.slavePath());
        QCOMPARE(list[4].Identity, QByteArray("virtual/zmsim0"));
        QVERIFY(list[4].Description.isEmpty());

        // The chosen port is listed but not looked at.
        const auto chosen = zm::enumerateSerialPorts("ttyS10");
        QCOMPARE(chosen.size(), size_t(5));
        // Not available with Error 0 and no reason means "not checked". The same port gave EBUSY
        // above, so the two cases can be told apart.
        QVERIFY(!chosen[2].Available);
        QCOMPARE(chosen[2].Error, 0);
        QVERIFY(chosen[2].Reason.isEmpty());

        QCOMPARE(zm::resolvePort("zmsim0"), sim.slavePath());
        QCOMPARE(zm::resolvePort("ttyS2"), QFile::encodeName(dev + QStringLiteral("/ttyS2")));
        QCOMPARE(zm::resolvePort("gone"), QByteArray());
        // Names left out of the list do not resolve either, even ttyS4, whose node exists under
        // dev.
        QCOMPARE(zm::resolvePort("ttyS3"), QByteArray());
        QCOMPARE(zm::resolvePort("ttyS4"), QByteArray());
        // Known, so that opening it can say why it is refused.
        QCOMPARE(zm::resolvePort("notaport"), QFile::encodeName(ports + QStringLiteral("/notes.txt")));
        // A full path comes back unchanged, although nothing in the fake tree matches it.
        QCOMPARE(zm::resolvePort("/dev/ttyS99"), QByteArray("/dev/ttyS99"));
    }

    // Listing must find out what is busy without opening a port, since an opening could change the
    // line of a program at work. The test counts openings and compares the terminal settings
    // before and after.
    void listing_opensNoPortAndLeavesItsLineAlone()
    {
        QTemporaryDir root;
        PtyPair kernel, virtualPort, busy;
        QVERIFY(kernel.valid() && virtualPort.valid() && busy.valid());
        const QString sys = root.filePath(QStringLiteral("sys"));
        const QString dev = root.filePath(QStringLiteral("dev"));
        const QString ports = root.filePath(QStringLiteral("ports"));
        QVERIFY(QDir().mkpath(sys + QStringLiteral("/devices/pnp0/00:01")));
        QVERIFY(makeLink(sys + QStringLiteral("/devices/pnp0/00:01"),
                         sys + QStringLiteral("/class/tty/ttyS0/device")));
        QVERIFY(makeLink(QString::fromLatin1(kernel.slavePath()), dev + QStringLiteral("/ttyS0")));
        QVERIFY(makeLink(QString::fromLatin1(virtualPort.slavePath()), ports + QStringLiteral("/zmV")));
        QVERIFY(makeLink(QString::fromLatin1(busy.slavePath()), ports + QStringLiteral("/zmBusy")));
        zm::setDeviceMapRoots({sys + QStringLiteral("/class/tty"), dev, ports});
        int err = 0;
        // Locked by its real path, while the map knows it through the link zmBusy, so the two have
        // to be matched by the device behind the link.
        auto holder = zm::posix::SerialPort::open(busy.slavePath(), {}, 200, 200, &err);
        QVERIFY(holder);

        // The lines as another program left them: cooked, 2400 baud.
        const int view = ::open(kernel.slavePath().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        QVERIFY(view >= 0);
        // The current settings are read first and only the speeds replaced, so the later
        // comparison covers the flags as the terminal had them.
        termios before{};
        QVERIFY(::tcgetattr(view, &before) == 0);
        ::cfsetispeed(&before, B2400);
        ::cfsetospeed(&before, B2400);
        QVERIFY(::tcsetattr(view, TCSANOW, &before) == 0);

        // Started after `holder` and `view` were opened, so their openings do not count towards
        // the zero expected below.
        zm::test::OpenWatch opens({kernel.slavePath(), virtualPort.slavePath(), busy.slavePath()});
        QVERIFY(opens.valid());
        const auto list = zm::enumerateSerialPorts();
        QCOMPARE(list.size(), size_t(3));
        // The busy port is recognised here, and the zero count further down proves that no opening
        // was needed for it.
        QVERIFY(list[0].Available && !list[1].Available && list[2].Available); // ttyS0, zmBusy, zmV
        QCOMPARE(zm::resolvePort("zmV"), virtualPort.slavePath());
        QCOMPARE(opens.opens(), 0);
        termios after{};
        QVERIFY(::tcgetattr(view, &after) == 0);
        QCOMPARE(after.c_lflag, before.c_lflag);
        // On Linux the speed bits are part of c_cflag, so this catches a changed speed as well as
        // changed framing.
        QCOMPARE(after.c_cflag, before.c_cflag);
        QCOMPARE(::cfgetispeed(&after), speed_t(B2400));

        // The watch does see an opening.
        auto port = zm::posix::SerialPort::open(list[2].DevicePath, {}, 200, 200, &err);
        // A count of zero would prove nothing if the watch were deaf. Opening zmV, one of the
        // watched terminals, has to raise it.
        QVERIFY(port);
        QVERIFY(opens.opens() > 0);
        ::close(view);
    }

    // Two things decide: whether the target exists and, if there is a lock file, whether someone
    // holds it. A missing lock file is no objection; a lock file without a holder is.
    void virtualLink_listedWhileItsProviderHoldsTheLockFile_data()
    {
        QTest::addColumn<QString>("lockFile"); // none, held, left
        QTest::addColumn<bool>("targetThere");
        QTest::addColumn<bool>("listed");
        QTest::newRow("no lock file: listed while the target is there") << "none" << true << true;
        QTest::newRow("no lock file, target gone: left out") << "none" << false << false;
        QTest::newRow("lock file held by the provider: listed") << "held" << true << true;
        QTest::newRow("lock file nobody holds: a killed provider's link, left out")
            << "left" << true << false;
        QTest::newRow("lock file held, target gone: left out") << "held" << false << false;
    }
    void virtualLink_listedWhileItsProviderHoldsTheLockFile()
    {
        QFETCH(QString, lockFile);
        QFETCH(bool, targetThere);
        QFETCH(bool, listed);
        QTemporaryDir root;
        // On the heap so that the test can destroy it before listing: the slave node goes away and
        // the link stays.
        auto pty = std::make_unique<PtyPair>();
        QVERIFY(pty->valid());
        const QString ports = root.filePath(QStringLiteral("ports"));
        QVERIFY(makeLink(QString::fromLatin1(pty->slavePath()), ports + QStringLiteral("/zmP")));
        zm::setDeviceMapRoots(
            {root.filePath(QStringLiteral("sys")), root.filePath(QStringLiteral("dev")), ports});
        int lock = -1;
        int providerOwnHold = -1;
        if (lockFile != QLatin1String("none")) {
            // The lock file bears the link's name plus ".lock" and lies in the same folder. The
            // expected size of the list also shows that it is not taken for a port.
            lock = ::open(QFile::encodeName(ports + QStringLiteral("/zmP.lock")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            QVERIFY(lock >= 0);
            // An flock belongs to the open file, not to the process, so this process can play the
            // provider and still be seen as a holder. Closing the descriptor drops the lock but
            // leaves the file, which is the "left" case.
            QVERIFY(::flock(lock, LOCK_EX) == 0);
            if (lockFile == QLatin1String("left")) {
                ::close(lock);
                lock = -1;
            } else {
                // A provider may lock its own pty too (zmsim does, now and
                // then); that does not make the port busy.
                providerOwnHold = ::open(pty->slavePath().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
                QVERIFY(::flock(providerOwnHold, LOCK_EX | LOCK_NB) == 0);
            }
        }
        if (!targetThere)
            pty.reset();

        const auto list = zm::enumerateSerialPorts();
        QCOMPARE(list.size(), size_t(listed ? 1 : 0));
        if (listed) {
            // Must hold even with `providerOwnHold` in place, though the same kind of lock without
            // a provider's lock file counts as busy in the next test.
            QVERIFY2(list[0].Available, qPrintable(list[0].Reason));
            QCOMPARE(zm::resolvePort("zmP"), list[0].DevicePath);
        } else {
            QCOMPARE(zm::resolvePort("zmP"), QByteArray());
        }
        if (providerOwnHold >= 0)
            ::close(providerOwnHold);
        if (lock >= 0)
            ::close(lock);
    }

    void busyPort_fromTheLockTableOrAUucpLockFile_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<bool>("busy");
        QTest::newRow("flock on the device") << "flock" << true;
        QTest::newRow("UUCP lock file of a running program, in text") << "uucp-text" << true;
        QTest::newRow("UUCP lock file of a running program, binary") << "uucp-binary" << true;
        QTest::newRow("UUCP lock file of a program that ended: stale") << "uucp-dead" << false;
        QTest::newRow("nothing") << "none" << false;
        // The lock folder is open to all: a FIFO there must not hold up the list.
        QTest::newRow("FIFO in place of the lock file: no wait, not busy") << "uucp-fifo" << false;
    }
    // The sysfs and dev folders do not exist here, so zmP is the one port listed. The lock file is
    // named after the terminal behind the link, not after zmP: for /dev/pts/7 the first five
    // characters go and the slash becomes an underscore.
    void busyPort_fromTheLockTableOrAUucpLockFile()
    {
        QFETCH(QString, holder);
        QFETCH(bool, busy);
        QTemporaryDir root;
        PtyPair pty;
        QVERIFY(pty.valid());
        const QString ports = root.filePath(QStringLiteral("ports"));
        const QString lockDir = root.filePath(QStringLiteral("lock"));
        QVERIFY(QDir().mkpath(lockDir));
        QVERIFY(makeLink(QString::fromLatin1(pty.slavePath()), ports + QStringLiteral("/zmP")));
        zm::DeviceMapRoots roots{root.filePath(QStringLiteral("sys")), root.filePath(QStringLiteral("dev")),
                                 ports};
        roots.uucpLocks = lockDir;
        zm::setDeviceMapRoots(roots);

        // /dev/pts/7 is locked as LCK..pts_7.
        const QString lockFile =
            lockDir + QStringLiteral("/LCK..") +
            QString::fromLatin1(pty.slavePath().mid(5)).replace(QLatin1Char('/'), QLatin1Char('_'));
        const qint64 self = QCoreApplication::applicationPid();
        int held = -1;
        if (holder == QLatin1String("flock")) {
            held = ::open(pty.slavePath().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
            QVERIFY(::flock(held, LOCK_EX | LOCK_NB) == 0);
        } else if (holder == QLatin1String("uucp-text")) {
            // The text form is the PID padded with blanks to ten characters plus a newline: 1234
            // becomes six blanks, the digits and the newline, 11 bytes in all.
            QVERIFY(makeFile(lockFile, QByteArray::number(self).rightJustified(10, ' ') + '\n'));
        } else if (holder == QLatin1String("uucp-binary")) {
            const qint32 pid = qint32(self);
            // The binary form is the bare integer, four bytes in the machine's own byte order.
            QVERIFY(makeFile(lockFile, QByteArray(reinterpret_cast<const char *>(&pid), 4)));
        } else if (holder == QLatin1String("uucp-fifo")) {
            // Opening a FIFO for reading normally waits until a writer comes, and none does here.
            QCOMPARE(::mkfifo(QFile::encodeName(lockFile).constData(), 0666), 0);
            ::alarm(60); // a listing that blocks is killed, and fails
        } else if (holder == QLatin1String("uucp-dead")) {
            // A child that has ended supplies a PID that was real but no longer runs. It leaves by
            // _exit() so that the exit handlers and buffers copied from the test program are not
            // run or flushed twice.
            const pid_t child = ::fork();
            if (child == 0)
                ::_exit(0);
            QVERIFY(child > 0);
            ::waitpid(child, nullptr, 0);
            // Written after waitpid(), because an ended child that is not yet collected still
            // occupies its PID and could pass for running.
            QVERIFY(makeFile(lockFile, QByteArray::number(child).rightJustified(10, ' ') + '\n'));
        }

        const auto list = zm::enumerateSerialPorts();
        ::alarm(0);
        QCOMPARE(list.size(), size_t(1));
        QCOMPARE(list[0].Available, !busy);
        QCOMPARE(list[0].Error, busy ? EBUSY : 0);
        // In each busy case the holder is this process, so the same text is due whether the PID
        // came from the lock table or from a lock file.
        if (busy)
            QCOMPARE(list[0].Reason,
                     QStringLiteral("занят — %1 (PID %2)").arg(QString::fromLocal8Bit(readComm())).arg(self));
        else
            QVERIFY(list[0].Reason.isEmpty());
        if (held >= 0)
            ::close(held);
    }

    // The port's mode is 0060, so access fails both for a stranger and, without root, for the
    // owner: the owner's bits are looked at first and grant nothing.
    void deniedPort_isListedWithTheGroupThatLetsIn()
    {
        QTemporaryDir root;
        PtyPair pty;
        QVERIFY(pty.valid());
        const QString ports = root.filePath(QStringLiteral("ports"));
        QVERIFY(makeLink(QString::fromLatin1(pty.slavePath()), ports + QStringLiteral("/zmP")));
        // Readable by whoever the test acts as below.
        QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(ports).constData(), 0755) == 0);
        zm::setDeviceMapRoots(
            {root.filePath(QStringLiteral("sys")), root.filePath(QStringLiteral("dev")), ports});
        // Only the group may use it, as udev leaves a serial adapter.
        QVERIFY(::chmod(pty.slavePath().constData(), 0060) == 0);
        // Only root can hand the terminal to a chosen group; the uid of -1 leaves the owner as it
        // is. Otherwise the group the system gave it stays, and the lines below read back
        // whichever it is.
        if (::geteuid() == 0)
            QVERIFY(::chown(pty.slavePath().constData(), uid_t(-1), 20) == 0); // dialout on Debian
        struct stat st {};
        QVERIFY(::stat(pty.slavePath().constData(), &st) == 0);
        // The result lies in storage that a later lookup may overwrite, so the name is copied
        // before the listing, which may look up groups itself.
        const group *g = ::getgrgid(st.st_gid);
        QVERIFY(g);
        const QString groupName = QString::fromLocal8Bit(g->gr_name);

        // Declared outside the block so that the checks run after the test has its own identity
        // back; only the listing runs as the other user.
        std::vector<zm::SerialDeviceStruct> list;
        {
            ActAsNobody nobody;
            QVERIFY(nobody.ok());
            list = zm::enumerateSerialPorts();
        }
        QCOMPARE(list.size(), size_t(1));
        QVERIFY(!list[0].Available);
        QCOMPARE(list[0].Error, EACCES);
        // Only the start is compared, so text after the group name is allowed.
        QVERIFY2(list[0].Reason.startsWith(QStringLiteral("нет доступа — группа ") + groupName),
                 qPrintable(list[0].Reason));
    }

    // An empty answer means the path is a terminal. For others the message starts with the path
    // and names its kind; /dev/null shows that being a character device is not enough.
    void nonTerminalReason_namesWhatThePathIs()
    {
        QTemporaryDir root;
        const QString file = root.filePath(QStringLiteral("file"));
        QVERIFY(makeFile(file, "x"));
        PtyPair pty;
        QVERIFY(zm::nonTerminalReason(pty.slavePath()).isEmpty());
        const QString reason = zm::nonTerminalReason(QFile::encodeName(file));
        QVERIFY2(reason.startsWith(file + QStringLiteral(" — не терминал (обычный файл)")),
                 qPrintable(reason));
        QVERIFY(zm::nonTerminalReason("/dev/null").contains(QStringLiteral("не являющееся терминалом")));
    }

    // Folders that do not exist give an empty list rather than an error, as on a machine where no
    // virtual port was ever made.
    void missingRoots_giveNoPorts()
    {
        zm::setDeviceMapRoots({QStringLiteral("/nonexistent/sys"), QStringLiteral("/nonexistent/dev"),
                               QStringLiteral("/nonexistent/ports")});
        QVERIFY(zm::enumerateSerialPorts().empty());
    }

    // Earlier tests have set other roots by now, so this also shows that the defaults do not
    // depend on them. The runtime folder is asked from Qt here too, since it varies with the user
    // and the environment.
    void defaultRoots_followTheRuntimeFolder()
    {
        const zm::DeviceMapRoots roots = zm::defaultDeviceMapRoots();
        QCOMPARE(roots.sysClassTty, QStringLiteral("/sys/class/tty"));
        QCOMPARE(roots.dev, QStringLiteral("/dev"));
        QCOMPARE(roots.virtualPorts, QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
                                         QStringLiteral("/zmconf/ports"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceMap)
#include "tst_devicemap.moc"
