// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/SpinEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace zm {

SpinEdit::SpinEdit(QWidget *parent)
    : QSpinBox(parent)
{
    lineEdit()->setMaxLength(kMaxTypedChars);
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

QValidator::State SpinEdit::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    const QString t = input.trimmed();
    if (t.isEmpty() || (t == QLatin1String("-") && minimum() < 0))
        return QValidator::Intermediate;
    const int start = (t.front() == QLatin1Char('-') && minimum() < 0) ? 1 : 0;
    for (int i = start; i < t.size(); ++i) {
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
    if (!ok)
        return minimum();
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
