// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "terminal/TerminalText.h"

#include <QString>
#include <QStringList>

class QSettings;

namespace zm::terminal {

// What the terminal remembers between runs. The defaults are the window as
// it always was: text view, no time stamps, every poll shown, CR LF after a
// typed line, and no limit on the traffic kept.
struct TerminalSettings {
    ViewStyle style;
    bool quietPolls = false;
    LineEnding lineEnding = LineEnding::CrLf;
    qint64 limitKiB = 0;  // 0: no limit
    QStringList commands; // typed lines, oldest first

    // Unknown or broken values fall back to their defaults.
    static TerminalSettings load(QSettings &settings);
    void save(QSettings &settings) const;

    bool operator==(const TerminalSettings &) const = default;
};

// The program's own settings file, in the per-user configuration folder
// (beside, never inside, the recent-files list).
QString settingsFilePath();

// QSettings reads and writes the file itself: it would wait forever on a
// FIFO, read /dev/zero without end and follow any link. The file is looked
// at first; false (said on stderr) means leave it alone: defaults are used,
// nothing is saved. A missing file is fine for both (QSettings creates the
// folder when writing).
bool settingsFileReadable(const QString &path);
bool settingsFileWritable(const QString &path);

} // namespace zm::terminal
