// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

namespace zm {

// Why a save failed, as a value: the window words it in its box, zmconf-cli
// in its stderr line.
struct SaveFailure {
    enum class Kind {
        None,
        Folder,     // the target is a folder
        Fifo,       // a named pipe
        Device,     // a character or block device
        Socket,     // a socket
        NotRegular, // something else that is not a regular file
        System,     // the system refused to create, write or rename the file
    };
    Kind kind = Kind::None;
    QString systemError; // System: the system's own words for it
};

// The reason in the operator's words.
QString saveFailureText(const SaveFailure &failure);

} // namespace zm

// Writes ConfigFileText atomically (a temporary file beside the target, then
// a rename): a failed save leaves the previous file as it was. Refuses a
// target that exists and is not a regular file (a device, FIFO or folder).
// Shows nothing; false when the file was not written, with why in *failure
// when given.
bool SaveConfigFile(const QString &path, const ParamSet &params, zm::SaveFailure *failure = nullptr);

// Files above this size are refused as unopenable: a real file holds a few
// kilobytes, and the loader reads the file whole.
constexpr qint64 kMaxConfigFileSize = 1024 * 1024;

// What a load may be asked, and what it found besides success.
struct ConfigLoad {
    bool keepEmptyFile = false; // never delete the file, not even an empty one
    // Values the model does not have, and settings the file lacks: those
    // parameters kept their values, and the operator has been told.
    SettingIssues issues;
};

// Reads the file and applies it to params: the model named in it (switching
// the parameter set when commandMode is false), every parameter's code and
// the address list. Failures are reported through prompter (may be null) and
// give false with params unchanged; only a regular file of size 0 is deleted,
// and not even that with keepEmptyFile. A file that loads but holds a value
// the model does not have, or lacks a setting, gives true: that setting keeps
// its value and one box says which.
bool LoadConfigFile(const QString &path, ParamSet &params, bool commandMode, zm::IPrompter *prompter,
                    ConfigLoad *load = nullptr);
