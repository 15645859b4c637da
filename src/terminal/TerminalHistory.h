// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TerminalMessage.h"

#include <memory>
#include <vector>

// Every block the terminal was handed, oldest first, as it was recorded
// (trailing line ends dropped, inner ones turned into blanks, every other
// byte kept). Program-wide: it outlives the terminal window's view, grows
// without limit while the window is hidden, and only "Очистить" empties it.
using TerminalHistory = std::vector<std::unique_ptr<TerminalMessage>>;
