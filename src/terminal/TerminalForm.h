// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TerminalMessage.h"
#include "terminal/TerminalHistory.h"

#include <QPointer>
#include <QTextCharFormat>
#include <QWidget>

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace zm {
class ILine;
}

// The terminal window "Терминал": one line per block of traffic (">>" green
// for received, "<<" navy for sent) and an input field whose lines go out
// through the line's Send. It is created hidden and lives as long as the
// program; closing it only hides it.
//
// Every block handed to AddMessage is recorded in the history, shown or not.
// Showing the window clears the view and the input field, never the history;
// "Очистить" clears both. Text from the line is only ever shown as plain
// text: markup, control bytes and all arrive on screen as characters.
// Keys (released in the input field or anywhere else in the window): Enter
// sends the input plus CR LF, Ctrl+E puts the last recorded block into the
// input field, Esc clears it.
class TTerminalForm : public QWidget, public ITerminalSink {
    Q_OBJECT

public:
    // mainWindow: the window whose right edge this one sits against when
    // shown (may be null: then the window stays where it is). history is
    // owned by the caller and must outlive the window. line may be null
    // until the port manager exists; typed lines are then dropped.
    TTerminalForm(QWidget *mainWindow, TerminalHistory &history, zm::ILine *line = nullptr);
    ~TTerminalForm() override;

    void setLine(zm::ILine *line);

    // Takes over the block; null, empty or zero-length blocks are ignored.
    void AddMessage(std::unique_ptr<TerminalMessage> message) override;
    // Shows the window beside the main window, clearing the view and the
    // input field, when it was hidden; raises it when it was already shown.
    // Giving the focus back to the main window is the caller's business.
    void showTerminal() override;
    void hideTerminal() override;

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

    void trackKey(const QKeyEvent *event);
    void appendLine(const QString &line, const QTextCharFormat &format);
    void applyOuterSize();

    QPointer<QWidget> m_mainWindow;
    TerminalHistory &m_history;
    zm::ILine *m_line;

    QPlainTextEdit *TerminalWindow;
    QLineEdit *InputEdit;
    QPushButton *CrearButton;

    QTextCharFormat m_receivedFormat;
    QTextCharFormat m_sentFormat;
    bool m_ctrlDown = false;
    bool m_eDown = false;
    bool m_outerSizePending = true;
};
