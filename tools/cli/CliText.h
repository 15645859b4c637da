// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "terminal/TerminalText.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QStringList>

namespace zmcli {

// The tool's own messages (usage errors, help, progress, summaries) are
// written here in English, unlike the dialogue's, which are Russian as the
// window writes them; both catalogues carry them, so they follow the language
// chosen as the window's texts do. What scripts parse - JSON, the PASS/FAIL
// tokens, the result words, the ports listing - never goes through here.
class Cli {
    Q_DECLARE_TR_FUNCTIONS(zmcli::Cli)
};

// Text for the user's terminal: every control byte but the line breaks shows
// as its symbol, as in the terminal window, so a modem's bytes in a message
// (an escape sequence in its version, say) can never steer the terminal.
inline QString terminalText(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = zm::terminal::visibleControls(line);
    return lines.join(QLatin1Char('\n'));
}

// A model name or version as the modem gave it (Windows-1251), shown alike.
inline QString modemText(QByteArrayView bytes)
{
    return zm::terminal::visibleText(bytes);
}

} // namespace zmcli
