// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/TerminalForm.h"

#include "core/Cp1251.h"
#include "core/Line.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr QSize kOuterSize{300, 300};
constexpr int kMargin = 8;
constexpr int kRowHeight = 25;
constexpr int kButtonWidth = 65;
// Below the view: gap, input row, bottom margin.
constexpr int kBelowView = kMargin + kRowHeight + kMargin;

// The input field reports its key presses and releases to the window after
// doing its own work with them, and keeps releases from travelling on to the
// window, so each release runs the window's key handling exactly once.
class TerminalInput : public QLineEdit {
public:
    using KeyHandler = std::function<void(const QKeyEvent *)>;

    TerminalInput(QWidget *parent, KeyHandler pressed, KeyHandler released)
        : QLineEdit(parent)
        , m_pressed(std::move(pressed))
        , m_released(std::move(released))
    {
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        m_pressed(event);
        QLineEdit::keyPressEvent(event);
    }

    void keyReleaseEvent(QKeyEvent *event) override
    {
        QLineEdit::keyReleaseEvent(event);
        m_released(event);
        event->accept();
    }

private:
    KeyHandler m_pressed;
    KeyHandler m_released;
};

QFont terminalFont()
{
    const QString face = QStringLiteral("Courier New");
    QFont font(face);
    font.setPixelSize(15);
    // Where the face is missing, whatever the font matcher would put in its
    // place may well be proportional; the system's fixed font keeps the
    // columns of modem replies straight.
    if (QFontInfo(font).family() != face) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPixelSize(15);
    }
    return font;
}

QTextCharFormat colourFormat(const QColor &colour)
{
    QTextCharFormat format;
    format.setForeground(colour);
    return format;
}

// What the view shows for a block's bytes. Control bytes (NUL, BEL, ESC,
// DEL and the rest of C0; CR and LF are gone by now) become their visible
// symbols from the U+2400 block, so a modem's stray escape sequence cannot
// disturb the view or vanish unnoticed. The history keeps the real bytes.
QString visibleText(const QByteArray &bytes)
{
    QString text = zm::fromCp1251(bytes);
    for (QChar &ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x20)
            ch = QChar(char16_t(0x2400 + u));
        else if (u == 0x7F)
            ch = QChar(char16_t(0x2421));
    }
    return text;
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The recall key is the physical E key. With the Russian layout active the
// same key reports its Cyrillic letter, so that one counts as E as well.
bool isRecallLetter(int key)
{
    return key == Qt::Key_E || key == 0x0423;
}

} // namespace

TTerminalForm::TTerminalForm(QWidget *mainWindow, TerminalHistory &history, zm::ILine *line)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_mainWindow(mainWindow)
    , m_history(history)
    , m_line(line)
    , m_receivedFormat(colourFormat(QColor(0, 128, 0)))
    , m_sentFormat(colourFormat(QColor(0, 0, 128)))
{
    setObjectName(QStringLiteral("TerminalForm"));
    setWindowTitle(QStringLiteral("Терминал"));

    const QFont font = terminalFont();

    TerminalWindow = new QPlainTextEdit(this);
    TerminalWindow->setObjectName(QStringLiteral("TerminalWindow"));
    TerminalWindow->setReadOnly(true);
    TerminalWindow->setUndoRedoEnabled(false);
    TerminalWindow->setFont(font);
    TerminalWindow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = TerminalWindow->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, Qt::white);
    TerminalWindow->setPalette(palette);
    TerminalWindow->installEventFilter(this);

    InputEdit = new TerminalInput(
        this, [this](const QKeyEvent *event) { trackKey(event); },
        [this](const QKeyEvent *event) {
            trackKey(event);
            InputKeyUp(event);
        });
    InputEdit->setObjectName(QStringLiteral("InputEdit"));
    InputEdit->setFont(font);

    CrearButton = new QPushButton(QStringLiteral("Очистить"), this);
    CrearButton->setObjectName(QStringLiteral("CrearButton"));
    CrearButton->installEventFilter(this);
    connect(CrearButton, &QPushButton::clicked, this, &TTerminalForm::CrearButtonClick);

    TerminalWindow->move(kMargin, kMargin);
    InputEdit->move(kMargin, InputEdit->y());
    InputEdit->resize(InputEdit->width(), kRowHeight);
    CrearButton->resize(kButtonWidth, kRowHeight);

    resize(kOuterSize);
    // A hidden window gets its first resize event only when shown; the
    // controls must be in place before that (the port manager and tests
    // may look at them first).
    TerminalResize(width(), height());
}

TTerminalForm::~TTerminalForm() = default;

void TTerminalForm::setLine(zm::ILine *line)
{
    m_line = line;
}

void TTerminalForm::AddMessage(std::unique_ptr<TerminalMessage> message)
{
    if (!message || message->text.isEmpty() || message->length == 0)
        return;

    QByteArray &text = message->text;
    // The byte array is the block; a count that disagrees with it is
    // believed only as far as the bytes really go.
    if (static_cast<qsizetype>(message->length) < text.size())
        text.truncate(message->length);
    while (!text.isEmpty() && (text.back() == '\r' || text.back() == '\n'))
        text.chop(1);
    text.replace('\r', ' ');
    text.replace('\n', ' ');
    message->length = static_cast<std::uint32_t>(text.size());

    m_history.push_back(std::move(message));
    const TerminalMessage &recorded = *m_history.back();

    // A hidden window's view is cleared when it is shown next, so lines
    // added to it meanwhile could never be seen; the history has them.
    if (!isVisible())
        return;
    if (recorded.kind == kMessageReceived)
        appendLine(QStringLiteral(">>") + visibleText(recorded.text), m_receivedFormat);
    else if (recorded.kind == kMessageSent)
        appendLine(QStringLiteral("<<") + visibleText(recorded.text), m_sentFormat);
}

void TTerminalForm::showTerminal()
{
    // A window that appears comes up on top anyway; one already shown may
    // be buried under the main window.
    if (isVisible())
        raise();
    show();
}

void TTerminalForm::hideTerminal()
{
    hide();
}

void TTerminalForm::appendLine(const QString &line, const QTextCharFormat &format)
{
    // Follow the newest line only while the operator is at the bottom; one
    // who has scrolled up to read keeps the place.
    QScrollBar *bar = TerminalWindow->verticalScrollBar();
    const bool follow = bar->value() >= bar->maximum();

    QTextDocument *document = TerminalWindow->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    if (!document->isEmpty())
        cursor.insertBlock(QTextBlockFormat(), format);
    // insertText takes the string as characters, never as markup.
    cursor.insertText(line, format);
    cursor.endEditBlock();

    if (follow)
        bar->setValue(bar->maximum());
}

void TTerminalForm::TerminalShow()
{
    if (m_mainWindow) {
        const QRect main = m_mainWindow->frameGeometry();
        move(main.x() + main.width(), main.y());
    }
    TerminalWindow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TerminalWindow->clear();
    InputEdit->clear();
    InputEdit->setFocus();
}

void TTerminalForm::TerminalClose(QCloseEvent *event)
{
    hide();
    event->ignore();
}

void TTerminalForm::TerminalResize(int width, int height)
{
    const QRect view = TerminalWindow->geometry();
    const int viewWidth = std::max(0, width - 2 * kMargin);
    const int viewHeight = std::max(0, height - view.top() - kBelowView);
    TerminalWindow->setGeometry(view.left(), view.top(), viewWidth, viewHeight);

    const int inputWidth = std::max(0, viewWidth - CrearButton->width() - kMargin);
    const int inputTop = view.top() + viewHeight + kMargin;
    InputEdit->setGeometry(InputEdit->x(), inputTop, inputWidth, InputEdit->height());

    CrearButton->move(inputWidth + 2 * kMargin, inputTop);
}

void TTerminalForm::InputKeyUp(const QKeyEvent *event)
{
    if (event->isAutoRepeat())
        return;
    const int key = event->key();

    if (isEnter(key) && !InputEdit->text().isEmpty()) {
        QByteArray bytes = zm::toCp1251(InputEdit->text());
        bytes.append("\r\n");
        // The echo of Send brings the line back into the view.
        if (m_line)
            m_line->Send(bytes.constData(), static_cast<unsigned>(bytes.size()));
        InputEdit->clear();
    }

    const bool ctrlHeld = m_ctrlDown || event->modifiers().testFlag(Qt::ControlModifier);
    if ((isRecallLetter(key) && ctrlHeld) || (key == Qt::Key_Control && m_eDown)) {
        InputEdit->clear();
        if (!m_history.empty())
            InputEdit->setText(zm::fromCp1251(m_history.back()->text));
    }

    if (key == Qt::Key_Escape)
        InputEdit->clear();
}

void TTerminalForm::CrearButtonClick()
{
    m_history.clear();
    TerminalWindow->clear();
}

// Which of the two recall keys is down is known only from the presses and
// releases this window saw; an auto-repeated release is not a release.
void TTerminalForm::trackKey(const QKeyEvent *event)
{
    const bool down = event->type() == QEvent::KeyPress;
    if (!down && event->isAutoRepeat())
        return;
    if (event->key() == Qt::Key_Control)
        m_ctrlDown = down;
    else if (isRecallLetter(event->key()))
        m_eDown = down;
}

// The platform tells the frame's size only once the window is on screen;
// until then the window has its outer size as its inner size.
void TTerminalForm::applyOuterSize()
{
    if (!m_outerSizePending || !isVisible())
        return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        m_outerSizePending = false;
        return;
    }
    const QSize frame = frameGeometry().size() - size();
    if (frame.isNull())
        return;
    m_outerSizePending = false;
    resize(kOuterSize - frame);
}

void TTerminalForm::showEvent(QShowEvent *event)
{
    // A spontaneous show is the window coming back from being minimised,
    // not a new showing: the view keeps its lines then.
    if (!event->spontaneous())
        TerminalShow();
    QWidget::showEvent(event);
    applyOuterSize();
}

void TTerminalForm::hideEvent(QHideEvent *event)
{
    m_ctrlDown = false;
    m_eDown = false;
    if (!event->spontaneous())
        m_outerSizePending = false;
    QWidget::hideEvent(event);
}

void TTerminalForm::closeEvent(QCloseEvent *event)
{
    TerminalClose(event);
}

void TTerminalForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    TerminalResize(width(), height());
    applyOuterSize();
}

void TTerminalForm::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    applyOuterSize();
}

void TTerminalForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        // Keys released while another window had the keyboard never reach
        // us; forget them rather than recall on a stale state.
        if (!isActiveWindow()) {
            m_ctrlDown = false;
            m_eDown = false;
        }
        applyOuterSize();
    }
    QWidget::changeEvent(event);
}

void TTerminalForm::keyPressEvent(QKeyEvent *event)
{
    trackKey(event);
    QWidget::keyPressEvent(event);
}

void TTerminalForm::keyReleaseEvent(QKeyEvent *event)
{
    trackKey(event);
    InputKeyUp(event);
    event->accept();
}

// The view and the button: their key presses count for the recall keys,
// and their releases run the window's key handling here, once. The button
// keeps the release of the keys that click it.
bool TTerminalForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<const QKeyEvent *>(event);
    trackKey(key);
    if (event->type() == QEvent::KeyPress)
        return false;
    if (watched == CrearButton && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Select))
        return false;
    InputKeyUp(key);
    return true;
}
