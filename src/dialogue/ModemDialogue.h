// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Principles of operation
// -----------------------
// Everything here runs on the UI thread. Two things drive the dialogue:
//  * OnModemSendTimer, every 333 ms: one step (poll, send the next query,
//    presence check, reply time-out, give up), then the status display;
//    a port that has just been opened gets that tick at once;
//  * ParseReply, once for every block of bytes the port manager received
//    (a block ends after 200 ms of quiet; there is no line assembly).
// Operations (read, reset, write, leave) only append to the queue. Exactly
// one query or presence check is outstanding at a time: PendingCode names it
// and the front of the queue stays there until its reply is accepted or it
// is given up once the reply time of its third send has run out. A query
// given up leaves the queue before any box about it opens, so nothing is
// outstanding while a box is up. The send timer is stopped around every
// modal box so no step runs twice inside one; the waiting dialog is the one
// box that is not modal to the timer (polling must go on while it is up).
// Once closing has begun the dialogue sends nothing but the one "ATO" of
// StartClosing, and every tick only asks for the end.

#include "core/Line.h"
#include "core/Prompter.h"
#include "dialogue/DialogueHost.h"
#include "dialogue/DialogueState.h"
#include "dialogue/DialogueStatus.h"
#include "dialogue/Protocol.h"
#include "params/ParamSet.h"

#include <QString>
#include <functional>

class ModemDialogue {
public:
    ModemDialogue(DialogueState &state, ParamSet &params, zm::IDialogueHost &host, zm::IPrompter &prompter);
    ModemDialogue(const ModemDialogue &) = delete;
    ModemDialogue &operator=(const ModemDialogue &) = delete;

    // The port manager arrives after the window is shown; null means "no port".
    void setLine(zm::ILine *line) { m_line = line; }
    zm::ILine *line() const { return m_line; }
    void setErrorLogPath(const QString &path) { m_errorLogPath = path; }
    // Also sleep through the ticks between two polls while no modem answers
    // and nothing is queued (they only count the next poll down): for a host
    // that waits for a modem for hours, such as the production line's.
    void setSleepWhilePolling(bool on) { m_sleepWhilePolling = on; }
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
    // How many of the next ticks would only count down, with the modem in
    // command mode and nothing to do: the host may sleep through them.
    int IdleTicksAhead() const;
    bool PollModem();
    bool SendNextQuery();
    bool SendKeepAlive();
    bool CheckReplyTimeout();
    bool HandleCommandError();
    void ShowWaitDialog();

    // Reply handling: consumes the block (sets *length to 0) and returns data.
    char *ParseReply(char *data, unsigned *length);
    // Gives every parameter and the address list their values from a settings
    // list; returns the values the model does not have (those parameters keep
    // what they had).
    SettingIssues ExtractValues(const char *data, const unsigned *length);

    // Operations.
    void ButtonReadClick();
    // The same read, with the settings list handed to onListing once whole
    // instead of to the parameters.
    void ReadForComparison(std::function<void(const QByteArray &listing)> onListing);
    void ButtonResetClick();
    void ButtonWriteParametrsClick();
    void ExitCommandModeButtonClick();
    // "Стоп": the operation under way ends after the command on the wire,
    // which finishes and is judged; the rest of the queue is dropped (a write
    // cut so gets no "AT&W"). Nothing on the wire: dropped at once.
    void StopOperation();
    // Whether StopOperation would drop anything now.
    bool CanStop() const;
    // At one query a beat, how long the queue still takes, in whole seconds.
    int SecondsLeft() const;
    // The read-back after a write found the settings the same, or not.
    void NoteWriteVerified(bool same);
    bool QueueLeaveCommandMode();
    bool LeaveCommandModeNow();
    // The window is closing: sends "ATO" when the modem is, or may still be
    // (a lost presence check whose question is open), in command mode, resets
    // the dialogue and marks it closing. From then on nothing else is sent;
    // the next tick, or the reply to "ATO", ends the application.
    void StartClosing();
    // The program ends after a presence check went unanswered: the modem was
    // in command mode and may still be (a slow one may even answer the poll
    // that followed), so it is sent "ATO" once on the way out.
    bool LeaveAfterLostModem();
    void WaitMilliseconds(int ms);
    void OnPortChange(bool reopened);
    // The chosen port has just opened (after its OnPortChange): the poll that
    // the next tick would send goes out now, and the ticks keep their pace
    // from it. Does nothing unless a poll is due.
    void OnPortOpened();
    // The port manager lost the port and waits for it to come back (it then
    // tells OnPortChange(true)). An operation under way is reported as
    // interrupted, never resumed half-done.
    void OnPortLost();

    // Status and errors.
    void ShowDialogueStatus();
    // Appends the entry for the query given up and tells the operator.
    void WriteErrorLog(const ModemQuery &failed, const QByteArray &reply);

    DialogueState &state() { return m_state; }
    ParamSet &params() { return m_params; }

private:
    void send(const QByteArray &bytes);
    // Tells the host; gives the answer to a question.
    int report(const zm::Outcome &outcome);
    QByteArray portName() const;
    void recordFailure(const QByteArray &text);
    void readListingBlock(const char *data, unsigned n, const QByteArray &text);
    void takeListing();
    void clearListing();
    void acceptFront();
    // Drops what is queued, as a cut run (StopOperation).
    void dropQueued();
    // The progress bar's words for the status shown now.
    QString operationText() const;
    // The status text, its colour, the bar and the window's greying.
    void showStatus();
    void tellStatus(zm::DialogueStatus status);
    void noteLostChange(int code);
    void noteLostChanges();
    // A command given up: the command, its first failing reply, the setting
    // it sets ("*" and the letter after "AT*"; nothing for other commands)
    // with that setting's caption, and the error log's full path.
    zm::Outcome commandOutcome(zm::OutcomeKind kind, const ModemQuery &failed, const QByteArray &reply) const;
    // Counts down the ticks the host let pass while sleeping.
    void countIdleTicks(int ticks);
    // Before anything but the tick changes the state: the ticks slept
    // through so far are counted and the host ticks again.
    void endSleep();

    DialogueState &m_state;
    ParamSet &m_params;
    zm::IDialogueHost &m_host;
    zm::IPrompter &m_prompter;
    zm::ILine *m_line = nullptr;
    QString m_errorLogPath;
    std::function<QByteArray()> m_timestamp;
    std::function<void(int)> m_waiter;
    // The blocks received for the outstanding read so far: a settings list
    // may come in more than one block, and is taken only once it is whole.
    QByteArray m_listing;
    // m_listing is whole unless more comes before the reply time runs out.
    bool m_listingHeld = false;
    // This send's reply is not one list: nothing more of it is taken.
    bool m_listingRefused = false;
    // The modem identified last has ended a ZM-23 list with "OK".
    bool m_listingsEndWithOk = false;
    // While the question after a lost presence check is open.
    bool m_mayBeInCommandMode = false;
    // The ticks the host was allowed to sleep through (0: it ticks).
    int m_sleepTicks = 0;
    bool m_sleepWhilePolling = false;
};
