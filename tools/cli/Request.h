// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the command line asked for, checked for usage and handed to whichever
// runner serves it: one port in this process, several ports or the station
// as one child process per port.
namespace zmcli {

struct Request {
    QString command;         // identify, read, write, reset, check, diff, station
    QList<QByteArray> ports; // as given to --port, in order
    bool all = false;        // --all
    QString file;            // write, check, station: the .cfg
    QStringList sides;       // diff: A and B
    QString output;          // -o; "{port}" stands for the port's name
    QString report;          // station: --report
    bool verify = false;
    bool json = false;
    double timeoutSeconds = 10;
    bool timeoutGiven = false;
    bool keepGoing = false;
    bool quiet = false;
    bool progress = false; // stderr is a terminal and --quiet is not given
    // station
    QString stationName;    // --station; empty: the host name
    QString operatorName;   // --operator
    QString serialFrom;     // --serial-from: "", "stdin" or "prompt"
    QString requireVersion; // --require-version: "V1.40" or ">=V1.40"
    int stopAfter = 0;      // --stop-after: consecutive FAILs; 0: never
    bool allowMissing = false;
    bool csv = false;    // report --csv
    QStringList reports; // report: the files
};

// -o with "{port}" replaced by the port name (a path's slashes as "_").
QString outputFor(const QString &output, const QByteArray &port);

} // namespace zmcli
