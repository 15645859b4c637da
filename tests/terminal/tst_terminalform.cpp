// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Cp1251.h"
#include "core/Line.h"
#include "terminal/TerminalForm.h"
#include "terminal/TerminalSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Drives the terminal window with made-up traffic and real key events, with no port behind it.
// block() builds a message, AddMessage delivers it, and RecordingLine keeps what the window sends
// and hands it back as sent traffic. A case then compares up to three places: the lines in the
// view, the blocks in the journal and the bytes on the line. Rig ties these together and owns the
// clock that stamps the blocks, so times are exact. The window usually has to be shown before
// traffic is added, because blocks that arrive while it is hidden reach the journal but not the
// view.
std::unique_ptr<TerminalMessage> block(const QByteArray &bytes, std::uint8_t kind)
{
    auto message = std::make_unique<TerminalMessage>();
    message->text = bytes;
    message->length = static_cast<std::uint32_t>(bytes.size());
    message->kind = kind;
    return message;
}

// Records every Send and echoes it to the terminal as sent, as the port
// manager does.
class RecordingLine : public zm::ILine {
public:
    // Copies by length, so NUL bytes survive. The echo runs inside the call: once the Enter that
    // caused a Send has been handled, the sent line is already in the view and the journal.
    void Send(const char *text, unsigned length) override
    {
        sent.emplace_back(text, static_cast<qsizetype>(length));
        if (echo)
            echo->AddMessage(block(sent.back(), kMessageSent));
    }
    bool SetLineParams(int, TCommStopBits, TCommParity) override { return false; }
    // This name turns up again in the first line of a traffic log.
    zm::PortChoice PortName() const override { return QByteArrayLiteral("ptyTEST"); }

    std::vector<QByteArray> sent;
    // Not owned, and null until the Rig has built its form; a Send before that would be recorded
    // without an echo.
    TTerminalForm *echo = nullptr;
};

// One program's worth: a main window, the journal, the line and the terminal.
struct Rig {
    Rig()
    {
        // Room beside it for the terminal on the offscreen platform's 800 x 600 screen.
        main.setGeometry(60, 60, 400, 300);
        // The main window is placed and shown first because the terminal opens beside its frame.
        main.show();
        form = std::make_unique<TTerminalForm>(&main, journal, &line);
        // The clock reads the Rig's own member through this, so moving now changes the stamp of
        // the next block, and the Rig has to stay where it was built.
        form->setClock([this] { return now; });
        line.echo = form.get();
    }

    // Finds by object name and gives null for an unknown one, so the names used in the cases have
    // to match the form's exactly.
    QAction *action(const char *name) const { return form->findChild<QAction *>(QLatin1String(name)); }

    QPlainTextEdit *view() const { return form->findChild<QPlainTextEdit *>("TerminalWindow"); }
    QLineEdit *input() const { return form->findChild<QLineEdit *>("InputEdit"); }
    QPushButton *button() const { return form->findChild<QPushButton *>("CrearButton"); }

    // The recorded text of the journal's i-th block kept, oldest first.
    QByteArray recorded(std::size_t i) const { return journal.recorded(journal.firstSequence() + i); }
    // Sequence numbers run on, so the newest block is one before the next number. Needs a journal
    // that is not empty.
    QByteArray lastRecorded() const { return journal.recorded(journal.nextSequence() - 1); }

    QStringList viewLines() const
    {
        QStringList lines;
        // An empty text document still has one empty block. Without this test a cleared view would
        // come back as a list of one empty line instead of an empty list.
        if (view()->document()->isEmpty())
            return lines;
        for (QTextBlock b = view()->document()->begin(); b.isValid(); b = b.next())
            lines << b.text();
        return lines;
    }

    // Shows the terminal and makes it the active window, as when the
    // operator clicks into it.
    bool showActive()
    {
        // Goes through showTerminal(), which places the window and starts it with an empty view
        // and input. The result is false if the window does not become active in time, so callers
        // wrap it in QVERIFY.
        form->showTerminal();
        form->activateWindow();
        return QTest::qWaitForWindowActive(form.get());
    }

    QWidget main;
    zm::terminal::TrafficJournal journal;
    RecordingLine line;
    // The blocks' clock: 2026-12-15 10:00:00.000 local time until a test moves it.
    qint64 now = QDateTime(QDate(2026, 12, 15), QTime(10, 0)).toMSecsSinceEpoch();
    // Declared last so that it is destroyed first: it uses the journal and the line, and it has
    // main as its parent, which would otherwise delete it a second time.
    std::unique_ptr<TTerminalForm> form;
};

// Sends one press with no release and no text, so a case can choose the order in which keys come
// up, and a letter pressed this way types nothing.
void press(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::simulateEvent(target, true, key, modifiers, QString(), false);
}

void release(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::simulateEvent(target, false, key, modifiers, QString(), false);
}

// Types text key by key, also letters QTest::keyClicks cannot (it takes Latin-1).
void type(QWidget *target, const QString &text)
{
    // The key code comes from the capital letter and the text from the letter as given: "a" goes
    // out as key 0x41 with the text "a", so case is kept. No Shift is reported for capitals.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, target, static_cast<Qt::Key>(ch.toUpper().unicode()), QString(ch),
                            Qt::NoModifier);
}

} // namespace

// QtTest calls init before each case and again before each data row, so a row does not inherit the
// settings saved by the one before.
class TestTerminalForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();

    void windowIsBuiltAsDesigned();

    void addMessage_showsOneLineAndRecordsBlock_data();
    void addMessage_showsOneLineAndRecordsBlock();
    void addMessage_ignoresMissingOrEmptyBlocks_data();
    void addMessage_ignoresMissingOrEmptyBlocks();
    void addMessage_believesLengthOnlyAsFarAsBytesGo_data();
    void addMessage_believesLengthOnlyAsFarAsBytesGo();
    void addMessage_colorsLineByDirection_data();
    void addMessage_colorsLineByDirection();
    void addMessage_whileHidden_isRecordedButNotShownNextTime();

    void enterWithText_sendsTextAndCrLfThenClearsInput_data();
    void enterWithText_sendsTextAndCrLfThenClearsInput();
    void enterOnEmptyInput_sendsNothing();
    void enterReleasedWithoutItsPress_sendsNothing();
    void ctrlE_recallsLastBlockInEitherReleaseOrder_data();
    void ctrlE_recallsLastBlockInEitherReleaseOrder();
    void ctrlReleasedAlone_leavesInputAlone();
    void ctrlE_withEmptyHistory_onlyClearsInput();
    void ctrlE_recallsControlBytesUnchanged();
    void escape_clearsInput();

    void clearButton_emptiesHistoryAndView();
    void hideAndShow_clearsViewAndInputButKeepsHistory();
    void close_hidesWindowWhichShowsAgainBesideMainWindow();
    void comingBackFromMinimised_keepsViewLines();
    void resize_laysControlsOutWithEightPixelMargins_data();
    void resize_laysControlsOutWithEightPixelMargins();
    void maximiseAndRestore_keepsMargins();
    void newLines_stayInSightUnlessOperatorScrolledUp();

    void viewForms_rebuildTheViewFromTheRealBytes_data();
    void viewForms_rebuildTheViewFromTheRealBytes();
    void quietPolls_hideTheDialoguesPollsButNotTypedLines();
    void lineEnding_endsTypedLinesAsChosen_data();
    void lineEnding_endsTypedLinesAsChosen();
    void upAndDown_walkSentLinesWhichSurviveARestart();
    void saveAndLog_writeDirectionAndTimeOfEveryBlock();
    void scrollBack_dropsOldestViewLinesButKeepsTheTraffic();
    void scrollBack_keepsTheLinesInSightOfAnOperatorWhoScrolledUp();
    void placeBeside_keepsTheWindowOnScreen_data();
    void placeBeside_keepsTheWindowOnScreen();
    void showTerminal_opensFullyOnScreen();
    void trafficLimit_dropsOldestFromViewHistoryAndSavedTraffic();
    void settingsFileThatIsNoFile_isSaidAndLeftAlone_data();
    void settingsFileThatIsNoFile_isSaidAndLeftAlone();
    void contextMenus_offerTheTerminalChoicesWithMnemonics_data();
    void contextMenus_offerTheTerminalChoicesWithMnemonics();
};

// Every case starts with the settings of a first run.
void TestTerminalForm::init()
{
    // Line history, view form and line ending are kept in this file; left in place, they would
    // change the defaults the next case expects. The result is ignored because there may be no
    // file yet.
    QFile::remove(zm::terminal::settingsFilePath());
}

void TestTerminalForm::windowIsBuiltAsDesigned()
{
    Rig rig;
    QCOMPARE(rig.form->windowTitle(), QStringLiteral("Терминал"));
    QVERIFY(rig.form->isWindow());
    QVERIFY(!rig.form->isVisible());
    // Before the window is shown this is the size without a frame. The check at the end asks for
    // the same 300 x 300 with the frame included.
    QCOMPARE(rig.form->size(), QSize(300, 300));
    const Qt::WindowFlags flags = rig.form->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));

    QVERIFY(rig.view()->isReadOnly());
    QCOMPARE(rig.view()->pos(), QPoint(8, 8));
    QCOMPARE(rig.view()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(rig.view()->palette().color(QPalette::Base), QColor(Qt::white));
    for (QWidget *w : {static_cast<QWidget *>(rig.view()), static_cast<QWidget *>(rig.input())}) {
        QCOMPARE(w->font().pixelSize(), 15);
        // QFontInfo names the font really found, not the one asked for. Where Courier New is not
        // installed, the system's fixed font is accepted in its place.
        const QStringList faces{QStringLiteral("Courier New"),
                                QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family()};
        QVERIFY2(faces.contains(QFontInfo(w->font()).family()), qPrintable(QFontInfo(w->font()).family()));
        const QFontMetrics metrics(w->font());
        // A narrow and a wide letter of equal advance show a fixed pitch whatever family was
        // picked; the hex columns line up only with that.
        QCOMPARE(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')));
    }
    QCOMPARE(rig.input()->x(), 8);
    QCOMPARE(rig.input()->height(), 25);
    QCOMPARE(rig.button()->text(), QStringLiteral("Очистить"));
    QCOMPARE(rig.button()->size(), QSize(65, 25));

    // Once on screen the frame is known, and the window, frame and all,
    // is as large as designed.
    QVERIFY(rig.showActive());
    QTRY_COMPARE(rig.form->frameGeometry().size(), QSize(300, 300));
}

void TestTerminalForm::addMessage_showsOneLineAndRecordsBlock_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("recorded");

    // Traced: the closing CR LF is dropped, the leading CR and LF become one blank each, and the
    // view puts the direction in front, giving ">>  OK" there and "  OK" in the journal.
    QTest::newRow("reply wrapped in CR LF keeps leading line ends as blanks")
        << QByteArray("\r\nOK\r\n") << 1 << QStringLiteral(">>  OK") << QByteArray("  OK");
    QTest::newRow("command ending CR LF LF loses all three")
        << QByteArray("ati4\r\n\n") << 2 << QStringLiteral("<<ati4") << QByteArray("ati4");
    // Nothing is left after trimming, yet the block had bytes, so it still takes a line and a
    // journal entry. Only a block of no length is ignored.
    QTest::newRow("block of line ends only is the prefix alone")
        << QByteArray("\r\n\n\r\r\n") << 1 << QStringLiteral(">>") << QByteArray();
    QTest::newRow("inner CR and LF become blanks")
        << QByteArray("A1\rB2\nC3") << 1 << QStringLiteral(">>A1 B2 C3") << QByteArray("A1 B2 C3");
    QTest::newRow("bold markup is shown as typed")
        << QByteArray("<b>x</b>") << 1 << QStringLiteral(">><b>x</b>") << QByteArray("<b>x</b>");
    QTest::newRow("image tag and entity are shown as typed")
        << QByteArray("<img src=\"x.png\">&amp;<br>") << 1 << QStringLiteral(">><img src=\"x.png\">&amp;<br>")
        << QByteArray("<img src=\"x.png\">&amp;<br>");
    QTest::newRow("Windows-1251 text is decoded")
        << zm::cp1251("Модем ЗМ-21") << 1 << QStringLiteral(">>Модем ЗМ-21") << zm::cp1251("Модем ЗМ-21");
    // The size 8 is given because the bytes hold a NUL, at which a plain string constructor would
    // stop. The symbols exist in the view alone; the journal has the bytes themselves.
    QTest::newRow("control bytes show as their symbols and are kept")
        << QByteArray("A\0\a\x1b[2J\x7f", 8) << 1 << QStringLiteral(">>A␀␇␛[2J␡")
        << QByteArray("A\0\a\x1b[2J\x7f", 8);
}

void TestTerminalForm::addMessage_showsOneLineAndRecordsBlock()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(QString, shown);
    QFETCH(QByteArray, recorded);

    Rig rig;
    QVERIFY(rig.showActive());
    // A line already in the view shows that the block under test adds exactly one line after it
    // and leaves the earlier one as it was.
    rig.form->AddMessage(block("first", kMessageSent));
    rig.form->AddMessage(block(bytes, static_cast<std::uint8_t>(kind)));

    QCOMPARE(rig.viewLines(), (QStringList{QStringLiteral("<<first"), shown}));
    // The whole text is compared too, so an extra line break inside or after the new line would be
    // seen.
    QCOMPARE(rig.view()->toPlainText(), QStringLiteral("<<first\n") + shown);
    QCOMPARE(rig.journal.size(), std::size_t(2));
    QCOMPARE(rig.lastRecorded(), recorded);
}

void TestTerminalForm::addMessage_ignoresMissingOrEmptyBlocks_data()
{
    QTest::addColumn<bool>("null");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("length");

    QTest::newRow("no message") << true << QByteArray() << 0;
    QTest::newRow("no text") << false << QByteArray() << 0;
    // The count decides, not the bytes: "OK" with a length of 0 is an empty block.
    QTest::newRow("text but zero length") << false << QByteArray("OK") << 0;
}

void TestTerminalForm::addMessage_ignoresMissingOrEmptyBlocks()
{
    QFETCH(bool, null);
    QFETCH(QByteArray, bytes);
    QFETCH(int, length);

    Rig rig;
    QVERIFY(rig.showActive());
    // One ordinary block first, so the case shows that an ignored block neither adds a line nor
    // disturbs what is there.
    rig.form->AddMessage(block("kept", kMessageReceived));
    std::unique_ptr<TerminalMessage> message;
    if (!null) {
        message = block(bytes, kMessageReceived);
        // block() has set the length from the bytes; it is overwritten here to make the two
        // disagree.
        message->length = static_cast<std::uint32_t>(length);
    }
    rig.form->AddMessage(std::move(message));

    QCOMPARE(rig.journal.size(), std::size_t(1));
    QCOMPARE(rig.viewLines(), QStringList{QStringLiteral(">>kept")});
}

void TestTerminalForm::addMessage_believesLengthOnlyAsFarAsBytesGo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("recorded");

    // Four bytes count, "OK" and its CR LF. The line end is then trimmed and "OK" is left, with
    // nothing of the stale text behind it.
    QTest::newRow("bytes past the count are not part of the block")
        << QByteArray("OK\r\nstale buffer") << 4 << QByteArray("OK");
    // The smaller of the two holds: 64 is announced, 4 bytes exist, and 4 are taken.
    QTest::newRow("a count past the bytes ends with the bytes")
        << QByteArray("OK\r\n") << 64 << QByteArray("OK");
}

void TestTerminalForm::addMessage_believesLengthOnlyAsFarAsBytesGo()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, length);
    QFETCH(QByteArray, recorded);

    Rig rig;
    QVERIFY(rig.showActive());
    auto message = block(bytes, kMessageReceived);
    message->length = static_cast<std::uint32_t>(length);
    rig.form->AddMessage(std::move(message));

    QCOMPARE(rig.viewLines(), QStringList{QStringLiteral(">>") + QString::fromLatin1(recorded)});
    QCOMPARE(rig.lastRecorded(), recorded);
}

void TestTerminalForm::addMessage_colorsLineByDirection_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QColor>("colour");

    // 1 is received and 2 is sent, which lets the case get the opposite kind as 3 - kind.
    QTest::newRow("received is green") << 1 << QColor(0, 128, 0);
    QTest::newRow("sent is navy") << 2 << QColor(0, 0, 128);
}

void TestTerminalForm::addMessage_colorsLineByDirection()
{
    QFETCH(int, kind);
    QFETCH(QColor, colour);

    Rig rig;
    QVERIFY(rig.showActive());
    // The line before has the other colour, so a colour left over from it
    // cannot pass for this one.
    rig.form->AddMessage(block("before", static_cast<std::uint8_t>(3 - kind)));
    // The tags are there on purpose: text taken as markup would come out italic and shorter.
    rig.form->AddMessage(block("<i>ATI</i>", static_cast<std::uint8_t>(kind)));

    const QTextBlock last = rig.view()->document()->lastBlock();
    int coloured = 0;
    for (auto it = last.begin(); !it.atEnd(); ++it) {
        QCOMPARE(it.fragment().charFormat().foreground().color(), colour);
        QVERIFY(!it.fragment().charFormat().fontItalic());
        coloured += it.fragment().length();
    }
    // A text block's length counts its closing separator, hence the minus one. Here ">>" or "<<"
    // and the 10 characters make 12 coloured out of a length of 13, so no part of the line goes
    // without the colour.
    QCOMPARE(coloured, last.length() - 1);
    QVERIFY(coloured > 0);
}

void TestTerminalForm::addMessage_whileHidden_isRecordedButNotShownNextTime()
{
    Rig rig;
    // The form has not been shown yet. Showing starts with an empty view and does not replay the
    // journal, which is why the block is counted but not seen.
    rig.form->AddMessage(block("while hidden", kMessageReceived));
    QCOMPARE(rig.journal.size(), std::size_t(1));
    QVERIFY(rig.showActive());
    QVERIFY(rig.viewLines().isEmpty());
    rig.form->AddMessage(block("shown", kMessageReceived));
    QCOMPARE(rig.viewLines(), QStringList{QStringLiteral(">>shown")});
    QCOMPARE(rig.journal.size(), std::size_t(2));
}

void TestTerminalForm::enterWithText_sendsTextAndCrLfThenClearsInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Qt::Key>("enter");

    QTest::newRow("AT with Return") << QStringLiteral("AT") << QByteArray("AT\r\n") << Qt::Key_Return;
    QTest::newRow("AT with keypad Enter") << QStringLiteral("AT") << QByteArray("AT\r\n") << Qt::Key_Enter;
    // One byte for each letter goes out, not UTF-8. QTest::keyClicks could not type this, so the
    // case uses type().
    QTest::newRow("Cyrillic goes out in Windows-1251")
        << QStringLiteral("ат ок") << zm::cp1251("ат ок\r\n") << Qt::Key_Return;
}

void TestTerminalForm::enterWithText_sendsTextAndCrLfThenClearsInput()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, bytes);
    QFETCH(Qt::Key, enter);

    Rig rig;
    QVERIFY(rig.showActive());
    type(rig.input(), typed);
    // Makes sure the keys arrived as typed, so a wrong result below is the sending's and not the
    // typing's.
    QCOMPARE(rig.input()->text(), typed);
    QTest::keyClick(rig.input(), enter);

    QCOMPARE(rig.line.sent, std::vector<QByteArray>{bytes});
    QCOMPARE(rig.input()->text(), QString());
    // The line end that was sent is not visible here, because the echoed block is trimmed like any
    // other.
    QCOMPARE(rig.viewLines(), QStringList{QStringLiteral("<<") + typed});
}

void TestTerminalForm::enterOnEmptyInput_sendsNothing()
{
    Rig rig;
    QVERIFY(rig.showActive());
    QTest::keyClick(rig.input(), Qt::Key_Return);
    // The view takes Enter as well, so both widgets are tried. With nothing typed not even a bare
    // CR LF may go out.
    QTest::keyClick(rig.view(), Qt::Key_Return);
    QVERIFY(rig.line.sent.empty());
    QVERIFY(rig.viewLines().isEmpty());
    QVERIFY(rig.journal.isEmpty());
}

// The Enter that closes a file dialog opened from the terminal comes back
// to it as a release alone.
void TestTerminalForm::enterReleasedWithoutItsPress_sendsNothing()
{
    Rig rig;
    QVERIFY(rig.showActive());
    rig.input()->setText(QStringLiteral("ati0"));
    release(rig.input(), Qt::Key_Return);
    QVERIFY(rig.line.sent.empty());
    QCOMPARE(rig.input()->text(), QStringLiteral("ati0"));

    // A press with its release sends, and the list of exactly one line shows that the pair does
    // not send twice.
    press(rig.input(), Qt::Key_Return);
    release(rig.input(), Qt::Key_Return);
    QCOMPARE(rig.line.sent, std::vector<QByteArray>{QByteArray("ati0\r\n")});
}

void TestTerminalForm::ctrlE_recallsLastBlockInEitherReleaseOrder_data()
{
    // Holds the object name of the widget that gets the keys; the combination has to work from
    // both, though its result lands in the input field either way.
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("eFirst");

    QTest::newRow("input field, E released first") << QStringLiteral("InputEdit") << true;
    QTest::newRow("input field, Ctrl released first") << QStringLiteral("InputEdit") << false;
    QTest::newRow("view, E released first") << QStringLiteral("TerminalWindow") << true;
    QTest::newRow("view, Ctrl released first") << QStringLiteral("TerminalWindow") << false;
}

void TestTerminalForm::ctrlE_recallsLastBlockInEitherReleaseOrder()
{
    QFETCH(QString, target);
    QFETCH(bool, eFirst);

    Rig rig;
    QVERIFY(rig.showActive());
    auto *keys = rig.form->findChild<QWidget *>(target);
    QVERIFY(keys);
    keys->setFocus();
    // Two blocks of different direction: the recall takes the newest whichever way it went, in its
    // trimmed form with the two leading blanks, and replaces what had been typed.
    rig.form->AddMessage(block("AT\r\n", kMessageSent));
    rig.form->AddMessage(block("\r\nOK\r\n", kMessageReceived));
    rig.input()->setText(QStringLiteral("typed before"));

    press(keys, Qt::Key_Control);
    press(keys, Qt::Key_E, Qt::ControlModifier);
    if (eFirst)
        release(keys, Qt::Key_E, Qt::ControlModifier);
    else
        release(keys, Qt::Key_Control);
    QCOMPARE(rig.input()->text(), QStringLiteral("  OK"));

    // The second release ends the combination; it must not recall again.
    rig.form->AddMessage(block("later", kMessageReceived));
    if (eFirst)
        release(keys, Qt::Key_Control);
    else
        release(keys, Qt::Key_E);
    // A second recall would have put "later" here, the block added between the two releases.
    QCOMPARE(rig.input()->text(), QStringLiteral("  OK"));
    QVERIFY(rig.line.sent.empty());
}

void TestTerminalForm::ctrlReleasedAlone_leavesInputAlone()
{
    Rig rig;
    QVERIFY(rig.showActive());
    rig.form->AddMessage(block("OK", kMessageReceived));
    rig.input()->setText(QStringLiteral("at*c"));

    // Ctrl, E and Ctrl again, each released before the next. E on its own is a plain letter, so
    // the text grows from "at*c" to "at*ce" and "OK" is not recalled.
    QTest::keyClick(rig.input(), Qt::Key_Control);
    QTest::keyClick(rig.input(), Qt::Key_E);
    QTest::keyClick(rig.input(), Qt::Key_Control);

    QCOMPARE(rig.input()->text(), QStringLiteral("at*ce"));
}

void TestTerminalForm::ctrlE_withEmptyHistory_onlyClearsInput()
{
    Rig rig;
    QVERIFY(rig.showActive());
    rig.input()->setText(QStringLiteral("ati0"));
    // With nothing to recall the field is emptied rather than left as it was.
    QTest::keyClick(rig.input(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(rig.input()->text(), QString());
    QVERIFY(rig.line.sent.empty());
}

void TestTerminalForm::ctrlE_recallsControlBytesUnchanged()
{
    Rig rig;
    QVERIFY(rig.showActive());
    // Seven bytes with a NUL among them, so the size has to be given.
    const QByteArray bytes("\x1b[0m\0\x7fZ", 7);
    rig.form->AddMessage(block(bytes, kMessageReceived));
    QTest::keyClick(rig.input(), Qt::Key_E, Qt::ControlModifier);
    // The view would show symbols for these bytes, but the input gets characters that turn back
    // into the very same bytes. Sending the line again must therefore repeat the block, with the
    // line end added.
    QCOMPARE(zm::toCp1251(rig.input()->text()), bytes);

    QTest::keyClick(rig.input(), Qt::Key_Return);
    QCOMPARE(rig.line.sent, std::vector<QByteArray>{bytes + "\r\n"});
}

void TestTerminalForm::escape_clearsInput()
{
    Rig rig;
    QVERIFY(rig.showActive());
    QTest::keyClicks(rig.input(), QStringLiteral("ati4"));
    // Escape drops the half-typed line without sending it.
    QTest::keyClick(rig.input(), Qt::Key_Escape);
    QCOMPARE(rig.input()->text(), QString());
    QVERIFY(rig.line.sent.empty());
}

void TestTerminalForm::clearButton_emptiesHistoryAndView()
{
    Rig rig;
    QVERIFY(rig.showActive());
    rig.form->AddMessage(block("OK", kMessageReceived));
    rig.form->AddMessage(block("ATO", kMessageSent));
    QTest::mouseClick(rig.button(), Qt::LeftButton);

    QVERIFY(rig.journal.isEmpty());
    QVERIFY(rig.viewLines().isEmpty());
    // Some text is put in first, so that an empty field afterwards proves the recall ran and found
    // no history.
    rig.input()->setText(QStringLiteral("x"));
    QTest::keyClick(rig.input(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(rig.input()->text(), QString());

    // After clearing, the next block has to become the first line, with no empty line left above
    // it.
    rig.form->AddMessage(block("again", kMessageReceived));
    QCOMPARE(rig.viewLines(), QStringList{QStringLiteral(">>again")});
}

void TestTerminalForm::hideAndShow_clearsViewAndInputButKeepsHistory()
{
    Rig rig;
    QVERIFY(rig.showActive());
    rig.form->AddMessage(block("ATI0\r\n", kMessageSent));
    rig.input()->setText(QStringLiteral("half typed"));
    // Focus is moved away from the input so that the check below proves showing the window brings
    // it back.
    rig.view()->setFocus();
    rig.form->hideTerminal();
    QVERIFY(!rig.form->isVisible());
    // Arrives while the window is hidden: it is missing from the view after the next show but
    // counts in the journal, and Ctrl+E can recall it.
    rig.form->AddMessage(block("\r\nZM-21\r\n", kMessageReceived));

    QVERIFY(rig.showActive());
    QVERIFY(rig.viewLines().isEmpty());
    QCOMPARE(rig.input()->text(), QString());
    QCOMPARE(rig.journal.size(), std::size_t(2));
    QCOMPARE(rig.form->focusWidget(), rig.input());

    QTest::keyClick(rig.input(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(rig.input()->text(), QStringLiteral("  ZM-21"));
}

void TestTerminalForm::close_hidesWindowWhichShowsAgainBesideMainWindow()
{
    Rig rig;
    QVERIFY(rig.showActive());
    rig.form->AddMessage(block("OK", kMessageReceived));
    // close() gives false because the form refuses the close event and only hides, so the window
    // and its journal live on.
    QVERIFY(!rig.form->close());
    QVERIFY(!rig.form->isVisible());
    QCOMPARE(rig.journal.size(), std::size_t(1));

    // The main window moves while the terminal is hidden, so a position remembered from the first
    // show would fail the check.
    rig.main.move(rig.main.pos() + QPoint(37, 21));
    rig.form->showTerminal();
    QVERIFY(rig.form->isVisible());
    const QRect main = rig.main.frameGeometry();
    // x plus width is the first column past the frame. QRect::right() would be one less and let
    // the windows overlap by a column.
    QCOMPARE(rig.form->frameGeometry().topLeft(), QPoint(main.x() + main.width(), main.y()));
}

void TestTerminalForm::comingBackFromMinimised_keepsViewLines()
{
    Rig rig;
    QVERIFY(rig.showActive());
    rig.form->AddMessage(block("OK", kMessageReceived));
    rig.input()->setText(QStringLiteral("ati"));

    // The show event the platform sends when a minimised window comes back
    // (sendEvent would clear the spontaneous mark).
    QShowEvent restored;
    // Showing the window from the program clears view and input; a spontaneous show event comes
    // from the window system and must not. The mark on the event is what tells the two apart.
    QSpontaneKeyEvent::setSpontaneous(&restored);
    QCoreApplication::instance()->notify(rig.form.get(), &restored);

    QCOMPARE(rig.viewLines(), QStringList{QStringLiteral(">>OK")});
    QCOMPARE(rig.input()->text(), QStringLiteral("ati"));
}

void TestTerminalForm::resize_laysControlsOutWithEightPixelMargins_data()
{
    QTest::addColumn<QSize>("size");

    QTest::newRow("as created") << QSize(300, 300);
    QTest::newRow("wider and taller") << QSize(640, 480);
    QTest::newRow("wide and flat") << QSize(900, 160);
}

void TestTerminalForm::resize_laysControlsOutWithEightPixelMargins()
{
    QFETCH(QSize, size);

    Rig rig;
    QVERIFY(rig.showActive());
    rig.form->resize(size);
    QCOMPARE(rig.form->size(), size);

    const QRect view = rig.view()->geometry();
    const QRect input = rig.input()->geometry();
    const QRect button = rig.button()->geometry();
    // For 300 x 300 the numbers work out as follows: the button starts at 300 - 8 - 65 = 227, the
    // input row at 300 - 8 - 25 = 267, the input is 227 - 8 - 8 = 211 wide, and the view is 284 x
    // 251.
    QCOMPARE(view.topLeft(), QPoint(8, 8));
    QCOMPARE(size.width() - (view.x() + view.width()), 8);
    QCOMPARE(input.x(), 8);
    QCOMPARE(input.y(), view.y() + view.height() + 8);
    QCOMPARE(input.height(), 25);
    QCOMPARE(size.height() - (input.y() + input.height()), 8);
    QCOMPARE(button.x() - (input.x() + input.width()), 8);
    QCOMPARE(button.y(), input.y());
    QCOMPARE(button.size(), QSize(65, 25));
    QCOMPARE(size.width() - (button.x() + button.width()), 8);
}

void TestTerminalForm::maximiseAndRestore_keepsMargins()
{
    Rig rig;
    QVERIFY(rig.showActive());
    rig.form->showMaximized();
    // The change of state may arrive later through events, so it is waited for, and then the new
    // width too, before the margins are measured.
    QTRY_VERIFY(rig.form->windowState().testFlag(Qt::WindowMaximized));
    QTRY_VERIFY(rig.form->width() > 300);
    // QRect's right() and bottom() name the last pixel inside, hence the + 1. With a width of 300
    // the view's right() is 291, and 292 is 300 - 8.
    auto checkMargins = [&rig] {
        const QSize size = rig.form->size();
        const QRect view = rig.view()->geometry();
        const QRect button = rig.button()->geometry();
        return view.topLeft() == QPoint(8, 8) && view.right() + 1 == size.width() - 8 &&
               button.right() + 1 == size.width() - 8 && button.bottom() + 1 == size.height() - 8 &&
               rig.input()->geometry().bottom() + 1 == size.height() - 8;
    };
    QVERIFY(checkMargins());

    rig.form->showNormal();
    QTRY_COMPARE(rig.form->frameGeometry().size(), QSize(300, 300));
    QVERIFY(checkMargins());
}

void TestTerminalForm::newLines_stayInSightUnlessOperatorScrolledUp()
{
    Rig rig;
    QVERIFY(rig.showActive());
    QScrollBar *bar = rig.view()->verticalScrollBar();
    for (int i = 0; i < 100; ++i)
        rig.form->AddMessage(block(QByteArray::number(i), kMessageReceived));
    // Without a scroll range, value and maximum would both be 0 and the next check would pass for
    // nothing.
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());

    bar->setValue(bar->maximum() / 2);
    const int readingAt = bar->value();
    const int maximumBefore = bar->maximum();
    for (int i = 0; i < 20; ++i)
        rig.form->AddMessage(block("more", kMessageReceived));
    // The range has to grow while the position stays, which shows that lines did arrive below
    // without moving the reader.
    QVERIFY(bar->maximum() > maximumBefore);
    QCOMPARE(bar->value(), readingAt);

    // Going back to the bottom by hand turns following on again.
    bar->setValue(bar->maximum());
    rig.form->AddMessage(block("newest", kMessageReceived));
    QCOMPARE(bar->value(), bar->maximum());
    // The bar being at its end is not quite enough: the last line has to fit inside the viewport
    // and not be cut off below it.
    QVERIFY(rig.view()->cursorRect(QTextCursor(rig.view()->document()->lastBlock())).bottom() <=
            rig.view()->viewport()->height());
}

namespace {

// An unreadable file gives a text of its own, so a failed comparison does not look like an empty
// file.
QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void keyUp(QWidget *target)
{
    QTest::keyClick(target, Qt::Key_Up);
}

void keyDown(QWidget *target)
{
    QTest::keyClick(target, Qt::Key_Down);
}

// Goes the whole way by keys, through the line and back as an echo. This matters where a typed
// line is treated differently from a block that was merely added.
void send(Rig &rig, const QString &text)
{
    type(rig.input(), text);
    QTest::keyClick(rig.input(), Qt::Key_Return);
}

} // namespace

void TestTerminalForm::viewForms_rebuildTheViewFromTheRealBytes_data()
{
    QTest::addColumn<bool>("hex");
    QTest::addColumn<bool>("timestamps");
    QTest::addColumn<QStringList>("lines");

    // The text form drops closing line ends. The hex form below works from the bytes as they came,
    // so the same command shows its 0D 0A 0A.
    QTest::newRow("text as always") << false << false << QStringList{"<<ati4", ">>  A1 B2  OK", ">>␛[0m"};
    // Eight bytes fill a row: the 13-byte reply gives 8 and 5. The rows of a block are joined by
    // U+2028, a break inside one paragraph, so the view still counts one line for each block.
    QTest::newRow("hex shows the bytes, line ends and all")
        << true << false
        << QStringList{"<<61 74 69 34 0D 0A 0A  ati4...",
                       ">>0D 0A 41 31 20 42 32 0D  ..A1 B2.\u2028  0A 4F 4B 0D 0A           .OK..",
                       ">>1B 5B 30 6D 0D 0A  .[0m.."};
    QTest::newRow("time of day of each block")
        << false << true
        << QStringList{"10:00:00.000 <<ati4", "10:00:00.250 >>  A1 B2  OK", "10:00:01.007 >>␛[0m"};
    // The second row is indented by the width of what precedes the bytes: 12 characters of time, a
    // blank and the 2 of the direction make 15.
    QTest::newRow("time and hex") << true << true
                                  << QStringList{"10:00:00.000 <<61 74 69 34 0D 0A 0A  ati4...",
                                                 "10:00:00.250 >>0D 0A 41 31 20 42 32 0D  ..A1 B2.\u2028"
                                                 "               0A 4F 4B 0D 0A           .OK..",
                                                 "10:00:01.007 >>1B 5B 30 6D 0D 0A  .[0m.."};
}

void TestTerminalForm::viewForms_rebuildTheViewFromTheRealBytes()
{
    QFETCH(bool, hex);
    QFETCH(bool, timestamps);
    QFETCH(QStringList, lines);

    Rig rig;
    QVERIFY(rig.showActive());
    rig.form->AddMessage(block("ati4\r\n\n", kMessageSent));
    rig.now += 250;
    rig.form->AddMessage(block("\r\nA1 B2\r\nOK\r\n", kMessageReceived));
    // Two blocks are in the view already, so switching the form has to rebuild their lines and not
    // just change those still to come.
    rig.action("HexAction")->setChecked(hex);
    rig.action("TimeAction")->setChecked(timestamps);
    // A block after the change comes in the new form too.
    rig.now += 757;
    rig.form->AddMessage(block("\x1b[0m\r\n", kMessageReceived));
    QCOMPARE(rig.viewLines(), lines);

    // Back to the plain view, and the journal was never touched.
    rig.action("HexAction")->setChecked(false);
    rig.action("TimeAction")->setChecked(false);
    QCOMPARE(rig.viewLines(), (QStringList{"<<ati4", ">>  A1 B2  OK", ">>␛[0m"}));
    QCOMPARE(rig.journal.size(), std::size_t(3));
    // The trimmed text of the journal is the same in whichever form the view is.
    QCOMPARE(rig.recorded(1), QByteArray("  A1 B2  OK"));
}

void TestTerminalForm::quietPolls_hideTheDialoguesPollsButNotTypedLines()
{
    Rig rig;
    QVERIFY(rig.showActive());
    QAction *quiet = rig.action("QuietAction");
    QVERIFY(!quiet->isChecked());
    // Quiet is switched on before any traffic, so the lines are filtered as they arrive. Switching
    // it off at the end tests the rebuild.
    quiet->trigger();
    QVERIFY(quiet->isChecked());

    rig.form->AddMessage(block("at*c\r\n", kMessageSent));
    rig.now += 250;
    rig.form->AddMessage(block("\r\nOK\r\n", kMessageReceived));
    rig.form->AddMessage(block("ati0\r\n", kMessageSent));
    rig.now += 250;
    rig.form->AddMessage(block("\r\nZM-21 v1.40\r\n", kMessageReceived));
    rig.now += 1000;
    // The same "ati0" comes three times: from the dialogue, typed here, and from the dialogue
    // again 20 seconds later. The bytes cannot tell them apart; what counts is that this one was
    // typed, and its reply stays in the view with it.
    send(rig, QStringLiteral("ati0"));
    rig.now += 250;
    rig.form->AddMessage(block("\r\nZM-21 typed\r\n", kMessageReceived));
    rig.now += 20000;
    rig.form->AddMessage(block("ati0\r\n", kMessageSent));
    rig.now += 250;
    rig.form->AddMessage(block("\r\nZM-21 presence\r\n", kMessageReceived));

    QCOMPARE(rig.viewLines(), (QStringList{"<<ati0", ">>  ZM-21 typed"}));
    // Hidden is not dropped: all four commands and four replies are in the journal, and the view
    // gets them back below.
    QCOMPARE(rig.journal.size(), std::size_t(8));
    // Ctrl+E takes the last line shown, not the hidden presence check.
    QTest::keyClick(rig.input(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(rig.input()->text(), QStringLiteral("  ZM-21 typed"));

    // The recall follows the view: with the polls shown again, the last line is the presence
    // reply, and Ctrl+E now takes that one.
    quiet->trigger();
    QCOMPARE(rig.viewLines(), (QStringList{"<<at*c", ">>  OK", "<<ati0", ">>  ZM-21 v1.40", "<<ati0",
                                           ">>  ZM-21 typed", "<<ati0", ">>  ZM-21 presence"}));
    QTest::keyClick(rig.input(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(rig.input()->text(), QStringLiteral("  ZM-21 presence"));
}

void TestTerminalForm::lineEnding_endsTypedLinesAsChosen_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("CR LF as always") << QStringLiteral("CrLfAction") << QByteArray("AT\r\n");
    QTest::newRow("CR") << QStringLiteral("CrAction") << QByteArray("AT\r");
    QTest::newRow("no line end") << QStringLiteral("NoEndingAction") << QByteArray("AT");
}

void TestTerminalForm::lineEnding_endsTypedLinesAsChosen()
{
    QFETCH(QString, choice);
    QFETCH(QByteArray, bytes);

    Rig rig;
    QVERIFY(rig.showActive());
    // CR LF is the choice of a first run, checked before each row makes its own.
    QVERIFY(rig.action("CrLfAction")->isChecked());
    QAction *action = rig.form->findChild<QAction *>(choice);
    QVERIFY(action);
    action->trigger();
    QVERIFY(action->isChecked());
    send(rig, QStringLiteral("AT"));
    QCOMPARE(rig.line.sent, std::vector<QByteArray>{bytes});
    // The view line is the same in all three rows, since closing line ends are not shown; the
    // difference is in the bytes sent.
    QCOMPARE(rig.viewLines(), QStringList{QStringLiteral("<<AT")});
}

void TestTerminalForm::upAndDown_walkSentLinesWhichSurviveARestart()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    {
        Rig rig;
        QVERIFY(rig.showActive());
        send(rig, QStringLiteral("at*c"));
        // A Cyrillic line among the three, so that the saved history has to keep more than ASCII.
        send(rig, QStringLiteral("ати0"));
        send(rig, QStringLiteral("ati4"));
        // An unfinished line. The first Up puts it aside, and Down past the newest sent line
        // brings it back.
        type(rig.input(), QStringLiteral("dr"));
        keyUp(rig.input());
        QCOMPARE(rig.input()->text(), QStringLiteral("ati4"));
        keyUp(rig.input());
        QCOMPARE(rig.input()->text(), QStringLiteral("ати0"));
        keyDown(rig.input());
        QCOMPARE(rig.input()->text(), QStringLiteral("ati4"));
        keyDown(rig.input());
        QCOMPARE(rig.input()->text(), QStringLiteral("dr"));
        // Walking never sends, and Ctrl+E still recalls the last block.
        QCOMPARE(rig.line.sent.size(), std::size_t(3));
        // Up and Down walk the typed lines, Ctrl+E the journal. The newest block is the echo of
        // the last line sent, so here they agree.
        QTest::keyClick(rig.input(), Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(rig.input()->text(), QStringLiteral("ati4"));

        // Changed just before the Rig goes, so the second Rig can know of them only through the
        // settings file.
        rig.action("HexAction")->trigger();
        rig.action("CrAction")->trigger();
    }
    // Kept in the program's own settings file; the recent-files list is not
    // created or touched by the terminal.
    QCOMPARE(QDir(config).entryList(QDir::Files), QStringList{QStringLiteral("zmconf.conf")});

    Rig rig;
    QVERIFY(rig.showActive());
    keyUp(rig.input());
    QCOMPARE(rig.input()->text(), QStringLiteral("ati4"));
    // Three more steps from "ati4": "ати0", "at*c", and the last one stays on "at*c" because the
    // walk stops at the oldest line.
    keyUp(rig.input());
    keyUp(rig.input());
    keyUp(rig.input());
    QCOMPARE(rig.input()->text(), QStringLiteral("at*c"));
    QVERIFY(rig.action("HexAction")->isChecked());
    QVERIFY(rig.action("CrAction")->isChecked());
    // A recalled line is sent like a typed one, here with the bare CR chosen before the restart.
    QTest::keyClick(rig.input(), Qt::Key_Return);
    QCOMPARE(rig.line.sent, std::vector<QByteArray>{QByteArray("at*c\r")});
}

void TestTerminalForm::saveAndLog_writeDirectionAndTimeOfEveryBlock()
{
    QTemporaryDir dir;
    Rig rig;
    QVERIFY(rig.showActive());
    rig.form->AddMessage(block("at*c\r\n", kMessageSent));
    rig.now += 250;
    rig.form->AddMessage(block(zm::cp1251("\r\nOK Модем\r\n"), kMessageReceived));
    // Hidden from here on, so the third block reaches the journal alone; the saved file must have
    // it all the same.
    rig.form->hideTerminal();
    rig.now += 1000;
    rig.form->AddMessage(block(QByteArray("a\\b\0", 4), kMessageReceived));
    // What the view hides is still traffic: the file has it all.
    rig.action("QuietAction")->trigger();

    const QString saved = dir.filePath(QStringLiteral("saved.log"));
    QString error;
    QVERIFY(rig.form->saveTraffic(saved, &error));
    // One line for each block: date and time, direction, then the bytes with CR, LF and NUL
    // written as escapes and a backslash doubled, so a block cannot break its line. The text is
    // UTF-8 although the traffic was Windows-1251.
    QCOMPARE(fileText(saved), QStringLiteral("2026-12-15 10:00:00.000 << at*c\\r\\n\n"
                                             "2026-12-15 10:00:00.250 >> \\r\\nOK Модем\\r\\n\n"
                                             "2026-12-15 10:00:01.250 >> a\\\\b\\x00\n")
                                  .toUtf8());

    const QString logged = dir.filePath(QStringLiteral("logged.log"));
    // The steps so far, 250 + 1000 + 3750 ms, bring the clock to 10:00:05.000, the time in the
    // first line of the log.
    rig.now += 3750;
    QCOMPARE(rig.form->windowTitle(), QStringLiteral("Терминал"));
    QVERIFY(rig.form->startLog(logged, &error));
    QVERIFY(rig.action("LogAction")->isChecked());
    // While it logs the window says so, and where to.
    QCOMPARE(rig.form->windowTitle(), QStringLiteral("Терминал — запись в logged.log"));
    // The window was hidden above, and typing needs it shown and active again.
    QVERIFY(rig.showActive());
    rig.now += 1000;
    send(rig, QStringLiteral("ati0"));
    rig.now += 300;
    rig.form->AddMessage(block("\r\nZM-21\r\n", kMessageReceived));
    rig.form->stopLog();
    QVERIFY(!rig.action("LogAction")->isChecked());
    QCOMPARE(rig.form->windowTitle(), QStringLiteral("Терминал"));
    // Comes after the log was stopped and has to be missing from the file. The log does not hold
    // the blocks from before its start either; it opens with a line naming the port.
    rig.form->AddMessage(block("after", kMessageReceived));
    QCOMPARE(fileText(logged), QByteArray("2026-12-15 10:00:05.000 -- ptyTEST\n"
                                          "2026-12-15 10:00:06.000 << ati0\\r\\n\n"
                                          "2026-12-15 10:00:06.300 >> \\r\\nZM-21\\r\\n\n"));

    // A file that cannot be opened leaves logging off and says why.
    error.clear();
    // The directory does not exist, so opening has to fail.
    QVERIFY(!rig.form->startLog(dir.filePath(QStringLiteral("missing/x.log")), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!rig.action("LogAction")->isChecked());

    // A FIFO, with or without a reader, would hold the window up at the next
    // block: refused at once, with the reason; nothing reaches the reader.
    const QString fifo = dir.filePath(QStringLiteral("pipe.log"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (bool withReader : {false, true}) {
        // O_NONBLOCK lets the reading end open at once although nobody writes; without it the test
        // itself would stop here.
        const int reader =
            withReader ? ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK) : -1;
        QCOMPARE(reader >= 0, withReader);
        error.clear();
        ::alarm(60); // a window that blocks is killed, and fails
        QVERIFY(!rig.form->startLog(fifo, &error));
        ::alarm(0);
        QCOMPARE(error, QStringLiteral("Это именованный канал (FIFO), а не файл."));
        QVERIFY(!rig.action("LogAction")->isChecked());
        if (withReader) {
            char c = 0;
            // A read of 0 bytes means that no writer has the FIFO open and nothing was written.
            // Had the window kept it open, the read would give -1 instead.
            QCOMPARE(::read(reader, &c, 1), ssize_t(0));
            ::close(reader);
        }
    }
    QCOMPARE(rig.form->windowTitle(), QStringLiteral("Терминал"));
}

// Past its scroll-back the view lets its oldest lines go; the journal, the
// saved traffic and a view rebuilt in another form still have every block.
void TestTerminalForm::scrollBack_dropsOldestViewLinesButKeepsTheTraffic()
{
    Rig rig;
    rig.form->setScrollBack(300);
    QVERIFY(rig.showActive());
    const qsizetype third = 100;
    for (char c : {'a', 'b', 'c', 'd'})
        rig.form->AddMessage(block(QByteArray(third, c) + "\r\n", kMessageReceived));
    // The scroll-back is counted in characters. A line takes 2 + 100 and its separator, 103 in
    // all: two lines are 206, a third would make 309 and pass 300, so "c" and "d" stay.
    QCOMPARE(rig.viewLines().size(), 2);
    QCOMPARE(rig.viewLines().first(), ">>" + QString(third, 'c'));
    QVERIFY(rig.view()->document()->characterCount() <= 300);
    QCOMPARE(rig.journal.size(), std::size_t(4));
    QCOMPARE(rig.recorded(0), QByteArray(third, 'a'));
    // In hex a block is three times as long: the newest line alone stays.
    rig.action("HexAction")->setChecked(true);
    // The 102 bytes of a block need over 300 characters in hex, more than the whole scroll-back.
    // The newest line is kept even so.
    QCOMPARE(rig.viewLines().size(), 1);
    QVERIFY(rig.viewLines().first().startsWith(QStringLiteral(">>64 64")));
    rig.action("HexAction")->setChecked(false);
    // The line that comes back was gone from the view, so it can only have been rebuilt from the
    // journal.
    QCOMPARE(rig.viewLines().size(), 2);
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("all.log"));
    QString error;
    QVERIFY(rig.form->saveTraffic(saved, &error));
    QCOMPARE(fileText(saved).count('\n'), 4);
}

// An operator who scrolled up keeps reading the same lines while old ones leave.
void TestTerminalForm::scrollBack_keepsTheLinesInSightOfAnOperatorWhoScrolledUp()
{
    Rig rig;
    // A line such as ">>1000" takes 7 characters with its separator, so about 85 fit. The hundred
    // lines below overfill the view, and each further one pushes an old line out.
    rig.form->setScrollBack(600);
    QVERIFY(rig.showActive());
    for (int i = 0; i < 100; ++i)
        rig.form->AddMessage(block(QByteArray::number(1000 + i), kMessageReceived));
    QScrollBar *bar = rig.view()->verticalScrollBar();
    QVERIFY(bar->maximum() > 20);
    bar->setValue(bar->maximum() - 20);
    // Remembers the text at the top of the viewport, not the bar's value: when lines leave at the
    // top, the same text has a smaller value.
    const QString reading = rig.view()->cursorForPosition(QPoint(1, 1)).block().text();
    for (int i = 0; i < 5; ++i)
        rig.form->AddMessage(block(QByteArray::number(2000 + i), kMessageReceived));
    // Makes sure that lines have really left; otherwise staying in place would prove nothing.
    QVERIFY(rig.viewLines().first() != QStringLiteral(">>1000"));
    QCOMPARE(rig.view()->cursorForPosition(QPoint(1, 1)).block().text(), reading);
}

void TestTerminalForm::placeBeside_keepsTheWindowOnScreen_data()
{
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QPoint>("at");
    const QRect screen(0, 0, 1024, 768);
    // The terminal is 300 x 300 on a screen of 1024 x 768. Here 100 + 400 = 500, and 500 + 300
    // still fits.
    QTest::newRow("room on the right: against its right edge") << QRect(100, 50, 400, 300) << QPoint(500, 50);
    // On the right it would end at 600 + 400 + 300 = 1300, past 1024, so it goes to 600 - 300 =
    // 300.
    QTest::newRow("no room on the right: on the left") << QRect(600, 50, 400, 300) << QPoint(300, 50);
    // The right would end at 1200 and the left begin at -100, so it is held at 1024 - 300 = 724
    // and overlaps the main window.
    QTest::newRow("no room on either side: held inside") << QRect(200, 50, 700, 300) << QPoint(724, 50);
    // The top follows the main window until the bottom would leave the screen: 768 - 300 = 468
    // instead of 600.
    QTest::newRow("below the bottom: raised") << QRect(100, 600, 400, 100) << QPoint(500, 468);
    // The main window's right edge is at -100, itself off the screen, so both coordinates are
    // raised to 0.
    QTest::newRow("off the top left: brought in") << QRect(-500, -40, 400, 300) << QPoint(0, 0);
}

void TestTerminalForm::placeBeside_keepsTheWindowOnScreen()
{
    QFETCH(QRect, main);
    QFETCH(QPoint, at);
    QCOMPARE(zm::terminal::placeBeside(main, QSize(300, 300), QRect(0, 0, 1024, 768)), at);
}

// The main window against the screen's right edge: the terminal opens whole on screen.
void TestTerminalForm::showTerminal_opensFullyOnScreen()
{
    Rig rig;
    const QRect available = rig.main.screen()->availableGeometry();
    // Puts the main window's frame flush with the right edge. right() is the last column inside,
    // hence the + 1: on 800 columns a frame 400 wide starts at 799 - 400 + 1 = 400.
    rig.main.move(available.right() - rig.main.frameGeometry().width() + 1, available.top());
    QVERIFY(rig.showActive());
    QVERIFY2(available.contains(rig.form->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(rig.form->frameGeometry().x())
                            .arg(rig.form->frameGeometry().y())
                            .arg(rig.form->frameGeometry().width())
                            .arg(rig.form->frameGeometry().height())));
}

void TestTerminalForm::settingsFileThatIsNoFile_isSaidAndLeftAlone_data()
{
    QTest::addColumn<bool>("fifo"); // else a link to /dev/zero
    QTest::newRow("FIFO") << true;
    QTest::newRow("link to /dev/zero") << false;
}

void TestTerminalForm::settingsFileThatIsNoFile_isSaidAndLeftAlone()
{
    QFETCH(bool, fifo);
    const QString path = zm::terminal::settingsFilePath();
    // On a first run the directory may be missing, and neither the FIFO nor the link could be made
    // without it.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    // Two ways to hang a reader: opening a FIFO waits for a writer, and /dev/zero has no end.
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    struct stat before {};
    // lstat looks at the entry itself. stat would follow the link and describe /dev/zero instead.
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &before), 0);

    ::alarm(60); // a window that blocks or spins at its start is killed, and fails
    // The expected warning has to be announced before the code that gives it, here the building of
    // the form. QtTest fails the case if it does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not reading .*zmconf.conf")));
    Rig rig;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not writing .*zmconf.conf")));
    // Changing a setting makes the form save, which brings the second warning.
    rig.form->setTrafficLimitKiB(64);
    ::alarm(0);
    struct stat after {};
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &after), 0);
    // The same mode and inode mean that the entry was neither rewritten nor replaced by an
    // ordinary file under its name.
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QVERIFY(QFile::remove(path));
}

void TestTerminalForm::trafficLimit_dropsOldestFromViewHistoryAndSavedTraffic()
{
    Rig rig;
    QVERIFY(rig.showActive());
    for (char c : {'a', 'b', 'c'})
        rig.form->AddMessage(block(QByteArray(400, c), kMessageReceived));
    QCOMPARE(rig.viewLines().size(), 3);

    // The operator sets 1 KiB in the dialog: of 1,200 bytes, the oldest
    // block has to go at once.
    bool dialogSeen = false;
    // The dialog runs an event loop of its own inside trigger(), so the answer has to be queued
    // beforehand. It runs once that loop turns.
    QTimer::singleShot(0, rig.form.get(), [&] {
        auto *dialog = rig.form->findChild<QDialog *>(QStringLiteral("LimitDialog"));
        auto *spin = dialog ? dialog->findChild<QSpinBox *>(QStringLiteral("LimitSpin")) : nullptr;
        // Without the spin box the dialog is dismissed, so the case fails on dialogSeen and does
        // not hang in an open dialog.
        if (!spin) {
            if (dialog)
                dialog->reject();
            return;
        }
        // 0 stands for no limit and is shown as words, not as a number.
        dialogSeen = spin->value() == 0 && spin->text() == spin->specialValueText();
        spin->setValue(1);
        dialog->accept();
    });
    rig.action("LimitAction")->trigger();
    QVERIFY(dialogSeen);
    // 1200 bytes are over 1024; without the "a" block 800 remain, which fit. View and journal drop
    // the block together.
    QCOMPARE(rig.viewLines(), (QStringList{">>" + QString(400, 'b'), ">>" + QString(400, 'c')}));
    QCOMPARE(rig.journal.size(), std::size_t(2));

    // 800 + 400 is over the limit again, so "b" goes and "c" becomes the oldest block kept.
    rig.form->AddMessage(block(QByteArray(400, 'd'), kMessageReceived));
    QCOMPARE(rig.viewLines(), (QStringList{">>" + QString(400, 'c'), ">>" + QString(400, 'd')}));
    QCOMPARE(rig.journal.size(), std::size_t(2));
    QCOMPARE(rig.recorded(0), QByteArray(400, 'c'));
    QTemporaryDir dir;
    QString error;
    QVERIFY(rig.form->saveTraffic(dir.filePath(QStringLiteral("kept.log")), &error));
    // Unlike the scroll-back, this limit takes blocks from the journal, so the saved file has two
    // lines as well.
    QCOMPARE(fileText(dir.filePath(QStringLiteral("kept.log"))).count('\n'), 2);

    // A block larger than the limit stays, alone.
    rig.form->AddMessage(block(QByteArray(2000, 'e') + "\r\n", kMessageReceived));
    QCOMPARE(rig.viewLines(), (QStringList{">>" + QString(2000, 'e')}));
    QCOMPARE(rig.journal.size(), std::size_t(1));

    // No limit: everything stays again.
    rig.form->setTrafficLimitKiB(0);
    for (int i = 0; i < 5; ++i)
        rig.form->AddMessage(block(QByteArray(400, 'f'), kMessageReceived));
    // The large block kept from before and the five new ones: lifting the limit drops nothing, but
    // what was already gone does not return.
    QCOMPARE(rig.viewLines().size(), 6);
    QCOMPARE(rig.journal.size(), std::size_t(6));
}

void TestTerminalForm::contextMenus_offerTheTerminalChoicesWithMnemonics_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("view") << QStringLiteral("TerminalWindow");
    QTest::newRow("input field") << QStringLiteral("InputEdit");
}

void TestTerminalForm::contextMenus_offerTheTerminalChoicesWithMnemonics()
{
    QFETCH(QString, target);

    Rig rig;
    QVERIFY(rig.showActive());
    auto *widget = rig.form->findChild<QWidget *>(target);
    QVERIFY(widget);
    widget->setFocus();

    QStringList names;
    QStringList texts;
    int standard = 0;
    // The menu holds the code in its own loop while it is open, so this look into it is queued
    // before the event is sent. If no menu opens, names stays empty and the comparison below
    // fails.
    QTimer::singleShot(0, rig.form.get(), [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            // For a submenu the name and the parent are looked up on the menu, since its entry is
            // an action that belongs to that menu.
            QObject *named = action->menu() ? static_cast<QObject *>(action->menu()) : action;
            // The terminal's own entries are children of the form. What has another parent is
            // counted as one of the widget's standard editing entries, which must still be there.
            if (named->parent() != rig.form.get()) {
                ++standard;
                continue;
            }
            names << named->objectName();
            texts << action->text();
        }
        // Ends the menu's loop, so that sendEvent below can return.
        menu->close();
    });
    // The menu key: the keyboard's way to the menu.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &event);

    // The order is part of the check: both widgets have to offer the same choices in the same
    // sequence.
    QCOMPARE(names, (QStringList{"HexAction", "TimeAction", "QuietAction", "EndingMenu", "LimitAction",
                                 "SaveAction", "LogAction"}));
    QVERIFY(standard > 0);
    for (const QString &text : texts)
        QVERIFY2(text.contains(QLatin1Char('&')), qPrintable(text));
}

// Widgets need a full QApplication, which this macro makes before it runs the cases.
QTEST_MAIN(TestTerminalForm)
#include "tst_terminalform.moc"
