// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zm {

// An ASCII decimal digit: a byte of a modem text or a .cfg file, or a key
// code (Qt's Key_0..Key_9 are the same numbers as '0'..'9').
constexpr bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

} // namespace zm
