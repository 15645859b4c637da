// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSpinBox>

namespace zm {

// A spin box whose owner snaps typed values itself, so it reports the moments
// that matter instead of every keystroke:
//  - topClick / bottomClick after each step up / down taken by the operator
//    (the step buttons, and the arrow keys and wheel that step the same way);
//  - exited when the focus really moves elsewhere (not when a popup opens or
//    the window is deactivated);
//  - keyReleased(key) for every key the operator lets go (no auto-repeats).
// MinValue, MaxValue, Increment and Value are QSpinBox's minimum, maximum,
// singleStep and value. At most 4 characters can be typed; a typed number
// beyond the range is accepted as typed and held to the range when it is
// taken (Enter, leaving, stepping).
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    static constexpr int kMaxTypedChars = 4;

    explicit SpinEdit(QWidget *parent = nullptr);

    void stepBy(int steps) override;
    // Where the number is drawn (the step buttons lie outside), in this
    // widget's coordinates.
    QRect textArea() const;
    // A text shown over the number (by its owner) that the number's field
    // must have room for; the size hints widen the box for it.
    void setReservedText(const QString &text);
    QString reservedText() const { return m_reserved; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void topClick();
    void bottomClick();
    void exited();
    void keyReleased(int key);
    // The operator typed into the number (not a step, not a value set).
    void typed();

protected:
    bool event(QEvent *event) override;
    // Both steps stay usable at the ends of the range: a step taken there
    // still snaps the number typed, as a step anywhere else does.
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString &input, int &pos) const override;
    int valueFromText(const QString &text) const override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QSize withReserved(QSize hint) const;

    QString m_reserved;
};

} // namespace zm
