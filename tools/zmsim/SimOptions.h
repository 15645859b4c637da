// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModemCore.h"
#include "core/Model.h"

#include <QString>
#include <QStringList>

// The command line of zmsim, read into one plain record. Parsing never exits
// and never prints: the program decides what to do with help, version and
// errors, so the whole command line can be tested.
namespace zmsim {

struct SimConfig {
    QByteArray model = zm::modelName(zm::Model::ZM21);
    QByteArray version; // empty: the model's default
    QString name = QStringLiteral("zmsim");
    QString statePath;
    QString logPath;
    Faults faults;
    Dialect dialect;
    int unaskedGapMs = 0; // the unasked text goes out this long before the reply
    int delayMs = 0;
    bool split = false;
    int hangupAfter = 0; // 0: never
    int streamRate = 0;  // bytes a second of passed-on radio data; 0: none
};

struct ParsedArguments {
    enum class Outcome { Run, Help, Version, Error };
    Outcome outcome = Outcome::Error;
    SimConfig config;
    QString text; // the help text, the version line or the error message
};

// arguments[0] is the program name.
ParsedArguments parseArguments(const QStringList &arguments);

// "PATTERN" refuses for ever, "PATTERN:N" the first N times; the count is the
// part after the last colon when that is a positive number, so a pattern that
// itself holds a colon is given as "A5:0:" (for ever) or "A5:0:2".
bool parseRefuse(const QString &text, RefuseRule *rule);

// "L=CODE" for a settings letter of `model` and a code the model accepts.
bool parseCorrupt(const QString &text, const QByteArray &model, char *letter, int *code, QString *error);

} // namespace zmsim
