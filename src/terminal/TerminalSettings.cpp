// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/TerminalSettings.h"

#include "core/SafeFile.h"

#include <QDebug>
#include <QSettings>
#include <QStandardPaths>

namespace zm::terminal {
namespace {

// Keeps the terminal's choices as keys inside one QSettings group. load() and save() share the key
// names below, so a renamed key makes a value stored under the old name read as absent. Each value
// is read on its own, so a broken one falls back without disturbing the rest.
const QString kGroup = QStringLiteral("terminal");
const QString kHex = QStringLiteral("hex");
const QString kTimestamps = QStringLiteral("timestamps");
const QString kQuietPolls = QStringLiteral("quietPolls");
const QString kLineEnding = QStringLiteral("lineEnding");
const QString kLimitKiB = QStringLiteral("limitKiB");
const QString kCommands = QStringLiteral("commands");

// The file holds a few hundred typed lines at most.
constexpr qint64 kMaxSettingsBytes = 1024 * 1024;

// Counted in KiB: 2^30 times 1024 is 2^40 bytes, so an accepted limit can be turned into bytes
// within a qint64.
constexpr qint64 kMaxLimitKiB = qint64(1) << 30; // a terabyte: beyond any use

QString endingName(LineEnding ending)
{
    switch (ending) {
    case LineEnding::Cr:
        return QStringLiteral("cr");
    case LineEnding::None:
        return QStringLiteral("none");
    case LineEnding::CrLf:
        // CrLf shares the final return with any value outside the enum, so the name stored is one
        // endingFromName() knows.
        break;
    }
    return QStringLiteral("crlf");
}

LineEnding endingFromName(const QString &name)
{
    if (name == QLatin1String("cr"))
        return LineEnding::Cr;
    if (name == QLatin1String("none"))
        return LineEnding::None;
    return LineEnding::CrLf;
}

bool flag(const QSettings &settings, const QString &key)
{
    // Compared as text because an INI file hands a stored bool back as "true"; a missing key gives
    // an empty string and so false.
    const QString text = settings.value(key).toString();
    return text == QLatin1String("true") || text == QLatin1String("1");
}

} // namespace

TerminalSettings TerminalSettings::load(QSettings &settings)
{
    TerminalSettings s;
    settings.beginGroup(kGroup);
    s.style.hex = flag(settings, kHex);
    s.style.timestamps = flag(settings, kTimestamps);
    s.quietPolls = flag(settings, kQuietPolls);
    s.lineEnding = endingFromName(settings.value(kLineEnding).toString());
    bool ok = false;
    const qint64 limit = settings.value(kLimitKiB).toLongLong(&ok);
    // A failed parse, zero, a negative or a too large number becomes 0: "abc" and "-5" both load
    // as no limit.
    s.limitKiB = ok && limit > 0 && limit <= kMaxLimitKiB ? limit : 0;
    s.commands = settings.value(kCommands).toStringList();
    // Pairs with beginGroup(); without it the caller's next keys would land inside this group.
    settings.endGroup();
    return s;
}

void TerminalSettings::save(QSettings &settings) const
{
    settings.beginGroup(kGroup);
    settings.setValue(kHex, style.hex);
    settings.setValue(kTimestamps, style.timestamps);
    settings.setValue(kQuietPolls, quietPolls);
    settings.setValue(kLineEnding, endingName(lineEnding));
    settings.setValue(kLimitKiB, limitKiB);
    settings.setValue(kCommands, commands);
    settings.endGroup();
}

QString settingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/zmconf.conf");
}

bool settingsFileReadable(const QString &path)
{
    FileFailure failure;
    if (readFileSafely(path, kMaxSettingsBytes, nullptr, &failure) ||
        failure.kind == FileFailure::Kind::Missing)
        return true;
    qWarning().noquote() << "zmconf: not reading" << path << '-' << fileFailureText(failure);
    return false;
}

bool settingsFileWritable(const QString &path)
{
    FileFailure failure;
    if (mayReplaceFile(path, &failure) || failure.kind == FileFailure::Kind::MissingFolder)
        return true;
    qWarning().noquote() << "zmconf: not writing" << path << '-' << fileFailureText(failure);
    return false;
}

} // namespace zm::terminal
