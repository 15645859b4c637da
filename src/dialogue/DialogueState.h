// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogue/ModemQueries.h"
#include "params/SettingsText.h"

#include <QByteArray>
#include <cstdint>

// The dialogue state shared by the send timer, the reply parser, the
// operations, the status display and the .cfg loader. The countdowns are
// 8-bit and wrap on purpose: "take the old value, lower by one" relies on it.
struct DialogueState {
    ModemQueryQueue ModemQueries;
    bool CommandMode = false;
    bool Closing = false;
    int PendingCode = QueryNone;
    std::uint8_t PollCountdown = 0;
    std::uint8_t KeepAliveCountdown = 0;
    std::uint8_t ReplyCountdown = 0;
    std::int8_t ErrorCount = 0;
    unsigned ProgressTotal = 0;
    QByteArray ModemVersion;       // "V" + four characters from the identification
    QByteArray ModemInfo;          // the whole last identification reply
    QByteArray LastError;          // first failing reply of the current query
    bool LastErrorNoReply = false; // LastError says the query went unanswered
    // Values of the last settings list taken that the model does not have;
    // their parameters kept what they had.
    SettingIssues RefusedValues;
    // A write (QueryParameter) or factory reset (QueryFactoryReset) lost a
    // command on the way - given up, dropped, or cut off by a lost modem - so
    // the modem may hold something the window does not show. Stays until a
    // later run of queries ends with none given up.
    int IncompleteChange = QueryNone;
    bool GiveUpInRun = false; // a query of the current run was given up
    // A query of the current run (the queries queued since the queue was
    // last empty) has gone out: cutting the run off now leaves the modem
    // half-changed, even between two queries.
    bool RunStarted = false;
    // The operator asked to stop: the query on the wire is judged, the rest
    // of the run is dropped.
    bool StopRequested = false;
    // The codes the current run has had accepted (a mask), and those of the
    // last run that ended complete; 0 again once the next run begins.
    int DoneInRun = 0;
    int LastDone = 0;
    // The settings read back after a write: the same as written, or not.
    // Differences stay until a later run ends complete.
    bool WriteVerified = false;
    bool WriteUnconfirmed = false;
};
