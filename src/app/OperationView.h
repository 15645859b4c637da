// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QProgressBar;
class QPushButton;
class QShortcut;
class QWidget;

namespace zm {

// The operation under way, in the status bar: the words on the progress bar
// (the time left while it moves, what was done once it is full) and the
// "Стоп" button, which, as Esc does, stops the operation after the command
// on the wire; Esc only while the window is greyed, so it never takes the
// key from an editor. Both sit in the status bar's row of panels, after the bar,
// outside the window's central widget and menu bar, so they stay usable
// while a write greys the window.
class OperationView : public QObject {
    Q_OBJECT
public:
    // panelRow: the status bar's row of panels, laid out by a QBoxLayout
    // that ends in a stretch.
    OperationView(QProgressBar *progress, QWidget *panelRow, std::function<void()> stop,
                  QObject *parent = nullptr);

    // Told on every tick: changes nothing when nothing changed.
    void show(const QString &text, bool stoppable);

    QPushButton *stopButton() const { return m_button; }
    QShortcut *stopShortcut() const { return m_escape; }
    // The words the bar may carry, for sizing it.
    static QStringList texts();

private:
    QProgressBar *m_progress;
    QPushButton *m_button;
    QShortcut *m_escape;
    std::function<void()> m_stop;
    QString m_text;
};

} // namespace zm
