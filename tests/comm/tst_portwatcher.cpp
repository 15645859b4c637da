// SPDX-License-Identifier: GPL-3.0-or-later
// The port watch over a temporary tree: a device folder, a folder of ptys
// and a virtual-ports folder whose links lead into both.
#include "comm/DeviceMap.h"
#include "comm/PortWatcher.h"
#include "support/NoFreeDescriptors.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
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

// A device folder and the roots that make it the one the watch looks at.
zm::DeviceMapRoots devOnly(const QTemporaryDir &root)
{
    QDir().mkpath(root.filePath(QStringLiteral("dev")));
    zm::DeviceMapRoots roots;
    roots.sysClassTty = root.filePath(QStringLiteral("sys"));
    roots.dev = root.filePath(QStringLiteral("dev"));
    roots.uucpLocks = root.filePath(QStringLiteral("lock"));
    return roots;
}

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

    // A node every 20 ms, with no pause of 50 ms between them: the list is
    // still told, at least every half second, not only when it calms down.
    void sustainedChurn_isToldWhileItLasts()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        zm::setDeviceMapRoots(devOnly(root));
        TPortWatcher watcher;
        QVERIFY(watcher.valid());
        QSignalSpy spy(&watcher, &TPortWatcher::changed);
        int n = 0;
        QTimer churn;
        churn.setInterval(20);
        connect(&churn, &QTimer::timeout, this, [&] {
            const QString node = root.filePath(QStringLiteral("dev/ttyACM%1").arg(n % 4));
            if (n++ % 8 < 4)
                makeFile(node);
            else
                QFile::remove(node);
        });
        churn.start();
        // Without the bound the first telling would wait for the churn to end.
        QTRY_VERIFY_WITH_TIMEOUT(spy.size() >= 3, 10000);
        churn.stop();
    }

    // No inotify instance to be had: the watch says so once and rescans.
    void noInotify_rescansOnATimerAndSaysSo()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        zm::setDeviceMapRoots(devOnly(root));
        std::unique_ptr<TPortWatcher> watcher;
        {
            zm::test::NoFreeDescriptors none;
            QVERIFY(none.ok());
            watcher = std::make_unique<TPortWatcher>();
        }
        QVERIFY(!watcher->valid());
        QVERIFY(watcher->rescanning());
        QVERIFY2(watcher->rescanReason().startsWith(QStringLiteral("inotify_init1: ")),
                 qPrintable(watcher->rescanReason()));
        QSignalSpy said(watcher.get(), &TPortWatcher::rescanningStarted);
        QSignalSpy changed(watcher.get(), &TPortWatcher::changed);
        QVERIFY(said.wait(1000));
        // Nothing happens in the folder, and yet the list is looked at again.
        QVERIFY(changed.wait(2 * TPortWatcher::kRescanMs + 1000));
        QVERIFY(changed.wait(2 * TPortWatcher::kRescanMs + 1000));
        QCOMPARE(said.size(), 1);
    }

    // With inotify there is no rescanning: an idle watch wakes nothing.
    void withInotify_noRescanning()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        zm::setDeviceMapRoots(devOnly(root));
        TPortWatcher watcher;
        QVERIFY(watcher.valid());
        QVERIFY(!watcher.rescanning());
        QSignalSpy changed(&watcher, &TPortWatcher::changed);
        QVERIFY(!changed.wait(TPortWatcher::kRescanMs + 500));
    }
};

QTEST_GUILESS_MAIN(TestPortWatcher)
#include "tst_portwatcher.moc"
