// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace zmcli {

// The station's report: one JSON line per event of a unit, appended. The
// file is opened once, when the station starts, so that a path that cannot
// be written stops it before any unit is touched. Each line goes out whole
// in one write() and is on the disk (fsync) before the station goes on; a
// line the file cannot take whole is cut off again, so the file never holds
// a torn line for the next one to be glued to.
class StationReport {
public:
    StationReport() = default;
    ~StationReport();
    StationReport(const StationReport &) = delete;
    StationReport &operator=(const StationReport &) = delete;

    // False with the reason in *error.
    bool open(const QString &path, QString *error);
    bool isOpen() const { return m_fd >= 0; }
    // False with the reason in *error; the file then holds what it held before.
    bool append(const QByteArray &line, QString *error);

private:
    int m_fd = -1;
};

// Where every opening of the report file happens: through the programs' one
// safe file place (no link another user planted is followed, nothing blocks
// on opening), append-only to a regular file, created when missing; a
// character device or FIFO (/dev/stdout, a pipe) is written as a stream.
// Gives the descriptor, or -1 with the reason in *error.
int openReportFile(const QString &path, QString *error);

} // namespace zmcli
