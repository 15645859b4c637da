// SPDX-License-Identifier: GPL-3.0-or-later
//
// zmsim: one thread, one poll() on the pty master and a signalfd. Bytes from
// the master go to the modem core one at a time, so a hang-up fault stops
// exactly after its command; every reply is queued with the time it is due
// (delay and split faults) and written in one write() when that time comes.
// SIGINT, SIGTERM and SIGHUP are blocked and read from the signalfd, so the
// link is removed on the normal way out, never from a signal handler.

#include "ModemCore.h"
#include "SimOptions.h"
#include "TrafficText.h"
#include "VirtualPort.h"
#include "core/Cp1251.h"
#include "core/RuntimeDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTime>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

using namespace zmsim;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kSplitGap{300};
// Closing the master throws away what the other side has not read yet, so a
// hang-up waits for the last reply to be taken, or gives up after a while.
// The pause after the last write covers the kernel's hand-over of written
// bytes to the slave side, before which they do not count as unread.
constexpr std::chrono::milliseconds kHangUpSettle{250};
constexpr std::chrono::milliseconds kHangUpGiveUp{3000};
constexpr std::chrono::milliseconds kHangUpCheck{25};
// The stream goes out in small writes, as a UART would hand it on.
constexpr std::chrono::milliseconds kStreamStep{10};

enum ExitCode { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

class TrafficLog {
public:
    TrafficLog() = default;
    ~TrafficLog()
    {
        if (m_file && m_file != stderr)
            std::fclose(m_file);
    }
    TrafficLog(const TrafficLog &) = delete;
    TrafficLog &operator=(const TrafficLog &) = delete;

    // An empty path logs to stderr; a file is appended to.
    bool open(const QString &path)
    {
        m_file = path.isEmpty() ? stderr : std::fopen(QFile::encodeName(path).constData(), "a");
        return m_file != nullptr;
    }
    void traffic(const char *direction, QByteArrayView bytes) { write(direction, escaped(bytes)); }
    void note(const QString &text) { write("--", text.toLocal8Bit()); }

private:
    void write(const char *tag, const QByteArray &text)
    {
        const QByteArray time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
        std::fprintf(m_file, "%s %s %s\n", time.constData(), tag, text.constData());
        std::fflush(m_file);
    }

    std::FILE *m_file = nullptr;
};

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

class Simulator {
public:
    Simulator(const SimConfig &config, ModemCore &core, VirtualPort &port, TrafficLog &log, int signalFd)
        : m_config(config)
        , m_core(core)
        , m_port(port)
        , m_log(log)
        , m_signalFd(signalFd)
    {
    }

    int run()
    {
        if (m_config.streamRate > 0) {
            m_streamStart = Clock::now();
            m_log.note(QStringLiteral("streaming %1 bytes a second").arg(m_config.streamRate));
        }
        for (;;) {
            m_port.releaseAbandonedExclusive();
            pollfd fds[2] = {{m_signalFd, POLLIN, 0}, {m_port.masterFd(), POLLIN, 0}};
            if (::poll(fds, 2, timeoutMs()) < 0) {
                if (errno == EINTR)
                    continue;
                m_log.note(QStringLiteral("poll: %1").arg(systemError()));
                return kExitFailure;
            }
            if (fds[0].revents & POLLIN) {
                signalfd_siginfo info{};
                const ssize_t n = ::read(m_signalFd, &info, sizeof info);
                m_log.note(QStringLiteral("signal %1, leaving").arg(n > 0 ? int(info.ssi_signo) : 0));
                return kExitOk;
            }
            if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) && !receive())
                return kExitFailure;
            if (!sendDue())
                return kExitOk;
            streamDue();
        }
    }

private:
    struct Outgoing {
        Clock::time_point due;
        QByteArray bytes;
        bool hangUp;
        bool splitFollows; // the gap counts from the real write, however late
    };

    bool receive()
    {
        char buffer[4096];
        const ssize_t n = ::read(m_port.masterFd(), buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return true;
        if (n <= 0) {
            m_log.note(QStringLiteral("reading the pseudo-terminal: %1")
                           .arg(n < 0 ? systemError() : QStringLiteral("end of file")));
            return false;
        }
        m_log.traffic("in ", QByteArrayView(buffer, n));
        for (ssize_t i = 0; i < n && !m_hangUpQueued; ++i) {
            for (const Exchange &exchange : m_core.feed(QByteArrayView(buffer + i, 1))) {
                ++m_commands;
                if (exchange.stored)
                    saveState();
                m_hangUpQueued = m_config.hangupAfter > 0 && m_commands == m_config.hangupAfter;
                const QByteArray before = exchange.echo + exchange.unasked;
                if (m_config.unaskedGapMs > 0 && !exchange.unasked.isEmpty()) {
                    queue(before, false, exchange.lateMs);
                    queue(exchange.reply, m_hangUpQueued, exchange.lateMs + m_config.unaskedGapMs);
                } else {
                    queue(before + exchange.reply, m_hangUpQueued, exchange.lateMs);
                }
            }
        }
        return true;
    }

    void queue(const QByteArray &reply, bool hangUp, int lateMs)
    {
        if (reply.isEmpty() && !hangUp)
            return;
        Clock::time_point due =
            std::max(Clock::now() + std::chrono::milliseconds(m_config.delayMs + lateMs), m_lastDue);
        if (m_config.split && reply.size() > 1) {
            const qsizetype half = reply.size() / 2;
            m_out.push_back({due, reply.left(half), false, true});
            due += kSplitGap;
            m_out.push_back({due, reply.mid(half), hangUp, false});
        } else {
            m_out.push_back({due, reply, hangUp, false});
        }
        m_lastDue = due;
    }

    // False once the port has been hung up.
    bool sendDue()
    {
        const Clock::time_point now = Clock::now();
        while (!m_out.empty() && m_out.front().due <= now) {
            const Outgoing out = m_out.front();
            m_out.pop_front();
            if (!out.bytes.isEmpty())
                write(out.bytes);
            if (out.splitFollows)
                m_out.front().due = std::max(m_out.front().due, Clock::now() + kSplitGap);
            if (out.hangUp)
                m_hangUpSince = now;
        }
        if (!m_hangUpSince)
            return true;
        const auto waited = now - *m_hangUpSince;
        if (waited < kHangUpGiveUp && (waited < kHangUpSettle || m_port.unreadBytes() > 0))
            return true;
        m_log.note(QStringLiteral("hanging up after command %1").arg(m_commands));
        m_port.close();
        return false;
    }

    // What the rate allows by now goes out. Bytes the line has no room for
    // are lost, as a radio modem's would be: the stream never falls behind
    // and catches up in a burst.
    void streamDue()
    {
        if (m_config.streamRate <= 0 || m_hangUpSince)
            return;
        const auto elapsed = std::chrono::duration<double>(Clock::now() - m_streamStart).count();
        const auto due = static_cast<qint64>(elapsed * m_config.streamRate) - m_streamSent;
        if (due <= 0)
            return;
        while (m_streamBuffer.size() < due)
            m_streamBuffer += streamLine(m_streamLines++);
        const ssize_t n = ::write(m_port.masterFd(), m_streamBuffer.constData(), size_t(due));
        if (n < 0 && errno != EAGAIN && errno != EINTR && !m_streamFailed) {
            m_streamFailed = true;
            m_log.note(QStringLiteral("streaming: %1").arg(systemError()));
        }
        m_streamBuffer.remove(0, due);
        m_streamSent += due;
    }

    void write(const QByteArray &bytes)
    {
        const ssize_t n = ::write(m_port.masterFd(), bytes.constData(), size_t(bytes.size()));
        if (n > 0)
            m_log.traffic("out", QByteArrayView(bytes.constData(), n));
        if (n != bytes.size()) {
            m_log.note(QStringLiteral("only %1 of %2 bytes written: %3")
                           .arg(std::max<ssize_t>(n, 0))
                           .arg(bytes.size())
                           .arg(n < 0 ? systemError() : QStringLiteral("the line is full")));
        }
    }

    void saveState()
    {
        if (m_config.statePath.isEmpty())
            return;
        QSaveFile file(m_config.statePath);
        if (!file.open(QIODevice::WriteOnly) || file.write(m_core.stateText()) < 0 || !file.commit())
            m_log.note(QStringLiteral("cannot store the settings in %1: %2")
                           .arg(m_config.statePath, file.errorString()));
    }

    static constexpr int kIdleCheckMs = 500; // how soon an abandoned port is freed

    int timeoutMs() const
    {
        if (m_hangUpSince)
            return int(kHangUpCheck.count());
        int timeout = kIdleCheckMs;
        if (!m_out.empty()) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(m_out.front().due - Clock::now());
            timeout = int(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
        }
        if (m_config.streamRate > 0)
            timeout = std::min(timeout, int(kStreamStep.count()));
        return timeout;
    }

    const SimConfig &m_config;
    ModemCore &m_core;
    VirtualPort &m_port;
    TrafficLog &m_log;
    const int m_signalFd;
    std::deque<Outgoing> m_out;
    Clock::time_point m_lastDue;
    int m_commands = 0;
    bool m_hangUpQueued = false;
    std::optional<Clock::time_point> m_hangUpSince;
    Clock::time_point m_streamStart;
    qint64 m_streamSent = 0;
    quint64 m_streamLines = 0;
    QByteArray m_streamBuffer;
    bool m_streamFailed = false;
};

int fail(const QString &message, int code = kExitFailure)
{
    std::fprintf(stderr, "zmsim: %s\n", message.toLocal8Bit().constData());
    return code;
}

} // namespace

int main(int argc, char *argv[])
{
    // Blocked before anything else so that they are only ever read from the
    // signalfd, whatever thread the runtime may start.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    zm::settleRuntimeDir();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zmsim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZM_VERSION));

    const ParsedArguments parsed = parseArguments(QCoreApplication::arguments());
    switch (parsed.outcome) {
    case ParsedArguments::Outcome::Help:
    case ParsedArguments::Outcome::Version:
        std::fputs(parsed.text.toLocal8Bit().constData(), stdout);
        if (!parsed.text.endsWith(QLatin1Char('\n')))
            std::fputc('\n', stdout);
        return kExitOk;
    case ParsedArguments::Outcome::Error:
        return fail(parsed.text + QStringLiteral(" (see --help)"), kExitUsage);
    case ParsedArguments::Outcome::Run:
        break;
    }
    const SimConfig &config = parsed.config;

    TrafficLog log;
    if (!log.open(config.logPath))
        return fail(QStringLiteral("%1: %2").arg(config.logPath, systemError()));

    ModemCore core(config.model, config.version, config.faults, config.dialect);
    if (!config.statePath.isEmpty() && QFile::exists(config.statePath)) {
        QFile file(config.statePath);
        QString error;
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("%1: %2").arg(config.statePath, file.errorString()));
        if (!core.loadState(file.readAll(), &error))
            return fail(QStringLiteral("%1: %2").arg(config.statePath, error));
    }

    const int signalFd = ::signalfd(-1, &stopSignals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signalFd < 0)
        return fail(QStringLiteral("signalfd: %1").arg(systemError()));

    VirtualPort port;
    QString error;
    if (!port.open(config.name, &error))
        return fail(error);
    if (port.replacedLink())
        log.note(QStringLiteral("replaced an old link %1").arg(port.linkPath()));
    log.note(QStringLiteral("%1 v%2 on %3 as %4")
                 .arg(zm::fromCp1251(core.modelName()), zm::fromCp1251(core.version()), port.devicePath(),
                      port.linkPath()));

    std::printf("%s\n", config.name.toLocal8Bit().constData());
    std::fflush(stdout);

    Simulator simulator(config, core, port, log, signalFd);
    const int code = simulator.run();
    port.close();
    ::close(signalFd);
    return code;
}
