// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SerialTypes.h"

#include <QByteArray>

#include <optional>

// The only way the modem dialogue reaches the serial line. The port manager
// implements it; dialogue tests use a fake that records every byte.
namespace zm {

// The chosen port's name, or none: no name stands for "none".
using PortChoice = std::optional<QByteArray>;

class ILine {
public:
    virtual ~ILine() = default;
    // Writes length bytes (nothing while no port is open) and echoes them to
    // the terminal as sent.
    virtual void Send(const char *text, unsigned length) = 0;
    // Makes the line use these settings, reopening an open port only when one
    // differs. Returns whether the port was open when the call began.
    virtual bool SetLineParams(int baudRate, TCommStopBits stopBits, TCommParity parity) = 0;
    // Empty while no port is chosen.
    virtual PortChoice PortName() const = 0;
};

} // namespace zm
