// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

class QSocketNotifier;
class QTimer;

// Says when the device map may have changed, without polling, through
// inotify on:
//  * <dev>: device nodes come and go, udev changes their group and mode;
//  * the virtual-ports folder: links come and go, and a provider that ends
//    closes its lock file; until the folder exists, the folders above it;
//  * the folders the virtual links lead into (/dev/pts: a pty's node goes
//    when its master is closed), for the names the links lead to only:
//    every terminal window and test on the machine makes and drops ptys
//    there, and none of those is news for the list;
//  * the UUCP lock folder.
// Nothing it watches reports opens, so listing or opening ports never wakes
// it. A burst of events becomes one changed() a moment after the last one;
// while events keep coming, one at least every half second.
// Call rewatch() after reading the map: links may lead somewhere new.
//
// When the system gives no inotify instance, or no watch for a folder (the
// per-user limits are used up), it says changed() every two seconds instead,
// and rescanningStarted() once, so that the list still follows the devices.
class TPortWatcher : public QObject {
    Q_OBJECT
public:
    explicit TPortWatcher(QObject *parent = nullptr);
    ~TPortWatcher() override;

    // False when inotify is not available (the watch then rescans).
    bool valid() const { return m_fd >= 0; }
    void rewatch();
    // Devices are looked for on a timer: the watch could not be had.
    bool rescanning() const { return !m_rescanReason.isEmpty(); }
    // Why, for the log: the failed call and the system's words.
    QString rescanReason() const { return m_rescanReason; }
    static constexpr int kRescanMs = 2000;

Q_SIGNALS:
    void changed();
    void rescanningStarted();

private:
    enum class Filter { All, LockFilesAndLinks, OnlyName, OnlyNames };
    struct Watch {
        QString path;
        Filter filter;
        QSet<QString> names; // for OnlyName and OnlyNames
    };
    void readEvents();
    void noteEvent();
    void startRescanning(const QString &reason);
    // A folder wanted twice keeps the wider filter, and OnlyNames the union
    // of the names.
    void wantWatch(QHash<QString, Watch> &wanted, const QString &path, Filter filter,
                   const QString &name = {});

    int m_fd;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_settle;
    QElapsedTimer m_burst; // since the first event not yet told
    QTimer *m_rescan = nullptr;
    QString m_rescanReason;
    QHash<int, Watch> m_watches; // by watch descriptor
};
