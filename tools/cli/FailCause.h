// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/ConfigDiff.h"

#include <QJsonObject>
#include <QList>

namespace zmcli {

class CliSession;

// Why a run did not succeed, as data taken from what the dialogue reported
// (never from a message text): {"kind", "text"} and, where they apply,
// "command", "reply", "setting", "caption", "value", "model", "expected".
// kind is one of command-refused, command-unanswered, different,
// unknown-value, other-model, unsupported-model, version, no-answer,
// modem-lost, port-lost, port-error, file-error, interrupted, crashed.
// text words it for people in the language of the messages.
QJsonObject failCause(int exitCode, const CliSession *session, const QList<zm::Difference> &differences);

// A cause of this kind with only its text.
QJsonObject plainCause(const QString &kind, const QString &text);

} // namespace zmcli
