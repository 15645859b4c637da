// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "params/SettingsText.h"

#include <QByteArray>
#include <QString>

// What happened in the modem dialogue that the operator (or a script) has to
// know about, as a value: which event, the command and setting concerned, the
// port, the model. The dialogue reports these to its host and never words
// them; the window turns each into its box (OutcomeText.h), zmconf-cli into
// its exit code and stderr line. Nothing decides from a text.
namespace zm {

enum class OutcomeKind {
    NoPortChosen,     // an operation was asked for with no port chosen
    ModemLost,        // a presence check went unanswered: restore the connection? (a question)
    CommandGivenUp,   // a command was refused or unanswered three times and left out
    GoOnAfterGiveUp,  // after a command was given up: go on with the rest? (a question)
    UnsupportedModem, // the modem that answered is of no model this program knows
    UnknownValues,    // the modem's settings list holds values the model does not have
    PortDisconnected, // the port was lost or could not be kept open
    PortLost,         // the port was lost while an operation was under way
};

struct Outcome {
    explicit Outcome(OutcomeKind kind)
        : kind(kind)
    {
    }

    OutcomeKind kind;
    // CommandGivenUp, GoOnAfterGiveUp: the command as sent, the first failing
    // reply, how its reply was judged (a QueryCode: which operation it was
    // part of), the setting it concerns ("*B"; "*A" for the address list;
    // empty for the other commands) and that setting's caption (empty when
    // the current model has no setting of those letters), and the full path
    // of the error log the command was written to.
    QByteArray command;
    QByteArray reply;
    int query = 0;
    QByteArray setting;
    QString settingCaption;
    QString errorLog;
    // CommandGivenUp: the modem never answered it (reply is then no reply
    // of the modem's but the no-reply text).
    bool unanswered = false;
    // ModemLost: an operation was under way and is dropped.
    bool operationInterrupted = false;
    // UnsupportedModem: the model the modem named; UnknownValues: the current model.
    QByteArray model;
    // UnsupportedModem: the modem was sent "ATO" as it was refused (it had
    // answered the poll and sat in command mode), so nobody sends it again.
    bool leftCommandMode = false;
    // PortDisconnected, PortLost: the port's name.
    QByteArray port;
    // UnknownValues: the settings concerned.
    SettingIssues issues;

    // Whether the host is asked a question (answered MrYes or MrNo).
    bool isQuestion() const { return kind == OutcomeKind::ModemLost || kind == OutcomeKind::GoOnAfterGiveUp; }
};

} // namespace zm
