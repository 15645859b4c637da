// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogue/ModemDialogue.h"

#include "core/AtolValue.h"
#include "core/Cp1251.h"
#include "dialogue/DialogueStatus.h"
#include "dialogue/ErrorLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

using namespace zm;

namespace {

// Far more than any settings list; more than this is not one.
constexpr qsizetype kMaxListing = 4096;

bool contains(const QByteArray &text, const char *what)
{
    return text.contains(what);
}

Outcome portOutcome(OutcomeKind kind, const QByteArray &port)
{
    Outcome outcome{kind};
    outcome.port = port;
    return outcome;
}

} // namespace

ModemDialogue::ModemDialogue(DialogueState &state, ParamSet &params, zm::IDialogueHost &host,
                             IPrompter &prompter)
    : m_state(state)
    , m_params(params)
    , m_host(host)
    , m_prompter(prompter)
    , m_errorLogPath(defaultErrorLogPath())
    , m_timestamp(&errorLogTimestamp)
{
}

void ModemDialogue::send(const QByteArray &bytes)
{
    if (m_line)
        m_line->Send(bytes.constData(), static_cast<unsigned>(bytes.size()));
}

QByteArray ModemDialogue::portName() const
{
    return m_line ? m_line->PortName().value_or(QByteArray()) : QByteArray();
}

int ModemDialogue::report(const Outcome &outcome)
{
    return m_host.report(outcome);
}

void ModemDialogue::EnqueueQuery(const ModemQuery &query)
{
    endSleep();
    if (m_state.ModemQueries.empty()) {
        // A new run: what the last one did is no longer the news.
        m_state.RunStarted = false;
        m_state.StopRequested = false;
        m_state.DoneInRun = 0;
        m_state.LastDone = 0;
        m_state.WriteVerified = false;
    }
    m_state.ModemQueries.push(query);
}

namespace {

bool changesModem(int code)
{
    return code == QueryParameter || code == QueryStore || code == QueryFactoryReset;
}

} // namespace

// A write or reset command will not reach the modem: that change is
// incomplete. A write counts over a reset (its half-written settings matter
// more).
void ModemDialogue::noteLostChange(int code)
{
    if (!changesModem(code) || m_state.IncompleteChange == QueryParameter)
        return;
    m_state.IncompleteChange = code == QueryFactoryReset ? QueryFactoryReset : QueryParameter;
}

// The queries still queued will not reach the modem.
void ModemDialogue::noteLostChanges()
{
    for (std::size_t i = 0; i < m_state.ModemQueries.size(); ++i)
        noteLostChange(m_state.ModemQueries.at(i).Code);
}

// The front query's reply was accepted. When that ends the run of queries
// with none given up, whatever an earlier run left incomplete is done now.
void ModemDialogue::acceptFront()
{
    if (!m_state.ModemQueries.empty())
        m_state.DoneInRun |= m_state.ModemQueries.front().Code;
    m_state.ModemQueries.pop();
    if (m_state.StopRequested) {
        m_state.StopRequested = false;
        if (!m_state.ModemQueries.empty()) {
            dropQueued();
            return;
        }
    }
    if (!m_state.ModemQueries.empty())
        return;
    if (!m_state.GiveUpInRun) {
        m_state.IncompleteChange = QueryNone;
        m_state.WriteUnconfirmed = false;
        m_state.LastDone = m_state.DoneInRun;
    }
    m_state.DoneInRun = 0;
    m_state.GiveUpInRun = false;
}

void ModemDialogue::dropQueued()
{
    if (m_state.RunStarted || m_state.ModemQueries.frontSends() > 0)
        noteLostChanges();
    m_state.ModemQueries.clear();
    m_state.GiveUpInRun = false;
    m_state.StopRequested = false;
    m_state.DoneInRun = 0;
}

void ModemDialogue::ResetDialogue()
{
    endSleep();
    // A run under way is cut off here: its front query already sent, or
    // the reply to the one before it just accepted.
    if (m_state.RunStarted || m_state.ModemQueries.frontSends() > 0)
        noteLostChanges();
    m_state.GiveUpInRun = false;
    m_state.RunStarted = false;
    m_state.StopRequested = false;
    m_state.DoneInRun = 0;
    m_state.LastDone = 0;
    m_state.ModemQueries.clear();
    m_state.CommandMode = false;
    m_state.PendingCode = QueryNone;
    m_state.PollCountdown = 0;
    m_state.KeepAliveCountdown = 0;
    m_state.ReplyCountdown = 0;
    m_state.ErrorCount = 0;
    clearListing();
    m_listingsEndWithOk = false;
    if (m_prompter.waitDialogOpen())
        m_prompter.setWaitDialogResult(MrNone);
    m_host.setModemMenuEnabled(true);
    m_host.setMainWindowEnabled(true);
}

void ModemDialogue::ClearPending()
{
    m_state.PendingCode = QueryNone;
    m_state.PollCountdown = 0;
    m_state.KeepAliveCountdown = 0;
    m_state.ReplyCountdown = 0;
    m_state.ErrorCount = 0;
}

void ModemDialogue::OnModemSendTimer()
{
    // The host wakes for this tick only once every tick it was allowed to
    // sleep through has passed.
    countIdleTicks(std::exchange(m_sleepTicks, 0));
    // Once closing has begun the tick only asks for the end (also when a box
    // answered meanwhile has reset the dialogue) and sends nothing: a poll now
    // would put the modem back into command mode as the program leaves.
    if (m_state.Closing) {
        m_host.requestQuit();
        return;
    }
    if (!PollModem() && !SendNextQuery() && !SendKeepAlive() && !CheckReplyTimeout())
        HandleCommandError();
    ShowDialogueStatus();
    // An idle modem is asked whether it is still there every 58 ticks; the
    // ticks between change nothing, and waking for each of them three times
    // a second is all an idle window would cost.
    const int ahead = IdleTicksAhead();
    if (ahead > 0 && m_host.sleepSendTimer(ahead))
        m_sleepTicks = ahead;
}

int ModemDialogue::IdleTicksAhead() const
{
    if (!m_state.CommandMode && !m_state.Closing && m_sleepWhilePolling && m_state.ModemQueries.empty())
        return m_state.PollCountdown;
    if (!m_state.CommandMode || m_state.Closing || m_state.PendingCode != QueryNone ||
        !m_state.ModemQueries.empty() || m_state.ErrorCount != 0)
        return 0;
    return m_state.KeepAliveCountdown;
}

void ModemDialogue::countIdleTicks(int ticks)
{
    // Only ever granted from IdleTicksAhead: these ticks would have done
    // nothing but count the presence check (or, with no modem, the next
    // poll) down.
    if (!m_state.CommandMode)
        m_state.PollCountdown = static_cast<std::uint8_t>(m_state.PollCountdown - ticks);
    else
        m_state.KeepAliveCountdown = static_cast<std::uint8_t>(m_state.KeepAliveCountdown - ticks);
}

void ModemDialogue::endSleep()
{
    if (m_sleepTicks == 0)
        return;
    const int passed = std::min(m_host.wakeSendTimer(), m_sleepTicks);
    m_sleepTicks = 0;
    countIdleTicks(passed);
}

bool ModemDialogue::PollModem()
{
    if (m_state.CommandMode || m_state.Closing)
        return false;
    const std::uint8_t old = m_state.PollCountdown--;
    if (old == 0) {
        m_state.PendingCode = QueryIdentify;
        m_host.stopSendTimer();
        if (m_line && m_line->SetLineParams(9600, csbOne, cpNone))
            send(proto::bytes(proto::kPoll));
        else
            ResetDialogue();
        m_host.startSendTimer();
        m_state.PollCountdown = proto::kPollReload;
    }
    if (m_state.ModemQueries.empty())
        return true;
    if (!m_line || !m_line->PortName()) {
        m_host.stopSendTimer();
        report(Outcome{OutcomeKind::NoPortChosen});
        ResetDialogue();
        m_host.startSendTimer();
    } else if (m_prompter.waitDialogOpen()) {
        m_prompter.raiseWaitDialog();
    } else {
        ShowWaitDialog();
    }
    return true;
}

bool ModemDialogue::SendNextQuery()
{
    if (!m_state.CommandMode || m_state.PendingCode != QueryNone || m_state.ModemQueries.empty())
        return false;
    const ModemQuery &front = m_state.ModemQueries.front();
    m_state.PendingCode = front.Code;
    m_state.ModemQueries.countFrontSent();
    m_state.RunStarted = true;
    clearListing();
    send(front.Command);
    m_state.KeepAliveCountdown = proto::kKeepAliveReload;
    m_state.ReplyCountdown = proto::kReplyTicks;
    return true;
}

bool ModemDialogue::SendKeepAlive()
{
    if (!m_state.CommandMode || m_state.PendingCode != QueryNone)
        return false;
    const std::uint8_t old = m_state.KeepAliveCountdown--;
    if (old != 0)
        return false;
    m_state.PendingCode = QueryKeepAlive;
    send(proto::bytes(proto::kIdentify));
    m_state.KeepAliveCountdown = proto::kKeepAliveReload;
    m_state.ReplyCountdown = proto::kReplyTicks;
    return true;
}

bool ModemDialogue::CheckReplyTimeout()
{
    if (!m_state.CommandMode || m_state.PendingCode == QueryNone)
        return false;
    const std::uint8_t old = m_state.ReplyCountdown--;
    if (old != 0)
        return false;
    if (m_state.PendingCode == QueryKeepAlive) {
        m_host.stopSendTimer();
        const bool interrupted = !m_state.ModemQueries.empty();
        ResetDialogue();
        Outcome lost{OutcomeKind::ModemLost};
        lost.operationInterrupted = interrupted;
        // The modem was in command mode and may still be: should the program
        // be closed while the question is open, it is sent "ATO" all the same.
        m_mayBeInCommandMode = true;
        const int answer = report(lost);
        m_mayBeInCommandMode = false;
        if (m_state.Closing) {
            // Closing began while the question was open: no poll, no waiting dialog.
        } else if (answer == MrYes) {
            // The first poll goes out now rather than a tick later; it starts the timer.
            PollModem();
            if (!m_prompter.waitDialogOpen())
                ShowWaitDialog();
        } else {
            PollModem();
        }
    } else if (m_state.PendingCode == QueryRead && m_listingHeld) {
        // Nothing more came within the reply time: the list was whole.
        takeListing();
    } else if (m_state.PendingCode == QueryIdentify) {
        // The "ati0" after an "OK" to a poll went unanswered: no query failed,
        // so nothing is counted against the next one; the search starts over
        // and the next tick polls again.
        m_state.CommandMode = false;
        ClearPending();
    } else if (m_state.StopRequested) {
        // Stopped while the command was on the wire: it went unanswered or
        // was refused, and it is not sent again; nor is anything behind it.
        ClearPending();
        dropQueued();
    } else {
        const std::int8_t oldErrors = m_state.ErrorCount++;
        if (oldErrors == 0) {
            m_state.LastError = cp1251("Модем не отвечает на команду");
            m_state.LastErrorNoReply = true;
            ++m_state.ErrorCount;
        }
        m_state.KeepAliveCountdown = 0;
        m_state.PendingCode = QueryNone;
        // The third send has had its full reply time as well: give it up now,
        // with nothing outstanding, rather than ask the modem once more.
        if (!HandleCommandError())
            SendKeepAlive();
    }
    return true;
}

bool ModemDialogue::HandleCommandError()
{
    if (!m_state.CommandMode || m_state.PendingCode != QueryNone || m_state.ModemQueries.empty() ||
        m_state.ModemQueries.frontSends() < proto::kTries)
        return false;
    m_host.stopSendTimer();
    // The query leaves the queue and nothing is outstanding before any box
    // opens: a late reply that arrives while a box is up meets PendingCode 0
    // and is never credited to the query behind it.
    const ModemQuery failed = m_state.ModemQueries.front();
    const QByteArray reply = m_state.LastError;
    m_state.ModemQueries.pop();
    ClearPending();
    noteLostChange(failed.Code);
    m_state.GiveUpInRun = true;
    WriteErrorLog(failed, reply);
    if (!m_state.ModemQueries.empty()) {
        const int answer = report(commandOutcome(OutcomeKind::GoOnAfterGiveUp, failed, reply));
        if (answer == MrNo) {
            noteLostChanges();
            m_state.ModemQueries.clear();
        }
    }
    if (m_state.ModemQueries.empty())
        m_state.GiveUpInRun = false;
    m_host.startSendTimer();
    return true;
}

void ModemDialogue::ShowWaitDialog()
{
    m_prompter.openWaitDialog(
        QCoreApplication::translate("zm::ModemDialogue", "    Подключите модем               "),
        QCoreApplication::translate("zm::ModemDialogue", "Ожидание подключения модема"), [this](int result) {
            // The operator gave up: the queued operation is dropped.
            if (result == MrOk || result == MrCancel)
                ResetDialogue();
        });
}

void ModemDialogue::clearListing()
{
    m_listing.clear();
    m_listingHeld = false;
    m_listingRefused = false;
}

void ModemDialogue::recordFailure(const QByteArray &text)
{
    if (m_state.ErrorCount == 0) {
        m_state.LastError = text;
        m_state.LastErrorNoReply = false;
        m_state.ErrorCount = 1;
    }
    m_state.ReplyCountdown = 1;
}

char *ModemDialogue::ParseReply(char *data, unsigned *length)
{
    endSleep();
    const unsigned n = (data && length) ? *length : 0;
    // Substring tests run on a zero-terminated copy, so a zero byte inside a
    // block ends the text for them; the model scan and the values use the raw
    // bytes and the count.
    const QByteArray text(data, static_cast<qsizetype>(n ? ::strnlen(data, n) : 0));

    switch (m_state.PendingCode) {
    case QueryIdentify:
        if (contains(text, "ZM")) {
            if (m_prompter.waitDialogOpen())
                m_prompter.setWaitDialogResult(MrModemFound);
            m_state.CommandMode = true;
            m_state.PendingCode = QueryNone;
            if (!contains(text, "OK") && m_state.ErrorCount == 0) {
                m_host.setModemMenuEnabled(false);
                // The model name is "ZM" and the (up to) three bytes after
                // the first "ZM" pair; a block that ends sooner gives a
                // shorter name rather than bytes from beyond the block.
                unsigned z = 0;
                while (z + 1 < n && !(data[z] == 'Z' && data[z + 1] == 'M'))
                    ++z;
                const unsigned nameEnd = std::min(n, z + 5);
                const QByteArray model(data + z, static_cast<qsizetype>(nameEnd - z));
                const std::optional<Model> named = modelNamed(model);
                if (!named || named != m_params.model()) {
                    if (named) {
                        BuildModel(m_params, *named);
                    } else {
                        // Refused: the modem answered the poll and sits in
                        // command mode, so it goes back to data mode first.
                        const bool left = LeaveCommandModeNow();
                        m_host.stopSendTimer();
                        Outcome unsupported{OutcomeKind::UnsupportedModem};
                        unsupported.model = model;
                        unsupported.leftCommandMode = left;
                        report(unsupported);
                        DestroyParams(m_params);
                        ResetDialogue();
                        BuildModel(m_params, Model::ZM21);
                        m_host.startSendTimer();
                        if (length)
                            *length = 0;
                        return data;
                    }
                }
                // Version: "V" and the (up to) four bytes after the first v/V
                // behind the model name; no v at all leaves the version empty.
                QByteArray version;
                for (unsigned i = nameEnd; i < n; ++i) {
                    if (data[i] == 'v' || data[i] == 'V') {
                        const unsigned end = std::min(n, i + 5);
                        version = 'V' + QByteArray(data + i + 1, static_cast<qsizetype>(end - i - 1));
                        break;
                    }
                }
                m_state.ModemVersion = version;
                m_state.ModemInfo = text;
                m_listingsEndWithOk = false;
            }
            ClearPending();
            m_state.KeepAliveCountdown = proto::kKeepAliveAfterIdent;
        } else if (contains(text, "OK")) {
            m_state.CommandMode = true;
            ClearPending();
            SendKeepAlive();
            m_state.PendingCode = QueryIdentify;
        }
        break;

    case QueryKeepAlive:
        if (m_params.model() && namesModel(text, *m_params.model())) {
            m_state.CommandMode = true;
            m_state.PendingCode = QueryNone;
        }
        break;

    case QueryRead:
        readListingBlock(data, n, text);
        break;

    case QueryFactoryReset:
    case QueryStore:
    case QueryParameter:
        if (contains(text, "OK")) {
            // A store after a run with nothing given up: the modem holds what is shown.
            const bool stored = m_state.PendingCode == QueryStore && !m_state.GiveUpInRun;
            m_state.ErrorCount = 0;
            m_state.PendingCode = QueryNone;
            acceptFront();
            if (stored)
                m_host.settingsMatchModem();
        } else {
            recordFailure(text);
        }
        break;

    case QueryLeaveCommandMode:
        if (m_state.Closing)
            m_host.requestQuit();
        if (contains(text, "OK")) {
            m_state.ErrorCount = 0;
            m_state.PendingCode = QueryNone;
            m_state.ModemQueries.clear();
            m_state.GiveUpInRun = false;
            m_state.StopRequested = false;
            m_state.CommandMode = false;
        } else {
            if (m_state.ErrorCount == 0) {
                m_state.LastError = text;
                m_state.LastErrorNoReply = false;
            }
            ++m_state.ErrorCount;
        }
        break;

    default:
        // Nothing is outstanding: the tail of an accepted reply, chatter, or
        // a late answer to a query already given up. Such a block is shown
        // in the terminal and otherwise ignored; it never removes a query
        // that has not been sent yet.
        break;
    }

    if (length)
        *length = 0;
    return data;
}

// Only one whole list is taken. One that lacks a setting or the address list
// (cut short, or garbage that happens to hold a capital letter) would hand
// the missing settings a code that was never read; text that is not the
// list's own (a setting or a list twice, anything before the list) would
// hand them a code the modem does not hold. Blocks are joined only while
// they go on with one list; a list cut short counts as a failing reply
// meanwhile, and one that is not a list stays refused until the command
// goes out again.
void ModemDialogue::readListingBlock(const char *data, unsigned n, const QByteArray &text)
{
    if (m_listingRefused) {
        recordFailure(text);
        return;
    }
    m_listing.append(data, static_cast<qsizetype>(n));
    QByteArray echo;
    if (!m_state.ModemQueries.empty())
        echo = m_state.ModemQueries.front().Command.trimmed();
    ListingVerdict verdict = m_listing.size() > kMaxListing
                                 ? ListingVerdict::Unreadable
                                 : JudgeSettingsList(m_params, m_listing.constData(),
                                                     static_cast<unsigned>(m_listing.size()), echo);
    // A ZM-23 list without "OK" may still go on with more entries: it is
    // taken only when its reply time has run out with nothing more, and
    // never from a modem that has ended a list with "OK" before (one cut
    // short at the end of a line looks just like it).
    if (verdict == ListingVerdict::Whole && m_params.model() == Model::ZM23)
        m_listingsEndWithOk = true;
    if (verdict == ListingVerdict::WholeUnlessMore && m_listingsEndWithOk)
        verdict = ListingVerdict::Partial;
    m_listingHeld = verdict == ListingVerdict::WholeUnlessMore;
    switch (verdict) {
    case ListingVerdict::Whole:
        takeListing();
        break;
    case ListingVerdict::WholeUnlessMore:
        break;
    case ListingVerdict::Unreadable:
        m_listingRefused = true;
        m_listing.clear();
        recordFailure(text);
        break;
    case ListingVerdict::Partial:
        recordFailure(text);
        break;
    }
}

void ModemDialogue::takeListing()
{
    const QByteArray listing = std::exchange(m_listing, QByteArray());
    m_listingHeld = false;
    const unsigned length = static_cast<unsigned>(listing.size());
    // Taken before the query leaves the queue.
    std::function<void(const QByteArray &)> onListing;
    if (!m_state.ModemQueries.empty())
        onListing = m_state.ModemQueries.front().OnListing;
    if (!onListing)
        m_state.RefusedValues = ExtractValues(listing.constData(), &length);
    acceptFront();
    m_state.PendingCode = QueryNone;
    m_state.ErrorCount = 0;
    if (onListing) {
        // The comparison may show a window: no tick meanwhile.
        m_host.stopSendTimer();
        onListing(listing);
        m_host.startSendTimer();
    } else if (!m_state.RefusedValues.isEmpty()) {
        m_host.stopSendTimer();
        Outcome refused{OutcomeKind::UnknownValues};
        refused.model = m_params.ModemType();
        refused.issues = m_state.RefusedValues;
        report(refused);
        m_host.startSendTimer();
    }
    if (!onListing && m_state.RefusedValues.isEmpty())
        m_host.settingsMatchModem();
}

SettingIssues ModemDialogue::ExtractValues(const char *data, const unsigned *length)
{
    return ApplySettingsList(m_params, data, length ? *length : 0);
}

void ModemDialogue::ButtonReadClick()
{
    EnqueueQuery(proto::readQuery());
}

void ModemDialogue::ReadForComparison(std::function<void(const QByteArray &listing)> onListing)
{
    ModemQuery query = proto::readQuery();
    query.OnListing = std::move(onListing);
    EnqueueQuery(query);
}

void ModemDialogue::ButtonResetClick()
{
    endSleep();
    if (m_state.CommandMode) {
        EnqueueQuery(proto::factoryResetQuery());
        EnqueueQuery(proto::readQuery());
        return;
    }
    if (const std::optional<Model> model = m_params.model())
        BuildModel(m_params, *model);
}

void ModemDialogue::ButtonWriteParametrsClick()
{
    for (auto &param : m_params.ModemParams) {
        if (param)
            EnqueueQuery({"AT" + param->GetCommand() + "\r\n", QueryParameter});
    }
    const QByteArray list = m_params.AddressParam ? m_params.AddressParam->GetCommand() : QByteArray();
    if (m_params.model() == Model::ZM23) {
        EnqueueQuery({proto::bytes(proto::kZm23ListStart), QueryParameter});
        if (list != "A0 ") {
            // One 10-byte command per token: "AT*" + token, blanks up to
            // byte 8, CR in byte 9. A token never runs past byte 8, however
            // long the text it came from.
            qsizetype pos = 0;
            while (pos < list.size()) {
                const qsizetype a = list.indexOf('A', pos);
                const qsizetype start = a < 0 ? list.size() : a;
                qsizetype blank = list.indexOf(' ', start);
                if (blank < 0)
                    blank = list.size();
                if (start < blank) {
                    QByteArray cmd = "AT*" + list.mid(start, std::min<qsizetype>(blank - start, 6));
                    cmd = cmd.leftJustified(9, ' ') + '\r';
                    EnqueueQuery({cmd, QueryParameter});
                }
                pos = blank + 1;
            }
        }
    } else {
        EnqueueQuery({"AT" + list + "\r\n", QueryParameter});
    }
    EnqueueQuery(proto::storeQuery());
}

void ModemDialogue::ExitCommandModeButtonClick()
{
    endSleep();
    QueueLeaveCommandMode();
    m_host.setModemMenuEnabled(true);
}

namespace {

// Queries are queued with these codes only; the others are never queued.
bool frontOnWire(const DialogueState &state)
{
    return !state.ModemQueries.empty() && state.PendingCode != QueryNone &&
           state.PendingCode != QueryIdentify && state.PendingCode != QueryKeepAlive;
}

} // namespace

bool ModemDialogue::CanStop() const
{
    if (!m_state.CommandMode || m_state.Closing || m_state.StopRequested)
        return false;
    return m_state.ModemQueries.size() > (frontOnWire(m_state) ? 1u : 0u);
}

void ModemDialogue::StopOperation()
{
    endSleep();
    if (!CanStop())
        return;
    if (frontOnWire(m_state)) {
        m_state.StopRequested = true;
        return;
    }
    // Between two commands, or a presence check after a failure: nothing
    // of the operation is on the wire. The check is judged on its own.
    dropQueued();
    m_state.ErrorCount = 0;
}

int ModemDialogue::SecondsLeft() const
{
    const auto ms = static_cast<long long>(m_state.ModemQueries.size()) * proto::kTickMs;
    return static_cast<int>((ms + 999) / 1000);
}

void ModemDialogue::NoteWriteVerified(bool same)
{
    if (!same)
        m_state.WriteUnconfirmed = true;
    else if (m_state.LastDone & QueryStore)
        m_state.WriteVerified = true;
}

bool ModemDialogue::QueueLeaveCommandMode()
{
    if (!m_state.CommandMode)
        return false;
    EnqueueQuery(proto::leaveQuery());
    return true;
}

void ModemDialogue::StartClosing()
{
    endSleep();
    m_state.Closing = true;
    if (m_mayBeInCommandMode)
        m_state.CommandMode = true;
    LeaveCommandModeNow();
    ResetDialogue();
    m_state.PendingCode = QueryLeaveCommandMode;
    // A box open now holds the send timer; the tick that ends the program
    // must come all the same.
    m_host.startSendTimer();
}

bool ModemDialogue::LeaveAfterLostModem()
{
    m_state.CommandMode = true;
    return LeaveCommandModeNow();
}

bool ModemDialogue::LeaveCommandModeNow()
{
    endSleep();
    if (!m_state.CommandMode)
        return false;
    m_host.stopSendTimer();
    send(proto::bytes(proto::kLeave));
    WaitMilliseconds(proto::kLeavePauseMs);
    m_state.CommandMode = false;
    m_host.startSendTimer();
    return true;
}

void ModemDialogue::WaitMilliseconds(int ms)
{
    if (m_waiter) {
        m_waiter(ms);
        return;
    }
    // The event loop does not run meanwhile; sleeping in small steps keeps
    // the wait exact to the clock without burning a core.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void ModemDialogue::OnPortChange(bool reopened)
{
    endSleep();
    m_host.stopSendTimer();
    if (reopened) {
        LeaveCommandModeNow();
    } else {
        report(portOutcome(OutcomeKind::PortDisconnected, portName()));
    }
    ResetDialogue();
    m_host.startSendTimer();
}

void ModemDialogue::OnPortOpened()
{
    endSleep();
    // Waiting up to a tick for the first poll would only delay the modem's
    // answer; polling restarts the send timer, so the pace stays 333 ms.
    if (m_state.CommandMode || m_state.PollCountdown != 0)
        return;
    OnModemSendTimer();
}

void ModemDialogue::OnPortLost()
{
    endSleep();
    const bool interrupted = !m_state.ModemQueries.empty();
    m_host.stopSendTimer();
    // Reset before the box: the port may come back while it is open, and
    // the polling it brings must not be undone afterwards.
    ResetDialogue();
    if (interrupted)
        report(portOutcome(OutcomeKind::PortLost, portName()));
    m_host.startSendTimer();
}

QString ModemDialogue::operationText() const
{
    if (!m_state.CommandMode || m_state.ErrorCount != 0)
        return QString();
    if (m_state.PendingCode == QueryParameter && !m_state.ModemQueries.empty())
        return QCoreApplication::translate("zm::ModemDialogue", "осталось %1 с").arg(SecondsLeft());
    if (m_state.PendingCode != QueryNone && m_state.PendingCode != QueryKeepAlive)
        return QString();
    if (m_state.LastDone & QueryStore) {
        // Differences are the status's to say.
        if (m_state.WriteVerified)
            return QCoreApplication::translate("zm::ModemDialogue", "Проверено");
        return QCoreApplication::translate("zm::ModemDialogue", "Записано");
    }
    if (m_state.LastDone & QueryFactoryReset)
        return QCoreApplication::translate("zm::ModemDialogue", "Сброшено");
    if (m_state.LastDone & QueryRead)
        return QCoreApplication::translate("zm::ModemDialogue", "Прочитано");
    return QString();
}

void ModemDialogue::ShowDialogueStatus()
{
    showStatus();
    // After the status: the host may tell the operation's keys by whether
    // the window is greyed now.
    m_host.showOperation(operationText(), CanStop());
}

void ModemDialogue::tellStatus(zm::DialogueStatus status)
{
    m_host.showStatus(zm::statusText(status), zm::statusColour(status));
}

void ModemDialogue::showStatus()
{
    if (m_state.ErrorCount != 0) {
        m_host.showProgress(false, 0);
        tellStatus(DialogueStatus::HandlingError);
        return;
    }
    if (!m_state.CommandMode) {
        m_host.showProgress(false, 0);
        tellStatus(DialogueStatus::ModemOff);
        m_host.setModelPanel(fromCp1251(m_params.ModemType()) + QStringLiteral("    - - -"));
        return;
    }
    auto &queue = m_state.ModemQueries;
    switch (m_state.PendingCode) {
    case QueryRead:
        m_host.showProgress(false, 0);
        tellStatus(DialogueStatus::Reading);
        break;
    case QueryFactoryReset:
        m_host.showProgress(false, 0);
        tellStatus(DialogueStatus::Resetting);
        break;
    case QueryStore:
        m_host.showProgress(false, 0);
        tellStatus(DialogueStatus::Writing);
        break;
    case QueryParameter:
        tellStatus(DialogueStatus::Sending);
        if (!queue.empty()) {
            if (m_state.ProgressTotal == 0)
                m_state.ProgressTotal = static_cast<unsigned>(queue.size());
            const unsigned size = static_cast<unsigned>(queue.size());
            const unsigned position = 100u - (size * 100u) / m_state.ProgressTotal;
            m_host.showProgress(true, static_cast<int>(position));
            m_host.setMainWindowEnabled(false);
        }
        break;
    default:
        // A run that ended complete leaves the bar full, with what it did,
        // until the next one begins.
        if (m_state.LastDone & (QueryStore | QueryFactoryReset | QueryRead))
            m_host.showProgress(true, 100);
        else
            m_host.showProgress(false, 0);
        m_host.setMainWindowEnabled(true);
        if (m_state.IncompleteChange == QueryFactoryReset)
            tellStatus(DialogueStatus::ResetUnfinished);
        else if (m_state.IncompleteChange != QueryNone)
            tellStatus(DialogueStatus::WriteUnfinished);
        else if (m_state.WriteUnconfirmed)
            tellStatus(DialogueStatus::NotAccepted);
        else
            tellStatus(DialogueStatus::Ready);
        m_host.setModelPanel(fromCp1251(m_params.ModemType()) + ' ' + fromCp1251(m_state.ModemVersion));
        if (m_state.ProgressTotal != 0 && (queue.empty() || queue.front().Code != QueryParameter))
            m_state.ProgressTotal = 0;
        break;
    }
}

Outcome ModemDialogue::commandOutcome(OutcomeKind kind, const ModemQuery &failed,
                                      const QByteArray &reply) const
{
    Outcome outcome{kind};
    outcome.command = failed.Command;
    outcome.reply = reply;
    outcome.query = failed.Code;
    // A setting's command is "AT*" and its letter; the address list's
    // commands (ZM-23: one per entry, and the one that starts the list) all
    // carry its letter A.
    if (failed.Command.startsWith("AT*") && failed.Command.size() > 3) {
        outcome.setting = failed.Command.mid(2, 2);
        const char letter = failed.Command.at(3);
        for (const auto &param : m_params.ModemParams) {
            if (param && param->letters[1] == letter)
                outcome.settingCaption = QCoreApplication::translate("zm::params", param->description);
        }
        if (m_params.AddressParam && m_params.AddressParam->letters[1] == letter)
            outcome.settingCaption =
                QCoreApplication::translate("zm::params", m_params.AddressParam->listName);
    }
    outcome.errorLog = QFileInfo(m_errorLogPath).absoluteFilePath();
    outcome.unanswered = m_state.LastErrorNoReply;
    return outcome;
}

void ModemDialogue::WriteErrorLog(const ModemQuery &failed, const QByteArray &reply)
{
    appendToErrorLog(m_errorLogPath, errorLogEntry(m_timestamp(), m_state.ModemInfo, failed.Command, reply));
    // Told whether or not the file could be written.
    report(commandOutcome(OutcomeKind::CommandGivenUp, failed, reply));
}
