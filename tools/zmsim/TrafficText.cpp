// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrafficText.h"

namespace zmsim {

QByteArray escaped(QByteArrayView bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // Needed for the range test and the shifts: where char is signed, a byte such as 0xE0
        // would be negative and index outside kHex. As unsigned it gives kHex[14] and kHex[0],
        // "\xE0".
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
            text += "\\\\";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\t':
            text += "\\t";
            break;
        default:
            if (u >= 0x20 && u < 0x7F) {
                text += c;
            } else {
                text += "\\x";
                text += kHex[u >> 4];
                text += kHex[u & 0x0F];
            }
        }
    }
    return text;
}

QByteArray streamLine(quint64 number)
{
    // The remainder keeps the number to eight digits, so 100000005 becomes "00000005". With the 56
    // bytes appended below, every line has the same length of 64.
    QByteArray line = QByteArray::number(number % 100000000).rightJustified(8, '0');
    line += " stream data of the radio channel abcdefghijklmnopqrst\r\n";
    return line;
}

} // namespace zmsim
