// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
    // The longest path an ini line keeps; the rest of a longer line is skipped.
    static constexpr int kLineChars = 254;

    const QList<QByteArray> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

    // Moves path to the front; an entry that is already first stays put, and
    // every other equal entry is dropped, so a path is listed once.
    void add(QByteArray path); // by value: path may name one of our own entries
    // Out-of-range indexes change nothing.
    void removeAt(int index);
    // The entries the menu shows and the ini file receives.
    QList<QByteArray> shown() const;

    // Appends the ini file's lines: at most five, in file order, empty ones
    // included. A line ends at LF; its text at the first CR or LF and after
    // at most kLineChars bytes. False (list unchanged) when the file cannot
    // be opened.
    bool load(const QString &iniPath);
    // Writes the shown part, one path and CR LF per line, creating the folder.
    // An empty list writes nothing and keeps an existing file. False when
    // nothing was written.
    bool save(const QString &iniPath) const;

    // ZM21conf.ini in the per-user configuration folder of the application.
    static QString defaultIniPath();

private:
    QList<QByteArray> m_entries;
};
