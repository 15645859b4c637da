// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The world of one zmconf-cli end-to-end test: private XDG folders, the
// simulator on a pseudo-terminal, the tool run as a process, and a parameter
// set without a window to build the files expected of it.
#include "config/ConfigFile.h"
#include "params/ParamKinds.h"
#include "params/ParamSet.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace clitest {

inline constexpr int kWaitMs = 60000;

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QString golden(const char *model)
{
    return QStringLiteral(ZM_TEST_DATA_DIR "/") + (qstrcmp(model, "ZM-23") == 0 ? "zm23" : "zm21") +
           QStringLiteral("-defaults.cfg");
}

// A parameter set without a window, as the tool keeps one.
class Params {
public:
    explicit Params(const QByteArray &model) { BuildModel(m_set, *zm::modelNamed(model)); }

    // Every setting moved off its factory value to another entry of its own
    // table (the top of a spin range), and the address list replaced.
    void changeEverything(const QByteArray &addressText)
    {
        for (auto &param : m_set.ModemParams) {
            if (!param)
                continue;
            const bool spin = dynamic_cast<TSpinEditParam *>(param.get()) != nullptr;
            param->SelectByCode(param->values[spin ? 1 : param->count - 1].code);
        }
        const unsigned length = static_cast<unsigned>(addressText.size());
        m_set.AddressParam->ParseText(addressText.constData(), &length);
    }
    QByteArray text() const { return ConfigFileText(m_set); }
    int presentSlots() const
    {
        int n = 0;
        for (const auto &param : m_set.ModemParams)
            n += param ? 1 : 0;
        return n;
    }
    ParamSet &set() { return m_set; }

private:
    ParamSet m_set;
};

struct Run {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;
};

// One test's world: private XDG folders, simulators, and the tool.
class Rig {
public:
    Rig()
    {
        for (const char *sub : {"run", "config", "data"})
            QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("run"));
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        // The tool must run without a display and choose its platform itself.
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            m_env.remove(QString::fromLatin1(name));
    }
    ~Rig()
    {
        for (auto &sim : m_sims) {
            if (sim->state() != QProcess::NotRunning) {
                sim->terminate();
                if (!sim->waitForFinished(kWaitMs))
                    sim->kill();
                sim->waitForFinished(kWaitMs);
            }
        }
    }

    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QString simLogPath() const { return path("zmsim.log"); }
    QByteArray simLog() const { return readFile(simLogPath()); }
    QString errorLogPath() const { return path("data") + QStringLiteral("/zmconf/ConfigZM.err"); }
    const QString &port() const { return m_port; }

    // Starts the simulator and takes the port name from its first line.
    bool startSim(const QStringList &arguments)
    {
        const QString port = startNamedSim(QStringLiteral("zmsim-cli"), arguments, simLogPath());
        if (port.isEmpty())
            return false;
        m_port = port;
        return true;
    }

    // Another simulator, under its own name and with its own log (`logPath`,
    // else <name>.log in the test's folder); gives the port name it printed,
    // empty when it did not start.
    QString startNamedSim(const QString &name, const QStringList &arguments,
                          const QString &logPath = QString())
    {
        auto sim = std::make_unique<QProcess>();
        sim->setProcessEnvironment(m_env);
        sim->setProcessChannelMode(QProcess::SeparateChannels);
        sim->start(QStringLiteral(ZMSIM_BINARY),
                   QStringList{QStringLiteral("--name"), name, QStringLiteral("--log"),
                               logPath.isEmpty() ? namedSimLogPath(name) : logPath} +
                       arguments);
        if (!sim->waitForStarted(kWaitMs))
            return QString();
        QDeadlineTimer deadline(kWaitMs);
        while (!sim->canReadLine() && !deadline.hasExpired() && sim->state() == QProcess::Running)
            sim->waitForReadyRead(50);
        if (!sim->canReadLine())
            return QString();
        const QString port = QString::fromLocal8Bit(sim->readLine()).trimmed();
        m_sims.push_back(std::move(sim));
        m_simNames.push_back(port);
        return port;
    }
    QString namedSimLogPath(const QString &name) const
    {
        return m_dir.filePath(name + QStringLiteral(".log"));
    }
    QByteArray namedSimLog(const QString &name) const { return readFile(namedSimLogPath(name)); }

    // Stops the first simulator where it is (SIGSTOP) or lets it go on
    // (SIGCONT): meanwhile its port stays, and nothing on it is answered.
    bool freezeSim(bool frozen)
    {
        return !m_sims.empty() && m_sims[0]->state() == QProcess::Running &&
               ::kill(pid_t(m_sims[0]->processId()), frozen ? SIGSTOP : SIGCONT) == 0;
    }

    // Sends a signal to the simulator serving `name`: SIGSTOP leaves its port
    // there with nobody answering on it, SIGCONT lets it go on.
    bool signalNamedSim(const QString &name, int signal)
    {
        for (size_t i = 0; i < m_sims.size(); ++i) {
            if (m_simNames[i] == name && m_sims[i]->state() == QProcess::Running)
                return ::kill(pid_t(m_sims[i]->processId()), signal) == 0;
        }
        return false;
    }

    // Ends the simulator serving `name` (SIGTERM): its port goes away.
    bool stopNamedSim(const QString &name)
    {
        for (size_t i = 0; i < m_sims.size(); ++i) {
            if (m_simNames[i] != name || m_sims[i]->state() == QProcess::NotRunning)
                continue;
            m_sims[i]->terminate();
            return m_sims[i]->waitForFinished(kWaitMs);
        }
        return false;
    }

    // The environment of the simulators and the tool started from now on.
    void setEnv(const QString &name, const QString &value) { m_env.insert(name, value); }
    void unsetEnv(const QString &name) { m_env.remove(name); }

    // The pseudo-terminal behind the simulator's virtual port.
    QString portDevice() const
    {
        return QFileInfo(path("run") + QStringLiteral("/zmconf/ports/") + m_port).symLinkTarget();
    }

    QStringList expand(const QStringList &arguments) const
    {
        QStringList out;
        for (QString a : arguments) {
            a.replace(QStringLiteral("%PORT"), m_port);
            a.replace(QStringLiteral("%DEV"), portDevice());
            a.replace(QStringLiteral("%DATA"), QStringLiteral(ZM_TEST_DATA_DIR));
            a.replace(QStringLiteral("%TMP"), m_dir.path());
            out << a;
        }
        return out;
    }

    void prepareCli(QProcess &process, const QStringList &arguments) const
    {
        process.setProcessEnvironment(m_env);
        process.setProgram(QStringLiteral(ZMCONF_CLI_BINARY));
        process.setArguments(expand(arguments));
    }

    Run runCli(const QStringList &arguments) const
    {
        QProcess process;
        prepareCli(process, arguments);
        process.start();
        Run run;
        if (!process.waitForStarted(kWaitMs) || !process.waitForFinished(kWaitMs)) {
            process.kill();
            process.waitForFinished(kWaitMs);
            return run;
        }
        run.exitCode = process.exitCode();
        run.status = process.exitStatus();
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
        return run;
    }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    std::vector<std::unique_ptr<QProcess>> m_sims;
    std::vector<QString> m_simNames; // aligned with m_sims
    QString m_port;
};

// Holds the exclusive lock the serial layer takes on a port, as another
// configurator holding the port would.
class PortHolder {
public:
    explicit PortHolder(const QString &device)
        : m_fd(::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
    {
        m_locked = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~PortHolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PortHolder(const PortHolder &) = delete;
    PortHolder &operator=(const PortHolder &) = delete;
    bool locked() const { return m_locked; }

private:
    int m_fd;
    bool m_locked = false;
};

// A file descriptor closed with its owner.
struct Fd {
    explicit Fd(int f)
        : fd(f)
    {
    }
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    const int fd;
};

// The part of the simulator's log after the first line holding `marker`.
inline QByteArray logAfter(const QByteArray &log, const QByteArray &marker)
{
    const qsizetype at = log.indexOf(marker);
    return at < 0 ? QByteArray() : log.mid(at + marker.size());
}

inline const QByteArray kLeave = "in  ATO\\r\\n";

} // namespace clitest
