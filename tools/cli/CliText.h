// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>

namespace zmcli {

// The tool's own messages (usage errors, help, progress, summaries) are
// written here in English, unlike the dialogue's, which are Russian as the
// window writes them; both catalogues carry them, so they follow the language
// chosen as the window's texts do. What scripts parse - JSON, the PASS/FAIL
// tokens, the result words, the ports listing - never goes through here.
class Cli {
    Q_DECLARE_TR_FUNCTIONS(zmcli::Cli)
};

} // namespace zmcli
