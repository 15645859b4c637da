// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What zmconf-cli tells its caller. Scripts and production lines branch on
// these, so the numbers never change meaning.
namespace zmcli {

enum ExitCode : int {
    ExitDone = 0,
    ExitCommandFailed = 1, // a command given up, or a verify difference
    ExitUsage = 2,
    ExitNoModem = 3,       // no modem answered in time, or the modem was lost
    ExitPortError = 4,     // no such port, busy, no permission, unplugged
    ExitFileError = 5,     // unreadable file, no or unknown model, other model
    ExitInterrupted = 130, // SIGINT or SIGTERM
};

} // namespace zmcli
