// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/PollFilter.h"

#include "core/TerminalMessage.h"

namespace zm::terminal {

// Remembers in m_pollSentAt when a poll was sent and measures the next received block against it.
bool PollFilter::isPollTraffic(std::uint8_t kind, QByteArrayView bytes, qint64 msecs, bool typed)
{
    if (kind == kMessageSent) {
        const bool poll =
            !typed && (bytes == QByteArrayView("at*c\r\n") || bytes == QByteArrayView("ati0\r\n"));
        if (poll)
            m_pollSentAt = msecs;
        else
            m_pollSentAt.reset();
        return poll;
    }
    if (kind != kMessageReceived || !m_pollSentAt)
        return false;
    // A block 2198 ms after the poll still counts, one at 2199 does not.
    const bool reply = msecs - *m_pollSentAt <= kReplyWindowMs;
    // A late block uses up the poll too.
    m_pollSentAt.reset();
    return reply;
}

} // namespace zm::terminal
