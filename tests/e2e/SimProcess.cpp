// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSaveFile>

#include <csignal>

namespace zm::e2e {

namespace {

// Both are upper limits, not delays. start() applies kStartMs once to the launch and again to the
// wait for the first line.
constexpr int kStartMs = 15000;
constexpr int kStopMs = 5000;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

// One pass from left to right. An escape uses up its characters, so an escaped backslash before
// "x41" gives a backslash and the text "x41", not the letter A.
QByteArray unescapeTraffic(QByteArrayView text)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash in last place has nothing to escape and is kept as it stands.
        if (c != '\\' || i + 1 >= text.size()) {
            bytes += c;
            continue;
        }
        const char kind = text[++i];
        switch (kind) {
        case 'r':
            bytes += '\r';
            break;
        case 'n':
            bytes += '\n';
            break;
        case 't':
            bytes += '\t';
            break;
        case 'x':
            // Both digits are checked before use: "0D" gives 0 * 16 + 13 = 13. Without two hex
            // digits only the backslash and the x are dropped, and what follows is read as
            // ordinary text.
            if (i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
                bytes += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
                i += 2;
            }
            break;
        default:
            bytes += kind;
            break;
        }
    }
    return bytes;
}

SimProcess::SimProcess()
{
    // The count lasts as long as the test program, so names run zmsim1, zmsim2 and so on across
    // its tests.
    static int serial = 0;
    m_portName = QStringLiteral("zmsim%1").arg(++serial);
}

SimProcess::SimProcess(const QString &portName)
    : m_portName(portName)
{
}

SimProcess::~SimProcess()
{
    if (!running())
        return;
    // A stopped process does not act on SIGTERM until it is continued, so SIGCONT goes first in
    // case pause() was the last call.
    const auto pid = static_cast<pid_t>(m_process.processId());
    ::kill(pid, SIGCONT);
    ::kill(pid, SIGTERM);
    if (!m_process.waitForFinished(kStopMs)) {
        m_process.kill();
        m_process.waitForFinished(kStopMs);
    }
}

bool SimProcess::start(const QStringList &options)
{
    m_process.setProgram(QStringLiteral(ZMSIM_BINARY));
    m_process.setArguments(QStringList{QStringLiteral("--log"), workPath(QStringLiteral("traffic.log")),
                                       QStringLiteral("--name"), m_portName} +
                           options);
    // Standard output must hold just the port name line; standard error stays apart for the error
    // text.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(kStartMs)) {
        m_error = m_process.errorString();
        return false;
    }
    QDeadlineTimer deadline(kStartMs);
    // Output may arrive in pieces, so one wakeup need not mean a whole line. The loop also ends
    // when the process exits or time runs out.
    while (!m_process.canReadLine() && running() && !deadline.hasExpired())
        m_process.waitForReadyRead(int(deadline.remainingTime()));
    const QString line = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    // A timeout or an early exit ends here too, with an empty or partial line.
    if (line != m_portName) {
        m_error = QStringLiteral("zmsim said \"%1\"; stderr: %2")
                      .arg(line, QString::fromLocal8Bit(m_process.readAllStandardError()));
        return false;
    }
    return true;
}

bool SimProcess::writeState(const QByteArray &text) const
{
    // QSaveFile replaces the target only on commit(), so a failed write leaves the old state file
    // intact.
    QSaveFile file(statePath());
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

QByteArray SimProcess::readState() const
{
    QFile file(statePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<Traffic> SimProcess::traffic() const
{
    QFile file(workPath(QStringLiteral("traffic.log")));
    QList<Traffic> blocks;
    if (!file.open(QIODevice::ReadOnly))
        return blocks;
    // "HH:mm:ss.zzz in  <text>" / "... out <text>" / "... -- <note>"
    static constexpr qsizetype kTagAt = 13;
    // 12 characters of time and a space put the tag at 13; its 4 characters put the text at 17.
    static constexpr qsizetype kTextAt = kTagAt + 4;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // Skips the empty piece after the last newline and keeps sliced() within the line.
        if (line.size() < kTextAt)
            continue;
        const QByteArray tag = line.mid(kTagAt, 4);
        if (tag == "in  " || tag == "out ")
            blocks.append({tag == "in  ", unescapeTraffic(QByteArrayView(line).sliced(kTextAt))});
    }
    return blocks;
}

QByteArray SimProcess::received() const
{
    QByteArray all;
    for (const Traffic &t : traffic()) {
        if (t.toModem)
            all += t.bytes;
    }
    return all;
}

QList<QByteArray> SimProcess::repliesTo(const QByteArray &command) const
{
    QList<QByteArray> replies;
    bool sent = false;
    for (const Traffic &t : traffic()) {
        // Only the first reply after a match counts: the flag is cleared until the command is seen
        // again.
        if (t.toModem && t.bytes.contains(command)) {
            sent = true;
        } else if (sent && !t.toModem) {
            replies.append(t.bytes);
            sent = false;
        }
    }
    return replies;
}

void SimProcess::pause()
{
    ::kill(static_cast<pid_t>(m_process.processId()), SIGSTOP);
}

void SimProcess::resume()
{
    ::kill(static_cast<pid_t>(m_process.processId()), SIGCONT);
}

} // namespace zm::e2e
