// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
// it. A burst of events becomes one changed() a moment after the last one.
// Call rewatch() after reading the map: links may lead somewhere new.
class TPortWatcher : public QObject {
    Q_OBJECT
public:
    explicit TPortWatcher(QObject *parent = nullptr);
    ~TPortWatcher() override;

    // False when inotify is not available: the list is then only as fresh
    // as the last time the menu was opened.
    bool valid() const { return m_fd >= 0; }
    void rewatch();

Q_SIGNALS:
    void changed();

private:
    enum class Filter { All, LockFilesAndLinks, OnlyName, OnlyNames };
    struct Watch {
        QString path;
        Filter filter;
        QSet<QString> names; // for OnlyName and OnlyNames
    };
    void readEvents();
    // A folder wanted twice keeps the wider filter, and OnlyNames the union
    // of the names.
    void wantWatch(QHash<QString, Watch> &wanted, const QString &path, Filter filter,
                   const QString &name = {});

    int m_fd;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_settle;
    QHash<int, Watch> m_watches; // by watch descriptor
};
