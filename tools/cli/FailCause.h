// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/ConfigDiff.h"

#include <QJsonObject>
#include <QList>

namespace zmcli {

class CliSession;

// Why a run did not succeed, as data taken from what the dialogue reported
// (never from a message text), the same in either language: {"kind"} and,
// where they apply, "command", "reply", "setting", "caption" (as the model's
// table has it, like the captions of "settings"), "value", "model",
// "expected", "difference" (the line diff prints) and "count" (differences),
// "seconds" (no answer within). kind is one of command-refused,
// command-unanswered, different, unknown-value, other-model,
// unsupported-model, version, no-answer, modem-lost, port-lost, port-error,
// file-error, interrupted, crashed.
QJsonObject failCause(int exitCode, const CliSession *session, const QList<zm::Difference> &differences);

// A cause of this kind with no more to it.
QJsonObject plainCause(const QString &kind);

// The cause worded for people, in the language of the messages.
QString causeText(const QJsonObject &cause);

} // namespace zmcli
