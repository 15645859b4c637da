// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Request.h"

#include <QJsonObject>
#include <QString>

namespace zmcli {

// identify, read, write, reset or check on every port of request.ports (or
// with request.all every available port), all at once, one child process a
// port (see ChildJob). As each port is done, one line goes to stdout: with
// --json the port's JSON object, else "PORT<tab>RESULT<tab>MODEL VERSION<tab>TEXT".
// With --all a port where no modem answered at all is left out. Gives the
// worst (highest) of the ports' exit codes; 3 when --all found no modem.
int runManyPorts(const Request &request);

// The text line of one port's result (without the line feed).
QString resultLine(const QString &command, const QByteArray &port, int exitCode, const QJsonObject &result,
                   const QString &message);

} // namespace zmcli
