// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationReport.h"

#include "core/SafeFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zmcli {
namespace {

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

int openReportFile(const QString &path, QString *error)
{
    zm::FileWriter writer;
    if (!writer.open(path, zm::FileWriter::Mode::Append)) {
        const zm::FileFailure::Kind kind = writer.failure().kind;
        if (kind != zm::FileFailure::Kind::Device && kind != zm::FileFailure::Kind::Fifo) {
            *error = zm::fileFailureText(writer.failure());
            return -1;
        }
        if (!writer.open(path, zm::FileWriter::Mode::Stream)) {
            *error = zm::fileFailureText(writer.failure());
            return -1;
        }
    }
    const int fd = writer.release();
    // Opened without blocking so that opening cannot hang; a line is then
    // written whole or not at all, which a blocking descriptor gives.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

StationReport::~StationReport()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool StationReport::open(const QString &path, QString *error)
{
    m_fd = openReportFile(path, error);
    if (m_fd < 0)
        return false;
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        *error = QStringLiteral("not a file");
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    return true;
}

bool StationReport::append(const QByteArray &line, QString *error)
{
    if (m_fd < 0) {
        *error = errnoText(EBADF);
        return false;
    }
    // Stations sharing one report take turns, so that a line cut off can be
    // taken back without touching another's.
    (void)::flock(m_fd, LOCK_EX);
    struct stat before {};
    const bool regular = ::fstat(m_fd, &before) == 0 && S_ISREG(before.st_mode);
    ssize_t written;
    do {
        written = ::write(m_fd, line.constData(), static_cast<size_t>(line.size()));
    } while (written < 0 && errno == EINTR);
    int writeError = written < 0 ? errno : 0;
    if (written >= 0 && written < line.size()) {
        // The file took part of it: the rest tells why.
        const ssize_t rest =
            ::write(m_fd, line.constData() + written, static_cast<size_t>(line.size() - written));
        writeError = rest < 0 ? errno : ENOSPC;
    }
    bool ok = writeError == 0;
    if (!ok && written > 0 && regular)
        (void)!::ftruncate(m_fd, before.st_size);
    if (ok && ::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS) {
        // Written but maybe not kept: as good as lost.
        ok = false;
        *error = errnoText(errno);
    } else if (!ok) {
        *error = errnoText(writeError);
    }
    (void)::flock(m_fd, LOCK_UN);
    return ok;
}

} // namespace zmcli
