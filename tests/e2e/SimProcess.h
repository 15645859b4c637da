// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// One zmsim process for one test: its own working folder (traffic log, state
// file), a port name no other simulator of this test program uses, and the
// traffic read back from its log as bytes. The process inherits the test's
// XDG_RUNTIME_DIR, so its virtual port is the one the configurator lists.
// The destructor always leaves no simulator behind (a paused one included).
namespace zm::e2e {

struct Traffic {
    bool toModem = false; // true: the configurator sent it ("in"), false: the modem's reply ("out")
    QByteArray bytes;
};

class SimProcess {
public:
    SimProcess();
    // A simulator that serves the port name of another, as a device that
    // comes back under its old name.
    explicit SimProcess(const QString &portName);
    ~SimProcess();
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    // Starts zmsim with these options (plus --log and --name) and waits for
    // the line with the port name. False, with the reason in error(), when
    // it does not come up.
    bool start(const QStringList &options);
    QString error() const { return m_error; }

    QString portName() const { return m_portName; }
    QString workPath(const QString &name) const { return m_dir.filePath(name); }
    // The file given with --state when the test passes statePath() itself.
    QString statePath() const { return workPath(QStringLiteral("modem.state")); }
    bool writeState(const QByteArray &text) const;
    QByteArray readState() const;

    // Every block in the order the simulator logged it.
    QList<Traffic> traffic() const;
    // Everything the configurator sent, joined.
    QByteArray received() const;
    // The modem's first reply after each block that holds `command`, for
    // the blocks that have been answered so far.
    QList<QByteArray> repliesTo(const QByteArray &command) const;

    void pause();  // SIGSTOP: the modem goes deaf and dumb
    void resume(); // SIGCONT
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // True once the process has ended, also when it had ended before.
    bool waitForExit(int ms) { return !running() || m_process.waitForFinished(ms); }
    int exitCode() const { return m_process.exitCode(); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_portName;
    QString m_error;
};

// The modem's dialects the read paths run against, as zmsim options: the
// usual one, then others the modem may speak just as well. The stray text
// comes once, unasked, before the first reply to "ati4".
struct Dialect {
    const char *name;
    QStringList options;
};
inline QList<Dialect> dialects(const QString &model)
{
    const QString stray = model == QStringLiteral("ZM-23") ? QStringLiteral("\\r\\nA9:1 \\r\\n")
                                                           : QStringLiteral("*K77 *L5\\r\\n");
    return {
        {"usual", {}},
        {"list on its own line, LF, no OK, echo",
         {QStringLiteral("--layout"), QStringLiteral("two-lines"), QStringLiteral("--line-end"),
          QStringLiteral("lf"), QStringLiteral("--no-listing-ok"), QStringLiteral("--echo")}},
        {"one line, CR, no stars, stray text first",
         {QStringLiteral("--layout"), QStringLiteral("one-line"), QStringLiteral("--line-end"),
          QStringLiteral("cr"), QStringLiteral("--separator"), QStringLiteral("blank"),
          QStringLiteral("--unasked"), stray, QStringLiteral("--unasked-before"), QStringLiteral("ati4:1")}},
    };
}

// The bytes of one escaped traffic text of the simulator's log.
QByteArray unescapeTraffic(QByteArrayView text);

} // namespace zm::e2e
