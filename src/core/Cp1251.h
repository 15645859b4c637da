// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The one boundary between the UI's Unicode and the single-byte Windows-1251
// text that travels on the serial line and lives in .cfg, ini and log files.
// Source files are UTF-8; everything that leaves the program goes through here.
namespace zm {

// Bytes -> Unicode. Every byte maps to exactly one character (the undefined
// 0x98 becomes U+FFFD), so decoding never fails and never drops a byte.
QString fromCp1251(const QByteArray &bytes);
QString fromCp1251(const char *data, qsizetype length);

// Unicode -> bytes. Characters Windows-1251 cannot hold become '?'.
QByteArray toCp1251(const QString &text);

// UTF-8 source literal -> Windows-1251 bytes. utf8 must live as long as the
// program (a literal or a static table's text): its conversion is kept.
QByteArray cp1251(const char *utf8);

} // namespace zm
