// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Cp1251.h"
#include "terminal/CommandHistory.h"
#include "terminal/PollFilter.h"
#include "terminal/TerminalSettings.h"
#include "terminal/TerminalText.h"
#include "terminal/TrafficJournal.h"
#include "terminal/TrafficLogFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace zm::terminal;

namespace {

// Checks the terminal's text forms against exact expected strings, and its poll filter, command
// history, journal, settings and log file against short scripted uses. A table-driven test is a
// pair: the function ending in _data fills rows, and its partner runs once for each row and
// fetches the columns by name. The helpers here build blocks with a fixed time, so the expected
// lines can be written out in full. The tests share no members: each one builds the objects it
// needs, and the file tests work in a temporary folder.
qint64 at(int h, int m, int s, int ms, QDate date = QDate(2026, 12, 15))
{
    // A QDateTime made without a zone is local time. The expected stamps therefore hold in
    // whatever zone the machine runs, provided the formatting code uses local time too.
    return QDateTime(date, QTime(h, m, s, ms)).toMSecsSinceEpoch();
}

// The time defaults to 0 for tests that look only at the bytes, such as the one for the journal
// limit.
TrafficBlock trafficBlock(std::uint8_t kind, const QByteArray &bytes, qint64 msecs = 0)
{
    TrafficBlock block;
    block.kind = kind;
    block.bytes = bytes;
    block.msecs = msecs;
    return block;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields a marker instead of an empty array, so a comparison can
    // tell a missing file from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// Qt Test finds the private slots by name through the meta-object. A table belongs to its test
// only while its name is the test's name plus _data, so the two have to be renamed together.
class TestTerminalText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hexText_showsEveryByteAsTwoCapitalDigits_data();
    void hexText_showsEveryByteAsTwoCapitalDigits();
    void viewLine_putsTimeAndFormBeforeAndAfterPrefix_data();
    void viewLine_putsTimeAndFormBeforeAndAfterPrefix();
    void logLine_isOneEditorLinePerBlockWithNoByteLost_data();
    void logLine_isOneEditorLinePerBlockWithNoByteLost();
    void lineEndingBytes_areTheChosenEnd_data();
    void lineEndingBytes_areTheChosenEnd();

    void pollFilter_hidesDialoguePollsAndTheirReplyOnly_data();
    void pollFilter_hidesDialoguePollsAndTheirReplyOnly();
    void commandHistory_walksLikeAShell_data();
    void commandHistory_walksLikeAShell();
    void commandHistory_keepsRepeatsOnceAndTheNewestWithinLimit();
    void journal_givesBackTheRealBytesFromTheRecordedText_data();
    void journal_givesBackTheRealBytesFromTheRecordedText();
    void journal_dropsOldestBeyondLimitButKeepsNewest_data();
    void journal_dropsOldestBeyondLimitButKeepsNewest();

    void settings_roundTripAndFallBackToDefaults();
    void logFile_savesAndAppendsReadableText();
};

void TestTerminalText::hexText_showsEveryByteAsTwoCapitalDigits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("hex");

    QTest::newRow("nothing") << QByteArray() << QString();
    // Blanks stand between bytes, not after them, so n bytes give 3n - 1 characters: one byte
    // gives 2, the four bytes of the next row give 11.
    QTest::newRow("one byte has no blank") << QByteArray("\n") << QStringLiteral("0A");
    QTest::newRow("command with CR LF") << QByteArray("AT\r\n") << QStringLiteral("41 54 0D 0A");
    // The length 4 is needed because the array would otherwise end at the leading NUL. The bytes
    // 80 and FF are negative where char is signed, and must still come out as two digits.
    QTest::newRow("NUL, DEL and the top bytes")
        << QByteArray("\0\x7f\x80\xff", 4) << QStringLiteral("00 7F 80 FF");
    QTest::newRow("Windows-1251 letters are their bytes") << zm::cp1251("Мя") << QStringLiteral("CC FF");
}

void TestTerminalText::hexText_showsEveryByteAsTwoCapitalDigits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, hex);
    QCOMPARE(hexText(bytes), hex);
}

void TestTerminalText::viewLine_putsTimeAndFormBeforeAndAfterPrefix_data()
{
    // The kind is the raw number: 1 gives the prefix >> and 2 gives <<.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<bool>("timestamps");
    QTest::addColumn<QString>("line");

    const QTime t(9, 5, 3, 7);
    // The CR and LF before OK become one blank each, hence two blanks after the prefix, while the
    // CR and LF at the end are dropped.
    QTest::newRow("text as always: line ends gone, inner ones blank")
        << 1 << QByteArray("\r\nOK\r\n") << t << false << false << QStringLiteral(">>  OK");
    QTest::newRow("hex keeps the line ends") << 1 << QByteArray("\r\nOK\r\n") << t << true << false
                                             << QStringLiteral(">>0D 0A 4F 4B 0D 0A  ..OK..");
    // Thirteen bytes make a row of eight and a row of five. U+2028 breaks the line without
    // starting a new block in a Qt text document, and two blanks then stand where the prefix was.
    // The five bytes take 14 characters, and 11 blanks fill them up to 25, the 23 of a full row
    // plus the gap of two, so the texts line up.
    QTest::newRow("hex: rows of eight with their text beside, under one another")
        << 1 << QByteArray("\r\nA1 B2\r\nOK\r\n") << t << true << false
        << QStringLiteral(">>0D 0A 41 31 20 42 32 0D  ..A1 B2.\u2028  0A 4F 4B 0D 0A           .OK..");
    // All three line-end bytes go, the extra LF included. A blank follows the time, but none
    // follows the prefix.
    QTest::newRow("time of day with milliseconds before the prefix")
        << 2 << QByteArray("ati4\r\n\n") << t << false << true << QStringLiteral("09:05:03.007 <<ati4");
    QTest::newRow("time and hex") << 2 << QByteArray("at*c\r\n") << QTime(23, 59, 59, 999) << true << true
                                  << QStringLiteral("23:59:59.999 <<61 74 2A 63 0D 0A  at*c..");
    // QTime(0, 0) is a valid time, unlike a default QTime, so the stamp has to show zeros and not
    // vanish.
    QTest::newRow("midnight") << 1 << QByteArray("OK") << QTime(0, 0) << false << true
                              << QStringLiteral("00:00:00.000 >>OK");
    // Just the control bytes are replaced. The characters [2J after the escape byte stay as they
    // are, so the sequence is readable and has no effect.
    QTest::newRow("control bytes show as symbols in text")
        << 1 << QByteArray("A\0\x1b[2J\x7f", 7) << t << false << false << QStringLiteral(">>A␀␛[2J␡");
    // viewLine gives plain text and escapes no markup, so whatever displays the line has to take
    // it as plain text.
    QTest::newRow("markup stays characters")
        << 1 << QByteArray("<b>x</b>&amp;") << t << false << false << QStringLiteral(">><b>x</b>&amp;");
    QTest::newRow("line ends alone: prefix alone in text")
        << 1 << QByteArray("\r\n\r\n") << t << false << false << QStringLiteral(">>");
}

void TestTerminalText::viewLine_putsTimeAndFormBeforeAndAfterPrefix()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QTime, time);
    QFETCH(bool, hex);
    QFETCH(bool, timestamps);
    QFETCH(QString, line);

    // The date does not appear in the expected text, so any day will do; the time has to go in as
    // local time to come out unchanged.
    const TrafficBlock block = trafficBlock(static_cast<std::uint8_t>(kind), bytes,
                                            QDateTime(QDate(2026, 3, 1), time).toMSecsSinceEpoch());
    // ViewStyle is filled by position, hex before timestamps. Both are bool, so a swap would
    // compile and show up just in the rows where the two differ.
    QCOMPARE(viewLine(block, ViewStyle{hex, timestamps}), line);
}

void TestTerminalText::logLine_isOneEditorLinePerBlockWithNoByteLost_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("line");

    // Every expected line starts with the same stamp because the test gives each row's block the
    // time at(14, 3, 7, 45).
    QTest::newRow("sent poll") << 2 << QByteArray("at*c\r\n")
                               << QStringLiteral("2026-12-15 14:03:07.045 << at*c\\r\\n");
    QTest::newRow("received reply wrapped in CR LF")
        << 1 << QByteArray("\r\nZM-21 v1.40\r\nOK\r\n")
        << QStringLiteral("2026-12-15 14:03:07.045 >> \\r\\nZM-21 v1.40\\r\\nOK\\r\\n");
    QTest::newRow("Cyrillic is decoded")
        << 1 << zm::cp1251("Модем") << QStringLiteral("2026-12-15 14:03:07.045 >> Модем");
    // A backslash is doubled so that a received backslash followed by the letter r cannot be
    // mistaken for an escaped CR.
    QTest::newRow("backslash and tab are escaped")
        << 1 << QByteArray("a\\b\tc") << QStringLiteral("2026-12-15 14:03:07.045 >> a\\\\b\\tc");
    // Windows-1251 has no character for 0x98, so decoding it would lose the byte; the hex form
    // keeps it.
    QTest::newRow("other control bytes, DEL and undefined 0x98 in hex")
        << 1 << QByteArray("\0\x1b\x7f\x98", 4)
        << QStringLiteral("2026-12-15 14:03:07.045 >> \\x00\\x1B\\x7F\\x98");
    QTest::newRow("markup stays as typed")
        << 2 << QByteArray("<i>&lt;") << QStringLiteral("2026-12-15 14:03:07.045 << <i>&lt;");
}

void TestTerminalText::logLine_isOneEditorLinePerBlockWithNoByteLost()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, line);
    QCOMPARE(logLine(trafficBlock(static_cast<std::uint8_t>(kind), bytes, at(14, 3, 7, 45))), line);
}

void TestTerminalText::lineEndingBytes_areTheChosenEnd_data()
{
    QTest::addColumn<LineEnding>("ending");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("CR LF") << LineEnding::CrLf << QByteArray("\r\n");
    QTest::newRow("CR") << LineEnding::Cr << QByteArray("\r");
    // No line end is an empty array, so the result can be appended to a command whatever the
    // choice.
    QTest::newRow("none") << LineEnding::None << QByteArray();
}

void TestTerminalText::lineEndingBytes_areTheChosenEnd()
{
    QFETCH(LineEnding, ending);
    QFETCH(QByteArray, bytes);
    QCOMPARE(lineEndingBytes(ending), bytes);
}

// Each step: "<" the dialogue sent, "T" the operator typed and sent, ">"
// received; then the time in ms and the bytes (\r and \n written as such).
// `hidden` has one digit per step: 1 poll traffic, 0 anything else.
void TestTerminalText::pollFilter_hidesDialoguePollsAndTheirReplyOnly_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("hidden");

    // Both at*c and ati0 count as polls when the dialogue sends them. Each one waits for its own
    // reply, so all four steps are hidden.
    QTest::newRow("poll, OK, ati0 at once, identification")
        << QStringList{"< 0 at*c\r\n", "> 250 \r\nOK\r\n", "< 251 ati0\r\n", "> 500 \r\nZM-21 v1.40\r\n"}
        << QStringLiteral("1111");
    QTest::newRow("queued command and its reply stay")
        << QStringList{"< 0 ati0\r\n", "> 300 ZM-21", "< 700 ati4\r\n\n", "> 900 A1 B2\r\nOK"}
        << QStringLiteral("1100");
    // The bytes equal those of a real poll; what keeps this exchange visible is that the operator
    // typed it.
    QTest::newRow("typed ati0 and its answer stay")
        << QStringList{"T 0 ati0\r\n", "> 300 ZM-21"} << QStringLiteral("00");
    // The first block received uses up the waiting poll, so the block at 600 ms is shown although
    // it is still within the reply time.
    QTest::newRow("only the first block after a poll is its reply")
        << QStringList{"< 0 at*c\r\n", "> 300 OK", "> 600 data"} << QStringLiteral("110");
    // This row and the next fix the edge of the reply time: a block 2198 ms after the poll still
    // counts as its reply, one at 2199 ms does not.
    QTest::newRow("a block later than the reply time is not a reply")
        << QStringList{"< 0 at*c\r\n", "> 2199 late"} << QStringLiteral("10");
    QTest::newRow("a block just within the reply time is")
        << QStringList{"< 0 at*c\r\n", "> 2198 OK"} << QStringLiteral("11");
    // ATO at 100 ms ends the wait for the poll's reply, so the OK at 300 ms is shown even though
    // it comes in time.
    QTest::newRow("something sent between poll and reply cuts them apart")
        << QStringList{"< 0 at*c\r\n", "< 100 ATO\r\n", "> 300 OK"} << QStringLiteral("100");
    // The comparison covers case and the whole line end: capitals, a missing LF or an extra LF
    // each make an ordinary command, and its reply stays visible as well.
    QTest::newRow("only the exact poll bytes are polls")
        << QStringList{"< 0 AT*C\r\n", "> 100 OK", "< 200 at*c\r", "> 300 OK", "< 400 ati0\r\n\n", "> 500 ZM"}
        << QStringLiteral("000000");
    QTest::newRow("received without a poll") << QStringList{"> 0 RING"} << QStringLiteral("0");
}

void TestTerminalText::pollFilter_hidesDialoguePollsAndTheirReplyOnly()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, hidden);

    // One filter takes all steps of a row in order, because its answer for a received block
    // depends on what was sent before.
    PollFilter filter;
    QString got;
    for (const QString &step : steps) {
        const QStringList parts = step.split(QLatin1Char(' '));
        // The bytes may hold blanks themselves, so they are everything after the second blank. For
        // "> 500 \r\nZM-21 v1.40\r\n" the third item of parts would end before v1.40.
        const QByteArray bytes = step.section(QLatin1Char(' '), 2).toLatin1();
        const QChar direction = parts.at(0).at(0);
        // Steps marked < and T are both sent blocks; they differ just in the last argument given
        // to the filter.
        const std::uint8_t kind = direction == QLatin1Char('>') ? kMessageReceived : kMessageSent;
        const bool poll =
            filter.isPollTraffic(kind, bytes, parts.at(1).toLongLong(), direction == QLatin1Char('T'));
        got += poll ? QLatin1Char('1') : QLatin1Char('0');
    }
    QCOMPARE(got, hidden);
}

// keys: U (Up), D (Down), S (send what the input holds), E (Esc); the
// input's text after each key, joined with "|".
void TestTerminalText::commandHistory_walksLikeAShell_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");

    // The lines run from oldest to newest, so the first Up shows ati4, the last one.
    const QStringList three{"at*c", "ati0", "ati4"};
    QTest::newRow("up walks to older lines and stops at the oldest") << three << QString() << "UUUU"
                                                                     << "ati4|ati0|at*c|at*c";
    // The unfinished text ati is handed over with the first Up, and the Down that goes past the
    // newest line gives it back.
    QTest::newRow("down comes back to the draft being typed") << three << "ati"
                                                              << "UUDD"
                                                              << "ati4|ati0|ati4|ati";
    QTest::newRow("down without a walk leaves the input") << three << "half"
                                                          << "DD"
                                                          << "half|half";
    QTest::newRow("no lines: up leaves the input") << QStringList() << "x"
                                                   << "U"
                                                   << "x";
    // S adds ati0, the line reached by the walk, and empties the input. The next Up starts again
    // from the newest line, now ati0; had the walk gone on, it would show at*c.
    QTest::newRow("sending ends the walk and adds the line") << three << QString() << "UUSU"
                                                             << "ati4|ati0||ati0";
    // Nothing is added here, so the Up after Esc starts at ati4 again.
    QTest::newRow("escape ends the walk") << three << QString() << "UUEU"
                                          << "ati4|ati0||ati4";
}

void TestTerminalText::commandHistory_walksLikeAShell()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, typed);
    QFETCH(QString, keys);
    QFETCH(QString, after);

    CommandHistory history;
    history.setLines(lines);
    QString input = typed;
    QStringList seen;
    for (const QChar key : keys) {
        // Without a value the input stays as it is. A value holding an empty string clears it,
        // which is what sending and Esc do.
        std::optional<QString> line;
        if (key == QLatin1Char('U')) {
            line = history.older(input);
        } else if (key == QLatin1Char('D')) {
            line = history.newer();
        } else if (key == QLatin1Char('S')) {
            history.add(input);
            line = QString();
        } else {
            history.endWalk();
            line = QString();
        }
        if (line)
            input = *line;
        seen << input;
    }
    QCOMPARE(seen.join(QLatin1Char('|')), after);
}

void TestTerminalText::commandHistory_keepsRepeatsOnceAndTheNewestWithinLimit()
{
    CommandHistory history(3);
    // The repeated a and the empty line are left out. That leaves a, b, c and d, and the limit of
    // 3 pushes out a, the oldest.
    history.setLines({"a", "a", "", "b", "c", "d"});
    QCOMPARE(history.lines(), (QStringList{"b", "c", "d"}));
    // The line d is already the newest, so adding it changes nothing, and neither does an empty
    // line.
    history.add("d");
    history.add(QString());
    QCOMPARE(history.lines(), (QStringList{"b", "c", "d"}));
    // Only a repeat of the newest line is skipped. The older c stays, a second c is added at the
    // end, and b drops out to keep the limit.
    history.add("c");
    QCOMPARE(history.lines(), (QStringList{"c", "d", "c"}));
}

void TestTerminalText::journal_givesBackTheRealBytesFromTheRecordedText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no line end") << QByteArray("at*c");
    QTest::newRow("a reply in CR LF") << QByteArray("\r\nZM-21 v1.40\r\nOK\r\n");
    QTest::newRow("line ends only") << QByteArray("\r\n\n\r");
    // Real blanks sit next to line ends here, and each has to come back as what it was.
    QTest::newRow("LF CR and blanks beside them") << QByteArray(" \n\r \r \n x\n");
    QTest::newRow("NUL and the top bytes") << QByteArray("\0\r\xff\n\x80\0", 6);
    // The line ends are at 0, 200 and 299. A varint byte holds up to 127, so the step of 200 takes
    // two bytes and the step of 99 takes one; the 1000 letters added below make another long step.
    QByteArray far(300, 'a');
    far[0] = '\r';
    far[200] = '\n'; // a distance past one varint byte
    far[299] = '\r';
    QTest::newRow("line ends far apart") << far + QByteArray(1000, 'b') + "\r\n";
    QByteArray stream;
    for (int i = 0; i < 300; ++i)
        stream += QByteArray::number(i) + " stream data\r\n";
    QTest::newRow("a stream of lines") << stream;
}

// The journal keeps the recorded text (shared with the history) and where
// the line ends were; the blocks it gives back are the real bytes again.
void TestTerminalText::journal_givesBackTheRealBytesFromTheRecordedText()
{
    QFETCH(QByteArray, bytes);
    TrafficJournal journal;
    // append returns the block's sequence number, which at and recorded take as their key.
    const quint64 s = journal.append(trafficBlock(kMessageReceived, bytes, 1234));
    QCOMPARE(journal.at(s).bytes, bytes);
    QCOMPARE(journal.at(s).msecs, qint64(1234));
    QCOMPARE(journal.recorded(s), recordedText(bytes));
    // The count is of the real bytes, line ends included, not of whatever form the journal stores.
    QCOMPARE(journal.bytes(), qint64(bytes.size()));
    QCOMPARE(journal.blocks().front().bytes, bytes);
}

void TestTerminalText::journal_dropsOldestBeyondLimitButKeepsNewest_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<int>>("kept");

    // A limit of 0 means no limit.
    QTest::newRow("no limit keeps all") << QList<int>{100, 200, 300} << 0 << QList<int>{100, 200, 300};
    // The sum of 600 is over 500, so the block of 100 goes; the remaining 500 equals the limit and
    // stays.
    QTest::newRow("exactly the limit stays") << QList<int>{100, 200, 300} << 500 << QList<int>{200, 300};
    QTest::newRow("one byte over drops the oldest")
        << QList<int>{100, 200, 201} << 500 << QList<int>{200, 201};
    // Dropping 10 and 20 still leaves 900, over the limit, but the newest block is kept whatever
    // its size.
    QTest::newRow("a block larger than the limit stays alone")
        << QList<int>{10, 20, 900} << 500 << QList<int>{900};
}

void TestTerminalText::journal_dropsOldestBeyondLimitButKeepsNewest()
{
    QFETCH(QList<int>, sizes);
    QFETCH(int, limit);
    QFETCH(QList<int>, kept);

    TrafficJournal journal;
    journal.setLimit(limit);
    quint64 last = 0;
    for (const int size : sizes)
        last = journal.append(trafficBlock(kMessageReceived, QByteArray(size, 'x')));
    QList<int> got;
    qint64 total = 0;
    for (const TrafficBlock &block : journal.blocks()) {
        got << int(block.bytes.size());
        total += block.bytes.size();
    }
    QCOMPARE(got, kept);
    QCOMPARE(journal.bytes(), total);
    // Sequence numbers start at 0 and do not move when blocks are dropped. For the sizes 10, 20
    // and 900 the last is 2, the next is 3 and the first one held is 3 - 1 = 2.
    QCOMPARE(last, quint64(sizes.size() - 1));
    QCOMPARE(journal.nextSequence(), quint64(sizes.size()));
    QCOMPARE(journal.firstSequence(), quint64(sizes.size() - kept.size()));
    QCOMPARE(journal.at(last).bytes.size(), qsizetype(sizes.back()));

    // A limit set afterwards applies at once.
    journal.setLimit(1);
    // Each row's newest block is larger than one byte, so this again leaves the newest one alone.
    QCOMPARE(journal.size(), std::size_t(1));
}

void TestTerminalText::settings_roundTripAndFallBackToDefaults()
{
    // Test mode moves the standard locations away from the user's real settings. It has to be on
    // before the path is asked for, and it stays on for the rest of the process.
    QStandardPaths::setTestModeEnabled(true);
    const QString path = settingsFilePath();
    QVERIFY(path.endsWith(QStringLiteral("/zmconf.conf")));
    QCOMPARE(QFileInfo(path).absolutePath(),
             QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zmconf.conf"));
    {
        QSettings empty(file, QSettings::IniFormat);
        QCOMPARE(TerminalSettings::load(empty), TerminalSettings());
    }

    TerminalSettings chosen;
    chosen.style = ViewStyle{true, true};
    chosen.quietPolls = true;
    chosen.lineEnding = LineEnding::Cr;
    chosen.limitKiB = 2048;
    // The commands cover what an INI file could spoil: letters outside Latin-1, an escape byte,
    // and a comma, which separates list items in that format.
    chosen.commands = QStringList{"at*c", QStringLiteral("ат ок"), QString::fromLatin1("\x1b[0m", 4), "a,b"};
    {
        QSettings settings(file, QSettings::IniFormat);
        // The destructor of QSettings writes out what is pending, so each block closes its object
        // before the file is opened again.
        chosen.save(settings);
    }
    {
        QSettings settings(file, QSettings::IniFormat);
        QCOMPARE(TerminalSettings::load(settings), chosen);
    }

    {
        QSettings broken(file, QSettings::IniFormat);
        // Just three keys are spoiled; the others keep the values saved above.
        broken.setValue("terminal/hex", "perhaps");
        broken.setValue("terminal/lineEnding", "lf");
        broken.setValue("terminal/limitKiB", "-5");
    }
    QSettings settings(file, QSettings::IniFormat);
    const TerminalSettings loaded = TerminalSettings::load(settings);
    // Each bad value falls back on its own: the line end goes to CR LF and not to the saved CR,
    // and -5 becomes 0 and not 2048. The timestamps, which were not spoiled, are still on.
    QCOMPARE(loaded.style.hex, false);
    QCOMPARE(loaded.lineEnding, LineEnding::CrLf);
    QCOMPARE(loaded.limitKiB, qint64(0));
    QCOMPARE(loaded.style.timestamps, true);
}

void TestTerminalText::logFile_savesAndAppendsReadableText()
{
    QTemporaryDir dir;
    const std::deque<TrafficBlock> session{
        trafficBlock(kMessageSent, "at*c\r\n", at(10, 0, 0, 0)),
        trafficBlock(kMessageReceived, "\r\nOK\r\n", at(10, 0, 0, 250)),
        trafficBlock(kMessageSent, zm::cp1251("ат\r\n"), at(10, 0, 1, 5)),
    };
    const QString saved = dir.filePath(QStringLiteral("saved.log"));
    QString error;
    QVERIFY(TrafficLogFile::save(saved, session, &error));
    // Each block is one line ended by a single LF. The file is UTF-8 although the block's Cyrillic
    // bytes are Windows-1251.
    QCOMPARE(readAll(saved), QStringLiteral("2026-12-15 10:00:00.000 << at*c\\r\\n\n"
                                            "2026-12-15 10:00:00.250 >> \\r\\nOK\\r\\n\n"
                                            "2026-12-15 10:00:01.005 << ат\\r\\n\n")
                                 .toUtf8());

    // Appending keeps what the file held and marks where the new part begins.
    const QString appended = dir.filePath(QStringLiteral("appended.log"));
    {
        QFile old(appended);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier\n");
    }
    TrafficLogFile log;
    // Opening writes the heading line with the time passed in. The block below it keeps its own
    // time, so the stamps in the file need not ascend.
    QVERIFY(log.open(appended, at(11, 0, 0, 0), QStringLiteral("ttyUSB0"), &error));
    QVERIFY(log.append(session.at(1)));
    log.close();
    QCOMPARE(readAll(appended), QByteArray("earlier\n"
                                           "2026-12-15 11:00:00.000 -- ttyUSB0\n"
                                           "2026-12-15 10:00:00.250 >> \\r\\nOK\\r\\n\n"));
    // After close, append reports failure by its return value.
    QVERIFY(!log.append(session.at(0)));

    // Failures say why and leave nothing open.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/x.log"));
    QVERIFY(!TrafficLogFile::save(missing, session, &error));
    QVERIFY(!error.isEmpty());
    // The text is cleared so that the next check proves open set it, not the earlier save.
    error.clear();
    QVERIFY(!log.open(missing, 0, QString(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!log.isOpen());
}

// This main creates a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestTerminalText)
#include "tst_terminaltext.moc"
