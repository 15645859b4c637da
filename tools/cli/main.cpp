// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliPrompter.h"
#include "CliText.h"
#include "DiffCommand.h"
#include "ExitCodes.h"
#include "MultiPort.h"
#include "PortRun.h"
#include "ReportCommand.h"
#include "Request.h"
#include "Station.h"

#include "comm/SerialDevice.h"
#include "config/ConfigFile.h"
#include "core/Language.h"
#include "core/RuntimeDir.h"
#include "params/ParamSet.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLoggingCategory>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <unistd.h>

using namespace zmcli;

namespace {

// Cli::tr() looks the text up at the moment of the call, so the help comes in whatever language is
// installed then. Options::addTo() calls this once for each parser, and the table in it has to be
// kept in step by hand with the command names that main() compares.
QString description()
{
    // The adjacent literals join into one string, so the whole table goes through Cli::tr() as a
    // single text, and its columns hold only as long as each line keeps its own spaces.
    return Cli::tr(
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
        "  check FILE                     read the modem and list every setting that differs from FILE\n"
        "  diff A B                       list every setting that differs between A and B, each a .cfg\n"
        "                                 or a port (a name from the ports list or a /dev/... path)\n"
        "  station FILE [--verify] [--report PATH] [--station NAME] [--operator NAME]\n"
        "          [--serial-from stdin|prompt] [--require-version [>=]V1.40] [--stop-after N]\n"
        "          [--allow-missing] [--timeout SECONDS]\n"
        "                                 production line: write FILE (read once, at start) into every\n"
        "                                 modem that appears, START and PASS, FAIL, NO-ANSWER or\n"
        "                                 INTERRUPTED per unit, until Ctrl+C\n"
        "  report FILE... [--csv]         counts per station and shift of station reports, or CSV rows\n"
        "  defaults --model ZM-21|ZM-23 [-o FILE]\n"
        "                                 the factory .cfg of a model, without a modem\n"
        "identify, read, write, reset and check need --port (a name from the ports list, or a path\n"
        "to the device such as /dev/ttyUSB0 or /dev/serial/by-id/...). --port may be given several\n"
        "times, or --all for every available port that answers: the ports are served at once, one\n"
        "result line (or JSON object) each, and the exit code is the worst of theirs.\n"
        "\n"
        "Exit codes:\n"
        "  0    done; diff and check: no difference\n"
        "  1    a command was given up after three tries, --verify found a difference,\n"
        "       or diff and check found one\n"
        "  2    usage error\n"
        "  3    no modem answered within --timeout, or the modem stopped answering\n"
        "  4    port error: no such port, busy, no permission, unplugged\n"
        "  5    file error: unreadable file, file of no or of another model, unsupported modem\n"
        "  130  interrupted by SIGINT, SIGTERM, SIGHUP or SIGPIPE (the modem is sent back to data mode\n"
        "       first)");
}

// The options with their help in the language installed when they are made.
struct Options {
    // May be repeated, so main() reads it with values(), which gives every occurrence in the order
    // typed, and not with value(), which gives the last one alone.
    QCommandLineOption port{
        QStringLiteral("port"),
        Cli::tr("Serial port <name> from the ports list (e.g. ttyUSB0), or the device's "
                "path (/dev/ttyUSB0, /dev/serial/by-id/...); may be given several times."),
        Cli::tr("name")};
    QCommandLineOption all{QStringLiteral("all"), Cli::tr("Every available port whose modem answers.")};
    // The long name stands last on purpose of the refusal message in main(), which prints
    // names().constLast(): a misplaced -o is reported as --output.
    QCommandLineOption output{
        QStringList{QStringLiteral("o"), QStringLiteral("output")},
        Cli::tr("Write the .cfg to <file> instead of stdout; {port} in it stands for the port's name."),
        Cli::tr("file")};
    QCommandLineOption verify{QStringLiteral("verify"),
                              Cli::tr("write, station: read the settings back and compare.")};
    QCommandLineOption json{
        QStringLiteral("json"),
        Cli::tr("identify, read, write, reset, check, diff: print one JSON object a port on stdout.")};
    QCommandLineOption report{QStringLiteral("report"),
                              Cli::tr("station: append one JSON line a unit to <file>."), Cli::tr("file")};
    QCommandLineOption station{
        QStringLiteral("station"),
        Cli::tr("station: the name the report gives this station (default: the host name)."),
        Cli::tr("name")};
    // Not called after its option, because operator is a C++ keyword.
    QCommandLineOption operatorName{QStringLiteral("operator"),
                                    Cli::tr("station: the operator's name, in every report line."),
                                    Cli::tr("name")};
    // The value's name is left out of translation: stdin and prompt are the very words to type.
    // The parser takes any value here, and main() compares it with the two.
    QCommandLineOption serialFrom{
        QStringLiteral("serial-from"),
        Cli::tr("station: read each unit's label (serial number) from stdin, one a line, in the order "
                "the units answer; prompt also asks for each on stderr."),
        QStringLiteral("stdin|prompt")};
    QCommandLineOption requireVersion{QStringLiteral("require-version"),
                                      Cli::tr("station: FAIL a unit of other firmware (V1.40, or >=V1.40)."),
                                      Cli::tr("version")};
    // Has no default value. main() converts it only when it was given and otherwise leaves the
    // request's field as it was constructed.
    QCommandLineOption stopAfter{QStringLiteral("stop-after"),
                                 Cli::tr("station: stop the line after <n> units failed one after another."),
                                 Cli::tr("n")};
    QCommandLineOption allowMissing{
        QStringLiteral("allow-missing"),
        Cli::tr("station: start even though FILE lacks settings (they get the factory values).")};
    QCommandLineOption csv{QStringLiteral("csv"), Cli::tr("report: one CSV row a unit.")};
    QCommandLineOption model{QStringLiteral("model"), Cli::tr("defaults: ZM-21 or ZM-23."), Cli::tr("model")};
    // The default is text, as the parser keeps it: value() returns "10" when the option is absent,
    // so main() converts a number in either case and needs isSet() to know whether somebody typed
    // it.
    QCommandLineOption timeout{QStringLiteral("timeout"),
                               Cli::tr("How long to wait for the modem to answer (default 10)."),
                               Cli::tr("seconds"), QStringLiteral("10")};
    QCommandLineOption keepGoing{
        QStringLiteral("keep-going"),
        Cli::tr("Go on with the next command when one is given up (the exit code is still 1).")};
    QCommandLineOption quiet{QStringLiteral("quiet"),
                             Cli::tr("No progress line and no success line on stderr.")};
    // The first reading in main() acts on it. The second parser has to know it as well, or parse()
    // would fail there on an unknown option.
    QCommandLineOption lang{
        QStringLiteral("lang"),
        Cli::tr("Language of the messages: ru or en (default: from the locale; Russian for "
                "ru_*, C, POSIX or none, English for any other)."),
        QStringLiteral("ru|en")};

    // Called on two parsers in one run, hence const and without any state of its own. The help and
    // version options added here are asked for by name in main(), since parse() does not act on
    // them.
    void addTo(QCommandLineParser &parser) const
    {
        parser.setApplicationDescription(description());
        parser.addHelpOption();
        parser.addVersionOption();
        // An option missing from this list is unknown to the parser, and using it becomes a usage
        // error. The order is also the order in the help.
        parser.addOptions({port, all, output, verify, json, report, station, operatorName, serialFrom,
                           requireVersion, stopAfter, allowMissing, csv, model, timeout, keepGoing, quiet,
                           lang});
        // This only feeds the help text. The parser does not check the number or the spelling of
        // positional arguments; main() does both.
        parser.addPositionalArgument(
            Cli::tr("command"),
            Cli::tr("ports, identify, read, write, reset, check, diff, station, report or defaults."),
            Cli::tr("<command> [FILE | A B | FILE...]"));
    }
};

// Text goes out as UTF-8 whatever the locale's encoding is, with the newline in the same fwrite()
// as the text.
void printErr(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

// Gives the exit code back so that a check in main() can report and leave in one statement, as in
// "return usageError(...)".
int usageError(const QString &text)
{
    printErr(QStringLiteral("zmconf-cli: ") + text);
    printErr(Cli::tr("Try 'zmconf-cli --help'."));
    return ExitUsage;
}

// Prints three fields a line with a tab between them, for scripts to split. The state words are
// not translated, so a script sees the same ones under every --lang.
int listPorts()
{
    for (const zm::SerialDeviceStruct &port : TSerialDevice::ListPorts()) {
        QString text = port.Description;
        // The reason goes before the description: "in use" and "USB serial" give "in use; USB
        // serial", and either one alone stands without the semicolon.
        if (!port.Reason.isEmpty())
            text = text.isEmpty() ? port.Reason : port.Reason + QStringLiteral("; ") + text;
        // A tab or newline inside a description would add a field or a line to the output, so both
        // become blanks.
        text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // Error counts only for a port that is not available: EBUSY gives "busy", and every other
        // error, EACCES for one, gives "denied".
        const char *state = port.Available ? "available" : port.Error == EBUSY ? "busy" : "denied";
        const QByteArray line = port.Name + '\t' + state + '\t' + text.toUtf8() + '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    }
    // stdout is usually buffered when it is a file or a pipe, so a full disk may show no earlier
    // than this flush.
    return std::fflush(stdout) == 0 ? ExitDone : ExitFileError;
}

// Builds the model's parameters in memory and opens no port. An empty output means stdout; both
// ways end in the same exit code on failure.
int printDefaults(zm::Model model, const QString &output)
{
    CliPrompter prompter;
    ParamSet params;
    BuildModel(params, model);
    bool ok = false;
    zm::FileFailure failure;
    if (output.isEmpty()) {
        const QByteArray text = ConfigFileText(params);
        // Both halves are needed: fwrite() may only have filled the buffer, and fflush() tells
        // whether the bytes went out. A short fwrite() skips the flush and already counts as
        // failure.
        ok = std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout) ==
                 static_cast<size_t>(text.size()) &&
             std::fflush(stdout) == 0;
    } else {
        ok = SaveConfigFile(output, params, &failure, zm::FileWriter::Mode::Stream);
    }
    // Only the file branch hands `failure` over to be filled, so the message for stdout gives no
    // reason.
    if (!ok)
        prompter.note(output.isEmpty()
                          ? Cli::tr("cannot write stdout")
                          : Cli::tr("cannot write %1: %2").arg(output, zm::fileFailureText(failure)));
    return ok ? ExitDone : ExitFileError;
}

} // namespace

// Goes from the general to the particular: language, parsing, number of arguments, command name,
// options that fit the command, then their values. Each check returns before the run function of
// its command is called, so a usage error leaves the modems alone.
int main(int argc, char **argv)
{
    // No window and no display: the dialogue, the port manager and the
    // parameters need the Qt core alone.
    zm::settleRuntimeDir();
    // Has to exist before QCoreApplication::arguments() is called below.
    QCoreApplication app(argc, argv);
    // This name and the version after it are what showVersion() prints.
    QCoreApplication::setApplicationName(QStringLiteral("zmconf-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZM_VERSION));
    // stderr carries what the window would show in its boxes; the libraries'
    // informational logging stays out of it (QT_LOGGING_RULES still wins).
    QLoggingCategory::setFilterRules(QStringLiteral("zmconf.*.info=false"));

    // The language is known only once --lang is read, and the help and the
    // parser's own errors have to come in it: a first reading finds --lang,
    // the second, with every text in the language chosen, is the one used.
    std::optional<zm::Language> language = zm::languageForLocale(zm::messagesLocale());
    // Installed before --lang is looked at, so that a complaint about --lang itself also comes in
    // a language the user is likely to read.
    zm::installTranslations(*language);
    {
        // Options translates its texts while it is constructed. This set therefore stays in the
        // locale's language whatever is installed later, and it goes away with the block.
        const Options first;
        QCommandLineParser parser;
        first.addTo(parser);
        // The result is ignored on purpose: a mistake on the command line is found again by the
        // second parse and reported there in the chosen language.
        parser.parse(QCoreApplication::arguments());
        if (parser.isSet(first.lang)) {
            language = zm::parseLanguage(parser.value(first.lang));
            if (!language)
                return usageError(Cli::tr("--lang takes ru or en"));
            zm::installTranslations(*language);
        }
    }
    // Must come after the block above, as its help texts are fixed here. It also has to outlive
    // the references below and the table of pointers further down.
    const Options options;
    QCommandLineParser parser;
    options.addTo(parser);
    const QCommandLineOption &portOption = options.port;
    const QCommandLineOption &allOption = options.all;
    const QCommandLineOption &outputOption = options.output;
    const QCommandLineOption &verifyOption = options.verify;
    const QCommandLineOption &jsonOption = options.json;
    const QCommandLineOption &reportOption = options.report;
    const QCommandLineOption &modelOption = options.model;
    const QCommandLineOption &timeoutOption = options.timeout;
    const QCommandLineOption &keepGoingOption = options.keepGoing;
    const QCommandLineOption &quietOption = options.quiet;

    // parse() returns false on a mistake, where process() would print its own message and exit
    // with 1; this way the exit code is ExitUsage.
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    // showHelp() and showVersion() end the process and do not return. They stand before the check
    // for a command, so "zmconf-cli --help" alone works, and help wins when both are given.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(ExitDone);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(Cli::tr("no command given"));
    const QString command = positional.first();
    // Compares exactly, upper and lower case included: "Read" is not a command.
    auto is = [&command](const char *name) { return command == QLatin1String(name); };
    const bool isWrite = is("write");
    const bool takesFile = isWrite || is("check") || is("station");
    // Counts the command word too: "read" is 1, "write FILE" 2, "diff A B" 3. For report it equals
    // the number given, so the check for surplus arguments cannot fire. A command not known yet
    // gets 1, so "foo bar" is refused for 'bar' before 'foo' is looked at.
    const qsizetype wanted = is("report") ? positional.size() : takesFile ? 2 : is("diff") ? 3 : 1;
    if (is("report") && positional.size() < 2)
        return usageError(Cli::tr("report needs one or more station report FILEs"));
    if (takesFile && positional.size() < 2)
        return usageError(isWrite ? Cli::tr("%1 needs the .cfg FILE to write").arg(command)
                                  : Cli::tr("%1 needs the .cfg FILE to compare with").arg(command));
    if (is("diff") && positional.size() < 3)
        return usageError(Cli::tr("diff needs two sides: A B, each a .cfg FILE or a port"));
    // With n arguments allowed, index n is the first one too many: "read a b" has wanted 1 and
    // names 'a'.
    if (positional.size() > wanted)
        return usageError(Cli::tr("unexpected argument '%1'").arg(positional.at(wanted)));

    // These five share the end of main(), where they need --port or --all and go to runOnePort()
    // or runManyPorts().
    const bool session = is("identify") || is("read") || isWrite || is("reset") || is("check");
    if (!session && !is("ports") && !is("defaults") && !is("diff") && !is("station") && !is("report"))
        return usageError(Cli::tr("unknown command '%1'").arg(command));

    // Options that do not belong to the command are refused rather than
    // ignored: a script that passes them expects something to happen.
    const bool talks = session || is("diff") || is("station");
    const bool takesOutput = is("read") || is("reset") || is("defaults");
    // Pairs each option with whether this command takes it. "diff --port ttyUSB0" is refused here,
    // because diff names its sides as arguments. An option left out of the table is accepted with
    // every command, as --quiet and --lang are; a new one that belongs to some commands only needs
    // a pair here.
    for (const auto &[option, allowed] :
         {std::pair{&portOption, session || is("station")}, std::pair{&allOption, session},
          std::pair{&outputOption, takesOutput}, std::pair{&verifyOption, isWrite || is("station")},
          std::pair{&jsonOption, session || is("diff")}, std::pair{&reportOption, is("station")},
          std::pair{&modelOption, is("defaults")},
          std::pair{&timeoutOption, session || is("diff") || is("station")},
          std::pair{&options.station, is("station")}, std::pair{&options.operatorName, is("station")},
          std::pair{&options.serialFrom, is("station")}, std::pair{&options.requireVersion, is("station")},
          std::pair{&options.stopAfter, is("station")}, std::pair{&options.allowMissing, is("station")},
          std::pair{&options.csv, is("report")}, std::pair{&keepGoingOption, talks}}) {
        if (!allowed && parser.isSet(*option))
            return usageError(Cli::tr("--%1 does not apply to %2").arg(option->names().constLast(), command));
    }

    // ports, report and defaults return before a Request is built, as they need none of its
    // fields.
    if (is("ports"))
        return listPorts();
    if (is("report"))
        return runReportCommand(positional.mid(1), parser.isSet(options.csv));
    if (is("defaults")) {
        // The parser does not treat --model as required, so this is where a run without a
        // recognised model stops.
        const std::optional<zm::Model> model = zm::modelNamed(parser.value(modelOption).toLatin1());
        if (!model)
            return usageError(Cli::tr("defaults needs --model ZM-21 or --model ZM-23"));
        return printDefaults(*model, parser.value(outputOption));
    }

    Request request;
    request.command = command;
    // Names keep the order typed, and a repeated one is dropped: "--port ttyUSB0 --port ttyUSB0"
    // is one port and takes the single-port path below. The comparison is by text, so ttyUSB0 and
    // /dev/ttyUSB0 stay two entries.
    for (const QString &port : parser.values(portOption)) {
        if (port.isEmpty())
            return usageError(Cli::tr("--port needs a NAME"));
        const QByteArray name = port.toLocal8Bit();
        if (!request.ports.contains(name))
            request.ports.append(name);
    }
    request.all = parser.isSet(allOption);
    // Index 1 exists: commands with a FILE were refused above when they had fewer than two
    // arguments.
    if (takesFile)
        request.file = positional.at(1);
    // Holds exactly two entries, since the argument checks let diff through with three words only.
    if (is("diff"))
        request.sides = positional.mid(1);
    request.output = parser.value(outputOption);
    request.report = parser.value(reportOption);
    request.verify = parser.isSet(verifyOption);
    request.json = parser.isSet(jsonOption);
    request.keepGoing = parser.isSet(keepGoingOption);
    request.quiet = parser.isSet(quietOption);
    // Off when stderr is not a terminal, so a log file does not collect progress lines.
    request.progress = !request.quiet && ::isatty(STDERR_FILENO);
    bool numberOk = false;
    request.timeoutSeconds = parser.value(timeoutOption).toDouble(&numberOk);
    // Keeps a typed "--timeout 10" apart from the default 10, which give the same number.
    request.timeoutGiven = parser.isSet(timeoutOption);
    if (!numberOk || !(request.timeoutSeconds > 0) || request.timeoutSeconds > 86400)
        return usageError(Cli::tr("--timeout needs a number of seconds above 0"));

    if (is("diff"))
        return runDiff(request);
    // Returns before the checks on --port and --all below, so a station may start without any port
    // named.
    if (is("station")) {
        request.stationName = parser.value(options.station);
        request.operatorName = parser.value(options.operatorName);
        request.serialFrom = parser.value(options.serialFrom);
        // isSet() is asked first because leaving the option out is allowed, and its value would
        // then match neither word.
        if (parser.isSet(options.serialFrom) && request.serialFrom != QStringLiteral("stdin") &&
            request.serialFrom != QStringLiteral("prompt"))
            return usageError(Cli::tr("--serial-from takes stdin or prompt"));
        request.requireVersion = parser.value(options.requireVersion);
        request.allowMissing = parser.isSet(options.allowMissing);
        if (parser.isSet(options.stopAfter)) {
            // numberOk is used a second time, and toInt() sets it anew: "3x" makes it false, while
            // "0" converts well and is refused by the comparison.
            request.stopAfter = parser.value(options.stopAfter).toInt(&numberOk);
            if (!numberOk || request.stopAfter < 1)
                return usageError(Cli::tr("--stop-after needs a number of units above 0"));
        }
        return runStation(request);
    }

    // Past this check and the next, exactly one of the two holds: --all was given, or the list has
    // at least one name.
    if (request.all && !request.ports.isEmpty())
        return usageError(Cli::tr("--all and --port exclude each other"));
    if (!request.all && request.ports.isEmpty())
        return usageError(Cli::tr("%1 needs --port NAME").arg(command));
    // --all counts as several ports even if a single modem answers, so the demands on the output
    // do not depend on what is plugged in.
    if (request.all || request.ports.size() > 1) {
        // Each port's .cfg needs a place of its own.
        if ((is("read") || is("reset")) && !request.json && request.output.isEmpty())
            return usageError(
                Cli::tr("%1 on several ports needs --json or -o with {port} in it").arg(command));
        // Without the placeholder every port would be given the same file name. With "-o
        // unit-{port}.cfg" each has its own, such as unit-ttyUSB0.cfg. It is asked for with --json
        // as well.
        if (!request.output.isEmpty() && !request.output.contains(QStringLiteral("{port}")))
            return usageError(Cli::tr("-o needs {port} in it when several ports are read"));
        return runManyPorts(request);
    }
    // Exactly one name is left here: --all is off, an empty list was refused, and longer ones went
    // to runManyPorts().
    return runOnePort(request, request.ports.constFirst());
}
