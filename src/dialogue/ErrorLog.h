// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace zm {

// One entry of ConfigZM.err as bytes. Every line feed is written as CR LF
// (the file has always been a CR LF text file); carriage returns already in
// the texts stay, so a modem's CR LF becomes CR CR LF. Texts are copied as
// they are, never used as a format.
QByteArray errorLogEntry(const QByteArray &timestamp, const QByteArray &modemInfo, const QByteArray &command,
                         const QByteArray &reply);

// Date in the user's short format, two blanks, time in the long format.
QByteArray errorLogTimestamp();

// Appends bytes to the log, creating it (and its folder) when missing.
// Returns false when the file cannot be written; never truncates, never
// blocks: a log that is not a regular file is not written.
bool appendToErrorLog(const QString &path, const QByteArray &entry);

// ~/.local/share/zmconf/ConfigZM.err
QString defaultErrorLogPath();

} // namespace zm
