// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SafeFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The configuration files used last, most recent first, and their ini file
// ZM21conf.ini. Paths are the file system's own bytes (QFile::encodeName), so
// any name the file dialogs return survives the ini file unchanged; entries
// are compared byte for byte. The list has no length limit; only the shown
// part (the first five entries before the first empty one) reaches the menu
// and the ini file. No windows, no messages.
class RecentFiles {
public:
    static constexpr int kShownMax = 5;
    // The longest path an ini line keeps: the longest path the system opens
    // (PATH_MAX less its NUL). A longer line names no file and is skipped
    // whole: its head would name another file.
    static constexpr int kLineChars = 4095;
    // The ini file is read up to this size: five whole lines fit in it.
    static constexpr qint64 kIniMaxBytes = 64 * 1024;

    enum class Added {
        Yes,
        LineEnd, // a path with a CR or LF would split into two entries: not added
        TooLong, // added for this run, but the ini file cannot keep it
    };

    const QList<QByteArray> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

    // Moves path to the front; an entry that is already first stays put, and
    // every other equal entry is dropped, so a path is listed once.
    Added add(QByteArray path); // by value: path may name one of our own entries
    // Out-of-range indexes change nothing.
    void removeAt(int index);
    // The entries the menu shows and the ini file receives.
    QList<QByteArray> shown() const;

    // Appends the ini file's lines: at most five, in file order, empty ones
    // included. A line ends at LF; its text at the first CR. A line longer
    // than kLineChars counts as one of the five but gives no entry. False
    // (list unchanged) when the file cannot be read: missing, or refused as
    // not a regular file, with why in *failure.
    bool load(const QString &iniPath, zm::FileFailure *failure = nullptr);
    // Replaces the ini file with the shown part that it can keep, one path
    // and CR LF per line, creating the folder. An empty list writes nothing
    // and keeps an existing file. False when nothing was written.
    bool save(const QString &iniPath, zm::FileFailure *failure = nullptr) const;

    // ZM21conf.ini in the per-user configuration folder of the application.
    static QString defaultIniPath();

private:
    QList<QByteArray> m_entries;
};
