// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Request.h"

#include <QByteArray>

namespace zmcli {

// identify, read, write, reset or check on one port, in this process: one
// CliSession, then its result on stdout - the identification, the .cfg, the
// differences, or with --json one JSON object on one line - and after a
// write, unless --quiet, one line on stderr that it is done. Gives the exit
// code.
int runOnePort(const Request &request, const QByteArray &port);

} // namespace zmcli
