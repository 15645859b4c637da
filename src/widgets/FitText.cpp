// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/FitText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>

namespace zm {

// Shrinks a widget's font step by step until its text fits the given width. fitCaption() works out
// the room a label or button leaves for its text and hands it to fitText(), which starts from the
// inherited font each time, so repeated calls do not shrink the text further and further.
bool fitText(QWidget *widget, const QString &text, int available)
{
    widget->setFont(QFont()); // back to the inherited font, should the place have grown
    QFont font = widget->font();
    const auto width = [&text](const QFont &f) { return QFontMetrics(f).horizontalAdvance(text); };
    // A font set in pixels (some desktops do) steps by pixels instead.
    const bool pixels = font.pointSizeF() <= 0;
    const auto smaller = [&font, pixels] {
        if (pixels && font.pixelSize() > kMinPixelSize) {
            font.setPixelSize(font.pixelSize() - 1);
            return true;
        }
        // Tests the size after the step: 7.0 may go to 6.5, but 6.5 stays, as 6.0 would be below
        // the minimum.
        if (!pixels && font.pointSizeF() - 0.5 >= kMinPointSize) {
            font.setPointSizeF(font.pointSizeF() - 0.5);
            return true;
        }
        return false;
    };
    // The body is empty because smaller() changes the font itself. Width is tested first, so text
    // that already fits is not shrunk.
    while (width(font) > available && smaller()) {
    }
    if (font != widget->font())
        widget->setFont(font);
    const bool fits = width(font) <= available;
    // Set on every call, so a tool tip from an earlier, tighter fit disappears once the text fits.
    widget->setToolTip(fits ? QString() : text);
    return fits;
}

bool fitCaption(QWidget *widget, int width)
{
    if (width < 0)
        width = widget->width();
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        const QMargins m = label->contentsMargins();
        return fitText(label, label->text(), width - m.left() - m.right() - 2 * label->margin());
    }
    auto *button = qobject_cast<QAbstractButton *>(widget);
    // Any other kind of widget is left untouched and reported as fitting.
    if (!button)
        return true;
    const QStyle *style = button->style();
    int indicator = 0;
    if (qobject_cast<QRadioButton *>(button))
        indicator = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
                    style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
    else if (qobject_cast<QCheckBox *>(button))
        indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                    style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    // The focus frame around the text takes a pixel or two on each side.
    return fitText(button, button->text(), width - indicator - 4);
}

} // namespace zm
