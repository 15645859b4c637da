// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ConfForm.h"
#include "app/ProgramState.h"
#include "support/RecordingPrompter.h"
#include "terminal/TerminalForm.h"

#include <memory>

namespace zm::test {

// The main window and its terminal as zmconf builds them (in the language
// installed before), shown, with a recording prompter; shut down as the
// program does.
struct WindowRig {
    ProgramState state;
    std::unique_ptr<TConfForm> form;
    std::unique_ptr<TTerminalForm> terminal;
    RecordingPrompter prompter;

    WindowRig()
    {
        form = std::make_unique<TConfForm>(state);
        terminal = std::make_unique<TTerminalForm>(form.get(), state.Terminal);
        form->setTerminal(terminal.get());
        form->setPrompter(&prompter);
        form->show();
    }
    ~WindowRig()
    {
        form->shutdown();
        terminal.reset();
        form.reset();
    }
    WindowRig(const WindowRig &) = delete;
    WindowRig &operator=(const WindowRig &) = delete;
};

} // namespace zm::test
