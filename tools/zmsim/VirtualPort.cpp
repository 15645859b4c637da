// SPDX-License-Identifier: GPL-3.0-or-later
#include "VirtualPort.h"

#include "comm/LockTable.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace zmsim {
namespace {

QString systemError(const QString &what)
{
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
}

// Closes the descriptor unless it was handed on.
class UniqueFd {
public:
    explicit UniqueFd(int fd)
        : m_fd(fd)
    {
    }
    ~UniqueFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

bool makePrivateFolder(const QString &path, QString *error)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || errno == EEXIST)
        return true;
    *error = systemError(path);
    return false;
}

// The link's text as written, without resolving anything.
QByteArray linkTarget(const QString &link)
{
    char target[256];
    const ssize_t n = ::readlink(QFile::encodeName(link).constData(), target, sizeof target);
    return n > 0 ? QByteArray(target, n) : QByteArray();
}

// Whether path still names the file open on fd.
bool sameFile(int fd, const QString &path)
{
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Creates or reuses the lock file and holds an flock on it; -1 when another
// running program holds it (or it cannot be made).
int takeLock(const QString &path, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    // A run that is just ending may remove the file between our open and
    // our lock; then the lock is on a file nobody can see, so look again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        UniqueFd fd(::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.get() < 0) {
            *error = systemError(path);
            return -1;
        }
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            *error = errno == EWOULDBLOCK
                         ? QStringLiteral("%1: the port name is served by another running program").arg(path)
                         : systemError(path);
            return -1;
        }
        if (sameFile(fd.get(), path))
            return fd.release();
    }
    *error = QStringLiteral("%1: keeps changing under us").arg(path);
    return -1;
}

} // namespace

VirtualPort::~VirtualPort()
{
    close();
}

bool VirtualPort::open(const QString &name, QString *error)
{
    close();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) {
        *error = QStringLiteral("no runtime folder (XDG_RUNTIME_DIR)");
        return false;
    }
    const QString folder = runtime + QStringLiteral("/zmconf/ports");
    if (!makePrivateFolder(runtime + QStringLiteral("/zmconf"), error) || !makePrivateFolder(folder, error))
        return false;

    const QString link = folder + QLatin1Char('/') + name;
    const QString lockPath = link + QStringLiteral(".lock");
    UniqueFd lock(takeLock(lockPath, error));
    if (lock.get() < 0)
        return false;

    UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY));
    if (master.get() < 0) {
        *error = systemError(QStringLiteral("posix_openpt"));
        return false;
    }
    char device[128];
    if (::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0 ||
        ::ptsname_r(master.get(), device, sizeof device) != 0) {
        *error = systemError(QStringLiteral("pseudo-terminal"));
        return false;
    }
    if (::fcntl(master.get(), F_SETFD, FD_CLOEXEC) != 0 || ::fcntl(master.get(), F_SETFL, O_NONBLOCK) != 0) {
        *error = systemError(QStringLiteral("pseudo-terminal"));
        return false;
    }
    UniqueFd slave(::open(device, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (slave.get() < 0) {
        *error = systemError(QString::fromLocal8Bit(device));
        return false;
    }
    termios raw{};
    if (::tcgetattr(slave.get(), &raw) != 0) {
        *error = systemError(QString::fromLocal8Bit(device));
        return false;
    }
    ::cfmakeraw(&raw);
    ::cfsetispeed(&raw, B9600);
    ::cfsetospeed(&raw, B9600);
    if (::tcsetattr(slave.get(), TCSANOW, &raw) != 0) {
        *error = systemError(QString::fromLocal8Bit(device));
        return false;
    }

    const QByteArray linkName = QFile::encodeName(link);
    bool replaced = false;
    int linked = ::symlink(device, linkName.constData());
    if (linked != 0 && errno == EEXIST) {
        // A run that was killed could not remove its link; the name is ours now.
        replaced = true;
        linked = ::unlink(linkName.constData()) == 0 ? ::symlink(device, linkName.constData()) : -1;
    }
    if (linked != 0) {
        *error = systemError(link);
        ::unlink(QFile::encodeName(lockPath).constData());
        return false;
    }

    m_master = master.release();
    m_slave = slave.release();
    m_lock = lock.release();
    m_lockPath = lockPath;
    m_device = QString::fromLocal8Bit(device);
    m_link = link;
    m_replaced = replaced;
    return true;
}

void VirtualPort::releaseAbandonedExclusive() const
{
    if (m_slave < 0)
        return;
    int exclusive = 0;
    if (::ioctl(m_slave, TIOCGEXCL, &exclusive) != 0 || !exclusive)
        return;
    // Whether a client is still there is read from the kernel's lock table,
    // not found out by taking the client's lock: a client opening in that
    // moment would find the port busy. Our own slave fd holds no lock. A
    // client sets the flag only once it holds its lock, and one that finds
    // the flag set does not stay, so a flag without a lock was left by a
    // client that is gone. (Should one client leave and the next take the
    // port just between our looking and our clearing, the next keeps its
    // lock but loses the flag.) An unreadable table tells nothing; the flag
    // then stays.
    struct stat slave {};
    if (::fstat(m_slave, &slave) != 0)
        return;
    const zm::LockTable locks;
    if (!locks.isRead() || locks.holder(slave))
        return;
    ::ioctl(m_slave, TIOCNXCL);
}

int VirtualPort::unreadBytes() const
{
    int n = 0;
    return m_slave >= 0 && ::ioctl(m_slave, FIONREAD, &n) == 0 ? n : 0;
}

void VirtualPort::close()
{
    if (!m_link.isEmpty() && linkTarget(m_link) == QFile::encodeName(m_device))
        ::unlink(QFile::encodeName(m_link).constData());
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_lock >= 0) {
        if (sameFile(m_lock, m_lockPath))
            ::unlink(QFile::encodeName(m_lockPath).constData());
        ::close(m_lock);
    }
    m_master = -1;
    m_slave = -1;
    m_lock = -1;
    m_lockPath.clear();
    m_device.clear();
    m_link.clear();
    m_replaced = false;
}

} // namespace zmsim
