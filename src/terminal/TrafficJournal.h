// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "terminal/TerminalText.h"

#include <QtGlobal>

#include <deque>

namespace zm::terminal {

// The blocks of traffic the terminal was handed, oldest first, with their
// real bytes and times: what the view is rebuilt from when the operator
// changes its form, and what "save the traffic" writes. Every block gets a
// sequence number that never repeats, so the view can tell which of its
// lines are still here.
//
// With a limit, the oldest blocks go as soon as the bytes of all blocks
// exceed it; the newest block always stays, however large. Without one
// (0) the journal keeps everything until it is cleared.
class TrafficJournal {
public:
    void setLimit(qint64 bytes);
    qint64 limit() const { return m_limit; }

    // Appends the block and drops what the limit no longer allows; returns
    // the block's sequence number.
    quint64 append(TrafficBlock block);
    void clear();

    bool isEmpty() const { return m_blocks.empty(); }
    std::size_t size() const { return m_blocks.size(); }
    qint64 bytes() const { return m_bytes; }
    // The sequence number of the oldest block kept, and the one the next
    // block will get.
    quint64 firstSequence() const { return m_next - m_blocks.size(); }
    quint64 nextSequence() const { return m_next; }
    // The block with this sequence number; it must be kept.
    const TrafficBlock &at(quint64 sequence) const { return m_blocks[sequence - firstSequence()]; }
    const std::deque<TrafficBlock> &blocks() const { return m_blocks; }

private:
    void trim();

    std::deque<TrafficBlock> m_blocks;
    qint64 m_bytes = 0;
    qint64 m_limit = 0;
    quint64 m_next = 0;
};

} // namespace zm::terminal
