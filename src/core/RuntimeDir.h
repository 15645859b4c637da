// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zm {

// Without XDG_RUNTIME_DIR (cron, ssh without a login session, CI), Qt falls
// back to <temp>/runtime-<user> and warns about it on stderr each time the
// runtime folder is asked for. This sets the variable to that same folder,
// made private (0700) if it is not there yet, so every program of the
// project finds the same virtual ports and stderr carries only what the
// program itself says. Call before the application object is made; does
// nothing when the variable is set.
void settleRuntimeDir();

} // namespace zm
