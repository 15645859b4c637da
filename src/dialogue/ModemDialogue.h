// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Principles of operation
// -----------------------
// Everything here runs on the UI thread. Two things drive the dialogue:
//  * OnModemSendTimer, every 333 ms: one step (poll, send the next query,
//    presence check, reply time-out, give up), then the status display;
//  * ParseReply, once for every block of bytes the port manager received
//    (a block ends after 200 ms of quiet; there is no line assembly).
// Operations (read, reset, write, leave) only append to the queue. Exactly
// one query or presence check is outstanding at a time: PendingCode names it
// and the front of the queue stays there until its reply is accepted or it
// is given up after three failures. The send timer is stopped around every
// modal box so no step runs twice inside one; the waiting dialog is the one
// box that is not modal to the timer (polling must go on while it is up).

#include "core/Line.h"
#include "core/Prompter.h"
#include "dialogue/DialogueHost.h"
#include "dialogue/DialogueState.h"
#include "dialogue/Protocol.h"
#include "params/ParamSet.h"

#include <QString>
#include <functional>

class ModemDialogue {
public:
    ModemDialogue(DialogueState &state, ParamSet &params, const ParamControls &controls,
                  IDialogueHost &host, zm::IPrompter &prompter);
    ModemDialogue(const ModemDialogue &) = delete;
    ModemDialogue &operator=(const ModemDialogue &) = delete;

    // The port manager arrives after the window is shown; null means "no port".
    void setLine(zm::ILine *line) { m_line = line; }
    zm::ILine *line() const { return m_line; }
    void setErrorLogPath(const QString &path) { m_errorLogPath = path; }
    QString errorLogPath() const { return m_errorLogPath; }
    // Tests replace the clock text and the 100 ms pause.
    void setTimestampSource(std::function<QByteArray()> source) { m_timestamp = std::move(source); }
    void setWaiter(std::function<void(int ms)> waiter) { m_waiter = std::move(waiter); }

    // Queue and state.
    void EnqueueQuery(const ModemQuery &query);
    void ResetDialogue();
    void ClearPending();

    // One tick of the send timer.
    void OnModemSendTimer();
    bool PollModem();
    bool SendNextQuery();
    bool SendKeepAlive();
    bool CheckReplyTimeout();
    bool HandleCommandError();
    void ShowWaitDialog();

    // Reply handling: consumes the block (sets *length to 0) and returns data.
    char *ParseReply(char *data, unsigned *length);
    void ExtractValues(const char *data, const unsigned *length);

    // Operations.
    void ButtonReadClick();
    void ButtonResetClick();
    void ButtonWriteParametrsClick();
    void ExitCommandModeButtonClick();
    bool QueueLeaveCommandMode();
    bool LeaveCommandModeNow();
    void WaitMilliseconds(int ms);
    void OnPortChange(bool reopened);
    // The port manager lost the port and waits for it to come back (it then
    // tells OnPortChange(true)). An operation under way is reported as
    // interrupted, never resumed half-done.
    void OnPortLost();

    // Status and errors.
    void ShowDialogueStatus();
    void WriteErrorLog(const QByteArray &reply);

    DialogueState &state() { return m_state; }
    ParamSet &params() { return m_params; }

private:
    void send(const QByteArray &bytes);
    QByteArray portName() const;
    void rebuild(const QByteArray &model);
    void recordFailure(const QByteArray &text);

    DialogueState &m_state;
    ParamSet &m_params;
    const ParamControls &m_controls;
    IDialogueHost &m_host;
    zm::IPrompter &m_prompter;
    zm::ILine *m_line = nullptr;
    QString m_errorLogPath;
    std::function<QByteArray()> m_timestamp;
    std::function<void(int)> m_waiter;
};
