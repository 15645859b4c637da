// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrafficText.h"

namespace zmsim {

// Makes bytes readable on one line, in a form that unescaped turns back into the same bytes. The
// backslash itself is doubled for that reason; otherwise a literal "\r" and a real CR would look
// alike.
QByteArray escaped(QByteArrayView bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // char may be signed; without the cast a byte such as 0xE0 could be negative and index
        // outside kHex.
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

// Writes *bytes only when the whole text is sound.
bool unescaped(QByteArrayView text, QByteArray *bytes)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash; a lone backslash at the end fails.
        if (++i == text.size())
            return false;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            bool ok = false;
            // i stands on the "x". With fewer than two characters left, as in "\x4", ok stays
            // false.
            const int value = i + 2 < text.size() ? text.sliced(i + 1, 2).toInt(&ok, 16) : 0;
            if (!ok)
                return false;
            out += static_cast<char>(value);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    *bytes = out;
    return true;
}

// A line is 64 bytes long whatever the number: 42 becomes "00000042", and 100000000 starts again
// at "00000000".
QByteArray streamLine(quint64 number)
{
    QByteArray line = QByteArray::number(number % 100000000).rightJustified(8, '0');
    line += " stream data of the radio channel abcdefghijklmnopqrst\r\n";
    return line;
}

} // namespace zmsim
