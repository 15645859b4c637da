// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiffCommand.h"

#include "CliPrompter.h"
#include "CliSession.h"
#include "CliText.h"
#include "ExitCodes.h"
#include "FileSnapshot.h"
#include "Json.h"
#include "config/ConfigDiff.h"

#include <QFileInfo>
#include <QJsonObject>

#include <cstdio>
#include <unistd.h>

namespace zmcli {
namespace {

// Reads two sides, from a .cfg or through a modem session, into snapshots, compares them, and
// writes the result to stdout as text or one JSON object. runDiff reads the second side only after
// the first gave ExitDone, and compares only when both did. The exit code carried through is
// therefore that of the first side that failed, or tells equal from different.
struct Side {
    QString name;
    bool port = false;
    bool loaded = false;
    ConfigSnapshot snapshot;

    QString label() const
    {
        if (!port)
            return name;
        QString modem = modemText(snapshot.model);
        if (!snapshot.version.isEmpty())
            modem += QLatin1Char(' ') + modemText(snapshot.version);
        return QStringLiteral("%1 (%2)").arg(name, modem);
    }
};

int readSide(const Request &request, Side &side)
{
    side.port = isPortSide(side.name);
    if (!side.port) {
        CliPrompter prompter;
        const int code = loadFileSnapshot(side.name, prompter, &side.snapshot);
        side.loaded = code == ExitDone;
        return code;
    }
    SessionOptions options;
    options.operation = Operation::Read;
    options.port = side.name.toLocal8Bit();
    options.timeoutMs = static_cast<int>(request.timeoutSeconds * 1000);
    options.keepGoing = request.keepGoing;
    options.progress = request.progress;
    // Keeps the session from writing the .cfg it read to stdout, which would mix with the diff's
    // own output.
    options.printResult = false;
    CliSession session(options);
    const int code = session.run();
    // The exit code alone is not enough: the snapshot counts as loaded only if the settings were
    // read too.
    side.loaded = code == ExitDone && session.settingsRead();
    // After a failed read, the model and version may still be known, and sideJson shows them
    // without settings.
    side.snapshot = side.loaded ? session.modemSettings() : session.identity();
    // A session that ended with ExitDone but read no settings becomes ExitCommandFailed, so
    // runDiff does not compare it; other codes pass unchanged.
    return side.loaded || code != ExitDone ? code : ExitCommandFailed;
}

QJsonObject sideJson(const Side &side)
{
    QJsonObject o;
    o.insert(QStringLiteral("source"), side.port ? QStringLiteral("port") : QStringLiteral("file"));
    o.insert(QStringLiteral("name"), side.name);
    addSnapshot(o, side.snapshot, side.loaded);
    return o;
}

} // namespace

// What exists on disk decides first, so a regular file named ttyUSB0 in the current folder is a
// file. Only for a missing path does the spelling count: ttyUSB0 is a port, while ./ttyUSB0 and
// modem.CFG are files.
bool isPortSide(const QString &side)
{
    const QFileInfo info(side);
    if (info.exists())
        return !info.isFile() && !info.isDir();
    if (side.startsWith(QStringLiteral("/dev/")))
        return true;
    return !side.contains(QLatin1Char('/')) && !side.endsWith(QStringLiteral(".cfg"), Qt::CaseInsensitive);
}

int runDiff(const Request &request)
{
    Side a;
    a.name = request.sides.value(0);
    Side b;
    b.name = request.sides.value(1);
    int code = readSide(request, a);
    if (code == ExitDone)
        code = readSide(request, b);

    QList<Difference> differences;
    const bool compared = code == ExitDone;
    if (compared) {
        differences = compareSnapshots(a.snapshot, b.snapshot);
        // Shares its number with a failed command; outcomeJson below is told about the differences
        // so that its result word can separate the two.
        if (!differences.isEmpty())
            code = ExitCommandFailed;
    }
    QByteArray out;
    if (request.json) {
        QJsonObject o;
        o.insert(QStringLiteral("command"), QStringLiteral("diff"));
        o.insert(QStringLiteral("a"), sideJson(a));
        o.insert(QStringLiteral("b"), sideJson(b));
        // Left out when nothing was compared, so an empty array means the sides are equal.
        if (compared)
            o.insert(QStringLiteral("differences"), differencesJson(differences));
        o.insert(QStringLiteral("outcome"), outcomeJson(code, !differences.isEmpty()));
        out = jsonLine(o);
    } else if (compared && !differences.isEmpty()) {
        out = (describeDifferences(differences, a.label(), b.label()).join(QLatin1Char('\n')) +
               QLatin1Char('\n'))
                  .toUtf8();
    }
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
    std::fflush(stdout);
    return code;
}

} // namespace zmcli
