// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ParamViews.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class ParamSet;
class QWidget;

namespace zm {

// Helps the operator see and understand the settings on the main window:
// every control of a setting (and the address list) carries the setting's
// help as its tooltip and its What's This (Shift+F1), and the caption of every
// setting whose value differs from the model's factory value is bold. The
// marks follow every change: the operator's, a read, a loaded file, a model
// switch. Room for the bold captions is kept from the start, so a mark
// never moves the window's layout.
class SettingMarks : public QObject {
    Q_OBJECT
public:
    // Built after the window's ParamViews, so it works on bound controls.
    SettingMarks(ParamSet &set, const ParamControls &controls, QWidget *window);
    ~SettingMarks() override;

    // The letters of the settings that differ now ("*A" for the address
    // list and, for ZM-21, its exchange choice), as last marked.
    const QList<QByteArray> &differing() const { return m_differing; }
    // The widget whose caption marks control's setting: the label above a
    // list or a number, the group's title, the box's own text, the address
    // grid's header; null when there is none.
    static QWidget *captionOf(QWidget *control);
    static bool isMarked(const QWidget *caption);

    // Marks the differences now (changes schedule it by themselves).
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Shown {
        QPointer<QWidget> control;
        QByteArray letters;
    };
    void bind();
    void later();
    void watch(QWidget *control);
    void reserveRoom(QWidget *caption);
    static void setMarked(QWidget *caption, bool marked);

    ParamSet &m_set;
    ParamControls m_controls;
    QPointer<QWidget> m_window;
    QList<Shown> m_shown;
    // The context of the connections to the controls of the model bound now.
    QPointer<QObject> m_context;
    QList<QByteArray> m_differing;
    QTimer m_later;
};

} // namespace zm
