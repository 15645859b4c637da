// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/LockTable.h"

#include <QFile>

#include <sys/sysmacros.h>

namespace zm {

// Reads the lock table once and keeps a device, inode and PID record for each held lock, which
// holder() then searches in table order. Locks taken or dropped later show only in a newly made
// object.
LockTable::LockTable(const QString &path)
{
    QFile file(path);
    m_read = file.open(QIODevice::ReadOnly);
    if (!m_read)
        return;
    // "1: FLOCK  ADVISORY  WRITE 8259 00:1a:3 0 EOF"; "1: -> FLOCK ..." is
    // a waiter, which holds nothing.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 6 || f[1] == "->")
            continue;
        const QList<QByteArray> id = f[5].split(':');
        bool ok[4] = {};
        if (id.size() != 3)
            continue;
        // The device numbers are hexadecimal, the inode and PID decimal: "00:1a:3" gives major 0,
        // minor 26, inode 3.
        const Lock lock{id[0].toUInt(&ok[0], 16), id[1].toUInt(&ok[1], 16), id[2].toULongLong(&ok[2]),
                        f[4].toLongLong(&ok[3])};
        if (ok[0] && ok[1] && ok[2] && ok[3])
            m_locks.push_back(lock);
    }
}

std::optional<qint64> LockTable::holder(const struct stat &st, qint64 except) const
{
    for (const Lock &l : m_locks) {
        // A lock of the excepted PID is passed over, not the end of the search.
        if (l.major == major(st.st_dev) && l.minor == minor(st.st_dev) && l.inode == st.st_ino &&
            (except == 0 || l.pid != except))
            return l.pid;
    }
    return std::nullopt;
}

} // namespace zm
