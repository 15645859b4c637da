// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Tick.h"

#include <QByteArray>

#include <functional>

// The commands the configurator speaks and the codes that say how a reply is
// judged. Codes are bit values; only one is outstanding at a time.
enum QueryCode : int {
    QueryNone = 0,
    QueryIdentify = 1,
    QueryKeepAlive = 2,
    QueryRead = 4,
    QueryFactoryReset = 8,
    QueryStore = 16,
    QueryParameter = 32,
    QueryLeaveCommandMode = 64,
};

// One queued command: the exact bytes to send (owned) and how to judge the reply.
// A read with OnListing set hands the whole settings list to it instead of
// giving the values to the parameters (a comparison that leaves the window
// as it is); the function goes with the query when the queue is cleared.
struct ModemQuery {
    QByteArray Command;
    int Code = QueryNone;
    std::function<void(const QByteArray &listing)> OnListing = {};
};

namespace zm::proto {

// Terminators differ per command and are part of the text.
inline constexpr char kPoll[] = "at*c\r\n";
inline constexpr char kIdentify[] = "ati0\r\n";
inline constexpr char kRead[] = "ati4\r\n\n";
inline constexpr char kFactoryReset[] = "AT&F\r\n";
inline constexpr char kStore[] = "AT&W\r";
inline constexpr char kLeave[] = "ATO\r\n";
inline constexpr char kZm23ListStart[] = "AT*A-    \r";

inline QByteArray bytes(const char *literal)
{
    return QByteArray(literal);
}

inline ModemQuery readQuery()
{
    return {bytes(kRead), QueryRead};
}
inline ModemQuery factoryResetQuery()
{
    return {bytes(kFactoryReset), QueryFactoryReset};
}
inline ModemQuery storeQuery()
{
    return {bytes(kStore), QueryStore};
}
inline ModemQuery leaveQuery()
{
    return {bytes(kLeave), QueryLeaveCommandMode};
}

// Timing, in ticks of the send timer (core/Tick.h).
using zm::kTickMs;
inline constexpr unsigned char kPollReload = 7;           // next poll 8 ticks later
inline constexpr unsigned char kReplyTicks = 5;           // time-out on the 6th tick
inline constexpr unsigned char kKeepAliveReload = 57;     // presence check after 58 idle ticks
inline constexpr unsigned char kKeepAliveAfterIdent = 27; // ... 28 after an identification
inline constexpr int kLeavePauseMs = 100;
// A query is given up when the reply time of its third send has run out.
inline constexpr int kTries = 3;

} // namespace zm::proto
