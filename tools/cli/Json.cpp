// SPDX-License-Identifier: GPL-3.0-or-later
#include "Json.h"

#include "ExitCodes.h"
#include "core/Cp1251.h"

#include <QJsonDocument>

namespace zmcli {
namespace {

// Builds the parts of the tool's JSON output from snapshots, differences and exit codes; a command
// gathers them in one object and jsonLine turns that into bytes. Values that are not known mostly
// appear as null under their usual key, so a reader can rely on the key being there. The exception
// is addSnapshot, which leaves out settings and addresses when told they were not read.
QJsonValue textOrNull(const QByteArray &text)
{
    // The modem's bytes are Windows-1251, as everywhere else they are shown.
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(zm::fromCp1251(text));
}

// Null for the whole side means that side has no such item; an object with null members means it
// has the item but lacks that detail.
QJsonValue sideJson(const std::optional<DiffSide> &side)
{
    if (!side)
        return QJsonValue(QJsonValue::Null);
    QJsonObject o;
    // The code goes in as a double, which holds whole numbers exactly up to 2^53.
    o.insert(QStringLiteral("code"),
             side->code ? QJsonValue(double(*side->code)) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("value"),
             side->text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(side->text));
    o.insert(QStringLiteral("command"), textOrNull(side->command));
    return o;
}

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// without a name here.
QString kindName(Difference::Kind kind)
{
    switch (kind) {
    case Difference::Kind::Model:
        return QStringLiteral("model");
    case Difference::Kind::Setting:
        return QStringLiteral("setting");
    case Difference::Kind::Exchange:
        return QStringLiteral("exchange");
    case Difference::Kind::Address:
        return QStringLiteral("address");
    }
    return QString();
}

} // namespace

// The flag matters only for ExitCommandFailed: code 1 gives "different" with it and
// "command-failed" without, while code 3 gives "no-modem" either way. A number outside the enum,
// such as 7, gives "failed".
QString resultName(int exitCode, bool different)
{
    switch (exitCode) {
    case ExitDone:
        return QStringLiteral("done");
    case ExitCommandFailed:
        return different ? QStringLiteral("different") : QStringLiteral("command-failed");
    case ExitUsage:
        return QStringLiteral("usage");
    case ExitNoModem:
        return QStringLiteral("no-modem");
    case ExitPortError:
        return QStringLiteral("port-error");
    case ExitFileError:
        return QStringLiteral("file-error");
    case ExitInterrupted:
        return QStringLiteral("interrupted");
    default:
        return QStringLiteral("failed");
    }
}

QJsonArray settingsJson(const ConfigSnapshot &snapshot)
{
    QJsonArray out;
    for (const SettingValue &s : snapshot.settings) {
        QJsonObject o;
        o.insert(QStringLiteral("letters"), QString::fromLatin1(s.letters));
        o.insert(QStringLiteral("code"), double(s.code));
        o.insert(QStringLiteral("caption"), s.caption);
        o.insert(QStringLiteral("value"), s.valueText);
        out.append(o);
    }
    return out;
}

QJsonObject addressesJson(const AddressList &list)
{
    QJsonObject o;
    o.insert(QStringLiteral("letters"), QString::fromLatin1(list.letters));
    o.insert(QStringLiteral("caption"), list.caption);
    // Null says the list does not tell, which is not the same as false.
    o.insert(QStringLiteral("all_stations"),
             list.allStations ? QJsonValue(*list.allStations) : QJsonValue(QJsonValue::Null));
    QJsonArray entries;
    for (const AddressEntry &e : list.entries) {
        QJsonObject entry;
        entry.insert(QStringLiteral("address"), e.address);
        // A negative speed code marks an entry without a speed, and 0 is a real code. The code and
        // its text become null together.
        entry.insert(QStringLiteral("speed_code"),
                     e.speedCode >= 0 ? QJsonValue(e.speedCode) : QJsonValue(QJsonValue::Null));
        entry.insert(QStringLiteral("speed"),
                     e.speedCode >= 0 ? QJsonValue(e.speedText) : QJsonValue(QJsonValue::Null));
        entries.append(entry);
    }
    o.insert(QStringLiteral("entries"), entries);
    o.insert(QStringLiteral("command"), QString::fromLatin1(list.command));
    return o;
}

QJsonArray differencesJson(const QList<Difference> &differences)
{
    QJsonArray out;
    for (const Difference &d : differences) {
        QJsonObject o;
        o.insert(QStringLiteral("kind"), kindName(d.kind));
        o.insert(QStringLiteral("letters"), textOrNull(d.letters));
        o.insert(QStringLiteral("caption"), d.caption);
        // Other kinds show null here whatever the field holds, so a reader need not know that it
        // has no meaning for them.
        o.insert(QStringLiteral("address"),
                 d.kind == Difference::Kind::Address ? QJsonValue(d.address) : QJsonValue(QJsonValue::Null));
        o.insert(QStringLiteral("a"), sideJson(d.a));
        o.insert(QStringLiteral("b"), sideJson(d.b));
        o.insert(QStringLiteral("text"), describeDifference(d));
        out.append(o);
    }
    return out;
}

// The result word is derived from the same exit code that is written beside it, so the two cannot
// disagree.
QJsonObject outcomeJson(int exitCode, bool different, const QString &message)
{
    QJsonObject o;
    o.insert(QStringLiteral("exit_code"), exitCode);
    o.insert(QStringLiteral("result"), resultName(exitCode, different));
    o.insert(QStringLiteral("message"), message);
    return o;
}

// Adds to an object the caller has already begun, replacing keys of the same name. Without
// settings the two keys are absent, not empty, so a side that could not be read is not mistaken
// for one that holds nothing.
void addSnapshot(QJsonObject &object, const ConfigSnapshot &snapshot, bool withSettings)
{
    object.insert(QStringLiteral("model"), textOrNull(snapshot.model));
    object.insert(QStringLiteral("version"), textOrNull(snapshot.version));
    if (!withSettings)
        return;
    object.insert(QStringLiteral("settings"), settingsJson(snapshot));
    object.insert(QStringLiteral("addresses"), addressesJson(snapshot.addresses));
}

QByteArray jsonLine(const QJsonObject &object)
{
    // Compact output has no line breaks of its own, and those inside strings are escaped, so the
    // added one is the only one and a reader can take one object per line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace zmcli
