// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;
class QWidget;

namespace zm {

// The window keeps its fixed geometry whatever the desktop's font, so a
// caption wider than its place gets a smaller font for that widget alone (in
// half-point steps from the font it inherits, down to kMinPointSize). If even
// that is not enough the whole text goes to the tool tip. Returns true when
// the text fits.
inline constexpr double kMinPointSize = 6.5;
inline constexpr int kMinPixelSize = 9;
bool fitText(QWidget *widget, const QString &text, int available);

// The same for a label, or a check or radio button `width` pixels wide (-1:
// its current width), indicator and focus frame taken off.
bool fitCaption(QWidget *widget, int width = -1);

} // namespace zm
