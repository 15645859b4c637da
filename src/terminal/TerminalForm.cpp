// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/TerminalForm.h"

#include "core/Cp1251.h"
#include "core/Line.h"
#include "widgets/BoxCaption.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

using zm::terminal::LineEnding;
using zm::terminal::TrafficBlock;

namespace {

constexpr QSize kOuterSize{300, 300};
constexpr int kMargin = 8;
constexpr int kRowHeight = 25;
constexpr int kButtonWidth = 65;
// Below the view: gap, input row, bottom margin.
constexpr int kBelowView = kMargin + kRowHeight + kMargin;

// The input field reports its key presses and releases to the window after
// doing its own work with them, and keeps releases from travelling on to the
// window, so each release runs the window's key handling exactly once. A
// press the window takes for itself (walking the typed lines) does not
// reach the field.
class TerminalInput : public QLineEdit {
public:
    using PressHandler = std::function<bool(const QKeyEvent *)>;
    using KeyHandler = std::function<void(const QKeyEvent *)>;

    TerminalInput(QWidget *parent, PressHandler pressed, KeyHandler released)
        : QLineEdit(parent)
        , m_pressed(std::move(pressed))
        , m_released(std::move(released))
    {
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_pressed(event)) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    void keyReleaseEvent(QKeyEvent *event) override
    {
        QLineEdit::keyReleaseEvent(event);
        m_released(event);
        event->accept();
    }

private:
    PressHandler m_pressed;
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
QString defaultLogName(qint64 msecs)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return folder + QStringLiteral("/terminal-") +
           QDateTime::fromMSecsSinceEpoch(msecs).toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           QStringLiteral(".log");
}

void plainWarning(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, parent->windowTitle(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    zm::makeRoomForCaption(box);
    box.exec();
}

} // namespace

namespace zm::terminal {

QPoint placeBeside(const QRect &main, const QSize &outer, const QRect &available)
{
    QPoint at(main.x() + main.width(), main.y());
    if (available.isEmpty())
        return at;
    // No room on the right: on the left of the main window, if it fits there.
    if (at.x() + outer.width() > available.x() + available.width() &&
        main.x() - outer.width() >= available.x())
        at.setX(main.x() - outer.width());
    // Held inside the screen; a window larger than it keeps its top left in sight.
    at.setX(std::max(available.x(), std::min(at.x(), available.x() + available.width() - outer.width())));
    at.setY(std::max(available.y(), std::min(at.y(), available.y() + available.height() - outer.height())));
    return at;
}

} // namespace zm::terminal

TTerminalForm::TTerminalForm(QWidget *mainWindow, zm::terminal::TrafficJournal &journal, zm::ILine *line)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_mainWindow(mainWindow)
    , m_journal(journal)
    , m_line(line)
    , m_receivedFormat(colourFormat(QColor(0, 128, 0)))
    , m_sentFormat(colourFormat(QColor(0, 0, 128)))
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    setObjectName(QStringLiteral("TerminalForm"));
    setWindowTitle(QCoreApplication::translate("TTerminalForm", "Терминал"));

    if (zm::terminal::settingsFileReadable(zm::terminal::settingsFilePath())) {
        QSettings settings(zm::terminal::settingsFilePath(), QSettings::IniFormat);
        m_settings = zm::terminal::TerminalSettings::load(settings);
    }
    m_commands.setLines(m_settings.commands);
    m_journal.setLimit(m_settings.limitKiB * 1024);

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
        this,
        [this](const QKeyEvent *event) {
            trackKey(event);
            return walkCommands(event);
        },
        [this](const QKeyEvent *event) {
            trackKey(event);
            InputKeyUp(event);
        });
    InputEdit->setObjectName(QStringLiteral("InputEdit"));
    InputEdit->setFont(font);

    CrearButton = new QPushButton(QCoreApplication::translate("TTerminalForm", "Очистить"), this);
    CrearButton->setObjectName(QStringLiteral("CrearButton"));
    CrearButton->installEventFilter(this);
    connect(CrearButton, &QPushButton::clicked, this, &TTerminalForm::CrearButtonClick);

    createActions();
    TerminalWindow->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TerminalWindow, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        showContextMenu(TerminalWindow->createStandardContextMenu(pos),
                        TerminalWindow->viewport()->mapToGlobal(pos));
    });
    InputEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(InputEdit, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        showContextMenu(InputEdit->createStandardContextMenu(), InputEdit->mapToGlobal(pos));
    });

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

void TTerminalForm::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
}

void TTerminalForm::createActions()
{
    m_hexAction = new QAction(tr("&Шестнадцатеричный вид"), this);
    m_hexAction->setObjectName(QStringLiteral("HexAction"));
    m_hexAction->setCheckable(true);
    m_hexAction->setChecked(m_settings.style.hex);
    connect(m_hexAction, &QAction::toggled, this, [this](bool on) {
        m_settings.style.hex = on;
        saveSettings();
        rebuildView();
    });

    m_timeAction = new QAction(tr("Метки &времени"), this);
    m_timeAction->setObjectName(QStringLiteral("TimeAction"));
    m_timeAction->setCheckable(true);
    m_timeAction->setChecked(m_settings.style.timestamps);
    connect(m_timeAction, &QAction::toggled, this, [this](bool on) {
        m_settings.style.timestamps = on;
        saveSettings();
        rebuildView();
    });

    m_quietAction = new QAction(tr("Скрыть &опросы модема"), this);
    m_quietAction->setObjectName(QStringLiteral("QuietAction"));
    m_quietAction->setCheckable(true);
    m_quietAction->setChecked(m_settings.quietPolls);
    connect(m_quietAction, &QAction::toggled, this, [this](bool on) {
        m_settings.quietPolls = on;
        saveSettings();
        rebuildView();
    });

    m_endingMenu = new QMenu(tr("&Конец строки"), this);
    m_endingMenu->setObjectName(QStringLiteral("EndingMenu"));
    m_endingGroup = new QActionGroup(this);
    const struct {
        LineEnding ending;
        QString text;
        const char *name;
    } endings[] = {
        {LineEnding::CrLf, tr("&CR LF"), "CrLfAction"},
        {LineEnding::Cr, tr("C&R"), "CrAction"},
        {LineEnding::None, tr("&Без конца строки"), "NoEndingAction"},
    };
    for (const auto &e : endings) {
        QAction *action = m_endingMenu->addAction(e.text);
        action->setObjectName(QLatin1String(e.name));
        action->setCheckable(true);
        action->setChecked(m_settings.lineEnding == e.ending);
        m_endingGroup->addAction(action);
        const LineEnding ending = e.ending;
        connect(action, &QAction::triggered, this, [this, ending] {
            m_settings.lineEnding = ending;
            saveSettings();
        });
    }

    m_limitAction = new QAction(tr("&Предел обмена…"), this);
    m_limitAction->setObjectName(QStringLiteral("LimitAction"));
    connect(m_limitAction, &QAction::triggered, this, &TTerminalForm::askTrafficLimit);

    m_saveAction = new QAction(tr("&Сохранить обмен…"), this);
    m_saveAction->setObjectName(QStringLiteral("SaveAction"));
    connect(m_saveAction, &QAction::triggered, this, &TTerminalForm::askSaveTraffic);

    m_logAction = new QAction(tr("&Записывать обмен в файл…"), this);
    m_logAction->setObjectName(QStringLiteral("LogAction"));
    m_logAction->setCheckable(true);
    connect(m_logAction, &QAction::triggered, this, &TTerminalForm::toggleLog);
    // The tick follows the log file; the title says so while it is written.
    connect(m_logAction, &QAction::toggled, this, &TTerminalForm::updateTitle);
}

void TTerminalForm::showContextMenu(QMenu *standard, const QPoint &globalPos)
{
    std::unique_ptr<QMenu> menu(standard);
    menu->addSeparator();
    menu->addAction(m_hexAction);
    menu->addAction(m_timeAction);
    menu->addAction(m_quietAction);
    menu->addMenu(m_endingMenu);
    menu->addAction(m_limitAction);
    menu->addSeparator();
    menu->addAction(m_saveAction);
    menu->addAction(m_logAction);
    menu->exec(globalPos);
}

void TTerminalForm::askTrafficLimit()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("LimitDialog"));
    dialog.setWindowTitle(tr("Предел обмена"));
    auto *layout = new QFormLayout(&dialog);
    auto *spin = new QSpinBox(&dialog);
    spin->setObjectName(QStringLiteral("LimitSpin"));
    spin->setRange(0, 1024 * 1024);
    spin->setSingleStep(256);
    spin->setSuffix(tr(" КБ"));
    spin->setSpecialValueText(tr("без предела"));
    spin->setValue(static_cast<int>(m_settings.limitKiB));
    auto *label = new QLabel(tr("&Хранить не больше:"), &dialog);
    label->setBuddy(spin);
    layout->addRow(label, spin);
    auto *note =
        new QLabel(tr("Старые строки уходят из окна, из истории\nи из сохраняемого обмена."), &dialog);
    note->setTextFormat(Qt::PlainText);
    layout->addRow(note);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    if (dialog.exec() == QDialog::Accepted)
        setTrafficLimitKiB(spin->value());
}

void TTerminalForm::askSaveTraffic()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Сохранить обмен"), defaultLogName(m_clock()),
                                                      tr("Журналы обмена (*.log);;Все файлы (*)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!saveTraffic(path, &error))
        plainWarning(
            this, tr("Не удалось сохранить обмен в файл %1:\n%2").arg(QDir::toNativeSeparators(path), error));
}

void TTerminalForm::toggleLog(bool on)
{
    if (!on) {
        stopLog();
        return;
    }
    // The action stays unchecked until a file is really open.
    m_logAction->setChecked(false);
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Записывать обмен в файл"), defaultLogName(m_clock()),
        tr("Журналы обмена (*.log);;Все файлы (*)"), nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return;
    QString error;
    if (!startLog(path, &error))
        plainWarning(this, tr("Не удалось открыть файл %1:\n%2").arg(QDir::toNativeSeparators(path), error));
}

bool TTerminalForm::saveTraffic(const QString &path, QString *error)
{
    return zm::terminal::TrafficLogFile::save(path, m_journal.blocks(), error);
}

bool TTerminalForm::startLog(const QString &path, QString *error)
{
    const QString port =
        m_line ? QString::fromLocal8Bit(m_line->PortName().value_or(QByteArray())) : QString();
    const bool open = m_log.open(path, m_clock(), port, error);
    m_logAction->setChecked(open);
    return open;
}

void TTerminalForm::stopLog()
{
    m_log.close();
    m_logAction->setChecked(false);
}

// A block that cannot be written ends the log. The box waits for the event
// loop: the block came from the port manager, which must not be held up.
void TTerminalForm::logFailed()
{
    const QString path = m_log.path();
    const QString error = m_log.errorString();
    stopLog();
    QMetaObject::invokeMethod(
        this,
        [this, path, error] {
            plainWarning(
                this,
                tr("Запись обмена в файл %1 остановлена:\n%2").arg(QDir::toNativeSeparators(path), error));
        },
        Qt::QueuedConnection);
}

void TTerminalForm::setTrafficLimitKiB(qint64 kib)
{
    m_settings.limitKiB = std::max<qint64>(0, kib);
    saveSettings();
    m_journal.setLimit(m_settings.limitKiB * 1024);
    dropLinesGoneFromJournal();
}

void TTerminalForm::saveSettings()
{
    m_settings.commands = m_commands.lines();
    if (!zm::terminal::settingsFileWritable(zm::terminal::settingsFilePath()))
        return;
    QSettings settings(zm::terminal::settingsFilePath(), QSettings::IniFormat);
    m_settings.save(settings);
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

    TrafficBlock block;
    block.msecs = m_clock();
    block.kind = message->kind;
    block.poll = m_polls.isPollTraffic(block.kind, text, block.msecs, m_sendingTyped);
    block.bytes = std::move(text);

    if (m_log.isOpen() && !m_log.append(block))
        logFailed();

    const quint64 sequence = m_journal.append(std::move(block));
    dropLinesGoneFromJournal();

    // A hidden window's view is cleared when it is shown next, so lines
    // added to it meanwhile could never be seen; the journal has them.
    if (isVisible())
        showBlock(sequence);
}

bool TTerminalForm::isShown(const TrafficBlock &block) const
{
    if (block.kind != kMessageReceived && block.kind != kMessageSent)
        return false;
    return !(block.poll && m_settings.quietPolls);
}

void TTerminalForm::showBlock(quint64 sequence)
{
    const TrafficBlock block = m_journal.at(sequence);
    if (!isShown(block))
        return;
    appendLine(zm::terminal::viewLine(block, m_settings.style),
               block.kind == kMessageReceived ? m_receivedFormat : m_sentFormat);
    m_viewSequences.push_back(sequence);
    trimView();
}

// The view's scroll-back: once the view holds more characters than it
// allows, its oldest lines leave it (the newest line always stays). They stay
// in the journal, for Ctrl+E, saving and a view rebuilt in another form.
void TTerminalForm::trimView()
{
    QTextDocument *document = TerminalWindow->document();
    qsizetype excess = document->characterCount() - m_viewCharacters;
    if (excess <= 0 || m_viewSequences.size() < 2)
        return;
    int gone = 0;
    int goneLines = 0; // the scroll bar counts the lines on screen
    for (QTextBlock b = document->firstBlock();
         b.isValid() && excess > 0 && gone + 1 < int(m_viewSequences.size()); b = b.next()) {
        excess -= b.length();
        goneLines += std::max(1, b.lineCount());
        ++gone;
    }
    m_viewSequences.erase(m_viewSequences.begin(), m_viewSequences.begin() + gone);
    QScrollBar *bar = TerminalWindow->verticalScrollBar();
    const int at = bar->value();
    const bool follow = at >= bar->maximum();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, gone);
    cursor.removeSelectedText();
    // The operator who scrolled up to read keeps the lines in sight.
    bar->setValue(follow ? bar->maximum() : std::max(0, at - goneLines));
}

// The view again, from the journal, in the form the operator now wants:
// the lines since it was last cleared that the limit left.
void TTerminalForm::rebuildView()
{
    TerminalWindow->clear();
    m_viewSequences.clear();
    if (!isVisible())
        return;
    // Only the newest lines that the scroll-back keeps are made again.
    quint64 from = m_journal.nextSequence();
    const quint64 first = std::max(m_viewFrom, m_journal.firstSequence());
    qsizetype characters = 0;
    while (from > first && characters <= m_viewCharacters) {
        --from;
        const TrafficBlock block = m_journal.at(from);
        if (isShown(block))
            characters += zm::terminal::viewLine(block, m_settings.style).size() + 1;
    }
    for (quint64 s = from; s < m_journal.nextSequence(); ++s)
        showBlock(s);
    QScrollBar *bar = TerminalWindow->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void TTerminalForm::dropLinesGoneFromJournal()
{
    std::size_t gone = 0;
    while (gone < m_viewSequences.size() && m_viewSequences[gone] < m_journal.firstSequence())
        ++gone;
    if (gone == 0)
        return;
    m_viewSequences.erase(m_viewSequences.begin(),
                          m_viewSequences.begin() + static_cast<std::ptrdiff_t>(gone));
    QTextDocument *document = TerminalWindow->document();
    if (m_viewSequences.empty()) {
        TerminalWindow->clear();
        return;
    }
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, static_cast<int>(gone));
    cursor.removeSelectedText();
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
        move(zm::terminal::placeBeside(main, outerSize(), availableScreen()));
    }
    TerminalWindow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TerminalWindow->clear();
    m_viewSequences.clear();
    m_viewFrom = m_journal.nextSequence();
    InputEdit->clear();
    m_commands.endWalk();
    InputEdit->setFocus();
}

// The frame is known only once the window has been on screen; before that
// the design's outer size stands for it.
QSize TTerminalForm::outerSize() const
{
    const QSize frame = frameGeometry().size();
    return m_outerSizePending || frame.isEmpty() ? kOuterSize.expandedTo(size()) : frame;
}

QRect TTerminalForm::availableScreen() const
{
    QScreen *screen = m_mainWindow ? m_mainWindow->screen() : this->screen();
    if (m_mainWindow) {
        // The screen the main window's middle is on, where there are several.
        if (QScreen *at = QGuiApplication::screenAt(m_mainWindow->frameGeometry().center()))
            screen = at;
    }
    return screen ? screen->availableGeometry() : QRect();
}

void TTerminalForm::updateTitle()
{
    const QString title = QCoreApplication::translate("TTerminalForm", "Терминал");
    if (!m_log.isOpen()) {
        setWindowTitle(title);
        return;
    }
    setWindowTitle(tr("%1 — запись в %2").arg(title, QFileInfo(m_log.path()).fileName()));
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

    // An Enter whose press went to another window (the one that closes a
    // file dialog or a box opened from here) is not the operator's Enter.
    const bool enterPressedHere = isEnter(key) && std::exchange(m_enterDown, false);
    if (enterPressedHere && !InputEdit->text().isEmpty()) {
        const QString typed = InputEdit->text();
        QByteArray bytes = zm::toCp1251(typed);
        bytes.append(zm::terminal::lineEndingBytes(m_settings.lineEnding));
        m_commands.add(typed);
        saveSettings();
        // The echo of Send brings the line back into the view.
        if (m_line) {
            m_sendingTyped = true;
            m_line->Send(bytes.constData(), static_cast<unsigned>(bytes.size()));
            m_sendingTyped = false;
        }
        InputEdit->clear();
    }

    const bool ctrlHeld = m_ctrlDown || event->modifiers().testFlag(Qt::ControlModifier);
    if ((isRecallLetter(key) && ctrlHeld) || (key == Qt::Key_Control && m_eDown)) {
        InputEdit->clear();
        m_commands.endWalk();
        // The last block recorded: with the polls hidden, the last one that
        // is not a poll.
        quint64 last = m_journal.nextSequence();
        while (last > m_journal.firstSequence() && m_settings.quietPolls && m_journal.isPoll(last - 1))
            --last;
        if (last > m_journal.firstSequence())
            InputEdit->setText(zm::fromCp1251(m_journal.recorded(last - 1)));
    }

    if (key == Qt::Key_Escape) {
        InputEdit->clear();
        m_commands.endWalk();
    }
}

// Up and Down in the input field: the lines sent before, as in a shell.
bool TTerminalForm::walkCommands(const QKeyEvent *event)
{
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    std::optional<QString> line;
    if (event->key() == Qt::Key_Up)
        line = m_commands.older(InputEdit->text());
    else if (event->key() == Qt::Key_Down)
        line = m_commands.newer();
    else
        return false;
    if (line)
        InputEdit->setText(*line);
    return true;
}

void TTerminalForm::CrearButtonClick()
{
    m_journal.clear();
    m_viewSequences.clear();
    TerminalWindow->clear();
}

// Which of the two recall keys is down, and whether Enter went down here, is
// known only from the presses and releases this window saw; an
// auto-repeated release is not a release.
void TTerminalForm::trackKey(const QKeyEvent *event)
{
    const bool down = event->type() == QEvent::KeyPress;
    if (!down && event->isAutoRepeat())
        return;
    if (isEnter(event->key()) && down)
        m_enterDown = true;
    else if (event->key() == Qt::Key_Control)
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
    m_enterDown = false;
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
            m_enterDown = false;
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
