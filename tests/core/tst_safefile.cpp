// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SafeFile.h"
#include "support/ActAsNobody.h"
#include "support/OpenWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using zm::FileFailure;
using zm::FileWriter;
using Kind = FileFailure::Kind;
using Mode = FileWriter::Mode;

// The test tables keep their cells as meta-type values, so addColumn() and QFETCH need both enums
// declared. The macro specialises a Qt template and therefore has to stand outside any namespace.
Q_DECLARE_METATYPE(FileFailure::Kind)
Q_DECLARE_METATYPE(FileWriter::Mode)

namespace {

// The same number is written out in linkAsNobody(); the two must stay equal, or the owner checks
// fail.
constexpr uid_t kNobody = 65534;

// A file that cannot be opened reads as empty, so a comparison with non-empty bytes also proves
// that it is there and readable.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Gives the bytes that system calls take. The result is a temporary, so its constData() is valid
// only within the statement that calls native().
QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// The link is made by the user "nobody" itself, as an attacker would make it.
bool linkAsNobody(const QString &target, const QString &link)
{
    // setpriv changes user and group and drops the extra groups before it runs ln, which itself
    // needs root. A program that cannot start, crashes or exits with an error gives a non-zero
    // result, so each of these returns false.
    return QProcess::execute(QStringLiteral("setpriv"),
                             {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups"), QStringLiteral("ln"), QStringLiteral("-s"),
                              target, link}) == 0;
}

uid_t ownerOf(const QString &path)
{
    struct stat st {};
    // lstat() reports the owner of the link itself, where stat() would report that of its target.
    // On failure the result is uid_t(-1), which matches neither root nor nobody.
    return ::lstat(native(path).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
}

// Bytes that reached a reader end, without waiting for more.
QByteArray drain(int fd)
{
    QByteArray got;
    char buffer[4096];
    ssize_t n;
    // The descriptor must be non-blocking. read() then gives -1 when the pipe is empty but still
    // has a writer, and 0 when the last writer is gone; both end the loop. A blocking descriptor
    // would wait here until the alarm.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        got.append(buffer, qsizetype(n));
    return got;
}

} // namespace

// Most rows carry a short word such as "fifo". The test function builds the matching object in a
// temporary folder, calls writeFileSafely() or readFileSafely(), and compares the reported
// FileFailure as well as what is left on disk. Qt Test runs init() and cleanup() around every row,
// so each row has its own 60 seconds.
class TestSafeFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void write_followsALinkOnlyWhereSafe_data();
    void write_followsALinkOnlyWhereSafe();
    void stream_writesIntoPipesAndDevices_data();
    void stream_writesIntoPipesAndDevices();
    void replace_refusesWhatIsNoFileAndKeepsIt_data();
    void replace_refusesWhatIsNoFileAndKeepsIt();
    void replace_keepsThePermissionBits();
    void append_takesRegularFilesOnly_data();
    void append_takesRegularFilesOnly();
    void read_takesRegularFilesUpToTheBound_data();
    void read_takesRegularFilesUpToTheBound();
    void failure_isSaidInWordsAUserActsOn_data();
    void failure_isSaidInWordsAUserActsOn();
};

// Nothing here may block: a test that hangs is killed and fails.
void TestSafeFile::init()
{
    ::alarm(60);
}

// Cancels the pending alarm, so that it cannot go off after the row has ended.
void TestSafeFile::cleanup()
{
    ::alarm(0);
}

// A link is followed if the writer owns it, if the owner of its folder owns it, or if others
// cannot write to that folder. The rows change one of these conditions at a time.
void TestSafeFile::write_followsALinkOnlyWhereSafe_data()
{
    QTest::addColumn<FileWriter::Mode>("mode");
    QTest::addColumn<bool>("linkByNobody");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("folderOfNobody");
    QTest::addColumn<QString>("shape"); // how the link stands in the path
    QTest::addColumn<bool>("followed");

    const QString last = QStringLiteral("last"); // the link is the file's name
    // The four rows inside run once for each mode, which makes twelve; the tag keeps their names
    // distinct. The three rows after the loop use Replace only.
    for (const auto &[name, mode] : {std::pair{"replace", Mode::Replace}, std::pair{"stream", Mode::Stream},
                                     std::pair{"append", Mode::Append}}) {
        const QByteArray tag = QByteArray(" (") + name + ')';
        // The folder belongs to root and the link to nobody, so the link's owner is neither the
        // writer nor the folder's owner.
        QTest::newRow("another user's link in a sticky shared folder: refused" + tag)
            << mode << true << 01777 << false << last << false;
        QTest::newRow("own link in a sticky shared folder: followed" + tag)
            << mode << false << 01777 << false << last << true;
        // With 0755 only the folder's owner can put entries there, so who owns the link does not
        // matter.
        QTest::newRow("another user's link in a private folder: followed" + tag)
            << mode << true << 0755 << false << last << true;
        QTest::newRow("link of the shared folder's owner: followed" + tag)
            << mode << true << 01777 << true << last << true;
    }
    // Linux's own protection of links covers only sticky folders that all can write to, so this
    // refusal has to come from the writer.
    QTest::newRow("another user's link in a world-writable folder without the sticky bit: refused")
        << Mode::Replace << true << 0777 << false << last << false;
    // The path given is root's own link in a private folder, and only its target is the foreign
    // link. Checking the first link alone would let this through.
    QTest::newRow("another user's link reached through an own link: refused")
        << Mode::Replace << true << 01777 << false << QStringLiteral("chain") << false;
    // Here the link is not the last name in the path but a folder before it, so every part of the
    // path needs the check.
    QTest::newRow("another user's link to a folder on the way: refused")
        << Mode::Replace << true << 01777 << false << QStringLiteral("folder") << false;
}

void TestSafeFile::write_followsALinkOnlyWhereSafe()
{
    QFETCH(FileWriter::Mode, mode);
    QFETCH(bool, linkByNobody);
    QFETCH(int, folderMode);
    QFETCH(bool, folderOfNobody);
    QFETCH(QString, shape);
    QFETCH(bool, followed);
    if (::geteuid() != 0)
        QSKIP("making a link as another user needs root (the tests run as root in CI)");

    QTemporaryDir base;
    QVERIFY(base.isValid());
    QVERIFY(::chmod(native(base.path()).constData(), 0755) == 0); // nobody must reach the shared folder
    const QString shared = base.filePath("shared");
    const QString home = base.filePath("home");
    QVERIFY(QDir(base.path()).mkdir("shared") && QDir(base.path()).mkdir("home"));
    QVERIFY(::chmod(native(home).constData(), 0700) == 0);
    // Open to all while the links are made; the row's mode is set after.
    QVERIFY(::chmod(native(shared).constData(), 01777) == 0);
    // Makes the folder's owner the same as that of the link nobody creates below.
    if (folderOfNobody)
        QVERIFY(::chown(native(shared).constData(), kNobody, kNobody) == 0);
    // The victim: root's private file.
    const QString victim = home + QStringLiteral("/notes");
    const QByteArray secret("root's notes\n");
    QVERIFY(writeAll(victim, secret));
    QVERIFY(::chmod(native(victim).constData(), 0600) == 0);

    QString link = shared + QStringLiteral("/modem.cfg");
    QString written = link; // the path the writer is given
    // The link leads to the whole private folder: shared/configs/notes would end at home/notes,
    // the victim.
    if (shape == QLatin1String("folder")) {
        link = shared + QStringLiteral("/configs");
        written = link + QStringLiteral("/notes");
        QVERIFY(linkAsNobody(home, link));
    } else if (linkByNobody) {
        QVERIFY(linkAsNobody(victim, link));
    } else {
        QVERIFY(QFile::link(victim, link));
    }
    // Adds a second step: home/mine.cfg leads to shared/modem.cfg, which leads to home/notes.
    if (shape == QLatin1String("chain")) {
        written = home + QStringLiteral("/mine.cfg");
        QVERIFY(QFile::link(link, written));
    }
    // Confirms the setup, as a link with the wrong owner would test a different rule than the row
    // names.
    QCOMPARE(ownerOf(link), linkByNobody ? kNobody : uid_t(0));
    // This has to come after the links: under 0755 nobody could not have created one here.
    QVERIFY(::chmod(native(shared).constData(), mode_t(folderMode)) == 0);
    // Hidden and system entries are listed too, so a temporary file left behind by a refused write
    // would show up in the comparison below.
    const QStringList sharedBefore = QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

    const QByteArray bytes("ZM-21\r\n*B8\r\n");
    FileFailure failure;
    const bool ok = zm::writeFileSafely(written, bytes, mode, &failure);

    QCOMPARE(ok, followed);
    QCOMPARE(QFileInfo(link).isSymLink(), true); // the link itself is never replaced
    if (followed) {
        // Append adds to the old content, while the other two modes leave only the new bytes.
        QCOMPARE(readAll(victim), mode == Mode::Append ? secret + bytes : bytes);
        return;
    }
    QCOMPARE(failure.kind, Kind::UnsafeLink);
    QCOMPARE(failure.owner, unsigned(kNobody));
    // The message has to name the link that was refused, not the path that was given. They differ
    // in the "chain" and "folder" shapes.
    QVERIFY2(zm::fileFailureText(failure).contains(link), qPrintable(zm::fileFailureText(failure)));
    QVERIFY2(zm::fileFailureText(failure).contains(QStringLiteral("nobody")),
             qPrintable(zm::fileFailureText(failure)));
    QCOMPARE(readAll(victim), secret);
    struct stat st {};
    QVERIFY(::stat(native(victim).constData(), &st) == 0);
    // The mask removes the file type bits and leaves the permissions with the setuid, setgid and
    // sticky bits.
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), sharedBefore);
    // The private folder must hold no leftover either. In the "chain" shape root's own link is
    // listed as well, and entryList() sorts by name.
    QCOMPARE(QDir(home).entryList(QDir::Files | QDir::Hidden | QDir::System),
             shape == QLatin1String("chain") ? (QStringList{"mine.cfg", "notes"}) : QStringList{"notes"});
}

void TestSafeFile::stream_writesIntoPipesAndDevices_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO with a reader") << QStringLiteral("fifo");
    QTest::newRow("pipe as /proc/self/fd/N") << QStringLiteral("proc");
    QTest::newRow("pipe as /dev/fd/N") << QStringLiteral("devfd");
    QTest::newRow("/dev/null") << QStringLiteral("null");
    // Stream mode on a regular file leaves no old bytes behind, even when the new content is
    // shorter.
    QTest::newRow("regular file: replaced whole") << QStringLiteral("file");
}

void TestSafeFile::stream_writesIntoPipesAndDevices()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray bytes("ZM-23\r\n*B2\r\nA0 ");
    QString path = dir.filePath("out.cfg");
    int reader = -1;
    int fds[2] = {-1, -1};
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(native(path).constData(), 0600), 0);
        // O_NONBLOCK lets the open return although there is no writer yet. The reader has to exist
        // before the write, because a FIFO without one is refused as NoReader.
        reader = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
    } else if (kind == QLatin1String("proc") || kind == QLatin1String("devfd")) {
        // Both ends belong to this process, and the path names the write end by its descriptor
        // number. That end has to stay open until the write is done.
        QCOMPARE(::pipe2(fds, O_NONBLOCK), 0);
        reader = fds[0];
        path =
            (kind == QLatin1String("proc") ? QStringLiteral("/proc/self/fd/") : QStringLiteral("/dev/fd/")) +
            QString::number(fds[1]);
    } else if (kind == QLatin1String("null")) {
        path = QStringLiteral("/dev/null");
    } else {
        // 5000 old bytes against 15 new ones: a write without truncation would leave a tail.
        QVERIFY(writeAll(path, QByteArray(5000, 'x')));
    }

    FileFailure failure;
    QVERIFY2(zm::writeFileSafely(path, bytes, Mode::Stream, &failure),
             qPrintable(zm::fileFailureText(failure)));
    if (reader >= 0) {
        // The 15 bytes fit in the pipe's buffer, so the write can finish before anything is read.
        QCOMPARE(drain(reader), bytes);
        ::close(reader);
    }
    if (fds[1] >= 0)
        ::close(fds[1]);
    if (kind == QLatin1String("fifo")) {
        struct stat st {};
        // The write must go into the FIFO and not put a regular file in its place.
        QVERIFY(::stat(native(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    }
    if (kind == QLatin1String("file"))
        QCOMPARE(readAll(path), bytes);
}

void TestSafeFile::replace_refusesWhatIsNoFileAndKeepsIt_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<FileFailure::Kind>("expected");
    QTest::newRow("FIFO, replace") << QStringLiteral("fifo") << int(Mode::Replace) << Kind::Fifo;
    // The same FIFO gives Fifo under Replace, but NoReader under Stream, which accepts a FIFO when
    // somebody reads it. Opening one for writing would normally wait for a reader.
    QTest::newRow("FIFO nobody reads, stream: no wait")
        << QStringLiteral("fifo") << int(Mode::Stream) << Kind::NoReader;
    QTest::newRow("folder, stream") << QStringLiteral("folder") << int(Mode::Stream) << Kind::Folder;
    // No x.cfg exists here, so the slash alone makes the path count as a folder.
    QTest::newRow("name ending in a slash") << QStringLiteral("slash") << int(Mode::Stream) << Kind::Folder;
    QTest::newRow("missing folder, stream")
        << QStringLiteral("nofolder") << int(Mode::Stream) << Kind::MissingFolder;
    QTest::newRow("/dev/null, replace") << QStringLiteral("/dev/null") << int(Mode::Replace) << Kind::Device;
    // Every write to /dev/full fails with "no space left", which gives a full disk without filling
    // one. Stream accepts the device itself, so the failure comes from the write.
    QTest::newRow("/dev/full, stream") << QStringLiteral("/dev/full") << int(Mode::Stream) << Kind::DiskFull;
}

void TestSafeFile::replace_refusesWhatIsNoFileAndKeepsIt()
{
    QFETCH(QString, kind);
    QFETCH(int, mode);
    QFETCH(FileFailure::Kind, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath("x.cfg");
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(native(path).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir("x.cfg"));
    else if (kind == QLatin1String("slash"))
        path += QLatin1Char('/');
    else if (kind == QLatin1String("nofolder"))
        path = dir.filePath("no/x.cfg");
    else
        path = kind;
    // Where the path does not exist, stat() fails and both structs keep their zeros. The
    // comparisons below then hold only if the write created nothing there.
    struct stat before {};
    ::stat(native(path).constData(), &before);

    FileFailure failure;
    QVERIFY(!zm::writeFileSafely(path, "ZM-21\r\n", Mode(mode), &failure));
    QCOMPARE(failure.kind, expected);
    QVERIFY(!zm::fileFailureText(failure).isEmpty());
    struct stat after {};
    ::stat(native(path).constData(), &after);
    QCOMPARE(after.st_mode, before.st_mode);
    // A new inode number would show that the object was replaced by another of the same type.
    QCOMPARE(after.st_ino, before.st_ino);
    // Skipped for the device rows, whose path lies outside the temporary folder. Otherwise the
    // folder may hold only what the setup made: x.cfg for the FIFO and folder rows, nothing for
    // the rest.
    if (!kind.startsWith(QLatin1Char('/')))
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            kind == QLatin1String("fifo") || kind == QLatin1String("folder") ? QStringList{"x.cfg"}
                                                                             : QStringList{});
}

void TestSafeFile::replace_keepsThePermissionBits()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("kept.cfg");
    QVERIFY(writeAll(path, "old"));
    // 0640 differs from the 0644 that a new file gets under the common umask of 022, so the bits
    // have to be carried over from the old file.
    QVERIFY(::chmod(native(path).constData(), 0640) == 0);
    QVERIFY(zm::writeFileSafely(path, "new", Mode::Replace));
    struct stat st {};
    QVERIFY(::stat(native(path).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(readAll(path), QByteArray("new"));
}

void TestSafeFile::append_takesRegularFilesOnly_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<FileFailure::Kind>("expected"); // None: appended
    QTest::newRow("missing file: created") << QStringLiteral("missing") << Kind::None;
    QTest::newRow("regular file: appended to") << QStringLiteral("file") << Kind::None;
    // Append refuses a FIFO for what it is, with or without a reader, whereas Stream would give
    // NoReader for this one.
    QTest::newRow("FIFO nobody reads: no wait") << QStringLiteral("fifo") << Kind::Fifo;
    QTest::newRow("FIFO with a reader: nothing reaches it") << QStringLiteral("fifo+reader") << Kind::Fifo;
    // The link is the writer's own and may be followed; the refusal is for the device at its end.
    QTest::newRow("own link to /dev/zero") << QStringLiteral("zero") << Kind::Device;
    QTest::newRow("folder") << QStringLiteral("folder") << Kind::Folder;
}

void TestSafeFile::append_takesRegularFilesOnly()
{
    QFETCH(QString, kind);
    QFETCH(FileFailure::Kind, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("ConfigZM.err");
    int reader = -1;
    if (kind == QLatin1String("file"))
        QVERIFY(writeAll(path, "first\r\n"));
    else if (kind.startsWith(QLatin1String("fifo")))
        QCOMPARE(::mkfifo(native(path).constData(), 0600), 0);
    else if (kind == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir("ConfigZM.err"));
    if (kind == QLatin1String("fifo+reader")) {
        reader = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
    }

    FileFailure failure;
    const bool ok = zm::writeFileSafely(path, "entry\r\n", Mode::Append, &failure);
    // A successful write leaves the kind at None, so this comparison serves both outcomes.
    QCOMPARE(failure.kind, expected);
    QCOMPARE(ok, expected == Kind::None);
    if (reader >= 0) {
        // Nothing may have reached the reader, not even a part of the entry.
        QCOMPARE(drain(reader), QByteArray());
        ::close(reader);
    }
    if (ok)
        QCOMPARE(readAll(path),
                 kind == QLatin1String("file") ? QByteArray("first\r\nentry\r\n") : "entry\r\n");
}

void TestSafeFile::read_takesRegularFilesUpToTheBound_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<FileFailure::Kind>("expected");
    // The bound is inclusive: 1000 bytes are read, and 1001 are refused as a whole instead of
    // being cut.
    QTest::newRow("regular file at the bound") << QStringLiteral("bound") << Kind::None;
    QTest::newRow("one byte beyond the bound") << QStringLiteral("beyond") << Kind::TooLarge;
    QTest::newRow("missing") << QStringLiteral("missing") << Kind::Missing;
    QTest::newRow("FIFO with no writer") << QStringLiteral("fifo") << Kind::Fifo;
    // The writer holds the FIFO open but sends nothing, so a reader that opened it and waited for
    // data would hang.
    QTest::newRow("FIFO with a silent writer") << QStringLiteral("fifo+writer") << Kind::Fifo;
    QTest::newRow("link to /dev/zero") << QStringLiteral("zero") << Kind::Device;
    QTest::newRow("folder") << QStringLiteral("folder") << Kind::Folder;
}

void TestSafeFile::read_takesRegularFilesUpToTheBound()
{
    QFETCH(QString, kind);
    QFETCH(FileFailure::Kind, expected);
    constexpr qint64 kBound = 1000;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("ZM21conf.ini");
    const QByteArray content(kBound, 'p');
    int writer = -1;
    int reader = -1;
    if (kind == QLatin1String("bound")) {
        QVERIFY(writeAll(path, content));
    } else if (kind == QLatin1String("beyond")) {
        QVERIFY(writeAll(path, content + 'x'));
    } else if (kind.startsWith(QLatin1String("fifo"))) {
        QCOMPARE(::mkfifo(native(path).constData(), 0600), 0);
        if (kind == QLatin1String("fifo+writer")) {
            // The reader has to come first, because a non-blocking open for writing fails while a
            // FIFO has no reader.
            reader = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK);
            writer = ::open(native(path).constData(), O_WRONLY | O_NONBLOCK);
            QVERIFY(writer >= 0);
        }
    } else if (kind == QLatin1String("zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir("ZM21conf.ini"));
    }

    // Something that is no file is not even opened (on a serial port that
    // would raise DTR); a private FIFO shows it, as nobody else opens it.
    std::optional<zm::test::OpenWatch> watch;
    if (kind.startsWith(QLatin1String("fifo"))) {
        // The watch starts after the test's own opens of the FIFO, so those are not in the count
        // that must be 0.
        watch.emplace(QList<QByteArray>{native(path)});
        QVERIFY(watch->valid());
    }
    QByteArray data("untouched");
    FileFailure failure;
    const bool ok = zm::readFileSafely(path, kBound, &data, &failure);
    if (watch)
        QCOMPARE(watch->opens(), 0);
    QCOMPARE(failure.kind, expected);
    QCOMPARE(ok, expected == Kind::None);
    // A failed read must leave the caller's buffer as it was; the marker text would reveal a
    // cleared or partly filled one.
    QCOMPARE(data, ok ? content : QByteArray("untouched"));
    if (writer >= 0)
        ::close(writer);
    if (reader >= 0)
        ::close(reader);
}

// The words are compared exactly, so a change to the text in fileFailureText() has to be made here
// too.
void TestSafeFile::failure_isSaidInWordsAUserActsOn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("words");
    QTest::newRow("read-only folder")
        << QStringLiteral("readonly")
        << QStringLiteral("Папка доступна только для чтения: в ней нельзя создать файл.");
    QTest::newRow("file without write permission")
        << QStringLiteral("permission") << QStringLiteral("Нет прав на запись в этот файл.");
    QTest::newRow("full disk") << QStringLiteral("full")
                               << QStringLiteral("На диске нет места (или исчерпана квота).");
    QTest::newRow("missing folder") << QStringLiteral("nofolder") << QStringLiteral("Папка не существует.");
    QTest::newRow("device") << QStringLiteral("device")
                            << QStringLiteral("Это файл устройства, а не обычный файл.");
}

void TestSafeFile::failure_isSaidInWordsAUserActsOn()
{
    QFETCH(QString, kind);
    QFETCH(QString, words);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Nobody can enter the folder but not create files in it, which is what the "readonly" row
    // needs.
    QVERIFY(::chmod(native(dir.path()).constData(), 0755) == 0);
    QString path = dir.filePath("x.cfg");
    Mode mode = Mode::Replace;
    if (kind == QLatin1String("readonly")) {
        QVERIFY(writeAll(path, "old")); // even over a file: the folder takes no new one
    } else if (kind == QLatin1String("permission")) {
        QVERIFY(writeAll(path, "old"));
        QVERIFY(::chmod(native(path).constData(), 0444) == 0);
        // Append writes to the existing file, so the file's own 0444 decides. Under Replace the
        // folder would be the obstacle, as in the "readonly" row.
        mode = Mode::Append;
    } else if (kind == QLatin1String("full")) {
        path = QStringLiteral("/dev/full");
        mode = Mode::Stream;
    } else if (kind == QLatin1String("nofolder")) {
        path = dir.filePath("gone/x.cfg");
    } else {
        path = QStringLiteral("/dev/null");
    }

    FileFailure failure;
    // Declared outside the block so that the result outlives the ActAsNobody object, which is
    // destroyed before the checks run.
    bool ok = false;
    {
        // Root writes anywhere: permissions are tried as nobody.
        std::optional<zm::test::ActAsNobody> nobody;
        if (kind == QLatin1String("readonly") || kind == QLatin1String("permission")) {
            nobody.emplace();
            QVERIFY(nobody->ok());
        }
        ok = zm::writeFileSafely(path, "new", mode, &failure);
    }
    QVERIFY(!ok);
    QCOMPARE(zm::fileFailureText(failure), words);
    // The refused write must also leave the old content in place. The other rows have no old file
    // to compare.
    if (kind == QLatin1String("readonly") || kind == QLatin1String("permission"))
        QCOMPARE(readAll(path), QByteArray("old"));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestSafeFile test;
    // The number of failed tests becomes the exit code, so 0 means that none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_safefile.moc"
