// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QProcess>
#include <QStringList>

#include <QHash>

#include <functional>
#include <vector>

namespace zmcli {

// One zmconf-cli run on one port as a child process (this program again),
// with --json so that its result comes back as data. Every line it writes to
// stderr is passed on to ours with "PORT: " in front, as it comes; its last
// stdout line is taken as its JSON result when it ends.
//
// Several ports are served by several children rather than by several
// sessions in one process: a session runs its own event loop until its
// modem is done and owns the process's signal handling and stderr status
// line, and a child that hangs or crashes takes no other port with it.
class ChildJob : public QObject {
    Q_OBJECT
public:
    using Finished = std::function<void(ChildJob &job)>;

    ChildJob(const QByteArray &port, const QStringList &arguments, Finished finished,
             QObject *parent = nullptr);
    ~ChildJob() override;

    // Descriptors the child inherits (the profile, the claim it may use its
    // port under, see PortClaim) and variables added to its environment;
    // before start().
    void keepOpen(int fd) { m_keptFds.push_back(fd); }
    void setVariable(const QString &name, const QString &value) { m_variables.insert(name, value); }
    void start();
    // SIGTERM: the child sends its modem back to data mode and ends with 130.
    void terminate();
    bool running() const;

    const QByteArray &port() const { return m_port; }
    int exitCode() const { return m_exitCode; }
    // Empty when the child printed none (it crashed or could not start).
    const QJsonObject &result() const { return m_result; }
    // The child's last stderr line, without the prefix.
    const QString &lastMessage() const { return m_lastMessage; }
    qint64 pid() const { return m_process.processId(); }

private:
    void readErr(bool flush);
    void done(int exitCode, QProcess::ExitStatus status);

    QByteArray m_port;
    QProcess m_process;
    Finished m_finished;
    QByteArray m_errBuffer;
    QString m_lastMessage;
    QJsonObject m_result;
    int m_exitCode = -1;
    std::vector<int> m_keptFds;
    QHash<QString, QString> m_variables;
    bool m_done = false;
};

// The arguments that run `command` with the request's options on one port,
// for a child, in this process's language.
struct Request;
QStringList childArguments(const Request &request, const QByteArray &port);

} // namespace zmcli
