// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Serial enumerations shared by the component, its threads and the port
// manager. The numeric values are part of the contract (status text indexes
// "NOEMS" and "152" with them).
enum TCommParity : int { cpNone = 0, cpOdd = 1, cpEven = 2, cpMark = 3, cpSpace = 4 };
enum TCommStopBits : int { csbOne = 0, csbOneAndHalf = 1, csbTwo = 2 };
enum TCommEvent : int { ceBreak = 0, ceRxError = 1, ceCTS = 2, ceDSR = 3, ceRLSD = 4, ceRing = 5 };

// Set of TCommEvent: bit n = member n.
using TCommEvents = std::uint8_t;
constexpr TCommEvents commEventBit(TCommEvent e)
{
    return static_cast<TCommEvents>(1u << e);
}
