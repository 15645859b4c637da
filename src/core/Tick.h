// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zm {

// The beat of the send clock, in milliseconds: every wait of the dialogue is
// counted in these ticks, and the port manager's transmit-error check and the
// terminal's reply window keep the same step.
inline constexpr int kTickMs = 333;

} // namespace zm
