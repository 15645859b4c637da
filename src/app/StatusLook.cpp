// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StatusLook.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace zm {

namespace {

// Turns a status hue into a text and field pair by measurement: each sRGB component is linearised,
// the three are weighted into a luminance, and two luminances give a ratio. statusLook tests that
// ratio first and returns the original colours if they already pass; otherwise it repeats the test
// after each small lightness change.
double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

// The order of the arguments does not matter. Black against white gives (1 + 0.05) / (0 + 0.05) =
// 21.
double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

StatusLook statusLook(StatusColour hue, const QPalette &palette)
{
    StatusLook look{QColor(hue.red, hue.green, hue.blue), palette.color(QPalette::Active, QPalette::Base)};
    if (contrastRatio(look.text, look.field) >= kStatusContrast)
        return look;
    // Against a dark field the text gets lighter, against a light one darker.
    const bool darkField = luminance(look.field) < 0.18;
    float h = 0;
    float s = 0;
    float l = 0;
    float a = 0;
    look.text.getHslF(&h, &s, &l, &a);
    if (!darkField && h >= 50.0F / 360 && h <= 65.0F / 360)
        h = 40.0F / 360;
    while (contrastRatio(look.text, look.field) < kStatusContrast) {
        l = darkField ? l + 0.01F : l - 0.01F;
        // The break comes before setHslF, so the text keeps its last lightness within 0 to 1.
        if (l < 0 || l > 1) {
            look.field = darkField ? QColor(Qt::black) : QColor(Qt::white);
            break;
        }
        look.text.setHslF(h, s, l, a);
    }
    return look;
}

} // namespace zm
