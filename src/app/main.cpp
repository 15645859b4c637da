// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"
#include "app/ConfForm.h"
#include "app/ProgramState.h"
#include "core/Language.h"
#include "core/RuntimeDir.h"
#include "core/StopSignals.h"
#include "terminal/TerminalForm.h"

#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

int main(int argc, char **argv)
{
    // The same runtime folder as zmconf-cli and zmsim, without Qt's warning.
    zm::settleRuntimeDir();
    zm::Application app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Configurator for ZM-21 and ZM-23 radio modems."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("Open serial port <name> at start (e.g. ttyUSB0); auto: find the modem."),
        QStringLiteral("name"));
    parser.addOption(portOption);
    const QCommandLineOption langOption(
        QStringLiteral("lang"),
        QStringLiteral(
            "Language of the window: ru or en (default: from the locale; Russian for ru_*, C, POSIX "
            "or none, English for any other)."),
        QStringLiteral("ru|en"));
    parser.addOption(langOption);
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QStringLiteral("Open this configuration file (.cfg) once the window is shown."),
        QStringLiteral("[file]"));
    parser.process(app);
    std::optional<zm::Language> language = zm::languageForLocale(zm::messagesLocale());
    if (parser.isSet(langOption)) {
        language = zm::parseLanguage(parser.value(langOption));
        if (!language) {
            std::fputs("zmconf: --lang takes ru or en\n", stderr);
            return 2;
        }
    }
    zm::installTranslations(*language);

    try {
        auto state = std::make_unique<ProgramState>();
        auto form = std::make_unique<TConfForm>(*state);
        auto terminal = std::make_unique<TTerminalForm>(form.get(), state->Terminal);
        form->setTerminal(terminal.get());
        if (parser.isSet(portOption))
            form->setStartPort(parser.value(portOption));
        if (const QStringList files = parser.positionalArguments(); !files.isEmpty())
            form->setStartFile(files.first());
        form->show();
        // Shutting the port down below still delivers events: the window may be gone.
        const zm::StopSignals stopSignals([&form] {
            if (form)
                form->closeForSignal();
        });
        app.exec();
        // Windows go first, then the program-wide state.
        form->shutdown();
        terminal.reset();
        form.reset();
        state.reset();
    } catch (const std::exception &e) {
        zm::Application::showException(e.what());
    } catch (...) {
        zm::Application::showException("unknown exception");
    }
    return 0;
}
