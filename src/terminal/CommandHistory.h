// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zm::terminal {

// The lines the operator typed and sent, oldest first, walked with Up and
// Down as in a shell: Up goes to older lines, Down back to newer ones and
// finally to the line that was being typed before the walk began. A line
// just like the one before it is kept once; past the limit the oldest go.
class CommandHistory {
public:
    static constexpr int kDefaultLimit = 100;

    explicit CommandHistory(int limit = kDefaultLimit);

    // Replaces the lines (as loaded from the settings); ends any walk.
    void setLines(const QStringList &lines);
    const QStringList &lines() const { return m_lines; }

    // Records a sent line (empty lines are not recorded) and ends any walk.
    void add(const QString &line);

    // Up: the next older line, or nothing when there is none (the input
    // stays as it is). `current` is what the input holds now; it is kept as
    // the draft when the walk begins.
    std::optional<QString> older(const QString &current);
    // Down: the next newer line, the draft after the newest, or nothing when
    // no walk is going on.
    std::optional<QString> newer();
    // Forgets the walk (the input was cleared or sent).
    void endWalk();

private:
    void trim();

    QStringList m_lines;
    int m_limit;
    qsizetype m_position = 0; // m_lines.size() while not walking
    QString m_draft;
};

} // namespace zm::terminal
