// SPDX-License-Identifier: GPL-3.0-or-later
#include "MultiPort.h"

#include "ChildJob.h"
#include "CliText.h"
#include "ExitCodes.h"
#include "FailCause.h"
#include "Json.h"
#include "Station.h"

#include "comm/SerialDevice.h"
#include "core/StopSignals.h"

#include <QEventLoop>
#include <QJsonArray>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace zmcli {
namespace {

// Runs one command on several serial ports at once, with one child process per port, and writes
// one result line to stdout as each child finishes. runManyPorts builds the port list, creates all
// the jobs, starts them and waits in a local event loop. Every job reports back through the same
// callback, which prints the line, keeps the worst exit code and quits the loop once the shared
// running count reaches zero. Messages that belong to no single port go to stderr, so stdout holds
// result lines alone.
void printOut(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void note(const QString &text)
{
    const QByteArray bytes = QStringLiteral("zmconf-cli: %1\n").arg(text).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

// A port where nothing ever answered: the child gave up waiting before any
// identification.
bool nobodyAnswered(int exitCode, const QJsonObject &result)
{
    // The key must be present with a JSON null. An absent key reads as undefined, for which
    // isNull() is false, so a child that left no result at all is still reported.
    return exitCode == ExitNoModem && result.value(QStringLiteral("model")).isNull();
}

} // namespace

QString resultLine(const QString &command, const QByteArray &port, int exitCode, const QJsonObject &result,
                   const QString &message)
{
    // An absent key gives an empty array here, so a run without a comparison falls through to the
    // exit code and then the command. Differences come first, as they say more than the message of
    // a failed run. A successful identify matches no branch and leaves the text empty.
    const QJsonArray differences = result.value(QStringLiteral("differences")).toArray();
    QString modem = result.value(QStringLiteral("model")).toString();
    if (!result.value(QStringLiteral("version")).toString().isEmpty())
        modem += QLatin1Char(' ') + result.value(QStringLiteral("version")).toString();
    QString text;
    if (!differences.isEmpty()) {
        QStringList parts;
        for (const QJsonValue &d : differences)
            parts << d.toObject().value(QStringLiteral("text")).toString();
        text = Cli::tr("%1 difference(s): %2").arg(differences.size()).arg(parts.join(QStringLiteral("; ")));
    } else if (exitCode != ExitDone) {
        text = message;
    } else if (command == QStringLiteral("read")) {
        text = Cli::tr("%1 settings read").arg(result.value(QStringLiteral("settings")).toArray().size());
    } else if (command == QStringLiteral("write")) {
        text = result.contains(QStringLiteral("differences"))
                   ? Cli::tr("written and stored, read back the same")
                   : Cli::tr("written and stored");
    } else if (command == QStringLiteral("reset")) {
        text = Cli::tr("factory settings restored");
    } else if (command == QStringLiteral("check")) {
        text = Cli::tr("no difference");
    }
    QString line = QString::fromLocal8Bit(port) + QLatin1Char('\t') +
                   resultName(exitCode, !differences.isEmpty()) + QLatin1Char('\t') + terminalText(modem) +
                   QLatin1Char('\t') + terminalText(text);
    // Messages can span lines, but the output promises one line per port.
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

int runManyPorts(const Request &request)
{
    QList<QByteArray> ports = request.ports;
    if (request.all) {
        // A console port is never polled: the kernel writes to it.
        const QList<QByteArray> consoles = consolePorts();
        // Under --all the available ports are added to those already in the request.
        for (const zm::SerialDeviceStruct &p : TSerialDevice::ListPorts()) {
            if (p.Available && !consoles.contains(p.Name))
                ports.append(p.Name);
        }
        if (ports.isEmpty()) {
            note(Cli::tr("no port is available"));
            return ExitNoModem;
        }
    }

    QEventLoop loop;
    int worst = ExitDone;
    int answered = 0;
    int running = 0;
    bool interrupted = false;
    std::vector<std::unique_ptr<ChildJob>> jobs;
    // Runs once per child and captures the locals of runManyPorts by reference, so they must
    // outlive the jobs' work.
    auto finished = [&](ChildJob &job) {
        --running;
        const int code = job.exitCode();
        QJsonObject result = job.result();
        // The silent port is left out of the output and of the exit code, but it still has to end
        // the loop if it was the last one. After an interruption it is reported like the others.
        if (request.all && nobodyAnswered(code, result) && !interrupted) {
            if (running == 0)
                loop.quit();
            return;
        }
        ++answered;
        // Exit codes of 0, 1 and 4 give 4.
        worst = std::max(worst, code);
        if (request.json) {
            if (result.isEmpty()) {
                // The child died before it could say anything.
                result.insert(QStringLiteral("command"), request.command);
                result.insert(QStringLiteral("port"), QString::fromLocal8Bit(job.port()));
                result.insert(QStringLiteral("model"), QJsonValue(QJsonValue::Null));
                result.insert(QStringLiteral("version"), QJsonValue(QJsonValue::Null));
                QJsonObject outcome = outcomeJson(code, false, job.lastMessage());
                outcome.insert(QStringLiteral("cause"), plainCause(QStringLiteral("crashed")));
                result.insert(QStringLiteral("outcome"), outcome);
            }
            printOut(jsonLine(result));
        } else {
            printOut(
                (resultLine(request.command, job.port(), code, result, job.lastMessage()) + QLatin1Char('\n'))
                    .toUtf8());
        }
        if (running == 0)
            loop.quit();
    };
    for (const QByteArray &port : ports)
        jobs.push_back(std::make_unique<ChildJob>(port, childArguments(request, port), finished));

    const zm::StopSignals stopSignals({SIGINT, SIGTERM, SIGHUP, SIGPIPE}, [&](int) {
        // Each child sends its modem back to data mode and ends with 130.
        interrupted = true;
        for (auto &job : jobs)
            job->terminate();
    });
    // The full count is set before the first start, because a failed start calls back at once.
    // With three jobs whose first cannot start, the count goes from 3 to 2. Counting up during the
    // starts would reach zero too early.
    running = static_cast<int>(jobs.size());
    for (auto &job : jobs)
        job->start();
    // A child that could not start is done at once.
    if (running > 0)
        loop.exec();

    // An interruption outranks the children's codes, even if each of them ended well.
    if (interrupted)
        return ExitInterrupted;
    if (request.all && answered == 0) {
        note(Cli::tr("no modem answered on any available port"));
        return ExitNoModem;
    }
    return worst;
}

} // namespace zmcli
