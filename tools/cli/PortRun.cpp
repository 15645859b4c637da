// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortRun.h"

#include "CliPrompter.h"
#include "CliSession.h"
#include "CliText.h"
#include "ExitCodes.h"
#include "FailCause.h"
#include "FileSnapshot.h"
#include "Json.h"
#include "config/ConfigDiff.h"

#include <QJsonObject>

#include <cstdio>

namespace zmcli {
namespace {

// Carries out one command on one port within this process and returns its exit code. For check,
// the file is loaded first. Then a CliSession does the work on the modem, and its settings are
// compared with the file where the command asks for it. The outcome is printed last, as text or as
// one JSON object, with the code already adjusted for differences found. outputFor gives each port
// its own output file name.
void printOut(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void printErr(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

QString describeModem(const ConfigSnapshot &modem)
{
    QString text = modemText(modem.model);
    if (!modem.version.isEmpty())
        text += QLatin1Char(' ') + modemText(modem.version);
    return text;
}

} // namespace

int runOnePort(const Request &request, const QByteArray &port)
{
    const bool check = request.command == QStringLiteral("check");
    const bool write = request.command == QStringLiteral("write");
    ConfigSnapshot wanted;
    if (check) {
        // The file is read before the port is opened: a file that cannot be
        // compared never disturbs the modem.
        CliPrompter prompter;
        // Only check loads the file here. For write, the session gets the file name instead.
        const int code = loadFileSnapshot(request.file, prompter, &wanted);
        if (code != ExitDone) {
            if (request.json) {
                QJsonObject o;
                o.insert(QStringLiteral("command"), request.command);
                o.insert(QStringLiteral("port"), QString::fromLocal8Bit(port));
                o.insert(QStringLiteral("file"), request.file);
                // The empty snapshot puts null into model and version, so a reader finds the same
                // keys as after a real run.
                addSnapshot(o, ConfigSnapshot(), false);
                QJsonObject outcome = outcomeJson(code, false);
                outcome.insert(QStringLiteral("cause"), failCause(code, nullptr, {}));
                o.insert(QStringLiteral("outcome"), outcome);
                printOut(jsonLine(o));
            }
            return code;
        }
    }

    SessionOptions options;
    // Check has no operation of its own: it falls through to Read, and the comparison follows
    // below.
    options.operation = request.command == QStringLiteral("identify") ? Operation::Identify
                        : request.command == QStringLiteral("reset")  ? Operation::Reset
                        : write                                       ? Operation::Write
                                                                      : Operation::Read;
    options.port = port;
    if (write)
        options.inputFile = request.file;
    options.outputFile = outputFor(request.output, port);
    options.verify = request.verify;
    // Fractions of a second count: 0.5 becomes 500, and the default of 10 becomes 10000.
    options.timeoutMs = static_cast<int>(request.timeoutSeconds * 1000);
    options.keepGoing = request.keepGoing;
    options.progress = request.progress;
    // With --json, stdout must carry nothing but the object. Check prints its differences itself.
    options.printResult = !request.json && !check;

    CliSession session(options);
    int code = session.run();

    const ConfigSnapshot identity = session.identity();
    const ConfigSnapshot &modem = session.modemSettings();
    QList<Difference> differences;
    // Tells "compared and equal" from "not compared". The first gives an empty differences array
    // in the JSON, the second no such key, and resultLine relies on this for its "read back the
    // same".
    bool compared = false;
    if (check && code == ExitDone && session.settingsRead()) {
        differences = compareSnapshots(wanted, modem);
        compared = true;
        // The run itself went well, so the code is still ExitDone here. Differences turn it into a
        // failure, and this must happen before the JSON outcome is built from the code.
        if (!differences.isEmpty())
            code = ExitCommandFailed;
        if (!request.json) {
            const QStringList lines = describeDifferences(
                differences, request.file,
                QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(port), describeModem(modem)));
            if (!lines.isEmpty())
                printOut((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        }
    } else if (write && request.verify && session.settingsRead()) {
        // Unlike check, this does not ask for ExitDone, so a write that failed can still list what
        // was read back differently.
        differences = compareSnapshots(session.fileSettings(), modem);
        compared = true;
    }

    // This goes to stderr and so does not mix with the result on stdout, even with --json.
    if (write && code == ExitDone && !request.quiet) {
        printErr(QStringLiteral("zmconf-cli: ") +
                 (request.verify ? Cli::tr("%1: %2 written and stored, read back the same")
                                 : Cli::tr("%1: %2 written and stored"))
                     .arg(QString::fromLocal8Bit(port), describeModem(identity)));
    }

    if (request.json) {
        QJsonObject o;
        o.insert(QStringLiteral("command"), request.command);
        o.insert(QStringLiteral("port"), QString::fromLocal8Bit(port));
        if (write || check)
            o.insert(QStringLiteral("file"), request.file);
        const bool withSettings = session.settingsRead();
        // Without settings that were read, the identity still supplies model and version for a
        // failed or shorter run.
        addSnapshot(o, withSettings ? modem : identity, withSettings);
        if (compared)
            o.insert(QStringLiteral("differences"), differencesJson(differences));
        QJsonObject outcome = outcomeJson(code, compared && !differences.isEmpty());
        // A check that found differences gets a cause too, as its code was changed above.
        if (code != ExitDone)
            outcome.insert(QStringLiteral("cause"), failCause(code, &session, differences));
        o.insert(QStringLiteral("outcome"), outcome);
        printOut(jsonLine(o));
    }
    return code;
}

QString outputFor(const QString &output, const QByteArray &port)
{
    QString name = QString::fromLocal8Bit(port);
    if (name.startsWith(QLatin1Char('/')))
        name = name.mid(1);
    // Only the leading slash is dropped, the others become underscores. With "{port}.cfg", the
    // port /dev/ttyUSB0 gives dev_ttyUSB0.cfg. An output name without the placeholder comes back
    // unchanged.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    QString out = output;
    return out.replace(QStringLiteral("{port}"), name);
}

} // namespace zmcli
