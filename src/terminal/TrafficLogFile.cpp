// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/TrafficLogFile.h"

namespace zm::terminal {

bool TrafficLogFile::save(const QString &path, const std::deque<TrafficBlock> &blocks, QString *error)
{
    FileWriter file;
    bool ok = file.open(path, FileWriter::Mode::Replace);
    for (auto it = blocks.begin(); ok && it != blocks.end(); ++it)
        ok = file.write(logLine(*it).toUtf8() + '\n');
    ok = ok && file.commit();
    if (!ok) {
        *error = fileFailureText(file.failure());
        file.cancel();
    }
    return ok;
}

bool TrafficLogFile::open(const QString &path, qint64 msecs, const QString &port, QString *error)
{
    close();
    m_path = path;
    if (!m_writer.open(path, FileWriter::Mode::Append) || !writeLine(logStartLine(msecs, port))) {
        *error = errorString();
        m_writer.cancel();
        return false;
    }
    return true;
}

void TrafficLogFile::close()
{
    m_writer.commit();
}

bool TrafficLogFile::append(const TrafficBlock &block)
{
    return m_writer.isOpen() && writeLine(logLine(block));
}

// Straight to the file, no buffer of ours: each line is there when this returns.
bool TrafficLogFile::writeLine(const QString &line)
{
    return m_writer.write(line.toUtf8() + '\n');
}

} // namespace zm::terminal
