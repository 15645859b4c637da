// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SafeFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <utility>

#include <optional>

namespace zm {
namespace {

using Kind = FileFailure::Kind;

// The kernel's own limit on links followed in one path.
constexpr int kMaxLinks = 40;
// A stream that takes no byte for this long is given up.
constexpr int kStreamStallMs = 30000;

// Owns one descriptor and closes it when it goes out of scope, so the early returns in resolve()
// and open() leak nothing. Declaring the moves removes the copies: two owners would close the same
// number twice, the second time perhaps hitting an unrelated file. A negative value means that
// nothing is held.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd)
        : m_fd(fd)
    {
    }
    ~Fd() { reset(); }
    Fd(Fd &&other) noexcept
        : m_fd(other.release())
    {
    }
    Fd &operator=(Fd &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = other.release();
        }
        return *this;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// Names the type of an object that is not an ordinary file. Whatever the tests do not catch, a
// symbolic link for one, comes out as NotRegular.
Kind kindOfMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISFIFO(mode))
        return Kind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Kind::Device;
    if (S_ISSOCK(mode))
        return Kind::Socket;
    return Kind::NotRegular;
}

// errno of a failed creation or write, in the user's terms.
Kind kindOfWriteError(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return Kind::DiskFull;
    case EROFS:
        return Kind::ReadOnlyDisk;
    case ENOENT:
    case ENOTDIR:
        return Kind::MissingFolder;
    default:
        return Kind::System;
    }
}

// The protected-symlinks rule: a link is followed when it is ours, when its
// folder is not world-writable, or when it belongs to the folder's owner.
bool mayFollow(const struct stat &link, const struct stat &folder)
{
    // For a process of user 1000, a link of user 1001 in a world-writable folder owned by root
    // fails all three tests and is refused; the same link in a folder with mode 0755 passes the
    // second.
    return link.st_uid == ::geteuid() || !(folder.st_mode & S_IWOTH) || link.st_uid == folder.st_uid;
}

// Empty pieces vanish, so "/a//b" and "a/b/" both give a, b; the caller must look at the leading
// and trailing slash itself.
QList<QByteArray> pieces(const QByteArray &path)
{
    QList<QByteArray> result;
    for (const QByteArray &piece : path.split('/'))
        if (!piece.isEmpty())
            result.append(piece);
    return result;
}

// Where a write lands: a folder and a name in it (not a link), or, for a
// link the kernel makes (/proc/self/fd/1), the object itself.
struct Target {
    Fd folder;
    QByteArray name;
    bool exists = false;
    struct stat st {};
    Fd object; // an O_PATH descriptor of a /proc link's object
};

bool onProc(int folder)
{
    struct statfs fs {};
    return ::fstatfs(folder, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// Walks the path one name at a time and holds the folder reached so far as a descriptor, so a
// folder renamed or swapped meanwhile cannot redirect the steps already taken. Links are read here
// instead of by the kernel, which lets mayFollow() judge each one. On success target holds either
// folder and name, with exists telling whether the name is there, or just the object of a proc
// link. A missing last name is a success, since the write may create it; a missing folder is not.
bool resolve(const QString &pathText, Target &target, FileFailure &failure)
{
    const QByteArray path = QFile::encodeName(pathText);
    auto fail = [&failure](Kind kind, int error = 0) {
        failure.kind = kind;
        failure.error = error;
        return false;
    };
    if (path.isEmpty())
        return fail(Kind::MissingFolder, ENOENT);
    Fd folder(::open(path.startsWith('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return fail(Kind::System, errno);
    // "x.cfg/" names a folder, whatever x.cfg is.
    if (path.endsWith('/'))
        return fail(Kind::Folder);
    QList<QByteArray> rest = pieces(path);
    QByteArray walked = path.startsWith('/') ? QByteArray("/") : QByteArray();
    int links = 0;
    while (!rest.isEmpty()) {
        const QByteArray name = rest.takeFirst();
        const bool last = rest.isEmpty();
        if (name == "." || name == "..") {
            if (last)
                return fail(Kind::Folder);
            if (name == "..") {
                // Going up starts from the folder really reached, so after a link the parent is
                // that of the link's destination, as the kernel does it.
                Fd up(::openat(folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (!up.valid())
                    return fail(Kind::System, errno);
                folder = std::move(up);
            }
            continue;
        }
        // The name itself, never what it points to: a link's owner is
        // judged on the very link that is then read.
        Fd node(::openat(folder.get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!node.valid()) {
            const int error = errno;
            if (error == ENOENT && last) {
                target.folder = std::move(folder);
                target.name = name;
                target.exists = false;
                return true;
            }
            return fail(error == ENOENT || error == ENOTDIR ? Kind::MissingFolder : Kind::System, error);
        }
        struct stat st {};
        if (::fstat(node.get(), &st) != 0)
            return fail(Kind::System, errno);
        const QByteArray here = walked + (walked.isEmpty() || walked.endsWith('/') ? "" : "/") + name;
        if (S_ISLNK(st.st_mode)) {
            // The count runs over the whole path, so links that point at each other end with ELOOP
            // instead of looping for ever.
            if (++links > kMaxLinks)
                return fail(Kind::System, ELOOP);
            struct stat folderStat {};
            if (::fstat(folder.get(), &folderStat) != 0)
                return fail(Kind::System, errno);
            if (!mayFollow(st, folderStat)) {
                failure.link = QFile::decodeName(here);
                failure.owner = st.st_uid;
                return fail(Kind::UnsafeLink);
            }
            if (onProc(folder.get())) {
                // /proc/self/fd/N names an object, not a path ("pipe:[4711]"):
                // the kernel follows it, and only it knows where it leads.
                Fd object(::openat(folder.get(), name.constData(), O_PATH | O_CLOEXEC));
                struct stat ost {};
                if (!object.valid() || ::fstat(object.get(), &ost) != 0)
                    return fail(Kind::System, errno);
                // A proc link to a folder, such as /proc/self, is a step on the way, and the walk
                // goes on inside it.
                if (S_ISDIR(ost.st_mode) && !last) {
                    folder = std::move(object);
                    walked = here;
                    continue;
                }
                if (!last)
                    return fail(Kind::MissingFolder, ENOTDIR);
                target.object = std::move(object);
                target.st = ost;
                target.exists = true;
                return true;
            }
            QByteArray text(PATH_MAX, '\0');
            // An empty name makes readlinkat() read the link already held in node, the one whose
            // owner was checked. A result that fills the whole buffer may have been shortened, so
            // it is refused.
            const ssize_t n = ::readlinkat(node.get(), "", text.data(), size_t(text.size()));
            if (n <= 0 || n >= text.size())
                return fail(Kind::System, n < 0 ? errno : ENAMETOOLONG);
            text.truncate(n);
            if (text.startsWith('/')) {
                Fd root(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (!root.valid())
                    return fail(Kind::System, errno);
                folder = std::move(root);
                walked = "/";
            }
            if (text.endsWith('/') && last)
                return fail(Kind::Folder);
            // The link's own names go before those still to come: with rest holding d, a link to
            // "b/c" leaves b, c, d. A relative link goes on from folder, which still is the one
            // that holds the link.
            rest = pieces(text) + rest;
            continue;
        }
        if (last) {
            target.folder = std::move(folder);
            target.name = name;
            target.exists = true;
            target.st = st;
            return true;
        }
        if (!S_ISDIR(st.st_mode))
            return fail(Kind::MissingFolder, ENOTDIR);
        folder = std::move(node);
        walked = here;
    }
    return fail(Kind::Folder);
}

// A write into a pipe whose reader has gone must fail with EPIPE, not end
// the program: SIGPIPE is held back for this thread and a raised one taken.
class HoldSigpipe {
public:
    HoldSigpipe()
    {
        sigemptyset(&m_set);
        sigaddset(&m_set, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_set, &m_old);
        sigset_t pending;
        sigpending(&pending);
        // A SIGPIPE already waiting before the write belongs to someone else; the destructor must
        // leave it pending.
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
    }
    ~HoldSigpipe()
    {
        if (!m_wasPending) {
            sigset_t pending;
            sigpending(&pending);
            if (sigismember(&pending, SIGPIPE) == 1) {
                // The zero timeout takes the pending signal without waiting. It has to go before
                // the old mask returns, or unblocking could deliver it and end the program.
                const struct timespec none {
                };
                sigtimedwait(&m_set, nullptr, &none);
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    HoldSigpipe(const HoldSigpipe &) = delete;
    HoldSigpipe &operator=(const HoldSigpipe &) = delete;

private:
    sigset_t m_set;
    sigset_t m_old;
    bool m_wasPending = false;
};

QString userName(unsigned uid)
{
    struct passwd entry {};
    struct passwd *found = nullptr;
    char buffer[1024];
    // A user without an entry, or one whose entry does not fit the buffer, is shown by number.
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

} // namespace

QString fileFailureText(const FileFailure &failure)
{
    auto tr = [](const char *text) { return QCoreApplication::translate("zm::SafeFile", text); };
    switch (failure.kind) {
    case Kind::None:
        return QString();
    case Kind::Missing:
        return tr("Файл не найден.");
    case Kind::MissingFolder:
        return tr("Папка не существует.");
    case Kind::Folder:
        return tr("Это папка, а не файл.");
    case Kind::Fifo:
        return tr("Это именованный канал (FIFO), а не файл.");
    case Kind::Device:
        return tr("Это файл устройства, а не обычный файл.");
    case Kind::Socket:
        return tr("Это сокет, а не файл.");
    case Kind::NotRegular:
        return tr("Это не обычный файл.");
    case Kind::UnsafeLink:
        return tr("%1 — символическая ссылка пользователя %2 в папке, открытой на запись всем. По такой "
                  "ссылке "
                  "запись не выполняется: она заменила бы чужой файл.")
            .arg(failure.link, userName(failure.owner));
    case Kind::ReadOnlyFolder:
        return tr("Папка доступна только для чтения: в ней нельзя создать файл.");
    case Kind::ReadOnlyDisk:
        return tr("Диск смонтирован только для чтения.");
    case Kind::DiskFull:
        return tr("На диске нет места (или исчерпана квота).");
    case Kind::WritePermission:
        return tr("Нет прав на запись в этот файл.");
    case Kind::ReadPermission:
        return tr("Нет прав на чтение этого файла.");
    case Kind::NoReader:
        return tr("Из этого канала (FIFO) никто не читает.");
    case Kind::TooLarge:
        return tr("Файл больше %1 байт.").arg(failure.bound);
    case Kind::TimedOut:
        return tr("Получатель не принимает данные.");
    case Kind::System:
        break;
    }
    return QString::fromLocal8Bit(std::strerror(failure.error)) + QLatin1Char('.');
}

FileWriter::~FileWriter()
{
    // A writer dropped before commit() leaves no temporary file behind, and a file being replaced
    // keeps its old content.
    cancel();
}

bool FileWriter::fail(FileFailure::Kind kind, int error)
{
    m_failure.kind = kind;
    m_failure.error = error;
    return false;
}

void FileWriter::closeAll()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_dir >= 0)
        ::close(m_dir);
    m_fd = -1;
    m_dir = -1;
    m_temp.clear();
    m_name.clear();
    m_stream = false;
}

void FileWriter::cancel()
{
    if (m_dir >= 0 && !m_temp.isEmpty())
        ::unlinkat(m_dir, m_temp.constData(), 0);
    closeAll();
}

int FileWriter::release()
{
    // Only a descriptor opened for Append or Stream can be handed out. In a replacement the bytes
    // would stay in the temporary file, since nobody would rename it; then the result is -1 and
    // the writer is unchanged. The caller has to close what it gets.
    if (m_fd < 0 || !m_temp.isEmpty())
        return -1;
    const int fd = std::exchange(m_fd, -1);
    closeAll();
    return fd;
}

// Asks resolve() where the path leads, then takes one of four ways: a proc link's object is
// reopened, Append opens the file itself, Stream opens a device or FIFO directly, and a regular or
// new file otherwise gets a temporary file that commit() renames. Stream onto a regular or new
// file therefore behaves like Replace. A write still under way is cancelled first.
bool FileWriter::open(const QString &path, Mode mode)
{
    cancel();
    m_failure = FileFailure();
    m_broken = false;
    // A name that turns into a link between the walk and the open (O_NOFOLLOW
    // says so) is walked again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Target target;
        if (!resolve(path, target, m_failure))
            return false;
        const mode_t type = target.st.st_mode & S_IFMT;
        const bool regularOrNew = !target.exists || type == S_IFREG;
        const bool streamable = type == S_IFCHR || type == S_IFIFO;

        if (target.object.valid()) {
            // A /proc link: only a stream can go there.
            if (mode == Mode::Replace || !(streamable || type == S_IFREG))
                return fail(type == S_IFREG ? Kind::NotRegular : kindOfMode(target.st.st_mode));
            // An O_PATH descriptor cannot be written to, so the same object is opened anew through
            // its number. A regular file gets O_APPEND: what it already holds stays, and the new
            // bytes go to its end.
            const QByteArray reopen = "/proc/self/fd/" + QByteArray::number(target.object.get());
            const int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (type == S_IFREG ? O_APPEND : 0);
            m_fd = ::open(reopen.constData(), flags);
            // O_NONBLOCK makes opening a FIFO without a reader fail with ENXIO at once instead of
            // waiting for one.
            if (m_fd < 0)
                return fail(errno == ENXIO ? Kind::NoReader : kindOfWriteError(errno), errno);
            m_stream = true;
            return true;
        }

        if (mode == Mode::Append) {
            if (!regularOrNew)
                return fail(kindOfMode(target.st.st_mode));
            const int fd = ::openat(
                target.folder.get(), target.name.constData(),
                O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
            if (fd < 0) {
                const int error = errno;
                if (error == ELOOP)
                    continue;
                if (error == ENXIO)
                    return fail(Kind::Fifo, error);
                if (error == EACCES || error == EPERM)
                    return fail(target.exists ? Kind::WritePermission : Kind::ReadOnlyFolder, error);
                return fail(kindOfWriteError(error), error);
            }
            Fd opened(fd);
            struct stat st {};
            if (::fstat(fd, &st) != 0)
                return fail(Kind::System, errno);
            // The open itself may have met something other than what resolve() saw, such as a FIFO
            // put there since; only the descriptor's own type counts.
            if (!S_ISREG(st.st_mode))
                return fail(kindOfMode(st.st_mode));
            m_fd = opened.release();
            return true;
        }

        if (!regularOrNew) {
            if (mode == Mode::Stream && streamable) {
                const int fd = ::openat(target.folder.get(), target.name.constData(),
                                        O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
                if (fd < 0) {
                    if (errno == ELOOP)
                        continue;
                    return fail(errno == ENXIO                      ? Kind::NoReader
                                : errno == EACCES || errno == EPERM ? Kind::WritePermission
                                                                    : kindOfWriteError(errno),
                                errno);
                }
                Fd opened(fd);
                struct stat st {};
                if (::fstat(fd, &st) != 0 || (st.st_mode & S_IFMT) != type)
                    return fail(kindOfMode(st.st_mode));
                m_fd = opened.release();
                m_stream = true;
                return true;
            }
            return fail(kindOfMode(target.st.st_mode));
        }

        // Replace: a new file beside the target, renamed over it at commit.
        for (int tries = 0; tries < 16 && m_fd < 0; ++tries) {
            const QByteArray temp =
                ".zmconf-" + QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".tmp";
            // O_EXCL accepts only a name that did not exist, so no other file is overwritten; a
            // clash draws another random name, up to 16 times. The file must lie in the target's
            // folder because a rename cannot cross file systems.
            const int fd = ::openat(target.folder.get(), temp.constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0) {
                const int error = errno;
                if (error == EEXIST)
                    continue;
                if (error == EACCES || error == EPERM)
                    return fail(Kind::ReadOnlyFolder, error);
                return fail(kindOfWriteError(error), error);
            }
            m_fd = fd;
            m_temp = temp;
        }
        if (m_fd < 0)
            return fail(Kind::System, EEXIST);
        // The new file is given the permission bits of the one it replaces: 0600 stays 0600
        // instead of what 0666 and the umask would give.
        if (target.exists)
            ::fchmod(m_fd, target.st.st_mode & 07777);
        // The folder descriptor must outlive target, which would close it on return; commit()
        // renames in this very folder even if the path has changed meanwhile.
        m_dir = target.folder.release();
        m_name = target.name;
        return true;
    }
    return fail(Kind::System, ELOOP);
}

// Writes all bytes or fails; one system call may take fewer than asked, so done moves on until the
// end. After a failure m_broken stays set and commit() refuses, but what a stream has already
// taken cannot be called back.
bool FileWriter::write(const QByteArray &bytes)
{
    if (m_fd < 0)
        return false;
    std::optional<HoldSigpipe> hold;
    if (m_stream)
        hold.emplace();
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A non-blocking stream that is full answers EAGAIN. The wait of 30000 ms starts afresh
        // each time, so a slow reader that keeps taking bytes is not given up. When the other end
        // has gone, poll() also returns, and the next write() reports the error.
        if (n < 0 && errno == EAGAIN) {
            struct pollfd p {
                m_fd, POLLOUT, 0
            };
            const int ready = ::poll(&p, 1, kStreamStallMs);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0) {
                m_broken = true;
                return fail(Kind::TimedOut);
            }
            continue;
        }
        m_broken = true;
        // A write() that returns 0 sets no errno, so it is reported as a full disk.
        const int error = n < 0 ? errno : ENOSPC;
        return fail(kindOfWriteError(error), error);
    }
    return true;
}

bool FileWriter::commit()
{
    if (m_fd < 0)
        return false;
    if (m_broken) {
        cancel();
        return false;
    }
    // Append and Stream have put their bytes in place already; all that is left is the close,
    // where a delayed write error can surface. Clearing m_fd first keeps closeAll() from closing
    // the number again.
    if (m_temp.isEmpty()) {
        const int fd = m_fd;
        m_fd = -1;
        const bool closed = ::close(fd) == 0 || errno == EINTR;
        const int error = errno;
        closeAll();
        return closed || fail(kindOfWriteError(error), error);
    }
    // The data must be on the disk before the name points to it: after a
    // crash the old file or the new one, never a truncated one.
    if (::fsync(m_fd) != 0 && errno != EINVAL) {
        const int error = errno;
        cancel();
        return fail(kindOfWriteError(error), error);
    }
    if (::close(m_fd) != 0 && errno != EINTR) {
        // Linux frees the number even when close() fails, so cancel() must not close it a second
        // time.
        m_fd = -1;
        const int error = errno;
        cancel();
        return fail(kindOfWriteError(error), error);
    }
    m_fd = -1;
    // The rename swaps the name in one step, so other programs see the old file or the whole new
    // one. On failure cancel() still knows m_temp and removes it.
    if (::renameat(m_dir, m_temp.constData(), m_dir, m_name.constData()) != 0) {
        const int error = errno;
        cancel();
        return fail(error == EISDIR || error == ENOTEMPTY ? Kind::Folder : kindOfWriteError(error), error);
    }
    m_temp.clear();
    closeAll();
    return true;
}

bool writeFileSafely(const QString &path, const QByteArray &bytes, FileWriter::Mode mode,
                     FileFailure *failure)
{
    FileWriter writer;
    const bool ok = writer.open(path, mode) && writer.write(bytes) && writer.commit();
    if (!ok && failure)
        *failure = writer.failure();
    if (!ok)
        writer.cancel();
    return ok;
}

// Walks the path as a Replace would but creates nothing, so folder rights and disk space are not
// tested. A path where no file exists yet is accepted; its folder must exist.
bool mayReplaceFile(const QString &path, FileFailure *failure)
{
    FileFailure why;
    Target target;
    bool ok = resolve(path, target, why);
    if (ok && (target.object.valid() || (target.exists && !S_ISREG(target.st.st_mode)))) {
        why.kind = target.object.valid() ? Kind::NotRegular : kindOfMode(target.st.st_mode);
        ok = false;
    }
    if (!ok && failure)
        *failure = why;
    return ok;
}

// cut decides what happens to a file above maxBytes: without it the read fails with TooLarge, with
// it the first maxBytes bytes are returned and *cut is true. On failure *data is left as it was.
// Unlike resolve(), this lets the kernel follow links.
bool readFileSafely(const QString &path, qint64 maxBytes, QByteArray *data, FileFailure *failure, bool *cut)
{
    if (cut)
        *cut = false;
    auto fail = [failure](Kind kind, int error = 0, qint64 bound = 0) {
        if (failure) {
            *failure = FileFailure();
            failure->kind = kind;
            failure->error = error;
            failure->bound = bound;
        }
        return false;
    };
    const QByteArray name = QFile::encodeName(path);
    // Not even opened when it is no file: opening a serial port raises its
    // DTR line, which resets some boards. fstat below closes the race.
    struct stat seen {};
    if (::stat(name.constData(), &seen) == 0 && !S_ISREG(seen.st_mode))
        return fail(kindOfMode(seen.st_mode));
    Fd fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        const int error = errno;
        return fail(error == ENOENT    ? Kind::Missing
                    : error == ENOTDIR ? Kind::MissingFolder
                    : error == EACCES  ? Kind::ReadPermission
                                       : Kind::System,
                    error);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return fail(Kind::System, errno);
    if (!S_ISREG(st.st_mode))
        return fail(kindOfMode(st.st_mode));
    if (st.st_size > maxBytes && !cut)
        return fail(Kind::TooLarge, 0, maxBytes);
    // The size is a hint only (a file may grow, /proc says 0): read one byte
    // past the bound to learn whether it was kept.
    QByteArray bytes(qsizetype(std::min<qint64>(st.st_size, maxBytes) + 1), '\0');
    qint64 got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // With a bound of 10 the buffer ends at 11 bytes: a file of exactly 10 leaves room for
            // one more read, which returns 0, while an eleventh byte proves the file too large.
            if (got > maxBytes)
                break;
            // A /proc file that reports size 0 starts with a buffer of one byte, which then grows
            // to 4098 if the bound allows.
            bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, got * 2 + 4096)));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(Kind::System, errno);
        if (n == 0)
            break;
        got += n;
    }
    if (got > maxBytes && !cut)
        return fail(Kind::TooLarge, 0, maxBytes);
    if (got > maxBytes) {
        *cut = true;
        got = maxBytes;
    }
    bytes.truncate(qsizetype(got));
    if (data)
        *data = bytes;
    if (failure)
        *failure = FileFailure();
    return true;
}

} // namespace zm
