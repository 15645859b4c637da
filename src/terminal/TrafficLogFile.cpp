// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/TrafficLogFile.h"

#include <QSaveFile>

namespace zm::terminal {

// Writes logLine() text in two ways: save() puts a whole set of blocks into a file in one go,
// while open(), append() and close() keep one file growing. save() goes through QSaveFile, so a
// failure leaves the earlier file as it was.
bool TrafficLogFile::save(const QString &path, const std::deque<TrafficBlock> &blocks, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    for (const TrafficBlock &block : blocks) {
        const QByteArray line = logLine(block).toUtf8() + '\n';
        if (file.write(line) != line.size()) {
            *error = file.errorString();
            file.cancelWriting();
            return false;
        }
    }
    // The target is replaced only here, so a failed commit is a failed save.
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool TrafficLogFile::open(const QString &path, qint64 msecs, const QString &port, QString *error)
{
    // A QFile must be closed before it gets another name.
    close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append) || !writeLine(logStartLine(msecs, port))) {
        *error = m_file.errorString();
        // Closed after the reason is copied, because closing can reset the error.
        m_file.close();
        return false;
    }
    return true;
}

void TrafficLogFile::close()
{
    if (m_file.isOpen())
        m_file.close();
}

bool TrafficLogFile::append(const TrafficBlock &block)
{
    return m_file.isOpen() && writeLine(logLine(block));
}

bool TrafficLogFile::writeLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    // A short write counts as failure, just like a failed flush.
    return m_file.write(bytes) == bytes.size() && m_file.flush();
}

} // namespace zm::terminal
