// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TerminalMessage.h"
#include "terminal/CommandHistory.h"
#include "terminal/PollFilter.h"
#include "terminal/TerminalSettings.h"
#include "terminal/TrafficJournal.h"
#include "terminal/TrafficLogFile.h"

#include <QPointer>
#include <QTextCharFormat>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
namespace zm {
class ILine;
}

namespace zm::terminal {
// Where a window of outer size `outer` goes beside the main window (its frame
// `main`): against its right edge, top to top, as designed; on its left
// when it does not fit on the right but does there; and in any case moved
// as little as needed to lie inside `available` (the screen less its panels).
QPoint placeBeside(const QRect &main, const QSize &outer, const QRect &available);
} // namespace zm::terminal

// The terminal window "Терминал": one line per block of traffic (">>" green
// for received, "<<" navy for sent) and an input field whose lines go out
// through the line's Send. It is created hidden and lives as long as the
// program; closing it only hides it.
//
// Every block handed to AddMessage is recorded in the journal, shown or not.
// Showing the window clears the view and the input field, never the journal;
// "Очистить" clears both. Text from the line is only ever shown as plain
// text: markup, control bytes and all arrive on screen as characters.
// Keys (released in the input field or anywhere else in the window): Enter
// sends the input plus the chosen line end (CR LF unless the operator picked
// another), Ctrl+E puts the last recorded block into the input field, Esc
// clears it; Up and Down in the input field walk the lines sent before.
//
// The view's and the input field's context menus hold the operator's
// choices: hex view, time stamps, hiding the dialogue's polls, the line end
// of typed lines, a limit on the traffic kept, saving the traffic so far and
// logging what follows to a file. The choices and the typed lines are kept in
// the program's settings; out of the box the window looks and acts as always.
class TTerminalForm : public QWidget, public zm::ITerminalSink {
    Q_OBJECT

public:
    // mainWindow: the window whose right edge this one sits against when
    // shown (may be null: then the window stays where it is). journal, the
    // program's one record of the traffic, is owned by the caller and must
    // outlive the window. line may be null
    // until the port manager exists; typed lines are then dropped.
    TTerminalForm(QWidget *mainWindow, zm::terminal::TrafficJournal &journal, zm::ILine *line = nullptr);

    // The view's scroll-back, in characters: about 30,000 lines of modem
    // replies, whose layout on screen costs several bytes a character. The
    // journal keeps what leaves it.
    static constexpr qsizetype kViewCharacters = qsizetype(1) << 20;
    // Another scroll-back (tests use a small one).
    void setScrollBack(qsizetype characters) { m_viewCharacters = characters; }
    ~TTerminalForm() override;

    void setLine(zm::ILine *line);
    // Where blocks get their time (milliseconds since the epoch); the
    // system clock unless a test sets another.
    void setClock(std::function<qint64()> clock);

    // Takes over the block; null, empty or zero-length blocks are ignored.
    void AddMessage(std::unique_ptr<TerminalMessage> message) override;
    // Shows the window beside the main window, clearing the view and the
    // input field, when it was hidden; raises it when it was already shown.
    // Giving the focus back to the main window is the caller's business.
    void showTerminal() override;
    void hideTerminal() override;

    // The traffic kept so far (since the start or "Очистить", within the
    // limit), every block with its direction and time, into a new file.
    bool saveTraffic(const QString &path, QString *error);
    // Appends every block that follows to the file until stopLog; false
    // (with the reason) leaves logging off.
    bool startLog(const QString &path, QString *error);
    void stopLog();
    // At most this many KiB of traffic are kept in the view and the
    // journal; 0 keeps everything.
    void setTrafficLimitKiB(qint64 kib);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void TerminalShow();
    void TerminalClose(QCloseEvent *event);
    void TerminalResize(int width, int height);
    void InputKeyUp(const QKeyEvent *event);
    void CrearButtonClick();

    void createActions();
    void showContextMenu(QMenu *standard, const QPoint &globalPos);
    void askTrafficLimit();
    void askSaveTraffic();
    void toggleLog(bool on);
    void logFailed();
    void saveSettings();

    bool walkCommands(const QKeyEvent *event);
    void trackKey(const QKeyEvent *event);
    bool isShown(const zm::terminal::TrafficBlock &block) const;
    void showBlock(quint64 sequence);
    void rebuildView();
    void trimView();
    void dropLinesGoneFromJournal();
    void appendLine(const QString &line, const QTextCharFormat &format);
    void applyOuterSize();
    QSize outerSize() const;
    QRect availableScreen() const;
    void updateTitle();

    QPointer<QWidget> m_mainWindow;
    zm::terminal::TrafficJournal &m_journal;
    zm::ILine *m_line;

    QPlainTextEdit *TerminalWindow;
    QLineEdit *InputEdit;
    QPushButton *CrearButton;

    QAction *m_hexAction = nullptr;
    QAction *m_timeAction = nullptr;
    QAction *m_quietAction = nullptr;
    QMenu *m_endingMenu = nullptr;
    QActionGroup *m_endingGroup = nullptr;
    QAction *m_limitAction = nullptr;
    QAction *m_saveAction = nullptr;
    QAction *m_logAction = nullptr;

    QTextCharFormat m_receivedFormat;
    QTextCharFormat m_sentFormat;
    bool m_ctrlDown = false;
    bool m_eDown = false;
    bool m_enterDown = false;
    bool m_outerSizePending = true;

    zm::terminal::TerminalSettings m_settings;
    zm::terminal::CommandHistory m_commands;
    zm::terminal::PollFilter m_polls;
    zm::terminal::TrafficLogFile m_log;
    std::function<qint64()> m_clock;
    // The journal's sequence numbers of the view's lines, oldest first, and
    // the first one the view may show (set when it is cleared).
    std::deque<quint64> m_viewSequences;
    quint64 m_viewFrom = 0;
    qsizetype m_viewCharacters = kViewCharacters;
    bool m_sendingTyped = false;
};
