// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/ConfigSnapshot.h"
#include "params/SettingsText.h"

#include <QString>

namespace zmcli {

using zm::ConfigSnapshot;

class CliPrompter;

// Loads a .cfg as "Открыть конфигурацию" does with no modem connected (the
// file's model is taken; an empty file is reported and kept) and gives what
// it holds. A setting the file lacks is left out of the snapshot. Gives the
// exit code: ExitDone, or ExitFileError with the reason told to prompter
// (also for a value the model does not have: the file cannot be compared
// with what a modem could hold).
// The settings the file lacks go into *issues when it is given.
int loadFileSnapshot(const QString &path, CliPrompter &prompter, ConfigSnapshot *snapshot,
                     SettingIssues *issues = nullptr);

} // namespace zmcli
