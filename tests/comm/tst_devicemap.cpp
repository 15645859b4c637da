// SPDX-License-Identifier: GPL-3.0-or-later
// The device map over a fake sysfs tree, a fake /dev and a virtual-ports
// folder whose links lead to real pseudo-terminals.
#include "PtyPair.h"

#include "comm/DeviceMap.h"
#include "comm/posix/SerialPort.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

namespace {

bool makeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

bool makeLink(const QString &target, const QString &link)
{
    QDir().mkpath(QFileInfo(link).path());
    return QFile::link(target, link);
}

} // namespace

class TestDeviceMap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void naturalLess_ordersPrefixThenNumber_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("less");
        QTest::newRow("ttyS2 before ttyS10") << QByteArray("ttyS2") << QByteArray("ttyS10") << true;
        QTest::newRow("ttyS10 not before ttyS2") << QByteArray("ttyS10") << QByteArray("ttyS2") << false;
        QTest::newRow("ttyS10 before ttyUSB0") << QByteArray("ttyS10") << QByteArray("ttyUSB0") << true;
        QTest::newRow("ttyACM3 before ttyS0") << QByteArray("ttyACM3") << QByteArray("ttyS0") << true;
        QTest::newRow("ttyUSB9 before ttyUSB10") << QByteArray("ttyUSB9") << QByteArray("ttyUSB10") << true;
        QTest::newRow("prefix alone before numbered") << QByteArray("zm") << QByteArray("zm1") << true;
        QTest::newRow("equal names are not less") << QByteArray("ttyS1") << QByteArray("ttyS1") << false;
    }
    void naturalLess_ordersPrefixThenNumber()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, less);
        QCOMPARE(zm::naturalLess(a, b), less);
    }

    void fakeTree_listsSortedPortsWithBusyOneDisabled()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        PtyPair s2, s10, usb, sim;
        QVERIFY(s2.valid() && s10.valid() && usb.valid() && sim.valid());
        const QString sys = root.filePath(QStringLiteral("sys"));
        const QString dev = root.filePath(QStringLiteral("dev"));
        const QString ports = root.filePath(QStringLiteral("run/zmconf/ports"));
        const QString usbDevice = sys + QStringLiteral("/devices/pci0000:00/usb1/1-2");
        const QString usbPort = usbDevice + QStringLiteral("/1-2:1.0/ttyUSB0");

        QVERIFY(QDir().mkpath(sys + QStringLiteral("/devices/pnp0/00:01")));
        QVERIFY(QDir().mkpath(sys + QStringLiteral("/devices/pnp0/00:02")));
        QVERIFY(QDir().mkpath(sys + QStringLiteral("/devices/virtual/tty/ttyS3")));
        QVERIFY(QDir().mkpath(usbPort));
        QVERIFY(makeFile(usbDevice + QStringLiteral("/idVendor"), "067b\n"));
        QVERIFY(makeFile(usbDevice + QStringLiteral("/product"), "USB-Serial Controller\n"));
        QVERIFY(makeFile(usbDevice + QStringLiteral("/manufacturer"), "Prolific Technology Inc.\n"));
        QVERIFY(makeLink(sys + QStringLiteral("/devices/pnp0/00:01"), sys + QStringLiteral("/class/tty/ttyS2/device")));
        QVERIFY(makeLink(sys + QStringLiteral("/devices/pnp0/00:02"), sys + QStringLiteral("/class/tty/ttyS10/device")));
        QVERIFY(makeLink(usbPort, sys + QStringLiteral("/class/tty/ttyUSB0/device")));
        QVERIFY(makeLink(sys + QStringLiteral("/devices/virtual/tty/ttyS3"), sys + QStringLiteral("/class/tty/ttyS3/device")));
        QVERIFY(QDir().mkpath(sys + QStringLiteral("/class/tty/tty0"))); // no device link
        QVERIFY(makeLink(QString::fromLatin1(s2.slavePath()), dev + QStringLiteral("/ttyS2")));
        QVERIFY(makeLink(QString::fromLatin1(s10.slavePath()), dev + QStringLiteral("/ttyS10")));
        QVERIFY(makeLink(QString::fromLatin1(usb.slavePath()), dev + QStringLiteral("/ttyUSB0")));
        QVERIFY(makeLink(QString::fromLatin1(sim.slavePath()), ports + QStringLiteral("/zmsim0")));
        QVERIFY(makeLink(QStringLiteral("/dev/pts/zm-gone"), ports + QStringLiteral("/gone")));
        QVERIFY(makeFile(ports + QStringLiteral("/notes.txt"), "not a link"));
        zm::setDeviceMapRoots({sys + QStringLiteral("/class/tty"), dev, ports});

        int err = 0;
        auto holder = zm::posix::SerialPort::open(QFile::encodeName(dev + QStringLiteral("/ttyS10")), {}, 200, 200, &err);
        QVERIFY2(holder, qPrintable(qt_error_string(err)));

        const auto list = zm::enumerateSerialPorts();
        QStringList names;
        for (const auto &p : list)
            names << QString::fromLatin1(p.Name);
        QCOMPARE(names, QStringList({"ttyS2", "ttyS10", "ttyUSB0", "zmsim0"}));
        QVERIFY(list[0].Available);
        QVERIFY(!list[1].Available);
        QCOMPARE(list[1].Error, EBUSY);
        QVERIFY(list[2].Available);
        QCOMPARE(list[2].Description, QStringLiteral("USB-Serial Controller (Prolific Technology Inc.)"));
        QCOMPARE(list[2].DevicePath, QFile::encodeName(dev + QStringLiteral("/ttyUSB0")));
        QVERIFY(list[3].Available);
        QCOMPARE(list[3].DevicePath, sim.slavePath());
        QVERIFY(list[3].Description.isEmpty());

        // The chosen port is listed but not probed.
        const auto chosen = zm::enumerateSerialPorts("ttyS2");
        QCOMPARE(chosen.size(), size_t(4));
        QVERIFY(!chosen[0].Available);
        QCOMPARE(chosen[0].Error, 0);

        QCOMPARE(zm::resolvePort("zmsim0"), sim.slavePath());
        QCOMPARE(zm::resolvePort("ttyS2"), QFile::encodeName(dev + QStringLiteral("/ttyS2")));
        QCOMPARE(zm::resolvePort("gone"), QByteArray());
        QCOMPARE(zm::resolvePort("ttyS3"), QByteArray());
        QCOMPARE(zm::resolvePort("/dev/ttyS99"), QByteArray("/dev/ttyS99"));
    }

    void missingRoots_giveNoPorts()
    {
        zm::setDeviceMapRoots({QStringLiteral("/nonexistent/sys"), QStringLiteral("/nonexistent/dev"),
                               QStringLiteral("/nonexistent/ports")});
        QVERIFY(zm::enumerateSerialPorts().empty());
    }

    void defaultRoots_followTheRuntimeFolder()
    {
        const zm::DeviceMapRoots roots = zm::defaultDeviceMapRoots();
        QCOMPARE(roots.sysClassTty, QStringLiteral("/sys/class/tty"));
        QCOMPARE(roots.dev, QStringLiteral("/dev"));
        QCOMPARE(roots.virtualPorts, QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                                         + QStringLiteral("/zmconf/ports"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceMap)
#include "tst_devicemap.moc"
