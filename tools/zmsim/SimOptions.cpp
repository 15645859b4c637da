// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimOptions.h"

#include "TrafficText.h"
#include "core/Cp1251.h"

#include <QCommandLineParser>

#include <initializer_list>
#include <utility>

namespace zmsim {
namespace {

// Reads a decimal count. Text that is no number, does not fit an int or lies below the minimum
// gives false and leaves *value as it was, so a default already in place is overwritten only by a
// number that passed.
bool toCount(const QString &text, int minimum, int *value)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < minimum)
        return false;
    *value = n;
    return true;
}

// Text that is not empty and can stand on one line: a CR or LF anywhere in it, also at the end,
// makes it unfit.
bool isLineText(const QString &text)
{
    return !text.isEmpty() && !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'));
}

// The result of a refused command line. Its config holds nothing but the defaults, whatever was
// read before the error; only the text counts.
ParsedArguments failure(const QString &message)
{
    ParsedArguments parsed;
    parsed.outcome = ParsedArguments::Outcome::Error;
    parsed.text = message;
    return parsed;
}

// One of an option's words, and what it stands for.
template <typename T>
bool pickWord(const QString &word, std::initializer_list<std::pair<const char *, T>> choices, T *out)
{
    // The match is exact and case-sensitive, so "Usual" does not find "usual", and *out keeps its
    // value when no word fits. T is taken from out alone, because the nested braces of a choice
    // list give the compiler nothing to deduce it from.
    for (const auto &[name, value] : choices) {
        if (word == QLatin1String(name)) {
            *out = value;
            return true;
        }
    }
    return false;
}

} // namespace

// Cuts at the last colon only if nothing or a count of at least 1 follows it. "ati4:2" gives
// "ati4" twice, but "A5:0" stays whole and holds for ever: 0 is below the minimum, so its colon
// belongs to the pattern.
bool parseRefuse(const QString &text, RefuseRule *rule)
{
    QString pattern = text;
    int remaining = -1;
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        const QString count = text.mid(colon + 1);
        int n = 0;
        // A colon at the very end only marks where the pattern stops; it is dropped and the rule
        // stays without a limit.
        if (count.isEmpty()) {
            pattern = text.left(colon);
        } else if (toCount(count, 1, &n)) {
            pattern = text.left(colon);
            remaining = n;
        }
    }
    // Reached by ":" and ":3" as well as by an empty text. An empty pattern is contained in any
    // command, so the rule would hit them all.
    if (pattern.isEmpty())
        return false;
    // Commands come from the line as bytes, so the pattern is kept as bytes too. The rule is
    // written only here, after the text has passed.
    rule->pattern = zm::toCp1251(pattern);
    rule->remaining = remaining;
    return true;
}

// A failure writes only *error, a success only *letter and *code. "b=3" gives 'B' and 3, provided
// the model accepts that pair.
bool parseCorrupt(const QString &text, const QByteArray &model, char *letter, int *code, QString *error)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    int n = 0;
    // The equals sign must be at index 1, so that one character names the setting and the code
    // starts at index 2. "=3" (index 0), "AB=3" (index 2) and a text without the sign (-1) are
    // refused before the code is read.
    if (eq != 1 || !toCount(text.mid(2), 0, &n)) {
        *error = QStringLiteral("--corrupt wants L=CODE, not \"%1\"").arg(text);
        return false;
    }
    // Letters are compared in upper case. A character outside Latin-1 becomes 0 here, and it is
    // left to acceptsCode to turn it down.
    const char l = text.at(0).toUpper().toLatin1();
    if (!ModemCore::acceptsCode(model, l, n)) {
        *error = QStringLiteral("--corrupt %1: the %2 has no setting *%3 with the code %4")
                     .arg(text, zm::fromCp1251(model), QChar::fromLatin1(l))
                     .arg(n);
        return false;
    }
    *letter = l;
    *code = n;
    return true;
}

// Declares the options, parses, answers help and version, then checks the values in turn. The
// first bad value ends the run with its message, so with several mistakes only one is reported. A
// new option has to be declared, put in the addOptions list and read into the config below.
ParsedArguments parseArguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Simulates a ZM-21 or ZM-23 radio modem on a pseudo-terminal and offers it to the\n"
                       "configurator as a virtual port. Prints the port name on one line when ready and\n"
                       "logs the traffic (in: received, out: sent) to stderr or --log."));
    // These two add themselves to the parser, which is why the addOptions list does not name them.
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // value() returns this default when the option is absent, so the model that SimConfig starts
    // with is overwritten in either case. The same goes for --name.
    const QCommandLineOption model(
        {QStringLiteral("model")},
        QStringLiteral("Model: ZM-21, ZM-23, or any other name (answers with that name, "
                       "otherwise behaves as a ZM-21)."),
        QStringLiteral("model"), QString::fromLatin1(zm::modelName(zm::Model::ZM21)));
    // The versions are named for the reader of the help only. Without the option the config's
    // version stays empty and ModemCore picks the default, so a change there has to be repeated in
    // this text.
    const QCommandLineOption fwVersion({QStringLiteral("fw-version")},
                                       QStringLiteral("Firmware version text (default 1.40, ZM-23 1.80)."),
                                       QStringLiteral("X.YY"));
    const QCommandLineOption name({QStringLiteral("name")},
                                  QStringLiteral("Port name shown to the configurator."),
                                  QStringLiteral("name"), QStringLiteral("zmsim"));
    const QCommandLineOption state(
        {QStringLiteral("state")},
        QStringLiteral("Keep the stored settings (AT&W) in this file across runs."), QStringLiteral("file"));
    const QCommandLineOption log({QStringLiteral("log")},
                                 QStringLiteral("Log the traffic to this file instead of stderr."),
                                 QStringLiteral("file"));
    const QCommandLineOption silent({QStringLiteral("silent")}, QStringLiteral("Fault: answer nothing."));
    // "PATTERN[:N]" is just the name that the help shows for the value. The parser hands over the
    // raw text, and parseRefuse reads it, for --mute, --late and --unasked-before too.
    const QCommandLineOption refuse(
        {QStringLiteral("refuse")},
        QStringLiteral("Fault: answer ERROR to the commands that contain PATTERN (any case), "
                       "the first N times or always; repeatable. A pattern with a colon ends "
                       "in \":\" or \":N\"."),
        QStringLiteral("PATTERN[:N]"));
    const QCommandLineOption mute(
        {QStringLiteral("mute")},
        QStringLiteral("Fault: answer nothing to the commands that contain PATTERN (any case), "
                       "the first N times or always, and do not carry them out; repeatable. "
                       "Same pattern syntax as --refuse."),
        QStringLiteral("PATTERN[:N]"));
    const QCommandLineOption delay({QStringLiteral("delay")},
                                   QStringLiteral("Fault: delay every reply by MS milliseconds."),
                                   QStringLiteral("MS"));
    const QCommandLineOption split({QStringLiteral("split")},
                                   QStringLiteral("Fault: send every reply in two blocks 300 ms apart."));
    const QCommandLineOption garbage(
        {QStringLiteral("garbage")},
        QStringLiteral("Fault: answer every command with BYTES random bytes instead (never a "
                       "capital letter, so no reply can pass by chance)."),
        QStringLiteral("BYTES"));
    const QCommandLineOption hangup(
        {QStringLiteral("hangup-after")},
        QStringLiteral("Fault: close the port after the reply to the Nth command (the poll "
                       "counts too), remove the link and exit."),
        QStringLiteral("N"));
    const QCommandLineOption pollIdent(
        {QStringLiteral("poll-ident")},
        QStringLiteral("Fault: answer the poll at*c with the identification instead of OK."));
    const QCommandLineOption stream(
        {QStringLiteral("stream")},
        QStringLiteral("Send a steady stream of text lines (lower case and digits only) at this many "
                       "bytes a second from the start, as a modem passing on radio data would; "
                       "115200 baud carries about 11520. Replies go out between them; the stream "
                       "is not logged."),
        QStringLiteral("BYTES_PER_S"));
    const QCommandLineOption corrupt(
        {QStringLiteral("corrupt")},
        QStringLiteral("Fault: AT&W stores CODE for the setting letter L instead of what was "
                       "set; repeatable."),
        QStringLiteral("L=CODE"));
    const QCommandLineOption late(
        {QStringLiteral("late")},
        QStringLiteral("Fault: answer the commands that contain PATTERN (any case) --late-by "
                       "later than the others, the first N times or always; repeatable. Same "
                       "pattern syntax as --refuse."),
        QStringLiteral("PATTERN[:N]"));
    // The 1000 in the text has no effect; the value in force comes from Faults::lateMs, and the
    // two have to be kept equal by hand.
    const QCommandLineOption lateBy(
        {QStringLiteral("late-by")},
        QStringLiteral("How late --late answers come, in milliseconds (default 1000)."),
        QStringLiteral("MS"));
    const QCommandLineOption cutListing(
        {QStringLiteral("cut-listing")},
        QStringLiteral("Fault: the settings list (ati4) ends after BYTES bytes, the first N "
                       "times or always."),
        QStringLiteral("BYTES[:N]"));
    const QCommandLineOption listValue(
        {QStringLiteral("list-value")},
        QStringLiteral("Fault: the settings list shows CODE for the setting letter L, whatever "
                       "the setting holds (any number, also one the model has no value for); "
                       "repeatable."),
        QStringLiteral("L=CODE"));
    const QCommandLineOption layout(
        {QStringLiteral("layout")},
        QStringLiteral("Dialect: how the settings list stands on lines: usual (ZM-21 one line, ZM-23 "
                       "the address list on a line of its own), one-line, two-lines (the address list "
                       "on a line of its own, ZM-23 \"A0\" for an empty one), spread (every value on a "
                       "line of its own, blank lines between)."),
        QStringLiteral("LAYOUT"));
    const QCommandLineOption separator(
        {QStringLiteral("separator")},
        QStringLiteral("Dialect: what stands between the values of the settings list: star-blank "
                       "(*B3 *R2, the default), star (*B3*R2) or blank (B3 R2)."),
        QStringLiteral("SEP"));
    const QCommandLineOption lineEnd(
        {QStringLiteral("line-end")},
        QStringLiteral("Dialect: how the lines of every reply end: crlf (the default), cr or lf."),
        QStringLiteral("END"));
    const QCommandLineOption noListingOk({QStringLiteral("no-listing-ok")},
                                         QStringLiteral("Dialect: the settings list does not end with OK."));
    const QCommandLineOption echo({QStringLiteral("echo")},
                                  QStringLiteral("Dialect: send each command back before its reply."));
    const QCommandLineOption unasked(
        {QStringLiteral("unasked")},
        QStringLiteral("Dialect: say TEXT unasked before the replies (\\r, \\n, \\t, \\\\ and \\xHH "
                       "stand for their bytes)."),
        QStringLiteral("TEXT"));
    const QCommandLineOption unaskedBefore(
        {QStringLiteral("unasked-before")},
        QStringLiteral("Say the --unasked text only before the replies to the commands that contain "
                       "PATTERN (any case), the first N times or always; repeatable. Same pattern "
                       "syntax as --refuse."),
        QStringLiteral("PATTERN[:N]"));
    const QCommandLineOption unaskedGap(
        {QStringLiteral("unasked-gap")},
        QStringLiteral("Send the --unasked text MS milliseconds before the reply instead of with it."),
        QStringLiteral("MS"));
    // The parser knows an option only once it is added; one left out here would be reported as
    // unknown when used. The order is also that of the help text.
    parser.addOptions({model,   fwVersion,   name,   state,      log,           silent,    mute,
                       refuse,  delay,       split,  garbage,    hangup,        pollIdent, stream,
                       corrupt, late,        lateBy, cutListing, listValue,     layout,    separator,
                       lineEnd, noListingOk, echo,   unasked,    unaskedBefore, unaskedGap});

    // parse() only records what it finds, whereas process() would print and exit by itself for
    // help, version and errors. An unknown option or a missing value ends here, even when --help
    // is given as well.
    if (!parser.parse(arguments))
        return failure(parser.errorText());
    if (parser.isSet(help)) {
        ParsedArguments parsed;
        parsed.outcome = ParsedArguments::Outcome::Help;
        parsed.text = parser.helpText();
        return parsed;
    }
    if (parser.isSet(version)) {
        ParsedArguments parsed;
        parsed.outcome = ParsedArguments::Outcome::Version;
        // ZM_VERSION must be a macro for a string literal, since it is joined to the text at
        // compile time.
        parsed.text = QStringLiteral("zmsim " ZM_VERSION);
        return parsed;
    }
    if (!parser.positionalArguments().isEmpty())
        return failure(
            QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));

    SimConfig c;
    if (!isLineText(parser.value(model)))
        return failure(QStringLiteral("--model wants a name"));
    // Set before the --corrupt values are read, because parseCorrupt checks their letters and
    // codes against this model.
    c.model = zm::toCp1251(parser.value(model));
    // An empty version in the config means the model's default, so an empty text given by the user
    // is refused instead of quietly turning into that default.
    if (parser.isSet(fwVersion)) {
        if (!isLineText(parser.value(fwVersion)))
            return failure(QStringLiteral("--fw-version wants a version text such as 1.40"));
        c.version = zm::toCp1251(parser.value(fwVersion));
    }
    c.name = parser.value(name);
    // The name has to work as a single entry in a directory: a slash would make it a path, and "."
    // and ".." already stand for directories.
    if (c.name.isEmpty() || c.name.contains(QLatin1Char('/')) || c.name == QLatin1String(".") ||
        c.name == QLatin1String(".."))
        return failure(QStringLiteral("--name wants a file name, not \"%1\"").arg(c.name));
    c.statePath = parser.value(state);
    c.logPath = parser.value(log);
    c.faults.silent = parser.isSet(silent);
    c.faults.pollIdent = parser.isSet(pollIdent);
    c.split = parser.isSet(split);
    // values() returns every occurrence in the order given, while value() returns only the last
    // one. The repeatable options are therefore read in loops, which do nothing when the option is
    // absent.
    for (const QString &text : parser.values(refuse)) {
        RefuseRule rule;
        if (!parseRefuse(text, &rule))
            return failure(QStringLiteral("--refuse wants PATTERN[:N], not \"%1\"").arg(text));
        c.faults.refuse.append(rule);
    }
    for (const QString &text : parser.values(mute)) {
        RefuseRule rule;
        if (!parseRefuse(text, &rule))
            return failure(QStringLiteral("--mute wants PATTERN[:N], not \"%1\"").arg(text));
        c.faults.mute.append(rule);
    }
    for (const QString &text : parser.values(corrupt)) {
        char letter = 0;
        int code = 0;
        QString error;
        if (!parseCorrupt(text, c.model, &letter, &code, &error))
            return failure(error);
        // A letter given twice keeps its last code: "b=3" followed by "B=5" leaves 5, as both
        // arrive here as 'B'.
        c.faults.corrupt[letter] = code;
    }
    for (const QString &text : parser.values(late)) {
        RefuseRule rule;
        if (!parseRefuse(text, &rule))
            return failure(QStringLiteral("--late wants PATTERN[:N], not \"%1\"").arg(text));
        c.faults.late.append(rule);
    }
    // Without the option the default of Faults stays. 0 is allowed and makes the late answers due
    // with the others.
    if (parser.isSet(lateBy) && !toCount(parser.value(lateBy), 0, &c.faults.lateMs))
        return failure(QStringLiteral("--late-by wants milliseconds"));
    if (parser.isSet(cutListing)) {
        // split() returns at least one part, even for an empty text, so parts[0] exists. "40:2"
        // cuts after 40 bytes, twice; "40" leaves the times at -1, for always. Unlike in a
        // pattern, a colon at the end ("40:") is refused, because the empty second part is no
        // number.
        const QStringList parts = parser.value(cutListing).split(QLatin1Char(':'));
        if (parts.size() > 2 || !toCount(parts[0], 1, &c.faults.cutListingBytes) ||
            (parts.size() == 2 && !toCount(parts[1], 1, &c.faults.cutListingTimes)))
            return failure(QStringLiteral("--cut-listing wants BYTES[:N]"));
    }
    // Looser than --corrupt on purpose of the option: the letter may be any from A to Z and the
    // code any number from 0 up that fits 64 bits, without asking the model. "b=99999999999"
    // passes, "b=-1" does not.
    for (const QString &text : parser.values(listValue)) {
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        bool ok = false;
        const qint64 code = text.mid(2).toLongLong(&ok);
        // at(0) needs a character to be there, which an equals sign at index 1 guarantees. In the
        // other cases the letter is 0 and the text is refused below.
        const char letter = eq == 1 ? text.at(0).toUpper().toLatin1() : 0;
        if (eq != 1 || !ok || code < 0 || letter < 'A' || letter > 'Z')
            return failure(QStringLiteral("--list-value wants L=CODE, not \"%1\"").arg(text));
        c.faults.listValue[letter] = code;
    }
    using L = Dialect::Layout;
    using S = Dialect::Separator;
    // The words are listed again in the error message and in the option's help, so a new one has
    // to be added in three places.
    if (parser.isSet(layout) && !pickWord(parser.value(layout),
                                          {{"usual", L::Usual},
                                           {"one-line", L::OneLine},
                                           {"two-lines", L::TwoLines},
                                           {"spread", L::Spread}},
                                          &c.dialect.layout))
        return failure(QStringLiteral("--layout wants usual, one-line, two-lines or spread"));
    if (parser.isSet(separator) &&
        !pickWord(parser.value(separator),
                  {{"star-blank", S::StarBlank}, {"star", S::Star}, {"blank", S::Blank}},
                  &c.dialect.separator))
        return failure(QStringLiteral("--separator wants star-blank, star or blank"));
    if (parser.isSet(lineEnd) && !pickWord(parser.value(lineEnd),
                                           {{"crlf", QByteArrayLiteral("\r\n")},
                                            {"cr", QByteArrayLiteral("\r")},
                                            {"lf", QByteArrayLiteral("\n")}},
                                           &c.dialect.lineEnd))
        return failure(QStringLiteral("--line-end wants crlf, cr or lf"));
    // The option switches off something that is on by default, hence the negation.
    c.dialect.listingOk = !parser.isSet(noListingOk);
    c.dialect.echo = parser.isSet(echo);
    // The text is turned into Cp1251 first and its escapes are resolved afterwards, so \xHH puts
    // exactly that byte on the line. The check for an empty result relies on unescaped having run
    // before it.
    if (parser.isSet(unasked) &&
        (!unescaped(zm::toCp1251(parser.value(unasked)), &c.dialect.unasked) || c.dialect.unasked.isEmpty()))
        return failure(QStringLiteral("--unasked wants a text (\\r \\n \\t \\\\ \\xHH escapes)"));
    // The rules are stored whether or not --unasked is given. An empty list means before every
    // reply.
    for (const QString &text : parser.values(unaskedBefore)) {
        RefuseRule rule;
        if (!parseRefuse(text, &rule))
            return failure(QStringLiteral("--unasked-before wants PATTERN[:N], not \"%1\"").arg(text));
        c.dialect.unaskedBefore.append(rule);
    }
    if (parser.isSet(unaskedGap) && !toCount(parser.value(unaskedGap), 0, &c.unaskedGapMs))
        return failure(QStringLiteral("--unasked-gap wants milliseconds"));
    if (parser.isSet(delay) && !toCount(parser.value(delay), 0, &c.delayMs))
        return failure(QStringLiteral("--delay wants milliseconds"));
    // For --garbage, --hangup-after and --stream the config uses 0 for off, so a 0 from the user
    // is refused instead of silently doing nothing. The delays above accept 0, a plain wait of no
    // length.
    if (parser.isSet(garbage) && !toCount(parser.value(garbage), 1, &c.faults.garbageBytes))
        return failure(QStringLiteral("--garbage wants a number of bytes"));
    if (parser.isSet(hangup) && !toCount(parser.value(hangup), 1, &c.hangupAfter))
        return failure(QStringLiteral("--hangup-after wants a number of commands"));
    if (parser.isSet(stream) && !toCount(parser.value(stream), 1, &c.streamRate))
        return failure(QStringLiteral("--stream wants bytes a second"));

    ParsedArguments parsed;
    // The outcome starts as Error, so Run has to be set explicitly, and only once the values have
    // passed.
    parsed.outcome = ParsedArguments::Outcome::Run;
    parsed.config = c;
    return parsed;
}

} // namespace zmsim
