// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A pseudo-terminal offered to the configurator as a virtual port: the link
// <runtime folder>/zmconf/ports/<name> points to the slave side. The object
// keeps a slave descriptor of its own open, so the master never sees a
// hang-up when the configurator closes and reopens the port. A failed open
// leaves nothing behind; close() (also from the destructor) removes the link
// only while it still points to this pseudo-terminal.
//
// While the port is served, an flock is held on <name>.lock beside the link
// (taken before the link is made, let go after it is removed). The
// configurator lists a link that has such a file only while its lock is
// held, so the link of a simulator that was killed is not followed into a
// terminal that later gets the same pty number. The lock also keeps a second
// simulator from taking a name that is being served.
namespace zmsim {

class VirtualPort {
public:
    VirtualPort() = default;
    ~VirtualPort();
    VirtualPort(const VirtualPort &) = delete;
    VirtualPort &operator=(const VirtualPort &) = delete;

    bool open(const QString &name, QString *error);
    void close();

    int masterFd() const { return m_master; }
    // Bytes written to the master that nobody has read from the slave side yet.
    int unreadBytes() const;
    // A real tty forgets TIOCEXCL when its last user closes it; our own slave
    // fd keeps the pty open, so a client that died without clearing the flag
    // would lock everyone out. When the kernel's lock table shows no client
    // holding its flock on the pty, clear the flag; no lock is taken to find
    // out, so a client opening meanwhile is never refused.
    void releaseAbandonedExclusive() const;
    QString devicePath() const { return m_device; }
    QString linkPath() const { return m_link; }
    // Set when open() replaced a link of the same name left by another run.
    bool replacedLink() const { return m_replaced; }

private:
    int m_master = -1;
    int m_slave = -1;
    int m_lock = -1;
    QString m_lockPath;
    QString m_device;
    QString m_link;
    bool m_replaced = false;
};

} // namespace zmsim
