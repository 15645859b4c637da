// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildJob.h"

#include "CliText.h"
#include "ExitCodes.h"
#include "Request.h"

#include "core/Language.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace zmcli {

// Runs this same program again as a child process for one port and turns what it prints into data.
// The constructor only prepares the process; start() hands over the descriptors and variables
// collected before it. While the child runs, readErr() relays its complete stderr lines. An exit,
// a crash and a failed start all lead to done(), which settles exit code, message and result
// before it calls the callback.
ChildJob::ChildJob(const QByteArray &port, const QStringList &arguments, Finished finished, QObject *parent)
    : QObject(parent)
    , m_port(port)
    , m_finished(std::move(finished))
{
    m_process.setProgram(QCoreApplication::applicationFilePath());
    m_process.setArguments(arguments);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardInputFile(QProcess::nullDevice());
    connect(&m_process, &QProcess::readyReadStandardError, this, [this] { readErr(false); });
    connect(&m_process, &QProcess::finished, this, &ChildJob::done);
    // A process that could not start never emits finished, so done() has to be called from here; a
    // crash emits both signals and is left to finished.
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            done(ExitPortError, QProcess::CrashExit);
    });
}

ChildJob::~ChildJob()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        // Up to 5 s to end on SIGTERM, then SIGKILL. These waits can still deliver finished, so
        // the callback may run during destruction.
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }
}

void ChildJob::start()
{
    if (!m_variables.isEmpty()) {
        // Setting an environment replaces the inherited one whole, so the additions go on top of a
        // copy.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (auto it = m_variables.cbegin(); it != m_variables.cend(); ++it)
            environment.insert(it.key(), it.value());
        m_process.setProcessEnvironment(environment);
    }
    const std::vector<int> kept = m_keptFds;
    const pid_t parent = ::getpid();
    m_process.setChildProcessModifier([kept, parent] {
        // The child ends with us, however we end (SIGKILL included): it gets
        // SIGTERM, sends its modem back to data mode and stops.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl() took effect, no death signal will come; the changed
        // parent id reveals that.
        if (::getppid() != parent)
            ::_exit(ExitInterrupted);
        // Clears close-on-exec in the child alone, so these descriptors survive its exec.
        for (const int fd : kept)
            ::fcntl(fd, F_SETFD, 0);
    });
    m_process.start();
}

void ChildJob::terminate()
{
    // processId() is 0 when nothing runs, and kill() with 0 would signal this whole process group.
    if (m_process.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
}

bool ChildJob::running() const
{
    // True before start() as well, and already false inside the callback.
    return !m_done;
}

void ChildJob::readErr(bool flush)
{
    m_errBuffer += m_process.readAllStandardError();
    qsizetype end;
    QByteArray out;
    // Splits on bytes before decoding, so a UTF-8 character cut between two reads stays whole.
    // With "a\nb" buffered, "a" goes out and "b" waits for its newline; flush sends it without one
    // (end is then -1).
    while ((end = m_errBuffer.indexOf('\n')) >= 0 || (flush && !m_errBuffer.isEmpty())) {
        const QByteArray line = end >= 0 ? m_errBuffer.left(end) : m_errBuffer;
        m_errBuffer.remove(0, end >= 0 ? end + 1 : m_errBuffer.size());
        if (line.trimmed().isEmpty())
            continue;
        QString text = QString::fromUtf8(line);
        if (text.startsWith(QStringLiteral("zmconf-cli: ")))
            text = text.mid(12);
        m_lastMessage = text;
        out += m_port + ": " + line + '\n';
    }
    if (!out.isEmpty()) {
        std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stderr);
        std::fflush(stderr);
    }
}

void ChildJob::done(int exitCode, QProcess::ExitStatus status)
{
    if (m_done)
        return;
    m_done = true;
    // Has to come before the abnormal-end text below, which would otherwise be overwritten by a
    // leftover line.
    readErr(true);
    m_exitCode = status == QProcess::NormalExit ? exitCode : ExitPortError;
    if (status != QProcess::NormalExit)
        m_lastMessage = Cli::tr("zmconf-cli for this port ended abnormally");
    const QList<QByteArray> lines = m_process.readAllStandardOutput().split('\n');
    // Searched from the end: the piece after the final newline is blank and skipped. Only the last
    // non-blank line is tried; if it is no JSON object, the result stays empty.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (it->trimmed().isEmpty())
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(*it);
        if (document.isObject())
            m_result = document.object();
        break;
    }
    if (m_finished)
        m_finished(*this);
}

QStringList childArguments(const Request &request, const QByteArray &port)
{
    // The child's messages end up in this process's lines and JSON: they
    // come in the language this process chose, whatever the locale says.
    QStringList a{QStringLiteral("--port"),
                  QString::fromLocal8Bit(port),
                  QStringLiteral("--json"),
                  QStringLiteral("--quiet"),
                  QStringLiteral("--timeout"),
                  QString::number(request.timeoutSeconds),
                  QStringLiteral("--lang"),
                  zm::currentLanguage() == zm::Language::English ? QStringLiteral("en")
                                                                 : QStringLiteral("ru")};
    if (request.keepGoing)
        a << QStringLiteral("--keep-going");
    if (request.verify)
        a << QStringLiteral("--verify");
    if (!request.output.isEmpty())
        a << QStringLiteral("--output") << outputFor(request.output, port);
    a << request.command;
    if (!request.file.isEmpty())
        a << request.file;
    return a;
}

} // namespace zmcli
