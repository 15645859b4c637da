// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "terminal/TerminalText.h"

#include <QFile>
#include <QString>

#include <deque>

namespace zm::terminal {

// Writes traffic log files: UTF-8 text, one block per line in the form of
// logLine(), LF line ends, for any text editor. Every line is flushed as it
// is written, so a log being appended to is whole up to the last block even
// if the program ends abruptly.
class TrafficLogFile {
public:
    // Writes these blocks into the file, replacing what it held.
    static bool save(const QString &path, const std::deque<TrafficBlock> &blocks, QString *error);

    // Opens the file for appending (creating it), and writes the start
    // line. False leaves the log closed, with the reason in *error.
    bool open(const QString &path, qint64 msecs, const QString &port, QString *error);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }
    // False when the block could not be written; the log stays open.
    bool append(const TrafficBlock &block);
    QString errorString() const { return m_file.errorString(); }

private:
    bool writeLine(const QString &line);

    QFile m_file;
};

} // namespace zm::terminal
