// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// How traffic looks in the simulator's log: one line per block, every byte
// readable and none lost, so a log can be turned back into the bytes.
namespace zmsim {

// Printable ASCII stays, a backslash is doubled, CR, LF and tab become \r, \n
// and \t, every other byte \xHH.
QByteArray escaped(QByteArrayView bytes);
// The other way: \r, \n, \t, \\ and \xHH as escaped() writes them; false
// for a backslash followed by anything else.
bool unescaped(QByteArrayView text, QByteArray *bytes);

// Line `number` of the --stream data: 64 bytes of lower case and digits
// ending in CR LF, so no reply test of the configurator (which looks for
// capitals) can take the stream for an answer.
QByteArray streamLine(quint64 number);

} // namespace zmsim
