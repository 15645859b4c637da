// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/SpinEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

namespace zm {

// Lets a number outside the range be typed and holds it to the range only when the text becomes a
// value: validate() accepts it, valueFromText() clamps it. The overrides that raise a signal call
// the base class first, so a slot reads a value already settled. The size hints grow when
// setReservedText() has named a text that needs more room than the number's field has.
SpinEdit::SpinEdit(QWidget *parent)
    : QSpinBox(parent)
{
    lineEdit()->setMaxLength(kMaxTypedChars);
    connect(lineEdit(), &QLineEdit::textEdited, this, &SpinEdit::typed);
}

bool SpinEdit::event(QEvent *event)
{
    // With nothing typed to take back, Ctrl+Z and Ctrl+Shift+Z are the
    // window's undo and redo rather than the field's.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->matches(QKeySequence::Undo) && !lineEdit()->isUndoAvailable()) ||
            (key->matches(QKeySequence::Redo) && !lineEdit()->isRedoAvailable())) {
            // An unaccepted ShortcutOverride lets the key go on to the window's shortcuts; the
            // base class could claim it for the field.
            event->ignore();
            return false;
        }
    }
    return QSpinBox::event(event);
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    if (isReadOnly() || !isEnabled())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

void SpinEdit::stepBy(int steps)
{
    QSpinBox::stepBy(steps);
    if (steps > 0)
        Q_EMIT topClick();
    else if (steps < 0)
        Q_EMIT bottomClick();
}

QRect SpinEdit::textArea() const
{
    return lineEdit()->geometry();
}

void SpinEdit::setReservedText(const QString &text)
{
    if (text == m_reserved)
        return;
    m_reserved = text;
    updateGeometry();
}

QSize SpinEdit::sizeHint() const
{
    return withReserved(QSpinBox::sizeHint());
}

QSize SpinEdit::minimumSizeHint() const
{
    return withReserved(QSpinBox::minimumSizeHint());
}

QSize SpinEdit::withReserved(QSize hint) const
{
    if (m_reserved.isEmpty())
        return hint;
    QStyleOptionSpinBox opt;
    initStyleOption(&opt);
    opt.rect = QRect(QPoint(0, 0), hint);
    const QRect field = style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, this);
    // A frameless line edit keeps two pixels each side of its text, and one for the cursor.
    const int need = fontMetrics().horizontalAdvance(m_reserved) + 2 * 2 + 1;
    // A text 40 pixels wide needs 45; if the field has 30 at the hinted size, the box grows by 15.
    if (field.width() < need)
        hint.rwidth() += need - field.width();
    return hint;
}

QValidator::State SpinEdit::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    const QString t = input.trimmed();
    // Intermediate rather than Invalid, so the field can be emptied and a negative number begun.
    if (t.isEmpty() || (t == QLatin1String("-") && minimum() < 0))
        return QValidator::Intermediate;
    const int start = (t.front() == QLatin1Char('-') && minimum() < 0) ? 1 : 0;
    for (int i = start; i < t.size(); ++i) {
        // isDigit() is also true for the digits of other scripts; the second test leaves only 0 to
        // 9.
        if (!t.at(i).isDigit() || t.at(i).unicode() > '9')
            return QValidator::Invalid;
    }
    // Out-of-range numbers stay typeable: the owner decides what they mean.
    return QValidator::Acceptable;
}

int SpinEdit::valueFromText(const QString &text) const
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    // Empty text and a lone minus hold no number and count as the minimum.
    if (!ok)
        return minimum();
    // Clamped while still 64 bits wide, so the cast can't overflow: in a range of 1 to 254, 999
    // gives 254 and 0 gives 1.
    return static_cast<int>(qBound(qlonglong(minimum()), v, qlonglong(maximum())));
}

void SpinEdit::focusOutEvent(QFocusEvent *event)
{
    QSpinBox::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        Q_EMIT exited();
}

void SpinEdit::keyReleaseEvent(QKeyEvent *event)
{
    QSpinBox::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        Q_EMIT keyReleased(event->key());
}

} // namespace zm
