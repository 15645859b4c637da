// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliSession.h"

#include "CliText.h"
#include "ExitCodes.h"
#include "PortClaim.h"

#include "config/ConfigFile.h"
#include "core/Cp1251.h"
#include "core/StopSignals.h"
#include "dialogue/ModemDialogue.h"
#include "dialogue/OutcomeText.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace zm;

namespace zmcli {
namespace {

// After the transmitter reported "ATO" sent: a moment for a report that was
// already under way when the command was queued.
constexpr int kLeaveGraceMs = 50;
// Should the transmit-empty report never come (a port that died meanwhile).
constexpr int kLeaveLimitMs = 1000;

bool operationCode(int code)
{
    return code == QueryRead || code == QueryFactoryReset || code == QueryStore || code == QueryParameter;
}

} // namespace

CliSession::CliSession(const SessionOptions &options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_prompter([this] { clearProgress(); })
{
    m_params.setPrompter(&m_prompter);
    m_session = std::make_unique<ModemSession>(m_state, m_params, *this, m_prompter);
    // The GUI's log, whichever program gave up the command.
    m_session->dialogue().setSleepWhilePolling(true);
    m_session->dialogue().setErrorLogPath(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/zmconf/ConfigZM.err"));
    // The end is this tool's own (finish()): the port manager ends the run
    // once "ATO" has left the transmitter.
    m_session->setIsClosing([this] { return m_leaving; });
    connect(m_session.get(), &ModemSession::statusChanged, this,
            [this](const QString &text, StatusColour) { m_status = text; });
    connect(m_session.get(), &ModemSession::progressChanged, this, [this](bool visible, int position) {
        m_progressVisible = visible;
        m_progressPosition = position;
    });
    connect(m_session.get(), &ModemSession::ticked, this, &CliSession::afterTick);
    connect(m_session.get(), &ModemSession::replied, this, &CliSession::afterReply);
    connect(m_session.get(), &ModemSession::portChanged, this, &CliSession::portChanged);

    BuildZM21Params(m_params);
}

CliSession::~CliSession()
{
    m_session->shutdown();
    DestroyParams(m_params);
}

int CliSession::run()
{
    if (m_options.operation == Operation::Write) {
        // As the GUI loads a file while no modem is connected: the file's
        // model becomes the current one.
        ConfigLoad load;
        if (!LoadConfigFile(m_options.inputFile, m_params, false, &m_prompter, &load))
            return ExitFileError;
        // A value the model does not have would leave the modem holding
        // something other than the file: nothing is sent at all.
        if (HasUnknownValue(load.issues)) {
            m_prompter.note(Cli::tr("%1 holds values the %2 does not have; nothing was sent")
                                .arg(m_options.inputFile, fromCp1251(m_params.ModemType())));
            return ExitFileError;
        }
        m_fileModel = m_params.model();
        for (int i = 0; i < kParamSlots; ++i) {
            if (const auto &param = m_params.ModemParams[static_cast<size_t>(i)])
                m_written[static_cast<size_t>(i)] = param->GetCommand();
        }
        m_writtenList = m_params.AddressParam ? m_params.AddressParam->GetCommand() : QByteArray();
        m_fileSettings = zm::snapshotOf(m_params);
    }

    // A second signal stops the wait for the transmitter (interrupted()). A
    // closed terminal or a reader that went away ends the run as Ctrl+C does:
    // the modem is sent back to data mode first.
    const StopSignals stopSignals({SIGINT, SIGTERM, SIGHUP, SIGPIPE},
                                  [this](int signal) { interrupted(signal); });

    // A port a station holds between its units is not ours to open.
    if (QString holder; !PortClaim::mayUse(m_options.port, &holder)) {
        m_prompter.note(Cli::tr("port %1 is claimed by %2; it was not opened")
                            .arg(QString::fromLocal8Bit(m_options.port),
                                 holder.isEmpty() ? Cli::tr("another station") : holder));
        return ExitPortError;
    }

    m_session->startPorts();

    m_state.CommandMode = false;
    m_state.PendingCode = QueryNone;
    if (!m_session->choosePort(m_options.port))
        return ExitPortError;
    if (m_quit)
        return m_exitCode;

    // Choosing the port reset the dialogue, so the queries go in now, while
    // the dialogue is still looking for the modem. A factory reset needs the
    // modem in command mode to mean "reset the modem" (without one it only
    // resets the window's values); it is queued once the modem answered.
    if (m_options.operation == Operation::Read)
        m_session->dialogue().ButtonReadClick();
    else if (m_options.operation == Operation::Write)
        m_session->dialogue().ButtonWriteParametrsClick();

    QEventLoop loop;
    m_loop = &loop;
    m_running = true;
    m_answerDeadline = QDeadlineTimer(m_options.timeoutMs);
    m_session->sendTimer()->start();
    const int code = m_quit ? m_exitCode : loop.exec();
    m_running = false;
    m_loop = nullptr;
    clearProgress();
    return code;
}

// Waiting for a modem, or idle with one, the session's clock sleeps through
// the ticks that only count down; the wait for an answer still ends on time.
bool CliSession::mayIdle(int ticks)
{
    if (m_finishing)
        return false;
    const bool answered = m_options.operation == Operation::Identify ? m_identified : m_answered;
    return answered || m_answerDeadline.isForever() ||
           m_answerDeadline.remainingTime() >= qint64(ticks + 1) * proto::kTickMs;
}

// "ATO" has left the transmitter (the dialogue's own closing, which would
// ask as well, is never started here).
void CliSession::requestQuit()
{
    QTimer::singleShot(kLeaveGraceMs, this, &CliSession::quitNow);
}

int CliSession::report(const Outcome &outcome)
{
    int answer = MrOk;
    QString because;
    switch (outcome.kind) {
    case OutcomeKind::CommandGivenUp:
        m_commandGivenUp = true;
        if (!m_givenUp)
            m_givenUp = outcome;
        break;
    case OutcomeKind::GoOnAfterGiveUp:
        // The exit code stays 1 whichever way: a command was left out.
        m_commandGivenUp = true;
        if (!m_givenUp)
            m_givenUp = outcome;
        answer = m_options.keepGoing ? MrYes : MrNo;
        if (m_options.keepGoing)
            because = QStringLiteral("--keep-going");
        break;
    case OutcomeKind::ModemLost:
        m_modemLost = true;
        answer = MrNo;
        break;
    case OutcomeKind::NoPortChosen:
        m_noPort = true;
        break;
    case OutcomeKind::UnsupportedModem:
        m_unsupportedModem = true;
        m_unsupportedModel = outcome.model;
        m_leftAlready = outcome.leftCommandMode;
        break;
    case OutcomeKind::UnknownValues:    // the settings read are refused (RefusedValues)
    case OutcomeKind::PortDisconnected: // told as a port change as well
    case OutcomeKind::PortLost:
        break;
    }
    const OutcomeBox box = outcomeBox(outcome);
    return m_prompter.show(box.text, box.caption, box.type, answer, because);
}

void CliSession::afterTick()
{
    if (m_state.CommandMode && operationCode(m_state.PendingCode))
        m_started = true;
    drawProgress();
    evaluate();
}

void CliSession::afterReply()
{
    if (m_finishing)
        return;
    // An "OK" to the poll alone is no answer yet: the identification that
    // follows may still go unanswered, and the search then starts over.
    if (m_state.CommandMode && m_state.PendingCode != QueryIdentify)
        m_answered = true;
    if (!m_identified && m_state.CommandMode && !m_state.ModemInfo.isEmpty()) {
        m_identified = true;
        if (m_options.operation == Operation::Write && m_params.model() != m_fileModel) {
            // Nothing has been sent yet: the identification comes before the
            // first queued query.
            m_state.ModemQueries.clear();
            m_otherModel = true;
            m_prompter.message(
                QCoreApplication::translate("zmcli::CliSession", "Файл конфигурации другого модема"),
                QCoreApplication::translate("zmcli::CliSession", "Ошибка!"), MsgError,
                Cli::tr("file: %1, modem: %2")
                    .arg(fromCp1251(fileModel()), fromCp1251(m_params.ModemType())));
        }
    }
    // Once the modem is in command mode with nothing outstanding (identified,
    // or one that answers the poll with "ZM" and "OK" together), the reset
    // button means "reset the modem".
    if (m_options.operation == Operation::Reset && !m_resetQueued && m_state.CommandMode &&
        m_state.PendingCode == QueryNone) {
        m_resetQueued = true;
        m_session->dialogue().ButtonResetClick();
    }
    evaluate();
}

void CliSession::portChanged(bool reopened)
{
    if (!reopened)
        m_portLost = true;
    evaluate();
}

void CliSession::evaluate()
{
    if (m_finishing)
        return;
    if (m_portLost || m_noPort) {
        finish(ExitPortError);
        return;
    }
    if (m_modemLost) {
        finish(ExitNoModem);
        return;
    }
    if (m_unsupportedModem || m_otherModel) {
        finish(ExitFileError);
        return;
    }
    if (!m_running)
        return;

    const bool answered = m_options.operation == Operation::Identify ? m_identified : m_answered;
    if (!answered && m_answerDeadline.hasExpired()) {
        m_prompter.note(Cli::tr("no modem answered on port %1 within %2 s")
                            .arg(QString::fromLocal8Bit(m_options.port))
                            .arg(m_options.timeoutMs / 1000.0));
        finish(ExitNoModem);
        return;
    }
    if (m_options.operation == Operation::Identify) {
        if (m_identified && !m_options.printResult) {
            finish(ExitDone);
        } else if (m_identified) {
            QByteArray text = m_params.ModemType();
            if (!m_state.ModemVersion.isEmpty())
                text += ' ' + m_state.ModemVersion;
            const QByteArray line = modemText(text).toUtf8() + '\n';
            std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
            std::fflush(stdout);
            finish(ExitDone);
        }
        return;
    }
    if (m_started && m_state.CommandMode && m_state.PendingCode == QueryNone && m_state.ModemQueries.empty())
        operationDone();
}

void CliSession::operationDone()
{
    m_started = false;
    if (m_commandGivenUp) {
        // What was read or stored is incomplete; no file is made from it.
        finish(ExitCommandFailed);
        return;
    }
    // The modem reported values the model does not have (named on stderr):
    // the settings read are not what the modem holds.
    const bool refused = !m_state.RefusedValues.isEmpty();
    if (m_options.operation != Operation::Write || m_verifying) {
        m_modemSettings = zm::snapshotOf(m_params);
        m_modemSettings.version = m_state.ModemVersion;
        m_settingsRead = !refused;
    }
    switch (m_options.operation) {
    case Operation::Write:
        if (m_options.verify && !m_verifying) {
            m_verifying = true;
            m_session->dialogue().ButtonReadClick();
            return;
        }
        finish(m_verifying && (refused || countVerifyDifferences() > 0) ? ExitCommandFailed : ExitDone);
        return;
    case Operation::Read:
    case Operation::Reset:
        if (refused) {
            m_prompter.note(Cli::tr("no configuration written: the modem holds values the %1 does not have")
                                .arg(fromCp1251(m_params.ModemType())));
            finish(ExitCommandFailed);
            return;
        }
        finish(writeResult() ? ExitDone : ExitFileError);
        return;
    case Operation::Identify:
        return;
    }
}

QString CliSession::tableCaption(const QByteArray &letters) const
{
    for (const auto &param : m_params.ModemParams) {
        if (param && letters == param->letters)
            return QString::fromUtf8(param->description);
    }
    if (m_params.AddressParam && letters.size() >= 1 && letters.back() == m_params.AddressParam->letters[1])
        return QString::fromUtf8(m_params.AddressParam->listName);
    return QString();
}

ConfigSnapshot CliSession::identity() const
{
    ConfigSnapshot s;
    if (m_identified) {
        s.model = m_params.ModemType();
        s.version = m_state.ModemVersion;
    }
    return s;
}

bool CliSession::writeResult()
{
    if (m_options.outputFile.isEmpty() && !m_options.printResult)
        return true;
    if (m_options.outputFile.isEmpty()) {
        const QByteArray text = ConfigFileText(m_params);
        const bool ok = std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout) ==
                            static_cast<size_t>(text.size()) &&
                        std::fflush(stdout) == 0;
        if (!ok)
            m_prompter.note(Cli::tr("cannot write the configuration to stdout"));
        return ok;
    }
    // Where the command line points: a file is replaced whole, a device or a
    // pipe (/dev/stdout, >(gzip)) is written into.
    FileFailure failure;
    if (SaveConfigFile(m_options.outputFile, m_params, &failure, FileWriter::Mode::Stream))
        return true;
    m_prompter.note(Cli::tr("cannot write %1: %2").arg(m_options.outputFile, fileFailureText(failure)));
    return false;
}

int CliSession::countVerifyDifferences()
{
    int differences = 0;
    auto report = [&](const QByteArray &what, const QString &description, const QByteArray &written,
                      const QByteArray &read) {
        ++differences;
        m_prompter.note(
            Cli::tr("verify: %1 (%2): written %3, read back %4")
                .arg(QString::fromLatin1(what), description, fromCp1251(written), fromCp1251(read)));
    };
    for (int i = 0; i < kParamSlots; ++i) {
        const auto &param = m_params.ModemParams[static_cast<size_t>(i)];
        if (!param)
            continue;
        const QByteArray read = param->GetCommand();
        if (read != m_written[static_cast<size_t>(i)])
            report(param->letters, QString::fromUtf8(param->description), m_written[static_cast<size_t>(i)],
                   read);
    }
    if (m_params.AddressParam) {
        const QByteArray read = m_params.AddressParam->GetCommand();
        if (read != m_writtenList)
            report(m_params.AddressParam->letters, QString::fromUtf8(m_params.AddressParam->listName),
                   m_writtenList, read);
    }
    if (differences > 0)
        m_prompter.note(Cli::tr("verify: %1 setting(s) differ").arg(differences));
    return differences;
}

void CliSession::finish(int code)
{
    if (m_finishing)
        return;
    m_finishing = true;
    m_exitCode = code;
    m_session->halt();
    clearProgress();
    m_leaving = true;
    // The dialogue sent an unsupported modem "ATO" as it refused it; that
    // command may still be on its way out. A modem that stopped answering
    // may still listen for commands: it is told to leave as well.
    const bool left = m_modemLost ? m_session->dialogue().LeaveAfterLostModem()
                                  : m_session->dialogue().LeaveCommandModeNow();
    if (left || m_leftAlready) {
        // The port manager reports when "ATO" has left the transmitter.
        QTimer::singleShot(kLeaveLimitMs, this, &CliSession::quitNow);
        return;
    }
    quitNow();
}

void CliSession::quitNow()
{
    if (m_quit)
        return;
    m_quit = true;
    if (m_loop)
        m_loop->exit(m_exitCode);
}

void CliSession::interrupted(int signal)
{
    if (m_finishing) {
        // A second signal: stop waiting for the transmitter. A reader that
        // went away is no reason to: our own writes to it raise SIGPIPE again.
        if (signal != SIGPIPE)
            quitNow();
        return;
    }
    m_prompter.note(Cli::tr("interrupted by signal %1").arg(signal));
    finish(ExitInterrupted);
}

void CliSession::drawProgress()
{
    if (!m_options.progress || m_finishing)
        return;
    QString line = m_status;
    if (m_prompter.waitDialogOpen())
        line += QCoreApplication::translate("zmcli::CliSession", " - Подключите модем");
    if (m_progressVisible)
        line += QStringLiteral(" %1%").arg(m_progressPosition);
    if (line == m_drawn)
        return;
    m_drawn = line;
    const QByteArray bytes = "\r" + line.toUtf8() + "\x1b[K";
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

void CliSession::clearProgress()
{
    if (m_drawn.isEmpty())
        return;
    m_drawn.clear();
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
}

} // namespace zmcli
