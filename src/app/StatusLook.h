// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogue/DialogueHost.h"

#include <QColor>

class QPalette;

namespace zm {

// What the status panel shows a status in: its text colour and the field behind it.
struct StatusLook {
    QColor text;
    QColor field;
};

// The least contrast a status keeps against its field, as for body text.
inline constexpr double kStatusContrast = 4.5;

// The contrast ratio of two colours (1 to 21), from their relative luminance.
double contrastRatio(const QColor &a, const QColor &b);

// The status colour the dialogue names, made readable on the palette's text
// field: the hue stays, its lightness moves away from the field's until the
// contrast is reached (a yellow darkened this way turns olive, so it becomes
// amber instead). Only where no lightness of the hue can do it does the field
// itself change, to black or white.
StatusLook statusLook(StatusColour hue, const QPalette &palette);

} // namespace zm
