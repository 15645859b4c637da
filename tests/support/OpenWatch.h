// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

#include <sys/inotify.h>
#include <unistd.h>

namespace zm::test {

// Tells whether anybody opened the watched files since the last look: the
// kernel reports every open of a file, device node or FIFO, so a test can
// prove that something was never opened, not merely never written.
class OpenWatch {
public:
    explicit OpenWatch(const QList<QByteArray> &paths)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const QByteArray &path : paths)
            m_ok = m_ok && ::inotify_add_watch(m_fd, path.constData(), IN_OPEN) >= 0;
    }
    ~OpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenWatch(const OpenWatch &) = delete;
    OpenWatch &operator=(const OpenWatch &) = delete;

    bool valid() const { return m_fd >= 0 && m_ok; }
    // How many opens were reported since the last call.
    int opens()
    {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return count;
            for (ssize_t at = 0; at < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
                count += (e->mask & IN_OPEN) ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    int m_fd;
    bool m_ok = true;
};

} // namespace zm::test
