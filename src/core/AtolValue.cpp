// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AtolValue.h"

#include <cstring>

namespace zm {
namespace {

// Finds a number behind a one-letter or two-character key in raw bytes and converts it. A Locate
// function marks the run of value bytes in a ValueSpot, and ValueAt turns that run into an int
// through atolBytes; the Extract functions chain the two steps. Nothing relies on a closing zero,
// since lengths bound the reads.
bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool endsValue(char c)
{
    // Narrower than isCSpace: a blank right after the key gives an empty run and so 0, while a
    // line feed there stays in the run and atolBytes skips it.
    return c == ' ' || c == '*' || c == '\r';
}

} // namespace

long atolBytes(const char *text, int n)
{
    int i = 0;
    while (i < n && isCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    // ValueAt passes at most 7 bytes, so value stays within 9999999.
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

ValueSpot LocateValue(const char *data, const unsigned *length, char letter)
{
    ValueSpot spot;
    unsigned n = length ? *length : 0;
    if (data == nullptr || n == 0)
        return spot;
    unsigned at = 0;
    for (;;) {
        // Counting down before the comparison keeps the last byte from matching. For "A75" and
        // letter A the run is just "7", unterminated, because the count is used up before the 5.
        --n;
        if (n == 0)
            return spot;
        if (data[at] == letter)
            break;
        ++at;
    }
    spot.found = true;
    spot.letterAt = at;
    unsigned pos = at + 1; // step over the letter
    --n;
    spot.valueStart = pos;
    for (;;) {
        if (n == 0)
            break;
        --n;
        if (endsValue(data[pos])) {
            spot.terminated = true;
            break;
        }
        ++pos;
    }
    spot.valueEnd = pos;
    return spot;
}

ValueSpot LocateKeyedValue(const char *data, unsigned length, const char *key2)
{
    ValueSpot spot;
    if (data == nullptr || length < 2)
        return spot;
    // The first place where both characters stand, the first one before the
    // last byte. memchr finds the candidates: a file is scanned once for each
    // setting, and most of its bytes are no key's first character.
    unsigned pos = 0;
    for (;;) {
        const void *hit = std::memchr(data + pos, key2[0], length - 1 - pos);
        if (hit == nullptr)
            return spot;
        pos = static_cast<unsigned>(static_cast<const char *>(hit) - data);
        if (data[pos + 1] == key2[1])
            break;
        // Resumes one byte after the failed candidate, not two, so "**R" still yields the key "*R"
        // at index 1. Stopping at length - 1 keeps data[pos + 1] in range.
        if (++pos >= length - 1)
            return spot;
    }
    spot.found = true;
    spot.letterAt = pos;
    pos += 2;
    spot.valueStart = pos;
    while (pos < length && !endsValue(data[pos]))
        ++pos;
    spot.valueEnd = pos;
    spot.terminated = pos < length;
    return spot;
}

int ValueAt(const char *data, const ValueSpot &spot)
{
    if (!spot.found)
        return kAbsentValue;
    const unsigned run = spot.valueEnd - spot.valueStart;
    // A sign takes up one of the 7 places: "-1234567" is read as -123456.
    const int used = run < unsigned(kValueFieldSize) ? int(run) : kValueFieldSize;
    return static_cast<int>(atolBytes(data + spot.valueStart, used));
}

int ExtractValue(const char *data, const unsigned *length, char letter)
{
    return ValueAt(data, LocateValue(data, length, letter));
}

int ExtractKeyedValue(const char *data, unsigned length, const char *key2)
{
    return ValueAt(data, LocateKeyedValue(data, length, key2));
}

} // namespace zm
