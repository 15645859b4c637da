// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Request.h"

#include <QString>

namespace zmcli {

// Whether a side of `diff` names a port rather than a .cfg: a path to
// anything but a regular file (a device, a by-id link), a path under /dev,
// or a name with no folder in it that is not an existing file and does not
// end in .cfg.
bool isPortSide(const QString &side);

// diff A B: reads each side - a .cfg as the window's "Открыть конфигурацию"
// with no modem connected, a port as `read` does - and prints every
// difference (or with --json one object). Exit 0 when equal, 1 when not;
// a side that cannot be read gives its own code as `read` or `write` would.
int runDiff(const Request &request);

} // namespace zmcli
