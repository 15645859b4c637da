// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogue/Protocol.h"

#include <cstddef>
#include <deque>

// First-in first-out queue of commands. Removing from an empty queue does
// nothing, so no caller can underflow it. The queue also counts how often its
// front query has been sent: the count belongs to that query and goes with it.
class ModemQueryQueue {
public:
    void push(const ModemQuery &q) { m_items.push_back(q); }
    const ModemQuery &front() const { return m_items.front(); }
    void pop()
    {
        if (!m_items.empty())
            m_items.pop_front();
        m_frontSends = 0;
    }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void clear()
    {
        m_items.clear();
        m_frontSends = 0;
    }
    const ModemQuery &at(std::size_t i) const { return m_items.at(i); }

    void countFrontSent() { ++m_frontSends; }
    int frontSends() const { return m_items.empty() ? 0 : m_frontSends; }

private:
    std::deque<ModemQuery> m_items;
    int m_frontSends = 0;
};
