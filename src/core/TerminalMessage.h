// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <cstdint>
#include <memory>

// One block of serial traffic as the port manager hands it to the terminal.
// The terminal owns it from then on.
struct TerminalMessage {
    QByteArray text;          // the block's bytes (Windows-1251), as sent or received
    std::uint32_t length = 0; // number of bytes in text
    std::uint8_t kind = 0;    // 1 received, 2 sent
};

enum : std::uint8_t { kMessageReceived = 1, kMessageSent = 2 };

namespace zm {

// What the port manager needs of the terminal window.
class ITerminalSink {
public:
    virtual ~ITerminalSink() = default;
    virtual void AddMessage(std::unique_ptr<TerminalMessage> message) = 0;
    virtual void showTerminal() = 0;
    virtual void hideTerminal() = 0;
};

} // namespace zm
