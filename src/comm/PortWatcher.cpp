// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/PortWatcher.h"

#include "comm/DeviceMap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Long enough to fold the burst of one plug-in (node, then udev's mode and
// by-id links) into one look, short enough to feel immediate.
constexpr int kSettleMs = 50;
// A burst that never ends (a flood of ptys, a flapping adapter) would hold the
// list back for as long as it lasts: it is told at least this often.
constexpr int kMaxSettleMs = 500;

// IN_ATTRIB belongs here because a node's mode decides whether the port may be opened. The two
// SELF events tell that the watched folder itself has gone or moved.
constexpr std::uint32_t kComeAndGo =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

TPortWatcher::TPortWatcher(QObject *parent)
    : QObject(parent)
    , m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    , m_settle(new QTimer(this))
{
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettleMs);
    connect(m_settle, &QTimer::timeout, this, [this] {
        // Watches are renewed before the signal, so a change that happens while listeners are
        // reading the map again is already being watched for.
        rewatch();
        Q_EMIT changed();
    });
    // Without a descriptor there is no notifier and rewatch() returns at once; changed() then
    // comes from the rescan timer alone.
    if (m_fd < 0) {
        startRescanning(QStringLiteral("inotify_init1: ") + qt_error_string(errno));
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TPortWatcher::readEvents);
    rewatch();
}

TPortWatcher::~TPortWatcher()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Collects one watch per folder, the wider filter winning. Links to /dev/pts/3 and /dev/pts/5 give
// one entry for /dev/pts with the names 3 and 5; a link to /dev/ttyUSB0 adds nothing, as /dev is
// already wanted with All. A folder that does not exist is skipped.
void TPortWatcher::wantWatch(QHash<QString, Watch> &wanted, const QString &path, Filter filter,
                             const QString &name)
{
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return;
    const auto known = wanted.find(path);
    if (known == wanted.end()) {
        wanted.insert(path, Watch{path, filter, name.isEmpty() ? QSet<QString>() : QSet<QString>{name}});
        return;
    }
    if (known->filter == Filter::OnlyNames && filter == Filter::OnlyNames)
        known->names.insert(name);
    else if (known->filter == Filter::OnlyNames || filter == Filter::All)
        *known = Watch{path, filter, name.isEmpty() ? QSet<QString>() : QSet<QString>{name}};
}

void TPortWatcher::rewatch()
{
    if (m_fd < 0)
        return;
    // Read on each call, so roots changed by setDeviceMapRoots take effect at the next rewatch.
    const zm::DeviceMapRoots r = zm::deviceMapRoots();
    QHash<QString, Watch> wanted;
    wantWatch(wanted, r.dev, Filter::All);
    wantWatch(wanted, r.uucpLocks, Filter::All);
    if (!r.virtualPorts.isEmpty()) {
        const QDir folder(r.virtualPorts);
        if (folder.exists()) {
            wantWatch(wanted, r.virtualPorts, Filter::LockFilesAndLinks);
            // QDir::System brings in links to device nodes and links whose target is missing. The
            // latter matter too: their target's folder is watched so that its return is noticed.
            const auto links = folder.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
            for (const QFileInfo &link : links) {
                if (!link.isSymLink())
                    continue;
                // Where it points, and where that leads in the end (a link to
                // a by-id name ends in /dev).
                const QFileInfo target(link.symLinkTarget());
                wantWatch(wanted, target.path(), Filter::OnlyNames, target.fileName());
                const QFileInfo canonical(link.canonicalFilePath());
                // The canonical path is empty for a link that leads nowhere; the direct target
                // above is then all there is to watch.
                if (!canonical.filePath().isEmpty())
                    wantWatch(wanted, canonical.path(), Filter::OnlyNames, canonical.fileName());
            }
        } else {
            // Watch the nearest folder that exists for the next one down.
            QString child = QDir::cleanPath(r.virtualPorts);
            QString parent = QFileInfo(child).path();
            // With /run/user/1000 present but no zmconf in it, this ends with that folder as
            // parent and zmconf as the awaited name. When zmconf appears, the next rewatch moves
            // down to wait for ports. The second condition stops the climb at the root, which is
            // its own parent.
            while (!QFileInfo(parent).isDir() && parent != QFileInfo(parent).path()) {
                child = parent;
                parent = QFileInfo(parent).path();
            }
            wantWatch(wanted, parent, Filter::OnlyName, QFileInfo(child).fileName());
        }
    }

    // Watches that are still right are kept and struck from wanted, leaving there only what must
    // be added. Removal comes before adding, because adding a folder that is still watched returns
    // its existing descriptor, and a later removal would take the new watch with it.
    for (auto it = m_watches.begin(); it != m_watches.end();) {
        const auto w = wanted.constFind(it->path);
        if (w != wanted.constEnd() && w->filter == it->filter && w->names == it->names) {
            wanted.remove(it->path);
            ++it;
        } else {
            ::inotify_rm_watch(m_fd, it.key());
            it = m_watches.erase(it);
        }
    }
    for (const Watch &w : std::as_const(wanted)) {
        std::uint32_t mask = kComeAndGo;
        if (w.filter == Filter::LockFilesAndLinks)
            mask |= IN_CLOSE_WRITE | IN_CLOSE_NOWRITE;
        else if (w.filter == Filter::OnlyNames)
            mask |= IN_ONLYDIR;
        else if (w.filter == Filter::OnlyName)
            mask = IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
        const int wd = ::inotify_add_watch(m_fd, QFile::encodeName(w.path).constData(), mask);
        // A watch that failed is not recorded, so each later rewatch tries it again. Running out
        // of watches or memory also starts the timed rescans; other errors, such as a folder that
        // has just vanished, do not.
        if (wd >= 0)
            m_watches.insert(wd, w);
        else if (errno == ENOSPC || errno == ENOMEM)
            startRescanning(QStringLiteral("inotify_add_watch ") + w.path + QStringLiteral(": ") +
                            qt_error_string(errno));
    }
}

// One rewatch can come here for several folders; the first reason is kept and one timer made.
void TPortWatcher::startRescanning(const QString &reason)
{
    if (rescanning())
        return;
    m_rescanReason = reason;
    m_rescan = new QTimer(this);
    m_rescan->setInterval(kRescanMs);
    connect(m_rescan, &QTimer::timeout, this, [this] {
        rewatch();
        Q_EMIT changed();
    });
    m_rescan->start();
    // After the constructor has returned, so that whoever made us hears it.
    QMetaObject::invokeMethod(this, &TPortWatcher::rescanningStarted, Qt::QueuedConnection);
}

// Each event restarts the wait, but never past 500 ms from the first. An event at 100 ms waits the
// full 50; one at 480 ms has only 20 left, so the timer fires at 500. Once it has fired, the next
// event begins a new burst.
void TPortWatcher::noteEvent()
{
    if (!m_settle->isActive())
        m_burst.start();
    const qint64 left = kMaxSettleMs - m_burst.elapsed();
    m_settle->start(static_cast<int>(std::clamp<qint64>(left, 0, kSettleMs)));
}

void TPortWatcher::readEvents()
{
    alignas(inotify_event) char buffer[8192];
    bool relevant = false;
    // The descriptor does not block, so reading goes on until the queue is empty and read fails.
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
            // The name's length varies and counts its zero padding, so the step to the next event
            // must include len. Events about the folder itself have no name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            const QString name = e->len ? QFile::decodeName(e->name) : QString();
            // Must be tested before the lookup, since an overflow belongs to no watch. Events were
            // lost, so it counts as a change.
            if (e->mask & IN_Q_OVERFLOW) {
                relevant = true;
                continue;
            }
            const auto w = m_watches.constFind(e->wd);
            // Events may still be queued for a watch that rewatch() has removed, its IN_IGNORED
            // among them; they are dropped here, so renewing watches does not set off another
            // round.
            if (w == m_watches.constEnd())
                continue;
            // The kernel has ended this watch itself, for instance because the folder was deleted.
            // Were the entry kept, rewatch() would take it as still in force and never watch a
            // folder made again at that path.
            if (e->mask & IN_IGNORED) {
                m_watches.erase(w);
                relevant = true;
                continue;
            }
            switch (w->filter) {
            case Filter::All:
                relevant = true;
                break;
            case Filter::LockFilesAndLinks:
                // Closing is news only when a provider lets go of its lock
                // file (reading the folder closes the folder itself).
                if (!(e->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) ||
                    name.endsWith(QStringLiteral(".lock")))
                    relevant = true;
                break;
            case Filter::OnlyName:
            case Filter::OnlyNames:
                // Events about the folder itself carry no name, so they need their own test beside
                // the names.
                if (w->names.contains(name) || (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF)))
                    relevant = true;
                break;
            }
        }
    }
    if (relevant)
        noteEvent();
}
