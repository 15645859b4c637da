// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AtolValue.h"

namespace zm {
namespace {

bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool endsValue(char c)
{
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
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

int ExtractValue(const char *data, const unsigned *length, char letter)
{
    unsigned n = length ? *length : 0;
    if (data == nullptr || n == 0)
        return kAbsentValue;
    const char *p = data;
    for (;;) {
        --n;
        if (n == 0)
            return kAbsentValue;
        if (*p == letter)
            break;
        ++p;
    }
    ++p; // step over the letter
    --n;
    char field[kValueFieldSize];
    int used = 0;
    for (;;) {
        if (n == 0)
            break;
        --n;
        const char c = *p;
        if (endsValue(c))
            break;
        if (used < kValueFieldSize)
            field[used++] = c;
        ++p;
    }
    return static_cast<int>(atolBytes(field, used));
}

int ExtractKeyedValue(const char *data, unsigned length, const char *key2)
{
    if (data == nullptr || length < 2)
        return kAbsentValue;
    unsigned pos = 0;
    for (;; ++pos) {
        if (pos + 1 >= length)
            return kAbsentValue;
        if (data[pos] == key2[0] && data[pos + 1] == key2[1])
            break;
    }
    pos += 2;
    char field[kValueFieldSize];
    int used = 0;
    for (; pos < length && !endsValue(data[pos]); ++pos) {
        if (used < kValueFieldSize)
            field[used++] = data[pos];
    }
    return static_cast<int>(atolBytes(field, used));
}

} // namespace zm
