// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/TrafficJournal.h"

#include <utility>

namespace zm::terminal {

// Keeps a running byte total beside the queue, so whatever adds or removes a block must change
// both; a new limit applies at once.
void TrafficJournal::setLimit(qint64 bytes)
{
    m_limit = qMax<qint64>(0, bytes);
    trim();
}

quint64 TrafficJournal::append(TrafficBlock block)
{
    m_bytes += block.bytes.size();
    m_blocks.push_back(std::move(block));
    const quint64 sequence = m_next++;
    trim();
    return sequence;
}

void TrafficJournal::clear()
{
    // m_next stays as it is, so numbering goes on after clearing.
    m_blocks.clear();
    m_bytes = 0;
}

void TrafficJournal::trim()
{
    if (m_limit <= 0)
        return;
    // With a limit of 10, blocks of 4, 5 and 6 bytes shrink from 15 to 11 to 6.
    while (m_blocks.size() > 1 && m_bytes > m_limit) {
        m_bytes -= m_blocks.front().bytes.size();
        m_blocks.pop_front();
    }
}

} // namespace zm::terminal
