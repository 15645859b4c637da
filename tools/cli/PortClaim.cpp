// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortClaim.h"

#include "comm/SerialDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zmcli {
namespace {

// Maps a port to its lock file and guards that file with flock, so that one process at a time can
// claim a device. Names, paths and symbolic links are first resolved to one device path, so they
// all lead to the same file. The lock is the claim, while the text inside only tells others who
// holds it. take() keeps the locked descriptor open until release(), and mayUse() probes the lock
// without keeping it.
QString claimPath(const QByteArray &port)
{
    QByteArray device = PortClaim::deviceOf(port);
    if (device.startsWith('/'))
        device = device.mid(1);
    // A file name cannot hold slashes, so /dev/ttyUSB0 becomes dev_ttyUSB0.
    device.replace('/', '_');
    const QString dir =
        QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/zmconf/claims");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + QFile::decodeName(device);
}

QString holderOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.read(512)).trimmed() : QString();
}

bool sameFile(int fd, const QString &path)
{
    // Device and inode together identify a file. A path that no longer exists fails stat and
    // counts as different.
    struct stat a {};
    struct stat b {};
    return ::fstat(fd, &a) == 0 && ::stat(QFile::encodeName(path).constData(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

PortClaim::~PortClaim()
{
    release();
}

QByteArray PortClaim::deviceOf(const QByteArray &port)
{
    QByteArray path = port;
    if (!port.startsWith('/')) {
        path.clear();
        for (const zm::SerialDeviceStruct &p : TSerialDevice::ListPorts()) {
            if (p.Name == port)
                path = p.DevicePath;
        }
        if (path.isEmpty())
            return port;
    }
    const QString canonical = QFileInfo(QFile::decodeName(path)).canonicalFilePath();
    // The canonical path is empty when the device does not exist, for example when unplugged. The
    // path as given then names the claim.
    return canonical.isEmpty() ? path : QFile::encodeName(canonical);
}

bool PortClaim::take(const QByteArray &port, const QString &owner, QString *holder)
{
    // One object holds at most one claim, so an earlier one is given up even if the new one fails.
    release();
    const QString path = claimPath(port);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        *holder = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        *holder = holderOf(path);
        ::close(fd);
        return false;
    }
    // The file may have been replaced between the open and the lock by one
    // that a holder deleted: then the lock is on nothing.
    if (!sameFile(fd, path)) {
        ::close(fd);
        return take(port, owner, holder);
    }
    const QByteArray text = owner.toUtf8() + '\n';
    // Truncating first keeps the tail of a longer, older text from remaining. A failed write is
    // ignored, as the lock already holds.
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, text.constData(), static_cast<size_t>(text.size()), 0);
    m_fd = fd;
    return true;
}

void PortClaim::release()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}

bool PortClaim::mayUse(const QByteArray &port, QString *holder)
{
    const QString path = claimPath(port);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true; // never claimed
    // A shared lock lets several processes probe at the same time without taking each other for a
    // holder.
    const bool free = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    ::close(fd);
    if (free)
        return true;
    // Our parent's claim: the inherited descriptor is the one holding the
    // lock, so taking it again through that descriptor succeeds.
    bool ok = false;
    const int inherited = qEnvironmentVariableIntValue("ZMCONF_CLAIM_FD", &ok);
    // The file comparison comes first, so a descriptor for another port's claim does not count.
    if (ok && inherited >= 0 && sameFile(inherited, path) && ::flock(inherited, LOCK_EX | LOCK_NB) == 0)
        return true;
    *holder = holderOf(path);
    return false;
}

} // namespace zmcli
