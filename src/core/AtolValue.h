// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Value scanning shared by the reply parser and the .cfg loader. Pure byte
// algorithms: they read at most `length` bytes of `data` and never write
// outside their own 7-character value field.
namespace zm {

constexpr int kAbsentValue = 65535;
constexpr int kValueFieldSize = 7;

// The C library's atol on the first `n` bytes of `text`: leading white space,
// an optional sign, then decimal digits up to the first other byte; 0 when
// there are no digits.
long atolBytes(const char *text, int n);

// The number after the first occurrence of `letter` in the reply. The last
// byte is never taken as the letter nor as part of the value; a blank, '*' or
// CR ends the value, a line feed does not. 65535 when the letter is absent.
// A run longer than the 7-character field keeps its first 7 characters; the
// rest of the run is skipped.
int ExtractValue(const char *data, const unsigned *length, char letter);

// The .cfg loader's variant: the key is two characters (e.g. "*R"), found
// anywhere in the text; the value runs up to a blank, '*', CR or the end of
// the data. Same 7-character field, same conversion, 65535 when absent.
int ExtractKeyedValue(const char *data, unsigned length, const char *key2);

// Where the two scans above find their value: the letter (or key), and the
// run of bytes they read as the value. terminated: the run ended at a blank,
// '*' or CR, not because the text ran out (a cut text may hold the first
// digits of a number only).
struct ValueSpot {
    bool found = false;
    unsigned letterAt = 0;
    unsigned valueStart = 0;
    unsigned valueEnd = 0; // one past the run
    bool terminated = false;
};
ValueSpot LocateValue(const char *data, const unsigned *length, char letter);
ValueSpot LocateKeyedValue(const char *data, unsigned length, const char *key2);
// The value the scans give for a spot: 65535 when not found, otherwise the
// first 7 bytes of the run read as atol does.
int ValueAt(const char *data, const ValueSpot &spot);

} // namespace zm
