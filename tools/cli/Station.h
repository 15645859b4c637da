// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Request.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zmcli {

// station FILE [--verify] [--report PATH]: the production line. Every
// serial port that is there or appears (only those named with --port, if
// any; never the kernel's console) gets a child zmconf-cli that polls it
// until a modem answers, writes FILE into it, stores it, with --verify reads
// it back, and sends the modem back to data mode. Each unit gets one
// "PASS"/"FAIL" line on stdout and, with --report, one JSON line appended to
// PATH; its port is then left alone until it goes away. Runs until SIGINT or
// SIGTERM; gives 0 when no unit failed, 1 when one did, 130 when a unit was
// cut off by the signal, 5 when FILE cannot be written into any modem.
int runStation(const Request &request);

// The USB serial number of the device behind a port of the kernel's device
// map (sysfs `serial` of its USB device); empty when it has none.
QString usbSerialNumber(const QByteArray &portName);

// The ports the kernel writes its console messages to (<sysfs tty>/console/active).
QList<QByteArray> consolePorts();

} // namespace zmcli
