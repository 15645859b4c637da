// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/TerminalText.h"

#include "core/Cp1251.h"

#include <algorithm>

namespace zm::terminal {
namespace {

// Turns blocks of Windows-1251 traffic into text along two separate paths. viewLine() makes screen
// lines, either in hex from the real bytes or from recordedText() passed through visibleText().
// logLine() works on the real bytes and escapes whatever would break a line or be ambiguous. The
// functions keep no state, so the same block and style can be rendered again at any time.
constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

bool isControl(unsigned char u)
{
    return u < 0x20 || u == 0x7F;
}

QString dateTimeText(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace

QString visibleText(QByteArrayView bytes)
{
    return visibleControls(zm::fromCp1251(bytes.data(), bytes.size()));
}

QString visibleControls(QString text)
{
    for (QChar &ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x20)
            ch = QChar(char16_t(0x2400 + u));
        else if (u == 0x7F)
            ch = QChar(char16_t(0x2421));
    }
    return text;
}

QString hexText(QByteArrayView bytes)
{
    // Without this the length below would be -1 for an empty block.
    if (bytes.isEmpty())
        return {};
    // Two digits per byte and a blank between: 4 bytes take 11 characters. The string starts out
    // all blanks, so the loop writes digits only.
    QString text(bytes.size() * 3 - 1, QLatin1Char(' '));
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Unsigned, so that a byte from 0x80 up cannot become a negative index into the digits.
        const auto u = static_cast<unsigned char>(bytes[i]);
        out[i * 3] = QChar(kHexDigits[u >> 4]);
        out[i * 3 + 1] = QChar(kHexDigits[u & 0x0F]);
    }
    return text;
}

QString hexView(QByteArrayView bytes, qsizetype indent)
{
    QString view;
    const qsizetype rows = (bytes.size() + kHexRowBytes - 1) / kHexRowBytes;
    view.reserve(rows * (indent + 4 * kHexRowBytes + 2));
    for (qsizetype row = 0; row < rows; ++row) {
        const QByteArrayView part = bytes.sliced(
            row * kHexRowBytes, std::min<qsizetype>(kHexRowBytes, bytes.size() - row * kHexRowBytes));
        if (row > 0) {
            view += QChar::LineSeparator;
            view += QString(indent, QLatin1Char(' '));
        }
        QString hex = hexText(part);
        // A lone row needs no padding: there is no column above it to meet.
        if (rows > 1)
            hex = hex.leftJustified(3 * kHexRowBytes - 1);
        view += hex;
        view += QLatin1String("  ");
        // A dot for a control byte, as hex dumps have it: the byte is there beside it.
        QString text = zm::fromCp1251(part.data(), part.size());
        for (QChar &ch : text) {
            if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
                ch = QLatin1Char('.');
        }
        view += text;
    }
    return view;
}

QString timeOfDay(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss.zzz"));
}

QString directionPrefix(std::uint8_t kind)
{
    if (kind == kMessageReceived)
        return QStringLiteral(">>");
    if (kind == kMessageSent)
        return QStringLiteral("<<");
    return {};
}

QByteArray recordedText(QByteArray bytes)
{
    // Must run before the replacements, which would turn the trailing ends into blanks. "AT\r\n"
    // becomes "AT", while "A\r\nB" becomes "A", two blanks and "B".
    while (!bytes.isEmpty() && (bytes.back() == '\r' || bytes.back() == '\n'))
        bytes.chop(1);
    bytes.replace('\r', ' ');
    bytes.replace('\n', ' ');
    return bytes;
}

QString viewLine(const TrafficBlock &block, const ViewStyle &style)
{
    QString line;
    if (style.timestamps)
        line = timeOfDay(QDateTime::fromMSecsSinceEpoch(block.msecs).time()) + QLatin1Char(' ');
    line += directionPrefix(block.kind);
    line += style.hex ? hexView(block.bytes, line.size()) : visibleText(recordedText(block.bytes));
    return line;
}

QString logLine(const TrafficBlock &block)
{
    const QString decoded = zm::fromCp1251(block.bytes);
    QString line = dateTimeText(block.msecs);
    line += QLatin1Char(' ');
    line += directionPrefix(block.kind);
    line += QLatin1Char(' ');
    line.reserve(line.size() + block.bytes.size() + 16);
    // Decoding gives exactly one character per byte, so the two run in step.
    for (qsizetype i = 0; i < block.bytes.size(); ++i) {
        const auto u = static_cast<unsigned char>(block.bytes[i]);
        switch (u) {
        case '\\':
            // Doubled so that a backslash followed by the letter r in the traffic stays distinct
            // from a carriage return.
            line += QLatin1String("\\\\");
            continue;
        case '\r':
            line += QLatin1String("\\r");
            continue;
        case '\n':
            line += QLatin1String("\\n");
            continue;
        case '\t':
            line += QLatin1String("\\t");
            continue;
        default:
            break;
        }
        // Control bytes with a short form were handled above. A byte that decodes to the
        // replacement character is written by its number, since the character itself would no
        // longer tell which byte it was.
        if (isControl(u) || decoded.at(i) == QChar::ReplacementCharacter) {
            line += QLatin1String("\\x");
            line += QChar(kHexDigits[u >> 4]);
            line += QChar(kHexDigits[u & 0x0F]);
        } else {
            line += decoded.at(i);
        }
    }
    return line;
}

QString logStartLine(qint64 msecs, const QString &port)
{
    return dateTimeText(msecs) + QStringLiteral(" -- ") + port;
}

QByteArray lineEndingBytes(LineEnding ending)
{
    switch (ending) {
    case LineEnding::CrLf:
        return QByteArrayLiteral("\r\n");
    case LineEnding::Cr:
        return QByteArrayLiteral("\r");
    case LineEnding::None:
        break;
    }
    return {};
}

} // namespace zm::terminal
