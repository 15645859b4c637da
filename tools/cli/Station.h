// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Request.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zmcli {

// station FILE [options]: the production line. FILE is read once, checked
// (a setting it lacks refuses the start unless --allow-missing) and frozen;
// the report is opened; then every serial port that is there or appears
// (only those named with --port, if any; never the kernel's console) is
// claimed (PortClaim) and polled by a child zmconf-cli until a modem
// answers. That unit gets a START line, is written by another child from
// the frozen profile (with --verify read back) and sent back to data mode,
// and ends with one PASS, FAIL (with its cause), NO-ANSWER or INTERRUPTED
// line on stdout and in the report. Its port stays claimed until the unit is
// gone: the port went away, or the unit stopped answering the presence
// check. Runs until SIGINT, SIGTERM, SIGHUP, SIGPIPE, the end of the labels
// (--serial-from) or --stop-after; gives 0 when every unit passed, 1 when
// one failed or did not answer, 5 when FILE or the report cannot be used,
// 130 when a unit was cut off.
int runStation(const Request &request);

// The USB serial number of the device behind a port of the kernel's device
// map (sysfs `serial` of its USB device); empty when it has none.
QString usbSerialNumber(const QByteArray &portName);

// The ports the kernel writes its console messages to (<sysfs tty>/console/active).
QList<QByteArray> consolePorts();

} // namespace zmcli
