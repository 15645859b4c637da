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

// Settles the window language from the locale and the raw arguments, then parses the command line,
// builds the state, main window and terminal, and runs the event loop. The language comes first
// because the parser's texts are translated as the options are made. A port or file named on the
// command line is only handed to the form before it is shown. After the loop ends, shutdown runs
// while the windows still exist, and then the objects are destroyed in the reverse of their
// building order.
int main(int argc, char **argv)
{
    // The same runtime folder as zmconf-cli and zmsim, without Qt's warning.
    zm::settleRuntimeDir();
    zm::Application app(argc, argv);
    // The help and the parser's own errors come in the window's language,
    // which --lang may choose: it is looked for before the options are made.
    std::optional<zm::Language> language = zm::languageForLocale(zm::messagesLocale());
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // What follows a bare "--" is positional, so a file named "--lang=x" placed after it does
        // not change the language.
        if (argument == QLatin1String("--"))
            break;
        QString word;
        if (argument == QLatin1String("--lang"))
            word = arguments.value(i + 1);
        else if (argument.startsWith(QLatin1String("--lang=")))
            word = argument.mid(7);
        else
            continue;
        // Each --lang is checked and a later one replaces an earlier one. "--lang ru" takes the
        // next argument as its word; the loop then meets "ru" itself and passes over it.
        language = zm::parseLanguage(word);
        if (!language) {
            const QByteArray text =
                QCoreApplication::translate("zmconf", "zmconf: --lang принимает ru или en\n").toLocal8Bit();
            std::fputs(text.constData(), stderr);
            return 2;
        }
    }
    zm::installTranslations(*language);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("zmconf", "Конфигуратор радиомодемов ЗМ-21 и ЗМ-23."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QCoreApplication::translate(
            "zmconf",
            "Открыть при запуске последовательный порт <имя> (например, ttyUSB0); auto — найти модем."),
        QCoreApplication::translate("zmconf", "имя"));
    parser.addOption(portOption);
    const QCommandLineOption langOption(
        QStringLiteral("lang"),
        QCoreApplication::translate(
            "zmconf", "Язык окна: ru или en (по умолчанию по локали: русский для ru_*, C, POSIX "
                      "или без локали, английский для любой другой)."),
        QStringLiteral("ru|en"));
    parser.addOption(langOption);
    parser.addPositionalArgument(
        QCoreApplication::translate("zmconf", "файл"),
        QCoreApplication::translate("zmconf",
                                    "Открыть этот файл конфигурации (.cfg), когда окно будет показано."),
        QCoreApplication::translate("zmconf", "[файл]"));
    // Ends the process itself for --help, --version or a bad option, so no window or program state
    // exists yet at that point.
    parser.process(app);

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
            // reset() below empties the pointer before it deletes the form, so a signal arriving
            // during that destruction finds null here.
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
