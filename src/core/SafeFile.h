// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The one way the programs write and read their files (.cfg, ConfigZM.err,
// ZM21conf.ini, the terminal's files, zmconf-cli's output and reports).
//
// Writing walks the path itself, one name at a time, and follows a symbolic
// link only where the kernel's protected-symlinks rule would: the link is the
// user's own, or its folder is not world-writable, or the link belongs to
// the folder's owner (the kernel asks this of sticky folders only; here every
// world-writable folder counts). Anyone can plant a link in /tmp; following
// it would let a save replace the file it points to. The check is ours, not
// the kernel's, because a replacement renames a new file over the link's
// target, which the kernel's own rule never sees. Nothing here ever blocks on a FIFO or
// a device: they are opened non-blocking, and a stream that stops taking data
// ends the write after a while instead of hanging.
//
// Reading takes regular files only, opened non-blocking and read up to a
// bound, so a FIFO, /dev/zero or a huge file cannot stall or exhaust a
// program that reads it at start.

namespace zm {

// Why a file could not be written or read, as a value: the window words it
// in its boxes, zmconf-cli in its stderr lines.
struct FileFailure {
    enum class Kind {
        None,
        Missing,         // reading: the file does not exist
        MissingFolder,   // a folder on the way does not exist (or is a file)
        Folder,          // the target is a folder
        Fifo,            // a named pipe where a file is needed
        Device,          // a character or block device where a file is needed
        Socket,          // a socket
        NotRegular,      // something else that is not a regular file
        UnsafeLink,      // another user's link in a folder everyone may write to
        ReadOnlyFolder,  // no file may be created in the folder
        ReadOnlyDisk,    // the file system is mounted read-only
        DiskFull,        // no space left, or the quota is used up
        WritePermission, // the file may not be written
        ReadPermission,  // the file may not be read
        NoReader,        // a FIFO nobody reads from
        TooLarge,        // reading: beyond the bound
        TimedOut,        // a stream took no data for a long time
        System,          // anything else: the system's own words
    };
    Kind kind = Kind::None;
    int error = 0;      // the errno behind it, when there is one
    QString link;       // UnsafeLink: the link, as the path names it
    unsigned owner = 0; // UnsafeLink: the link's owner
    qint64 bound = 0;   // TooLarge: the bound in bytes

    bool failed() const { return kind != Kind::None; }
};

// The reason in words a user can act on.
QString fileFailureText(const FileFailure &failure);

// Writes one file. Replace writes a temporary file in the target's folder and
// renames it over the target when everything was written and synced: a
// failed write leaves the previous file byte for byte; the previous file's
// permission bits are kept. Stream is Replace for a regular or missing file
// and writes straight into a character device, a FIFO or a pipe such as
// /dev/stdout (nothing is replaced there). Append adds to a regular file,
// creating it when missing, and refuses anything else.
class FileWriter {
public:
    enum class Mode { Replace, Stream, Append };

    FileWriter() = default;
    ~FileWriter(); // an unfinished replacement is dropped; the target stays
    FileWriter(const FileWriter &) = delete;
    FileWriter &operator=(const FileWriter &) = delete;

    // False leaves nothing open and nothing created, with why in failure().
    bool open(const QString &path, Mode mode);
    bool isOpen() const { return m_fd >= 0; }
    // True when the target is written in place (a device, FIFO or pipe).
    bool isStream() const { return m_stream; }
    // All bytes or false; after a false the writer stays open but commit()
    // refuses, so a partial replacement never lands.
    bool write(const QByteArray &bytes);
    // Replace: sync and rename over the target. Otherwise: close. False when
    // anything failed since open().
    bool commit();
    // Drops a replacement (the target stays as it was); closes the rest.
    void cancel();
    // An append or a stream only: hands the open descriptor to the caller,
    // who closes it; the writer is closed. -1 for a replacement.
    int release();

    const FileFailure &failure() const { return m_failure; }

private:
    bool fail(FileFailure::Kind kind, int error = 0);
    void closeAll();

    int m_fd = -1;
    int m_dir = -1; // Replace: the target's folder
    QByteArray m_name;
    QByteArray m_temp;
    bool m_stream = false;
    bool m_broken = false;
    FileFailure m_failure;
};

// Writes bytes to path at once; false with the reason in *failure.
bool writeFileSafely(const QString &path, const QByteArray &bytes, FileWriter::Mode mode,
                     FileFailure *failure = nullptr);

// True when a replacement of path would be allowed: every link on the way
// passes the rule, the folder exists, and the target is a regular file or
// missing. For writers that are not ours (QSettings); they still race.
bool mayReplaceFile(const QString &path, FileFailure *failure = nullptr);

// Reads a regular file whole, up to maxBytes; a FIFO, a device or a folder
// is refused (Fifo, Device, ...). Never blocks. A larger file is refused
// (TooLarge), or, when cut is given, its first maxBytes are read and *cut
// says that there was more.
bool readFileSafely(const QString &path, qint64 maxBytes, QByteArray *data, FileFailure *failure = nullptr,
                    bool *cut = nullptr);

} // namespace zm
