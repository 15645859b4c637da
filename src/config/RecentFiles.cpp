// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool storable(const QByteArray &path)
{
    return path.size() <= RecentFiles::kLineChars && !path.contains('\r') && !path.contains('\n');
}

} // namespace

RecentFiles::Added RecentFiles::add(QByteArray path)
{
    if (path.contains('\r') || path.contains('\n'))
        return Added::LineEnd;
    // With a, b, c stored, adding c removes it and puts it in front, giving c, a, b. A path that
    // is too long goes through the same steps; only the result tells the caller that save() will
    // leave it out.
    if (m_entries.isEmpty() || m_entries.first() != path) {
        m_entries.removeAll(path);
        m_entries.prepend(path);
    }
    return storable(path) ? Added::Yes : Added::TooLong;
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
        // An empty entry, which load() can bring in from a blank line, ends the list: a, empty, b
        // shows a alone.
        if (entry.isEmpty() || result.size() == kShownMax)
            break;
        result.append(entry);
    }
    return result;
}

bool RecentFiles::load(const QString &iniPath, zm::FileFailure *failure)
{
    // Five lines of whole paths end well within the bound; what lies beyond
    // is never read, and a line the bound cuts gives no entry.
    QByteArray data;
    bool cut = false;
    if (!zm::readFileSafely(iniPath, kIniMaxBytes, &data, failure, &cut))
        return false;
    QList<QByteArray> lines = data.split('\n');
    // When the bound cut the data in mid-line, the last piece is only the head of a path.
    if (cut && !data.endsWith('\n'))
        lines.removeLast();
    if (!lines.isEmpty() && lines.last().isEmpty()) // the end of the last line, or an empty file
        lines.removeLast();
    for (qsizetype i = 0; i < lines.size() && i < kShownMax; ++i) {
        QByteArray text = lines[i];
        // In a file with CR LF endings each piece split at LF still ends in CR; cutting at the
        // first CR removes it.
        const qsizetype cr = text.indexOf('\r');
        if (cr >= 0)
            text.truncate(cr);
        if (text.size() <= kLineChars)
            m_entries.append(text);
    }
    return true;
}

bool RecentFiles::save(const QString &iniPath, zm::FileFailure *failure) const
{
    if (m_entries.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(iniPath).absolutePath());
    QByteArray text;
    // A path beyond kLineChars still uses up one of the five shown places, so the file may receive
    // fewer than five lines.
    for (const QByteArray &entry : shown())
        if (storable(entry))
            text += entry + "\r\n";
    return zm::writeFileSafely(iniPath, text, zm::FileWriter::Mode::Replace, failure);
}

QString RecentFiles::defaultIniPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/ZM21conf.ini");
}
