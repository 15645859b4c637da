// SPDX-License-Identifier: GPL-3.0-or-later
// The port watch over a temporary tree: a device folder, a folder of ptys
// and a virtual-ports folder whose links lead into both.
#include "comm/DeviceMap.h"
#include "comm/PortWatcher.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool makeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

// The watch folds a burst into one signal 50 ms after its last event; a
// signal that has not come after ten times that is not coming.
constexpr int kQuietMs = 500;

} // namespace

class TestPortWatcher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Ptys come and go all the time on a desktop (every terminal window,
    // every test run); only the ones the links lead to are news. Folders
    // watched for themselves keep reporting everything.
    void eventsInAFolderLinksLeadInto_onlyTheirTargetsCount_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("changed");
        QTest::newRow("another pty comes") << "create pts/7" << false;
        QTest::newRow("another pty goes") << "remove pts/4" << false;
        QTest::newRow("the pty a link leads to goes") << "remove pts/3" << true;
        QTest::newRow("the pty a dangling link names comes") << "create pts/5" << true;
        QTest::newRow("a node comes in the device folder a link also leads into")
            << "create dev/ttyUSB0" << true;
        QTest::newRow("a link is added") << "link ports/zmC" << true;
    }
    void eventsInAFolderLinksLeadInto_onlyTheirTargetsCount()
    {
        QFETCH(QString, event);
        QFETCH(bool, changed);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const auto path = [&](const char *relative) { return root.filePath(QLatin1String(relative)); };
        for (const char *file : {"pts/3", "pts/4", "dev/ttyS9"})
            QVERIFY(makeFile(path(file)));
        QVERIFY(QDir().mkpath(path("ports")));
        QVERIFY(QDir().mkpath(path("lock")));
        QVERIFY(QFile::link(path("pts/3"), path("ports/zmA")));
        QVERIFY(QFile::link(path("pts/5"), path("ports/zmB")));
        QVERIFY(QFile::link(path("dev/ttyS9"), path("ports/zmD")));
        zm::DeviceMapRoots roots;
        roots.sysClassTty = path("sys");
        roots.dev = path("dev");
        roots.virtualPorts = path("ports");
        roots.uucpLocks = path("lock");
        zm::setDeviceMapRoots(roots);

        TPortWatcher watcher;
        QVERIFY(watcher.valid());
        QSignalSpy spy(&watcher, &TPortWatcher::changed);
        QVERIFY(!spy.wait(kQuietMs));

        const QStringList words = event.split(QLatin1Char(' '));
        const QString target = root.filePath(words[1]);
        if (words[0] == QLatin1String("create"))
            QVERIFY(makeFile(target));
        else if (words[0] == QLatin1String("remove"))
            QVERIFY(QFile::remove(target));
        else
            QVERIFY(QFile::link(path("pts/4"), target));
        if (changed)
            QVERIFY(spy.wait(5000));
        else
            QVERIFY(!spy.wait(kQuietMs));
    }
};

QTEST_GUILESS_MAIN(TestPortWatcher)
#include "tst_portwatcher.moc"
