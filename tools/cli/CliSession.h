// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CliPrompter.h"
#include "config/ConfigSnapshot.h"

#include "dialogue/DialogueHost.h"
#include "dialogue/DialogueState.h"
#include "dialogue/Outcome.h"
#include "params/ParamSet.h"
#include "session/ModemSession.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class QEventLoop;

namespace zmcli {

using zm::ConfigSnapshot;

enum class Operation { Identify, Read, Write, Reset };

struct SessionOptions {
    Operation operation = Operation::Identify;
    QByteArray port;
    QString inputFile;  // write: the .cfg to send
    QString outputFile; // read, reset: where the .cfg goes; empty = stdout
    bool verify = false;
    int timeoutMs = 10000; // for the modem to answer at all
    bool keepGoing = false;
    bool progress = false; // keep a status and percentage line on stderr
    // false: identify prints nothing, and read and reset write no .cfg to
    // stdout (a file named by outputFile is still written); the caller takes
    // what it needs from the accessors below.
    bool printResult = true;
};

// One run of the GUI's modem session without windows: the port manager
// opens the port, the send timer ticks every 333 ms as in the main window,
// the operation's queries are queued as its button would queue them, and the
// result goes to stdout or a file. The parameters are the window's values,
// without any control.
//
// The session always ends by sending the modem back to data mode ("ATO")
// when it is in command mode - on success, on failure and on SIGINT/SIGTERM -
// and waits until that command has left the transmitter.
class CliSession : public QObject, public zm::ISessionHost {
    Q_OBJECT
public:
    explicit CliSession(const SessionOptions &options, QObject *parent = nullptr);
    ~CliSession() override;

    // Runs the session to its end; returns the process's exit code.
    int run();

    // zm::ISessionHost
    bool mayIdle(int ticks) override;
    void requestQuit() override;
    int report(const zm::Outcome &outcome) override;

    // After run(): the modem's model and version once identified, and its
    // settings as last read (read, reset, write --verify), or what the file
    // of a write held.
    bool identified() const { return m_identified; }
    ConfigSnapshot identity() const;
    bool settingsRead() const { return m_settingsRead; }
    const ConfigSnapshot &modemSettings() const { return m_modemSettings; }
    const ConfigSnapshot &fileSettings() const { return m_fileSettings; }
    // The first command given up (its command, reply, setting and caption),
    // the model of a modem refused as unsupported or as not the file's, and
    // the values the modem reported its model does not have: what a failure
    // is named by.
    const zm::Outcome *givenUp() const { return m_givenUp ? &*m_givenUp : nullptr; }
    QByteArray unsupportedModel() const { return m_unsupportedModel; }
    bool otherModel() const { return m_otherModel; }
    QByteArray fileModel() const { return m_fileModel ? zm::modelName(*m_fileModel) : QByteArray(); }
    const SettingIssues &refusedValues() const { return m_state.RefusedValues; }
    bool portLost() const { return m_portLost; }
    // The caption of the setting with these letters ("*R"; "*A"/"A" for the
    // address list) as the model's table has it, in whichever language the
    // messages are: what the JSON shows, as it shows the settings' captions.
    QString tableCaption(const QByteArray &letters) const;
    bool modemLost() const { return m_modemLost; }

private:
    void afterTick();
    void afterReply();
    void portChanged(bool reopened);
    void evaluate();
    void operationDone();
    bool writeResult();
    int countVerifyDifferences();
    void finish(int code);
    void quitNow();
    void interrupted(int signal);
    void drawProgress();
    void clearProgress();

    SessionOptions m_options;
    CliPrompter m_prompter;
    DialogueState m_state;
    ParamSet m_params;
    std::unique_ptr<zm::ModemSession> m_session;
    QEventLoop *m_loop = nullptr;
    QDeadlineTimer m_answerDeadline{QDeadlineTimer::Forever};

    std::optional<zm::Model> m_fileModel;
    std::optional<zm::Outcome> m_givenUp;
    QByteArray m_unsupportedModel;
    std::array<QByteArray, kParamSlots> m_written;
    QByteArray m_writtenList;
    ConfigSnapshot m_fileSettings;
    ConfigSnapshot m_modemSettings;
    bool m_settingsRead = false;

    bool m_running = false;  // the event loop is up
    bool m_answered = false; // the modem has been in command mode
    bool m_identified = false;
    bool m_started = false; // the current operation's first query went out
    bool m_verifying = false;
    bool m_resetQueued = false;
    bool m_portLost = false;
    // What the dialogue reported.
    bool m_commandGivenUp = false; // a command was left out after three failures
    bool m_modemLost = false;      // a presence check went unanswered
    bool m_noPort = false;         // an operation was asked for with no port chosen
    bool m_unsupportedModem = false;
    bool m_leftAlready = false; // the dialogue itself sent "ATO"
    bool m_otherModel = false;
    bool m_finishing = false;
    bool m_leaving = false; // "ATO" is on its way out
    bool m_quit = false;
    int m_exitCode = 0;

    QString m_status;
    bool m_progressVisible = false;
    int m_progressPosition = 0;
    QString m_drawn;
};

} // namespace zmcli
