// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliPrompter.h"
#include "CliSession.h"
#include "ExitCodes.h"

#include "comm/SerialDevice.h"
#include "config/ConfigFile.h"
#include "params/ParamSet.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLoggingCategory>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

using namespace zmcli;

namespace {

const char kDescription[] =
    "Reads, writes and factory-resets ZM-21 and ZM-23 radio modems from scripts and production lines,\n"
    "with the same modem dialogue as the zmconf window.\n"
    "\n"
    "Commands:\n"
    "  ports                          list the serial ports, one a line: name, available|busy|denied,\n"
    "                                 and a text: why it cannot be opened, the device's description\n"
    "  identify                       wait for the modem and print its model and version\n"
    "  read [-o FILE]                 read the settings and write them as a .cfg (stdout by default)\n"
    "  write FILE [--verify]          write a .cfg into the modem and store it there; --verify reads\n"
    "                                 it back and fails on any difference\n"
    "  reset [-o FILE]                restore the factory settings and write the read-back .cfg\n"
    "  defaults --model ZM-21|ZM-23 [-o FILE]\n"
    "                                 the factory .cfg of a model, without a modem\n"
    "identify, read, write and reset need --port.\n"
    "\n"
    "Exit codes:\n"
    "  0    done\n"
    "  1    a command was given up after three tries, or --verify found a difference\n"
    "  2    usage error\n"
    "  3    no modem answered within --timeout, or the modem stopped answering\n"
    "  4    port error: no such port, busy, no permission, unplugged\n"
    "  5    file error: unreadable file, file of no or of another model, unsupported modem\n"
    "  130  interrupted by SIGINT or SIGTERM (the modem is sent back to data mode first)";

void printErr(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

int usageError(const QString &text)
{
    printErr(QStringLiteral("zmconf-cli: ") + text);
    printErr(QStringLiteral("Try 'zmconf-cli --help'."));
    return ExitUsage;
}

int listPorts()
{
    for (const zm::SerialDeviceStruct &port : TSerialDevice::ListPorts()) {
        QString text = port.Description;
        if (!port.Reason.isEmpty())
            text = text.isEmpty() ? port.Reason : port.Reason + QStringLiteral("; ") + text;
        text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        const char *state = port.Available ? "available" : port.Error == EBUSY ? "busy" : "denied";
        const QByteArray line = port.Name + '\t' + state + '\t' + text.toUtf8() + '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    }
    return std::fflush(stdout) == 0 ? ExitDone : ExitFileError;
}

int printDefaults(const QByteArray &model, const QString &output)
{
    QWidget hidden;
    CliPrompter prompter(false);
    ParamControls controls;
    controls.substituteParent = &hidden;
    controls.prompter = &prompter;
    ParamSet params;
    if (model == "ZM-23")
        BuildZM23Params(params, controls);
    else
        BuildZM21Params(params, controls);
    bool ok = false;
    QString reason;
    if (output.isEmpty()) {
        const QByteArray text = ConfigFileText(params);
        ok = std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout) ==
                 static_cast<size_t>(text.size()) &&
             std::fflush(stdout) == 0;
    } else {
        ok = SaveConfigFile(output, params, &reason);
    }
    DestroyParams(params);
    if (!ok)
        prompter.note(output.isEmpty() ? QStringLiteral("cannot write stdout")
                                       : QStringLiteral("cannot write %1: %2").arg(output, reason));
    return ok ? ExitDone : ExitFileError;
}

} // namespace

int main(int argc, char **argv)
{
    // Parameters live on (hidden) widgets, so a QApplication is needed; it
    // must never need a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zmconf-cli"));
    QApplication::setApplicationVersion(QStringLiteral(ZM_VERSION));
    // stderr carries what the window would show in its boxes; the libraries'
    // informational logging stays out of it (QT_LOGGING_RULES still wins).
    QLoggingCategory::setFilterRules(QStringLiteral("zmconf.*.info=false"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("Serial port <name> from the ports list (e.g. ttyUSB0)."),
        QStringLiteral("name"));
    const QCommandLineOption outputOption(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                          QStringLiteral("Write the .cfg to <file> instead of stdout."),
                                          QStringLiteral("file"));
    const QCommandLineOption verifyOption(QStringLiteral("verify"),
                                          QStringLiteral("write: read the settings back and compare."));
    const QCommandLineOption modelOption(QStringLiteral("model"), QStringLiteral("defaults: ZM-21 or ZM-23."),
                                         QStringLiteral("model"));
    const QCommandLineOption timeoutOption(
        QStringLiteral("timeout"), QStringLiteral("How long to wait for the modem to answer (default 10)."),
        QStringLiteral("seconds"), QStringLiteral("10"));
    const QCommandLineOption keepGoingOption(
        QStringLiteral("keep-going"),
        QStringLiteral("Go on with the next command when one is given up (the exit code is still 1)."));
    const QCommandLineOption quietOption(QStringLiteral("quiet"),
                                         QStringLiteral("No progress line on stderr."));
    parser.addOptions(
        {portOption, outputOption, verifyOption, modelOption, timeoutOption, keepGoingOption, quietOption});
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("ports, identify, read, write, reset or defaults."),
                                 QStringLiteral("<command> [FILE]"));

    if (!parser.parse(QApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption))
        parser.showHelp(ExitDone);
    if (parser.isSet(versionOption))
        parser.showVersion();

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(QStringLiteral("no command given"));
    const QString command = positional.first();
    const bool isWrite = command == QStringLiteral("write");
    const qsizetype wanted = isWrite ? 2 : 1;
    if (isWrite && positional.size() < 2)
        return usageError(QStringLiteral("write needs the .cfg FILE to write"));
    if (positional.size() > wanted)
        return usageError(QStringLiteral("unexpected argument '%1'").arg(positional.at(wanted)));

    const bool session = command == QStringLiteral("identify") || command == QStringLiteral("read") ||
                         isWrite || command == QStringLiteral("reset");
    if (!session && command != QStringLiteral("ports") && command != QStringLiteral("defaults"))
        return usageError(QStringLiteral("unknown command '%1'").arg(command));

    // Options that do not belong to the command are refused rather than
    // ignored: a script that passes them expects something to happen.
    auto refuse = [&](const QCommandLineOption &option, bool allowed) {
        return !allowed && parser.isSet(option);
    };
    const bool takesOutput = command == QStringLiteral("read") || command == QStringLiteral("reset") ||
                             command == QStringLiteral("defaults");
    for (const auto &[option, allowed] :
         {std::pair{&portOption, session}, std::pair{&outputOption, takesOutput},
          std::pair{&verifyOption, isWrite}, std::pair{&modelOption, command == QStringLiteral("defaults")},
          std::pair{&timeoutOption, session}, std::pair{&keepGoingOption, session}}) {
        if (refuse(*option, allowed))
            return usageError(
                QStringLiteral("--%1 does not apply to %2").arg(option->names().constLast(), command));
    }

    if (command == QStringLiteral("ports"))
        return listPorts();
    if (command == QStringLiteral("defaults")) {
        const QString model = parser.value(modelOption);
        if (model != QStringLiteral("ZM-21") && model != QStringLiteral("ZM-23"))
            return usageError(QStringLiteral("defaults needs --model ZM-21 or --model ZM-23"));
        return printDefaults(model.toLatin1(), parser.value(outputOption));
    }

    if (!parser.isSet(portOption) || parser.value(portOption).isEmpty())
        return usageError(QStringLiteral("%1 needs --port NAME").arg(command));
    bool numberOk = false;
    const double seconds = parser.value(timeoutOption).toDouble(&numberOk);
    if (!numberOk || !(seconds > 0) || seconds > 86400)
        return usageError(QStringLiteral("--timeout needs a number of seconds above 0"));

    SessionOptions options;
    options.operation = command == QStringLiteral("identify") ? Operation::Identify
                        : command == QStringLiteral("read")   ? Operation::Read
                        : isWrite                             ? Operation::Write
                                                              : Operation::Reset;
    options.port = parser.value(portOption).toLocal8Bit();
    if (isWrite)
        options.inputFile = positional.at(1);
    options.outputFile = parser.value(outputOption);
    options.verify = parser.isSet(verifyOption);
    options.timeoutMs = static_cast<int>(seconds * 1000);
    options.keepGoing = parser.isSet(keepGoingOption);
    options.progress = !parser.isSet(quietOption) && ::isatty(STDERR_FILENO);

    CliSession cliSession(options);
    return cliSession.run();
}
