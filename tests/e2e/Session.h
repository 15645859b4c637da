// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Application.h"
#include "app/ConfForm.h"
#include "app/ProgramState.h"
#include "support/RecordingPrompter.h"
#include "support/WindowRig.h"
#include "terminal/TerminalForm.h"

#include <QString>
#include <QStringList>
#include <QTest>
#include <memory>

// The program as its entry point builds it, in this process: the program-wide
// state, the main window, the terminal window after it, and boxes answered
// from a script instead of shown. Nothing is faked below the boxes: the real
// send timer, dialogue, port manager and serial threads talk to a zmsim.
namespace zm::e2e {

class SimProcess;

// Generous bound for anything the dialogue does within a few ticks.
inline constexpr int kWaitMs = 15000;

// Before the application object exists: the offscreen platform and private
// XDG folders when the test runs outside CTest, a 0700 runtime folder, and
// no virtual-port links left over from an earlier run.
void prepareEnvironment();

class Session {
public:
    Session();
    // Windows first (port closed, terminal, main window), then the state,
    // in the order the program ends.
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Shows the main window (its first show makes the port manager).
    bool show();
    // Chooses the simulator's port as a click in " Порт " would.
    bool choosePort(const SimProcess &sim);
    // Command mode, nothing outstanding or queued, "Модем готов" shown.
    bool waitReady(int ms = kWaitMs);
    // The same, after a run in which a command was given up: the status shows
    // the idle state, which may be the red note of an incomplete write or reset,
    // or of a write the modem did not take.
    bool waitIdle(int ms = kWaitMs);

    // One control as the operator sees it, "Name=text", with " (disabled)"
    // added for a control that cannot be used. "#n" names the parameter in
    // slot n and gives its command (for the settings without a control).
    QString describe(const QString &name) const;
    // describe() for every name of "Name=..." entries, in the same order.
    QStringList describeLike(const QStringList &expected) const;

    // Sets every parameter and the address list from a settings text in the
    // modem's own format, as a read would.
    void takeSettings(const QByteArray &text);

    // The main window as the operator uses it.
    test::Window window() const { return test::Window(*form); }

    ProgramState state;
    test::RecordingPrompter prompter;
    std::unique_ptr<TConfForm> form;
    std::unique_ptr<TTerminalForm> terminal;
};

} // namespace zm::e2e

// A test program whose application object is the configurator's own.
#define ZM_E2E_MAIN(TestClass)                                                                               \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        zm::e2e::prepareEnvironment();                                                                       \
        zm::Application app(argc, argv);                                                                     \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
