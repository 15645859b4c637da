// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportCommand.h"

#include "CliText.h"
#include "ExitCodes.h"
#include "FailCause.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <map>
#include <set>

namespace zmcli {
namespace {

// Reads station reports line by line, where each line is a JSON object for the start or the end of
// a unit, and turns them into a summary or into CSV rows. Each valid record is added to three
// tallies: its station, its shift within that station, and the total. In CSV mode the rows are
// printed while reading. The summary has to wait until all files are read, since a unit's start
// and end, or one station's records, may lie in different files.
struct Counts {
    int units = 0;
    std::map<QString, int> results; // PASS, FAIL, NO-ANSWER, INTERRUPTED
    std::map<QString, int> causes;  // of FAIL
    std::set<QString> started;      // units with a START line
    std::set<QString> ended;        // units with an end line
    QString first;
    QString last;
    QString operatorName;

    // Takes in one record. START lines widen the time span and can supply the operator, but they
    // do not count as units.
    void add(const QJsonObject &o)
    {
        const QString result = o.value(QStringLiteral("result")).toString();
        const QString unit = o.value(QStringLiteral("unit")).toString();
        const QString time = o.value(QStringLiteral("time")).toString();
        // Times are compared as text, which gives the right order only if their format sorts by
        // time. The empty check lets the first record in, as no text sorts before an empty one.
        if (first.isEmpty() || time < first)
            first = time;
        if (time > last)
            last = time;
        if (operatorName.isEmpty())
            operatorName = o.value(QStringLiteral("operator")).toString();
        if (result == QStringLiteral("START")) {
            started.insert(unit);
            return;
        }
        ++units;
        // An end line without a unit name still counts as a unit, but it cannot be matched to a
        // START.
        if (!unit.isEmpty())
            ended.insert(unit);
        ++results[result];
        if (result == QStringLiteral("FAIL")) {
            const QJsonObject cause =
                o.value(QStringLiteral("outcome")).toObject().value(QStringLiteral("cause")).toObject();
            // A FAIL without a cause is counted as "unknown", so the causes add up to the number
            // of FAILs.
            ++causes[cause.value(QStringLiteral("kind")).toString(QStringLiteral("unknown"))];
        }
    }
    // Compares sets of names, so the order of lines and repeated STARTs do not matter. With units
    // 1, 2 and 3 started and 1 and 3 ended, the result is 1.
    int unfinished() const
    {
        int n = 0;
        for (const QString &unit : started)
            n += ended.count(unit) ? 0 : 1;
        return n;
    }
    QString text() const
    {
        auto count = [this](const char *name) {
            // Uses find because operator[] would insert a missing result, which a const method
            // cannot do.
            const auto found = results.find(QString::fromLatin1(name));
            return found == results.end() ? 0 : found->second;
        };
        QString line = Cli::tr("%1 unit(s): %2 PASS, %3 FAIL, %4 NO-ANSWER, %5 INTERRUPTED")
                           .arg(units)
                           .arg(count("PASS"))
                           .arg(count("FAIL"))
                           .arg(count("NO-ANSWER"))
                           .arg(count("INTERRUPTED"));
        if (const int open = unfinished(); open > 0)
            line += Cli::tr(", %1 started and never finished").arg(open);
        // The yield is taken over all finished units, including NO-ANSWER and INTERRUPTED. With 7
        // PASS, 1 FAIL and 1 NO-ANSWER it is 77.8. Without units it is 0.0, which avoids a
        // division by zero.
        line += Cli::tr("; yield %1 %").arg(units > 0 ? 100.0 * count("PASS") / units : 0.0, 0, 'f', 1);
        QStringList parts;
        for (const auto &[kind, n] : causes)
            parts << QStringLiteral("%1 %2").arg(kind).arg(n);
        if (!parts.isEmpty())
            line += Cli::tr("; FAIL by cause: %1").arg(parts.join(QStringLiteral(", ")));
        return line;
    }
};

// Quotes a field only where a comma, a quote or a line feed would break the row. Quotes inside are
// doubled, so 5" disk becomes "5"" disk".
QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString shiftOf(const QJsonObject &o)
{
    // The unit's name is STATION/START-OF-RUN/NUMBER.
    const QString unit = o.value(QStringLiteral("unit")).toString();
    // Cuts off the number: S1/R2/7 gives S1/R2. A name without a slash is returned whole, and an
    // empty one gives an empty shift, shown as "-" in the summary.
    return unit.left(unit.lastIndexOf(QLatin1Char('/')));
}

void print(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

} // namespace

int runReportCommand(const QStringList &files, bool csv)
{
    std::map<QString, Counts> stations;
    std::map<QString, std::map<QString, Counts>> shifts;
    Counts all;
    int torn = 0;
    int code = ExitDone;
    // The column order must match the order in which the row is filled below.
    if (csv)
        print(QStringLiteral("unit,station,shift,operator,port,usb_serial,serial,model,version,result,cause,"
                             "cause_text,started,ended,profile_sha256,file"));
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            const QByteArray text =
                (QStringLiteral("zmconf-cli: ") + Cli::tr("cannot read %1: %2").arg(path, file.errorString()))
                    .toUtf8() +
                '\n';
            std::fputs(text.constData(), stderr);
            // An unreadable file does not stop the report. The others are still read, and the code
            // remembers the failure.
            code = ExitFileError;
            continue;
        }
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray &line : lines) {
            // The split leaves an empty piece after the final line feed, which must not count as
            // torn.
            if (line.trimmed().isEmpty())
                continue;
            QJsonParseError error{};
            const QJsonDocument document = QJsonDocument::fromJson(line, &error);
            const QJsonObject o = document.object();
            // A valid object without a result text is skipped as well, since it could not be
            // tallied under any result.
            if (error.error != QJsonParseError::NoError || !document.isObject() ||
                !o.value(QStringLiteral("result")).isString()) {
                ++torn;
                continue;
            }
            const QString station = o.value(QStringLiteral("station")).toString(QStringLiteral("-"));
            stations[station].add(o);
            shifts[station][shiftOf(o)].add(o);
            all.add(o);
            const QString result = o.value(QStringLiteral("result")).toString();
            // The tallies are already updated here. Only finished units get a row, so START lines
            // end at this point.
            if (!csv || result == QStringLiteral("START"))
                continue;
            const QJsonObject cause =
                o.value(QStringLiteral("outcome")).toObject().value(QStringLiteral("cause")).toObject();
            QStringList row;
            for (const char *field : {"unit", "station"})
                row << o.value(QLatin1String(field)).toString();
            row << shiftOf(o);
            for (const char *field :
                 {"operator", "port", "usb_serial", "serial", "model", "version", "result"})
                row << o.value(QLatin1String(field)).toString();
            row << cause.value(QStringLiteral("kind")).toString()
                << (cause.isEmpty() ? QString() : causeText(cause));
            for (const char *field : {"started", "ended", "profile_sha256", "file"})
                row << o.value(QLatin1String(field)).toString();
            // Fields are quoted one by one before the join. Afterwards, the separating commas
            // could not be told from those in the text.
            for (QString &field : row)
                field = csvField(field);
            print(row.join(QLatin1Char(',')));
        }
    }
    if (!csv) {
        // The maps are sorted by key, so stations and shifts appear in the order of their names,
        // whatever the order of the files.
        for (const auto &[station, counts] : stations) {
            print(Cli::tr("station %1: %2").arg(station, counts.text()));
            for (const auto &[shift, shiftCounts] : shifts[station]) {
                print(Cli::tr("  shift %1 (operator %2, %3 to %4): %5")
                          .arg(shift.isEmpty() ? QStringLiteral("-") : shift,
                               shiftCounts.operatorName.isEmpty() ? QStringLiteral("-")
                                                                  : shiftCounts.operatorName,
                               shiftCounts.first, shiftCounts.last, shiftCounts.text()));
            }
        }
        print(Cli::tr("all: %1").arg(all.text()));
    }
    // Flushed before the note on stderr, so that on a terminal it follows the report. Skipped
    // lines do not change the exit code.
    std::fflush(stdout);
    if (torn > 0) {
        const QByteArray text =
            (QStringLiteral("zmconf-cli: ") + Cli::tr("report: %1 line(s) skipped, not whole").arg(torn))
                .toUtf8() +
            '\n';
        std::fputs(text.constData(), stderr);
    }
    return code;
}

} // namespace zmcli
