// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/RecentFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so only a comparison
// with non-empty bytes also proves that the file exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// True only when the file opened and took every byte. The QFile closes on return, which flushes
// it, so the caller can load the path at once.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Builds a list whose entries() equal the argument. add() puts each path at the front, so they go
// in last to first: for {"/a", "/b", "/c"} the calls are /c, /b, /a. The paths must be distinct,
// since a repeated one would end up as a single entry.
RecentFiles listOf(const QByteArrayList &entries)
{
    RecentFiles list;
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        list.add(*it);
    return list;
}

} // namespace

// Qt Test calls each private slot as a test, and first runs the slot of the same name plus _data,
// if there is one, to fill the table that QFETCH reads row by row. The class has no fields: lists
// and temporary folders are made inside the test functions, so no row depends on an earlier one.
class TestRecentFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void add_movesPathToFrontOnce_data();
    void add_movesPathToFrontOnce();
    void shown_stopsAtFiveOrFirstEmpty_data();
    void shown_stopsAtFiveOrFirstEmpty();
    void removeAt_dropsOnlyThatEntry();
    void load_readsAtMostFiveLinesOfWholePaths_data();
    void load_readsAtMostFiveLinesOfWholePaths();
    void load_missingFile_leavesListEmpty();
    void save_writesShownEntriesWithCrLf_data();
    void save_writesShownEntriesWithCrLf();
    void save_emptyList_keepsExistingFile();
    void save_createsTheFolder();
    void saveThenLoad_givesTheShownEntriesBack();
    void defaultIniPath_isInTheUsersConfigFolder();
};

// "adds" is in call order while "expected" is most recent first, so the two columns run in
// opposite directions.
void TestRecentFiles::add_movesPathToFrontOnce_data()
{
    QTest::addColumn<QByteArrayList>("adds");
    QTest::addColumn<QByteArrayList>("expected");

    QTest::newRow("first path enters an empty list") << QByteArrayList{"/a.cfg"} << QByteArrayList{"/a.cfg"};
    QTest::newRow("entry 0 again changes nothing")
        << QByteArrayList{"/a.cfg", "/b.cfg", "/b.cfg"} << QByteArrayList{"/b.cfg", "/a.cfg"};
    // Before the last call the list is /c, /b, /a. Adding /a again takes it from the end to the
    // front, and the other two keep their order.
    QTest::newRow("entry further down moves to front")
        << QByteArrayList{"/a.cfg", "/b.cfg", "/c.cfg", "/a.cfg"}
        << QByteArrayList{"/a.cfg", "/c.cfg", "/b.cfg"};
    QTest::newRow("paths differing in case are two entries")
        << QByteArrayList{"/x/Conf.cfg", "/x/conf.cfg"} << QByteArrayList{"/x/conf.cfg", "/x/Conf.cfg"};
    // add() does not apply the limit of five; shown() does, as its own test checks with the same
    // six paths.
    QTest::newRow("sixth distinct path stays in memory")
        << QByteArrayList{"/1", "/2", "/3", "/4", "/5", "/6"}
        << QByteArrayList{"/6", "/5", "/4", "/3", "/2", "/1"};
    // Neither byte is valid UTF-8 here. Decoding the paths to text would turn both into the same
    // replacement character, and the second add would then wrongly count as a repeat.
    QTest::newRow("non-UTF-8 bytes compare exactly")
        << QByteArrayList{"/\xe0.cfg", "/\xc0.cfg"} << QByteArrayList{"/\xc0.cfg", "/\xe0.cfg"};
}

void TestRecentFiles::add_movesPathToFrontOnce()
{
    QFETCH(QByteArrayList, adds);
    QFETCH(QByteArrayList, expected);
    RecentFiles list;
    for (const QByteArray &path : adds)
        list.add(path);
    QCOMPARE(list.entries(), expected);
}

void TestRecentFiles::shown_stopsAtFiveOrFirstEmpty_data()
{
    // Empty entries only come from the ini file, so a row may start from one.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QByteArrayList>("adds");
    QTest::addColumn<QByteArrayList>("expected");

    QTest::newRow("six entries show five")
        << QByteArray() << QByteArrayList{"/1", "/2", "/3", "/4", "/5", "/6"}
        << QByteArrayList{"/6", "/5", "/4", "/3", "/2"};
    // The loaded list is /a, an empty entry, /b. The shown part ends at the empty one, so /b stays
    // hidden even though fewer than five entries are shown.
    QTest::newRow("empty entry ends the shown part")
        << QByteArray("/a\n\n/b\n") << QByteArrayList{} << QByteArrayList{"/a"};
    QTest::newRow("empty first entry shows nothing")
        << QByteArray("\n/a\n") << QByteArrayList{} << QByteArrayList{};
    // The list becomes /b, empty, /a: the new path is shown, but /a stays behind the empty entry.
    QTest::newRow("added path stands before the empty entry")
        << QByteArray("\n/a\n") << QByteArrayList{"/b"} << QByteArrayList{"/b"};
    QTest::newRow("fewer than five show all")
        << QByteArray() << QByteArrayList{"/a", "/b"} << QByteArrayList{"/b", "/a"};
}

void TestRecentFiles::shown_stopsAtFiveOrFirstEmpty()
{
    QFETCH(QByteArray, ini);
    QFETCH(QByteArrayList, adds);
    QFETCH(QByteArrayList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    RecentFiles list;
    // The file is loaded before the adds, as the added paths have to land in front of the loaded
    // ones. Rows without ini content start from a new list.
    if (!ini.isEmpty()) {
        QVERIFY(writeAll(dir.filePath("in.ini"), ini));
        QVERIFY(list.load(dir.filePath("in.ini")));
    }
    for (const QByteArray &path : adds)
        list.add(path);
    QCOMPARE(list.shown(), expected);
}

void TestRecentFiles::removeAt_dropsOnlyThatEntry()
{
    RecentFiles list = listOf({"/a", "/b", "/c"});
    list.removeAt(1);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(list.entries(), (QByteArrayList{"/a", "/c"}));
    // An index past the end or below zero is ignored, so both entries must still be there.
    list.removeAt(7);
    list.removeAt(-1);
    QCOMPARE(list.entries(), (QByteArrayList{"/a", "/c"}));
}

void TestRecentFiles::load_readsAtMostFiveLinesOfWholePaths_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArrayList>("expected");

    const QByteArray long300 = '/' + QByteArray(299, 'x');
    // The slash and kLineChars - 1 letters make exactly kLineChars bytes, the longest line that
    // still gives an entry; tooLong is one byte over.
    const QByteArray longest = '/' + QByteArray(RecentFiles::kLineChars - 1, 'y');
    const QByteArray tooLong = longest + 'z';

    QTest::newRow("seven lines give five entries") << QByteArray("/1\r\n/2\r\n/3\r\n/4\r\n/5\r\n/6\r\n/7\r\n")
                                                   << QByteArrayList{"/1", "/2", "/3", "/4", "/5"};
    QTest::newRow("LF line ends are accepted") << QByteArray("/a\n/b\n") << QByteArrayList{"/a", "/b"};
    QTest::newRow("last line without line end") << QByteArray("/a\r\n/b") << QByteArrayList{"/a", "/b"};
    // The empty entry has to survive loading, because shown() and save() stop at it.
    QTest::newRow("blank line is kept as an empty entry")
        << QByteArray("/a\r\n\r\n/b\r\n") << QByteArrayList{"/a", "", "/b"};
    QTest::newRow("blank first line") << QByteArray("\r\n/a\r\n") << QByteArrayList{"", "/a"};
    // The text ends at the CR, and the rest up to the LF is skipped; "junk" neither joins the path
    // nor becomes an entry.
    QTest::newRow("CR inside a line ends its text")
        << QByteArray("/a\rjunk\n/b\n") << QByteArrayList{"/a", "/b"};
    // Trimming the line would name a different file.
    QTest::newRow("blanks are part of the path") << QByteArray(" /a b \r\n") << QByteArrayList{" /a b "};
    QTest::newRow("line of 300 bytes is kept whole")
        << QByteArray(long300 + "\r\n/next\r\n") << QByteArrayList{long300, "/next"};
    QTest::newRow("line of the longest path the system opens")
        << QByteArray(longest + "\r\n/next\r\n") << QByteArrayList{longest, "/next"};
    // Its head would name another file; its tail is no entry either.
    QTest::newRow("line one byte longer gives no entry but counts")
        << QByteArray(tooLong + "\r\n/2\r\n/3\r\n/4\r\n/5\r\n/6\r\n")
        << QByteArrayList{"/2", "/3", "/4", "/5"};
    QTest::newRow("long last line without line end") << QByteArray(long300) << QByteArrayList{long300};
    // Content far beyond what is needed is no error: load() still returns true.
    QTest::newRow("a megabyte after five lines: the five are read")
        << QByteArray("/1\r\n/2\r\n/3\r\n/4\r\n/5\r\n" + QByteArray(1024 * 1024, 'x'))
        << QByteArrayList{"/1", "/2", "/3", "/4", "/5"};
    // The fifth line starts 3,606 bytes before the read's bound, and is longer.
    const QByteArray overlong = '/' + QByteArray(20639, 'w') + "\r\n";
    // The first line takes 4 bytes and each overlong one 20,642, so the fifth starts at byte
    // 61,930, and 3,606 more make 65,536. Its first part arrives without a line end, yet must not
    // pass for a complete last line.
    QTest::newRow("a line the bound cuts gives no entry")
        << QByteArray("/a\r\n" + overlong + overlong + overlong + '/' + QByteArray(4999, 'v') + "\r\n")
        << QByteArrayList{"/a"};
    QTest::newRow("empty file gives no entries") << QByteArray() << QByteArrayList{};
}

void TestRecentFiles::load_readsAtMostFiveLinesOfWholePaths()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArrayList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath("ZM21conf.ini");
    QVERIFY(writeAll(ini, content));
    RecentFiles list;
    // Every row expects true, the empty file included: a file without entries still counts as
    // loaded.
    QVERIFY(list.load(ini));
    QCOMPARE(list.entries(), expected);
}

void TestRecentFiles::load_missingFile_leavesListEmpty()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    RecentFiles list;
    QVERIFY(!list.load(dir.filePath("ZM21conf.ini")));
    // A path that names a folder is refused in the same way as a missing file.
    QVERIFY(!list.load(dir.path()));
    QVERIFY(list.isEmpty());
}

void TestRecentFiles::save_writesShownEntriesWithCrLf_data()
{
    QTest::addColumn<QByteArray>("iniBefore");
    QTest::addColumn<QByteArrayList>("adds");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("entries most recent first")
        << QByteArray() << QByteArrayList{"/a.cfg", "/b.cfg"} << QByteArray("/b.cfg\r\n/a.cfg\r\n");
    QTest::newRow("only five of six") << QByteArray() << QByteArrayList{"/1", "/2", "/3", "/4", "/5", "/6"}
                                      << QByteArray("/6\r\n/5\r\n/4\r\n/3\r\n/2\r\n");
    // save() writes what shown() gives, so /b, which stands after the empty entry, is lost from
    // the file.
    QTest::newRow("entries after a blank line are dropped")
        << QByteArray("/a\r\n\r\n/b\r\n") << QByteArrayList{} << QByteArray("/a\r\n");
    QTest::newRow("added path goes before the blank line")
        << QByteArray("/a\r\n\r\n/b\r\n") << QByteArrayList{"/c"} << QByteArray("/c\r\n/a\r\n");
    // This list is not empty, as it holds an empty entry and /a, but it shows nothing. save()
    // still succeeds, unlike for a list with no entries at all.
    QTest::newRow("blank first line empties the file")
        << QByteArray("\r\n/a\r\n") << QByteArrayList{} << QByteArray();
}

void TestRecentFiles::save_writesShownEntriesWithCrLf()
{
    QFETCH(QByteArray, iniBefore);
    QFETCH(QByteArrayList, adds);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath("ZM21conf.ini");
    RecentFiles list;
    if (!iniBefore.isEmpty()) {
        QVERIFY(writeAll(ini, iniBefore));
        QVERIFY(list.load(ini));
    }
    for (const QByteArray &path : adds)
        list.add(path);
    QVERIFY(list.save(ini));
    QCOMPARE(readAll(ini), expected);
}

void TestRecentFiles::save_emptyList_keepsExistingFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath("ZM21conf.ini");
    const QByteArray before("/kept.cfg\r\n/other.cfg\r\n");
    QVERIFY(writeAll(ini, before));
    RecentFiles list;
    QVERIFY(list.load(ini));
    list.removeAt(0);
    // Index 0 again, because the second entry moved up when the first was removed.
    list.removeAt(0);
    QVERIFY(list.isEmpty());
    // With no entries save() returns false and leaves the file as it was.
    QVERIFY(!list.save(ini));
    QCOMPARE(readAll(ini), before);
}

void TestRecentFiles::save_createsTheFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Neither "deep" nor "deep/er" exists yet, so both levels have to be created.
    const QString ini = dir.filePath("deep/er/ZM21conf.ini");
    RecentFiles list;
    list.add("/a.cfg");
    QVERIFY(list.save(ini));
    QCOMPARE(readAll(ini), QByteArray("/a.cfg\r\n"));
}

void TestRecentFiles::saveThenLoad_givesTheShownEntriesBack()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath("ZM21conf.ini");
    // The paths cover non-ASCII names, an ampersand, two names that differ only in case, and bytes
    // that are not valid UTF-8. Four entries are below the limit of five, so all of them come
    // back.
    const QByteArrayList paths{"/home/op/Настройки/a&b.cfg", "/home/op/A.cfg", "/home/op/a.cfg",
                               "/mnt/\xff\xfe.cfg"};
    RecentFiles saved = listOf(paths);
    QVERIFY(saved.save(ini));
    RecentFiles loaded;
    QVERIFY(loaded.load(ini));
    QCOMPARE(loaded.entries(), paths);
}

void TestRecentFiles::defaultIniPath_isInTheUsersConfigFolder()
{
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        QSKIP("XDG_CONFIG_HOME is not set by the test runner");
    QCOMPARE(RecentFiles::defaultIniPath(),
             QDir(QFile::decodeName(configHome)).filePath("zmconf/ZM21conf.ini"));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Set before any test runs. The path expected by defaultIniPath_isInTheUsersConfigFolder() has
    // a folder of this name.
    QCoreApplication::setApplicationName(QStringLiteral("zmconf"));
    TestRecentFiles test;
    // qExec() returns the number of failed tests, so the exit code is 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recentfiles.moc"
