// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/ConfigDiff.h"

class ParamSet;

namespace zm {

// What differs between the parameters as they stand and their model's
// factory values (what a fresh build of the model holds: every setting at
// its default, the address list empty), setting by setting; side a is the
// parameters, side b the factory's.
QList<Difference> differencesFromFactory(const ParamSet &params);

} // namespace zm
