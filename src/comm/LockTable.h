// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <sys/stat.h>
#include <vector>

namespace zm {

// The kernel's table of file locks (/proc/locks): who holds a lock on which
// file, read once when made. Asking it takes no lock, so it can tell whether
// a port is held without getting in the way of someone opening it.
class LockTable {
public:
    explicit LockTable(const QString &path = QStringLiteral("/proc/locks"));

    // Whether the table could be read at all; an unreadable one lists nothing.
    bool isRead() const { return m_read; }

    // The holder of a lock on the file behind st, other than `except`: its
    // PID, or -1 when the lock names none (an open-file-description lock).
    std::optional<qint64> holder(const struct stat &st, qint64 except = 0) const;

private:
    struct Lock {
        unsigned major;
        unsigned minor;
        unsigned long long inode;
        qint64 pid;
    };
    std::vector<Lock> m_locks;
    bool m_read = false;
};

} // namespace zm
