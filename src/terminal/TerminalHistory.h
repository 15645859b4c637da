// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TerminalMessage.h"

#include <deque>
#include <memory>

// Every block the terminal was handed, oldest first, as it was recorded
// (trailing line ends dropped, inner ones turned into blanks, every other
// byte kept). Program-wide: it outlives the terminal window's view and
// grows while the window is hidden; "Очистить" empties it, and when the
// operator limits the traffic kept, its oldest blocks go with the view's.
using TerminalHistory = std::deque<std::unique_ptr<TerminalMessage>>;
