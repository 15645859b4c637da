// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SafeFile.h"
#include "params/SettingsText.h"

#include <QByteArray>
#include <QString>

class ParamSet;
namespace zm {
class IPrompter;
}

// The *.cfg file: Windows-1251 text, the model line, a comment line and a
// value line per present parameter, the address-list heading and the list's
// command text. Needs no window, so the command-line tool shares it.

// The exact bytes of the file: CR LF after every line but the last.
QByteArray ConfigFileText(const ParamSet &params);

// Writes ConfigFileText atomically (a temporary file beside the target, then
// a rename): a failed save leaves the previous file as it was. Follows only
// links that are safe to follow (zm::FileWriter). Replace refuses a target
// that exists and is not a regular file (a device, FIFO or folder); Stream
// writes into a device or FIFO instead. Shows nothing; false when the file
// was not written, with why in *failure when given.
bool SaveConfigFile(const QString &path, const ParamSet &params, zm::FileFailure *failure = nullptr,
                    zm::FileWriter::Mode mode = zm::FileWriter::Mode::Replace);

// Files above this size are refused as unopenable: a real file holds a few
// kilobytes, and the loader reads the file whole.
constexpr qint64 kMaxConfigFileSize = 1024 * 1024;

// What a load found besides success.
struct ConfigLoad {
    // Values the model does not have, and settings the file lacks: those
    // parameters kept their values, and the operator has been told.
    SettingIssues issues;
};

// Reads the file and applies it to params: the model named in it (switching
// the parameter set when commandMode is false), every parameter's code and
// the address list. Failures are reported through prompter (may be null) and
// give false with params unchanged. Only a regular file is read, never
// deleted: an empty one is reported and kept (it may be being rewritten by
// another program at this very moment). A file that loads but holds a value
// the model does not have, or lacks a setting, gives true: that setting keeps
// its value and one box says which.
bool LoadConfigFile(const QString &path, ParamSet &params, bool commandMode, zm::IPrompter *prompter,
                    ConfigLoad *load = nullptr);
