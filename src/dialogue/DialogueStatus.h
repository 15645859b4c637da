// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogue/DialogueHost.h"

#include <QString>
#include <QStringList>

namespace zm {

// What the dialogue's status field says.
enum class DialogueStatus {
    HandlingError,
    ModemOff,
    Reading,
    Resetting,
    Writing,
    Sending,
    ResetUnfinished,
    WriteUnfinished,
    Ready,
    NotAccepted,
};

// Its words in the language chosen now, and its colour: one table holds both.
QString statusText(DialogueStatus status);
StatusColour statusColour(DialogueStatus status);
// Every status's words, in the language chosen now: a field is sized for the widest.
QStringList statusTexts();

} // namespace zm
