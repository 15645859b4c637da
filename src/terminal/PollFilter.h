// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Tick.h"

#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace zm::terminal {

// Tells the dialogue's own periodic traffic apart from everything else, so
// the view can leave it out on request: the poll "at*c" CR LF, the presence
// check "ati0" CR LF (exactly those bytes, as the dialogue sends them) and
// the one received block that answers each. The dialogue takes one block as
// one reply, so this does too: the first block received after a poll, as
// long as nothing else was sent meanwhile and it came within the reply time.
//
// A line the operator typed is never a poll, even when it is "ati0": the
// operator asked for it and wants to see it and its answer.
class PollFilter {
public:
    // The dialogue gives up on a reply after six 333 ms ticks; a block is
    // taken after 200 ms of quiet on the line.
    static constexpr qint64 kReplyWindowMs = 6 * zm::kTickMs + 200;

    // Classifies the next block in order of arrival; true for poll traffic.
    bool isPollTraffic(std::uint8_t kind, QByteArrayView bytes, qint64 msecs, bool typed);
    void reset() { m_pollSentAt.reset(); }

private:
    std::optional<qint64> m_pollSentAt;
};

} // namespace zm::terminal
