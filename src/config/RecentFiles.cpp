// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/RecentFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

// Keeps a most-recent-first list of paths and carries its leading part to and from an ini file.
// Everything works on m_entries: add reorders it, load appends to it, and shown picks the entries
// that save writes. load doesn't clear the list first, so entries already present stay ahead of
// the loaded ones.
void RecentFiles::add(QByteArray path)
{
    if (!m_entries.isEmpty() && m_entries.first() == path)
        return;
    m_entries.removeAll(path);
    m_entries.prepend(path);
}

void RecentFiles::removeAt(int index)
{
    if (index >= 0 && index < m_entries.size())
        m_entries.removeAt(index);
}

QList<QByteArray> RecentFiles::shown() const
{
    QList<QByteArray> result;
    for (const QByteArray &entry : m_entries) {
        // An empty entry ends the result instead of being skipped: from A, empty, B only A is
        // shown, though m_entries still holds B.
        if (entry.isEmpty() || result.size() == kShownMax)
            break;
        result.append(entry);
    }
    return result;
}

bool RecentFiles::load(const QString &iniPath)
{
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    char buffer[kLineChars + 1];
    for (int line = 0; line < kShownMax; ++line) {
        // readLine keeps one byte for its closing zero, so got is at most kLineChars. Zero or a
        // negative result ends the loop and keeps the lines already appended.
        const qint64 got = file.readLine(buffer, sizeof buffer);
        if (got <= 0)
            break;
        qint64 textLength = 0;
        while (textLength < got && buffer[textLength] != '\r' && buffer[textLength] != '\n')
            ++textLength;
        // A line longer than the buffer keeps its head; its tail must not
        // turn into an entry of its own.
        if (buffer[got - 1] != '\n') {
            char c = 0;
            while (file.getChar(&c) && c != '\n') {
            }
        }
        m_entries.append(QByteArray(buffer, textLength));
    }
    return true;
}

bool RecentFiles::save(const QString &iniPath) const
{
    if (m_entries.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(iniPath).absolutePath());
    QFile file(iniPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool ok = true;
    for (const QByteArray &entry : shown())
        ok = ok && file.write(entry + "\r\n") == entry.size() + 2;
    // Closing flushes buffered bytes, so a late write failure shows up only in the error check
    // after it.
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

QString RecentFiles::defaultIniPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/ZM21conf.ini");
}
