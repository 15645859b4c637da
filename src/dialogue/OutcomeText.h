// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogue/Outcome.h"

#include <QString>

namespace zm {

class IPrompter;

// The box an outcome is shown in: the one place where the dialogue's
// outcomes are worded.
struct OutcomeBox {
    QString text;
    QString caption;
    int type = 0; // a MessageType
};

OutcomeBox outcomeBox(const Outcome &outcome);

// Shows the outcome's box through the prompter; gives the answer.
int showOutcome(IPrompter &prompter, const Outcome &outcome);

} // namespace zm
