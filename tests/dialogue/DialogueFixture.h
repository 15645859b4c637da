// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogue/DialogueHost.h"
#include "dialogue/ModemDialogue.h"
#include "dialogue/OutcomeText.h"
#include "params/ParamSet.h"
#include "support/RecordingPrompter.h"

#include <QColor>
#include <QList>
#include <memory>

namespace zm::test {

// Records every byte the dialogue sends, one entry per Send call.
class FakeLine : public ILine {
public:
    QList<QByteArray> sent;
    bool open = true;
    PortChoice name = QByteArrayLiteral("ttyFAKE0");
    void Send(const char *text, unsigned length) override { sent.append(QByteArray(text, length)); }
    bool SetLineParams(int, TCommStopBits, TCommParity) override { return open; }
    PortChoice PortName() const override { return name; }
};

// Words every outcome into a box for the prompter, as the window does.
class FakeHost : public zm::IDialogueHost {
public:
    IPrompter *prompter = nullptr;
    bool timerRunning = true;
    int quitRequests = 0;
    bool mainEnabled = true;
    bool modemMenuEnabled = true;
    QString status;
    QColor colour;
    bool progressVisible = false;
    int progress = -1;
    QString panel;
    void startSendTimer() override { timerRunning = true; }
    void stopSendTimer() override
    {
        timerRunning = false;
        asleep = 0;
    }
    // Off unless a test sleeps: then the idle ticks offered are let pass on
    // the rig's beat (see DialogueRig::beat) instead of being ticked.
    bool sleeps = false;
    int asleep = 0;
    int slept = 0;
    int wakes = 0;
    bool sleepSendTimer(int ticks) override
    {
        if (!sleeps || !timerRunning)
            return false;
        asleep = ticks;
        slept = 0;
        return true;
    }
    int wakeSendTimer() override
    {
        ++wakes;
        asleep = 0;
        return slept;
    }
    void requestQuit() override { ++quitRequests; }
    void setMainWindowEnabled(bool e) override { mainEnabled = e; }
    void setModemMenuEnabled(bool e) override { modemMenuEnabled = e; }
    void showStatus(const QString &t, zm::StatusColour c) override
    {
        status = t;
        colour = QColor(c.red, c.green, c.blue);
    }
    void showProgress(bool v, int p) override
    {
        progressVisible = v;
        progress = v ? p : -1;
    }
    void setModelPanel(const QString &t) override { panel = t; }
    QString operation;
    bool stoppable = false;
    void showOperation(const QString &t, bool s) override
    {
        operation = t;
        stoppable = s;
    }
    int report(const Outcome &outcome) override
    {
        outcomes.append(outcome);
        return showOutcome(*prompter, outcome);
    }
    QList<Outcome> outcomes;
};

// A fresh dialogue per test: ZM-21 parameters, a fake line with a port
// chosen, a recording prompter and a private error log.
struct DialogueRig {
    ParamSet params;
    DialogueState state;
    FakeHost host;
    RecordingPrompter prompter;
    FakeLine line;
    std::unique_ptr<ModemDialogue> dialogue;
    QList<int> waits;

    explicit DialogueRig(const QString &logPath)
    {
        params.setPrompter(&prompter);
        host.prompter = &prompter;
        BuildZM21Params(params);
        dialogue = std::make_unique<ModemDialogue>(state, params, host, prompter);
        dialogue->setLine(&line);
        dialogue->setErrorLogPath(logPath);
        dialogue->setTimestampSource([] { return QByteArray("15.12.2026  10:20:30"); });
        dialogue->setWaiter([this](int ms) { waits.append(ms); });
    }

    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            dialogue->OnModemSendTimer();
    }
    // One beat of the 333 ms clock: a tick, unless the host sleeps through
    // it; returns whether the dialogue ticked.
    bool beat()
    {
        if (host.asleep > host.slept) {
            ++host.slept;
            return false;
        }
        host.asleep = 0;
        tick();
        return true;
    }
    void reply(const QByteArray &bytes)
    {
        QByteArray copy = bytes;
        unsigned length = static_cast<unsigned>(copy.size());
        dialogue->ParseReply(copy.data(), &length);
    }
    // Poll, "OK", then the identification: the modem is in command mode.
    void connect(const QByteArray &ident = "\r\nZM-21 v1.40\r\n")
    {
        tick();
        reply("\r\nOK\r\n");
        reply(ident);
        line.sent.clear();
    }
};

} // namespace zm::test
