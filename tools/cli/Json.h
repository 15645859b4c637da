// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/ConfigDiff.h"
#include "config/ConfigSnapshot.h"

#include <QJsonArray>
#include <QJsonObject>

// The machine-readable output of zmconf-cli --json: one JSON object on one
// line per port (or per diff). The README documents its fields and
// docs/zmconf-cli.schema.json holds the same as a JSON Schema.
namespace zmcli {

using zm::AddressEntry;
using zm::AddressList;
using zm::ConfigSnapshot;
using zm::Difference;
using zm::DiffSide;
using zm::SettingValue;

// "done", "different", "command-failed", "usage", "no-modem", "port-error",
// "file-error", "interrupted" for the exit codes 0, 1 (with differences), 1,
// 2, 3, 4, 5, 130.
QString resultName(int exitCode, bool different);

// {"letters", "code", "caption", "value"} per setting.
QJsonArray settingsJson(const ConfigSnapshot &snapshot);
// {"letters", "caption", "all_stations", "entries": [{"address", "speed_code", "speed"}], "command"}
QJsonObject addressesJson(const AddressList &list);
QJsonArray differencesJson(const QList<Difference> &differences);
// {"exit_code", "result", "message"}; message may be empty.
QJsonObject outcomeJson(int exitCode, bool different, const QString &message = QString());

// Adds "model", "version", "settings" and "addresses" of a snapshot to object
// (model and version null when empty).
void addSnapshot(QJsonObject &object, const ConfigSnapshot &snapshot, bool withSettings);

// The object on one line, ending in a line feed.
QByteArray jsonLine(const QJsonObject &object);

} // namespace zmcli
