// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/CommandHistory.h"

#include <algorithm>
#include <utility>

namespace zm::terminal {

// Keeps a bounded list of sent lines and an index for walking it; setLines and add both finish by
// moving that index back to the end.
CommandHistory::CommandHistory(int limit)
    : m_limit(std::max(1, limit))
{
}

void CommandHistory::setLines(const QStringList &lines)
{
    m_lines.clear();
    for (const QString &line : lines) {
        if (!line.isEmpty() && (m_lines.isEmpty() || m_lines.back() != line))
            m_lines.append(line);
    }
    trim();
    endWalk();
}

void CommandHistory::add(const QString &line)
{
    if (!line.isEmpty() && (m_lines.isEmpty() || m_lines.back() != line)) {
        m_lines.append(line);
        trim();
    }
    endWalk();
}

std::optional<QString> CommandHistory::older(const QString &current)
{
    if (m_position == 0)
        return std::nullopt;
    // Only the first step up saves the input, so text edited in mid-walk is not kept.
    if (m_position == m_lines.size())
        m_draft = current;
    --m_position;
    return m_lines.at(m_position);
}

std::optional<QString> CommandHistory::newer()
{
    if (m_position >= m_lines.size())
        return std::nullopt;
    ++m_position;
    if (m_position == m_lines.size()) {
        // The draft is handed back once, leaving m_draft empty.
        QString draft = std::exchange(m_draft, QString());
        return draft;
    }
    return m_lines.at(m_position);
}

void CommandHistory::endWalk()
{
    m_position = m_lines.size();
    m_draft.clear();
}

void CommandHistory::trim()
{
    // With a limit of 100 and 103 lines the first 3 go; m_position is stale until the caller runs
    // endWalk.
    if (m_lines.size() > m_limit)
        m_lines.remove(0, m_lines.size() - m_limit);
}

} // namespace zm::terminal
