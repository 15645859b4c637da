// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSnapshot.h"

#include "CliPrompter.h"
#include "CliText.h"
#include "ExitCodes.h"

#include "config/ConfigFile.h"
#include "core/Cp1251.h"
#include "params/ParamSet.h"

namespace zmcli {

// Loads a .cfg into a parameter set that lives only for this call and copies the result out on
// success alone, so after a failure *snapshot and *issues are as the caller left them.
int loadFileSnapshot(const QString &path, CliPrompter &prompter, ConfigSnapshot *snapshot,
                     SettingIssues *issues)
{
    ParamSet params;
    params.setPrompter(&prompter);
    BuildZM21Params(params);
    ConfigLoad load;
    int code = ExitDone;
    if (!LoadConfigFile(path, params, false, &prompter, &load)) {
        code = ExitFileError;
    } else if (HasUnknownValue(load.issues)) {
        prompter.note(
            Cli::tr("%1 holds values the %2 does not have").arg(path, zm::fromCp1251(params.ModemType())));
        code = ExitFileError;
    } else {
        // With no unknown value left, every issue is a setting the file lacks.
        *snapshot = zm::snapshotOf(params, IssueLetters(load.issues));
        if (issues)
            *issues = load.issues;
    }
    // The branches above fall through to here instead of returning, so the parameters are torn
    // down after a failure too.
    DestroyParams(params);
    return code;
}

} // namespace zmcli
