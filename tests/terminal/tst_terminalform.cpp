// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Cp1251.h"
#include "core/Line.h"
#include "terminal/TerminalForm.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>
#include <vector>

namespace {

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
    void Send(const char *text, unsigned length) override
    {
        sent.emplace_back(text, static_cast<qsizetype>(length));
        if (echo)
            echo->AddMessage(block(sent.back(), kMessageSent));
    }
    bool SetLineParams(int, TCommStopBits, TCommParity) override { return false; }
    QByteArray PortName() const override { return QByteArrayLiteral("ptyTEST"); }

    std::vector<QByteArray> sent;
    TTerminalForm *echo = nullptr;
};

// One program's worth: a main window, the history, the line and the terminal.
struct Rig {
    Rig()
    {
        main.setGeometry(120, 80, 400, 300);
        main.show();
        form = std::make_unique<TTerminalForm>(&main, history, &line);
        line.echo = form.get();
    }

    QPlainTextEdit *view() const { return form->findChild<QPlainTextEdit *>("TerminalWindow"); }
    QLineEdit *input() const { return form->findChild<QLineEdit *>("InputEdit"); }
    QPushButton *button() const { return form->findChild<QPushButton *>("CrearButton"); }

    QStringList viewLines() const
    {
        QStringList lines;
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
        form->showTerminal();
        form->activateWindow();
        return QTest::qWaitForWindowActive(form.get());
    }

    QWidget main;
    TerminalHistory history;
    RecordingLine line;
    std::unique_ptr<TTerminalForm> form;
};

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
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, target, static_cast<Qt::Key>(ch.toUpper().unicode()), QString(ch),
                            Qt::NoModifier);
}

} // namespace

class TestTerminalForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
};

void TestTerminalForm::windowIsBuiltAsDesigned()
{
    Rig rig;
    QCOMPARE(rig.form->windowTitle(), QStringLiteral("Терминал"));
    QVERIFY(rig.form->isWindow());
    QVERIFY(!rig.form->isVisible());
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
        const QStringList faces{QStringLiteral("Courier New"),
                                QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family()};
        QVERIFY2(faces.contains(QFontInfo(w->font()).family()), qPrintable(QFontInfo(w->font()).family()));
        const QFontMetrics metrics(w->font());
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

    QTest::newRow("reply wrapped in CR LF keeps leading line ends as blanks")
        << QByteArray("\r\nOK\r\n") << 1 << QStringLiteral(">>  OK") << QByteArray("  OK");
    QTest::newRow("command ending CR LF LF loses all three")
        << QByteArray("ati4\r\n\n") << 2 << QStringLiteral("<<ati4") << QByteArray("ati4");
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
    rig.form->AddMessage(block("first", kMessageSent));
    rig.form->AddMessage(block(bytes, static_cast<std::uint8_t>(kind)));

    QCOMPARE(rig.viewLines(), (QStringList{QStringLiteral("<<first"), shown}));
    QCOMPARE(rig.view()->toPlainText(), QStringLiteral("<<first\n") + shown);
    QCOMPARE(rig.history.size(), std::size_t(2));
    QCOMPARE(rig.history.back()->text, recorded);
    QCOMPARE(rig.history.back()->length, std::uint32_t(recorded.size()));
}

void TestTerminalForm::addMessage_ignoresMissingOrEmptyBlocks_data()
{
    QTest::addColumn<bool>("null");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("length");

    QTest::newRow("no message") << true << QByteArray() << 0;
    QTest::newRow("no text") << false << QByteArray() << 0;
    QTest::newRow("text but zero length") << false << QByteArray("OK") << 0;
}

void TestTerminalForm::addMessage_ignoresMissingOrEmptyBlocks()
{
    QFETCH(bool, null);
    QFETCH(QByteArray, bytes);
    QFETCH(int, length);

    Rig rig;
    QVERIFY(rig.showActive());
    rig.form->AddMessage(block("kept", kMessageReceived));
    std::unique_ptr<TerminalMessage> message;
    if (!null) {
        message = block(bytes, kMessageReceived);
        message->length = static_cast<std::uint32_t>(length);
    }
    rig.form->AddMessage(std::move(message));

    QCOMPARE(rig.history.size(), std::size_t(1));
    QCOMPARE(rig.viewLines(), QStringList{QStringLiteral(">>kept")});
}

void TestTerminalForm::addMessage_believesLengthOnlyAsFarAsBytesGo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("recorded");

    QTest::newRow("bytes past the count are not part of the block")
        << QByteArray("OK\r\nstale buffer") << 4 << QByteArray("OK");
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
    QCOMPARE(rig.history.back()->text, recorded);
    QCOMPARE(rig.history.back()->length, std::uint32_t(recorded.size()));
}

void TestTerminalForm::addMessage_colorsLineByDirection_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QColor>("colour");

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
    rig.form->AddMessage(block("<i>ATI</i>", static_cast<std::uint8_t>(kind)));

    const QTextBlock last = rig.view()->document()->lastBlock();
    int coloured = 0;
    for (auto it = last.begin(); !it.atEnd(); ++it) {
        QCOMPARE(it.fragment().charFormat().foreground().color(), colour);
        QVERIFY(!it.fragment().charFormat().fontItalic());
        coloured += it.fragment().length();
    }
    QCOMPARE(coloured, last.length() - 1);
    QVERIFY(coloured > 0);
}

void TestTerminalForm::addMessage_whileHidden_isRecordedButNotShownNextTime()
{
    Rig rig;
    rig.form->AddMessage(block("while hidden", kMessageReceived));
    QCOMPARE(rig.history.size(), std::size_t(1));
    QVERIFY(rig.showActive());
    QVERIFY(rig.viewLines().isEmpty());
    rig.form->AddMessage(block("shown", kMessageReceived));
    QCOMPARE(rig.viewLines(), QStringList{QStringLiteral(">>shown")});
    QCOMPARE(rig.history.size(), std::size_t(2));
}

void TestTerminalForm::enterWithText_sendsTextAndCrLfThenClearsInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Qt::Key>("enter");

    QTest::newRow("AT with Return") << QStringLiteral("AT") << QByteArray("AT\r\n") << Qt::Key_Return;
    QTest::newRow("AT with keypad Enter") << QStringLiteral("AT") << QByteArray("AT\r\n") << Qt::Key_Enter;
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
    QCOMPARE(rig.input()->text(), typed);
    QTest::keyClick(rig.input(), enter);

    QCOMPARE(rig.line.sent, std::vector<QByteArray>{bytes});
    QCOMPARE(rig.input()->text(), QString());
    QCOMPARE(rig.viewLines(), QStringList{QStringLiteral("<<") + typed});
}

void TestTerminalForm::enterOnEmptyInput_sendsNothing()
{
    Rig rig;
    QVERIFY(rig.showActive());
    QTest::keyClick(rig.input(), Qt::Key_Return);
    QTest::keyClick(rig.view(), Qt::Key_Return);
    QVERIFY(rig.line.sent.empty());
    QVERIFY(rig.viewLines().isEmpty());
    QVERIFY(rig.history.empty());
}

void TestTerminalForm::ctrlE_recallsLastBlockInEitherReleaseOrder_data()
{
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
    QCOMPARE(rig.input()->text(), QStringLiteral("  OK"));
    QVERIFY(rig.line.sent.empty());
}

void TestTerminalForm::ctrlReleasedAlone_leavesInputAlone()
{
    Rig rig;
    QVERIFY(rig.showActive());
    rig.form->AddMessage(block("OK", kMessageReceived));
    rig.input()->setText(QStringLiteral("at*c"));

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
    QTest::keyClick(rig.input(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(rig.input()->text(), QString());
    QVERIFY(rig.line.sent.empty());
}

void TestTerminalForm::ctrlE_recallsControlBytesUnchanged()
{
    Rig rig;
    QVERIFY(rig.showActive());
    const QByteArray bytes("\x1b[0m\0\x7fZ", 7);
    rig.form->AddMessage(block(bytes, kMessageReceived));
    QTest::keyClick(rig.input(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(zm::toCp1251(rig.input()->text()), bytes);

    QTest::keyClick(rig.input(), Qt::Key_Return);
    QCOMPARE(rig.line.sent, std::vector<QByteArray>{bytes + "\r\n"});
}

void TestTerminalForm::escape_clearsInput()
{
    Rig rig;
    QVERIFY(rig.showActive());
    QTest::keyClicks(rig.input(), QStringLiteral("ati4"));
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

    QVERIFY(rig.history.empty());
    QVERIFY(rig.viewLines().isEmpty());
    rig.input()->setText(QStringLiteral("x"));
    QTest::keyClick(rig.input(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(rig.input()->text(), QString());

    rig.form->AddMessage(block("again", kMessageReceived));
    QCOMPARE(rig.viewLines(), QStringList{QStringLiteral(">>again")});
}

void TestTerminalForm::hideAndShow_clearsViewAndInputButKeepsHistory()
{
    Rig rig;
    QVERIFY(rig.showActive());
    rig.form->AddMessage(block("ATI0\r\n", kMessageSent));
    rig.input()->setText(QStringLiteral("half typed"));
    rig.view()->setFocus();
    rig.form->hideTerminal();
    QVERIFY(!rig.form->isVisible());
    rig.form->AddMessage(block("\r\nZM-21\r\n", kMessageReceived));

    QVERIFY(rig.showActive());
    QVERIFY(rig.viewLines().isEmpty());
    QCOMPARE(rig.input()->text(), QString());
    QCOMPARE(rig.history.size(), std::size_t(2));
    QCOMPARE(rig.form->focusWidget(), rig.input());

    QTest::keyClick(rig.input(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(rig.input()->text(), QStringLiteral("  ZM-21"));
}

void TestTerminalForm::close_hidesWindowWhichShowsAgainBesideMainWindow()
{
    Rig rig;
    QVERIFY(rig.showActive());
    rig.form->AddMessage(block("OK", kMessageReceived));
    QVERIFY(!rig.form->close());
    QVERIFY(!rig.form->isVisible());
    QCOMPARE(rig.history.size(), std::size_t(1));

    rig.main.move(rig.main.pos() + QPoint(37, 21));
    rig.form->showTerminal();
    QVERIFY(rig.form->isVisible());
    const QRect main = rig.main.frameGeometry();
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
    QTRY_VERIFY(rig.form->windowState().testFlag(Qt::WindowMaximized));
    QTRY_VERIFY(rig.form->width() > 300);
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
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());

    bar->setValue(bar->maximum() / 2);
    const int readingAt = bar->value();
    const int maximumBefore = bar->maximum();
    for (int i = 0; i < 20; ++i)
        rig.form->AddMessage(block("more", kMessageReceived));
    QVERIFY(bar->maximum() > maximumBefore);
    QCOMPARE(bar->value(), readingAt);

    bar->setValue(bar->maximum());
    rig.form->AddMessage(block("newest", kMessageReceived));
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(rig.view()->cursorRect(QTextCursor(rig.view()->document()->lastBlock())).bottom() <=
            rig.view()->viewport()->height());
}

QTEST_MAIN(TestTerminalForm)
#include "tst_terminalform.moc"
