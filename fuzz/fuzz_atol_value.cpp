// SPDX-License-Identifier: GPL-3.0-or-later
// zm::ExtractValue and zm::ExtractKeyedValue on any block. Byte 0 is the
// letter, bytes 1 and 2 the two-character key, the rest is the block.

#include "FuzzSupport.h"

#include "core/AtolValue.h"

namespace {

// Seven characters of sign and digits at most, or the absent marker.
bool plausible(int v)
{
    return v == zm::kAbsentValue || (v >= -999999 && v <= 9999999);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const char letter = static_cast<char>(data[0]);
    const char key[2] = {static_cast<char>(data[1]), static_cast<char>(data[2])};
    const std::size_t n = size - 3;
    const auto block = zm::fuzz::exactCopy(data + 3, n);
    const unsigned length = static_cast<unsigned>(n);

    if (!plausible(zm::ExtractValue(block.get(), &length, letter)))
        zm::fuzz::broken("ExtractValue out of range");
    if (length != n)
        zm::fuzz::broken("ExtractValue changed the length");
    const auto keyCopy = zm::fuzz::exactCopy(reinterpret_cast<const std::uint8_t *>(key), 2);
    if (!plausible(zm::ExtractKeyedValue(block.get(), length, keyCopy.get())))
        zm::fuzz::broken("ExtractKeyedValue out of range");
    // The key is found where a plain walk finds it first.
    unsigned first = 0;
    while (first + 1 < length && !(block[first] == key[0] && block[first + 1] == key[1]))
        ++first;
    const zm::ValueSpot spot = zm::LocateKeyedValue(block.get(), length, keyCopy.get());
    if (spot.found != (first + 1 < length) || (spot.found && spot.letterAt != first))
        zm::fuzz::broken("LocateKeyedValue misses the first place of the key");
    return 0;
}
