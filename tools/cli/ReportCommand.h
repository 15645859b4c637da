// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace zmcli {

// report FILE... [--csv]: reads station reports and prints, per station and
// per shift (one run of a station, from its start to its end), the units and
// their results with the yield, and the failures by cause; with --csv one
// row per unit that was finished instead. A line that is not a whole JSON
// object (torn by a crash of an older station, or edited) is skipped and
// counted on stderr. Gives 0, or 5 when a file cannot be read.
int runReportCommand(const QStringList &files, bool csv);

} // namespace zmcli
