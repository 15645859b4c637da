// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogue/DialogueState.h"
#include "params/ParamSet.h"
#include "terminal/TrafficJournal.h"

class TSerialDevice;

// The program-wide state: created before the first window and destroyed
// after the last one. Tests make a fresh one per case.
struct ProgramState {
    DialogueState Dialogue; // ModemQueries, flags, countdowns, ModemVersion, ModemInfo, LastError
    ParamSet Params;        // ModemParams, AddressParam, ModemType
    zm::terminal::TrafficJournal Terminal; // every block of traffic, for the terminal
    TSerialDevice *SerialDevice = nullptr; // the one port manager, set at the first show
};
