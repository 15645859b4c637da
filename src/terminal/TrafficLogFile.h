// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SafeFile.h"
#include "terminal/TerminalText.h"

#include <QString>

#include <deque>

namespace zm::terminal {

// Writes traffic log files: UTF-8 text, one block per line in the form of
// logLine(), LF line ends, for any text editor. Every line is flushed as it
// is written, so a log being appended to is whole up to the last block even
// if the program ends abruptly. Both go through zm::FileWriter: no unsafe
// link is followed, and a log is a regular file (a FIFO there would hold
// the whole window up).
class TrafficLogFile {
public:
    // Writes these blocks into the file, replacing what it held.
    static bool save(const QString &path, const std::deque<TrafficBlock> &blocks, QString *error);

    // Opens the file for appending (creating it), and writes the start
    // line. False leaves the log closed, with the reason in *error.
    bool open(const QString &path, qint64 msecs, const QString &port, QString *error);
    void close();
    bool isOpen() const { return m_writer.isOpen(); }
    QString path() const { return m_path; }
    // False when the block could not be written; the log stays open.
    bool append(const TrafficBlock &block);
    QString errorString() const { return fileFailureText(m_writer.failure()); }

private:
    bool writeLine(const QString &line);

    FileWriter m_writer;
    QString m_path;
};

} // namespace zm::terminal
