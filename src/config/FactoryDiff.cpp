// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/FactoryDiff.h"

#include "config/ConfigSnapshot.h"
#include "params/ParamSet.h"

namespace zm {

QList<Difference> differencesFromFactory(const ParamSet &params)
{
    if (!params.model())
        return {};
    // A set of its own, shown by no view, with no prompter: building it
    // touches nothing of the window's.
    ParamSet factory;
    BuildModel(factory, *params.model());
    return compareSnapshots(snapshotOf(params), snapshotOf(factory));
}

} // namespace zm
