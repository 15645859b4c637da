// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogue/Protocol.h"

#include <cstddef>
#include <deque>

// First-in first-out queue of commands. Removing from an empty queue does
// nothing, so no caller can underflow it.
class ModemQueryQueue {
public:
    void push(const ModemQuery &q) { m_items.push_back(q); }
    const ModemQuery &front() const { return m_items.front(); }
    void pop()
    {
        if (!m_items.empty())
            m_items.pop_front();
    }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }
    const ModemQuery &at(std::size_t i) const { return m_items.at(i); }

private:
    std::deque<ModemQuery> m_items;
};
