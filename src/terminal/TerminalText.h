// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TerminalMessage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstdint>

// How the terminal turns blocks of traffic into text: the view's lines in
// their text and hex forms, the time stamp in front of them, and the lines
// of a traffic log file. Qt Core only; the window just puts the strings on
// screen, always as plain text.
namespace zm::terminal {

// One block of traffic as it went over the line, with the moment it was
// handed to the terminal. `bytes` are the block's real bytes (Windows-1251),
// line ends included.
struct TrafficBlock {
    qint64 msecs = 0;      // milliseconds since the epoch
    std::uint8_t kind = 0; // kMessageReceived or kMessageSent
    bool poll = false;     // the dialogue's periodic at*c / ati0 or the reply to one
    QByteArray bytes;
};

// What the operator chose for the view.
struct ViewStyle {
    bool hex = false;
    bool timestamps = false;

    bool operator==(const ViewStyle &) const = default;
};

// The text view's form of a block: CR and LF are gone by then (the caller
// drops trailing ones and turns inner ones into blanks), and every other
// control byte (C0 and DEL) shows as its visible symbol from the U+2400 block,
// so a modem's stray escape sequence can neither disturb the view nor pass
// unnoticed.
QString visibleText(QByteArrayView bytes);
// The same for text already decoded: every C0 control and DEL as its symbol.
QString visibleControls(QString text);

// "41 54 0D 0A": every byte as two capital hex digits, one blank between.
QString hexText(QByteArrayView bytes);

// The hex view of a block: rows of kHexRowBytes bytes, each as hexText
// followed, after two blanks, by a text column of the same bytes (a dot for
// each control byte). Rows after the first start on a new line
// within the same view line (U+2028) and are indented by `indent` blanks, so
// they stand under the first row; the text column of a block of several
// rows lines up.
constexpr int kHexRowBytes = 8;
QString hexView(QByteArrayView bytes, qsizetype indent);

// "14:03:07.045": the time of day with milliseconds.
QString timeOfDay(const QTime &time);

// The prefix of a view line: ">>" received, "<<" sent, nothing for other kinds.
QString directionPrefix(std::uint8_t kind);

// A block as the terminal records and shows it in text form: the line ends
// at its end dropped, the ones inside turned into blanks, every other byte
// kept.
QByteArray recordedText(QByteArray bytes);

// One view line: [time of day, blank] prefix, then the block in the chosen
// form: its recorded text with visible control symbols, or in hex its real
// bytes, line ends and all, with their text beside them (hexView).
QString viewLine(const TrafficBlock &block, const ViewStyle &style);

// One line of a traffic log file, without its line end:
// "2026-12-15 14:03:07.045 << at*c\r\n". Local date and time with
// milliseconds, the direction (">>" received, "<<" sent) and the block's
// bytes decoded from Windows-1251, with CR, LF, tab and backslash written
// as \r \n \t \\ and every other control byte (and the undefined 0x98) as
// \xHH, so one block is always one line and no byte is lost or ambiguous.
QString logLine(const TrafficBlock &block);

// The line a log file gets when appending starts: "<date time> -- <port>".
QString logStartLine(qint64 msecs, const QString &port);

// The bytes a typed line ends with.
enum class LineEnding { CrLf, Cr, None };
QByteArray lineEndingBytes(LineEnding ending);

} // namespace zm::terminal
