// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModemCore.h"

#include "core/Model.h"

#include <utility>

namespace zmsim {
namespace {

// Any name but ZM-23's makes a ZM-21 (answering with that name).
bool isZm23(const QByteArray &modelName)
{
    // modelNamed() gives an optional, and an empty one compares unequal to any model, so an
    // unknown name ends up as a ZM-21 without an error.
    return zm::modelNamed(modelName) == zm::Model::ZM23;
}

// Far longer than any command the configurator or a person at the terminal
// sends; what goes beyond it is dropped and the command refused.
constexpr qsizetype kMaxCommandLength = 128;
// Must equal the length of the "AT*C" that feed() compares with: the data-mode window is cut to
// this size, and with any other it could not match.
constexpr qsizetype kPollLength = 4; // "at*c"
constexpr int kMaxZm21Addresses = 32;
constexpr int kMaxZm23Speed = 4; // the radio speed codes
// The lowest address is 1 for both models. Zero is refused for a ZM-23 and means all stations for
// a ZM-21.
constexpr int kMaxAddress = 254;

// Each row is a letter, its highest code and its factory code; the lowest code is 0. {'B', 14, 8}
// accepts *B14, refuses *B15 and starts at 8. The row's position is also the index into
// Settings::values and the order of the listing. 'A' has no row, as addresses are kept apart.
const QList<ParamSpec> kZm21Params = {
    {'B', 14, 8}, {'R', 2, 0}, {'H', 9, 0}, {'G', 9, 0},   {'N', 4, 4},   {'M', 1, 0},  {'D', 1, 1},
    {'P', 2, 0},  {'F', 1, 0}, {'E', 1, 1}, {'K', 255, 0}, {'L', 255, 0}, {'T', 63, 0},
};

// A letter without a row is answered with ERROR, so H, N, D, P, E, K and L work on a ZM-21 only,
// and V on a ZM-23 only.
const QList<ParamSpec> kZm23Params = {
    {'B', 5, 2}, {'R', 4, 0}, {'G', 50, 0}, {'V', 1, 0}, {'M', 1, 0}, {'F', 1, 1}, {'T', 63, 0},
};

const QList<ParamSpec> &paramsOf(const QByteArray &modelName)
{
    return isZm23(modelName) ? kZm23Params : kZm21Params;
}

// The index serves both the table and Settings::values. Letters are compared as they are, so
// callers pass capitals; -1 stands for a letter the model does not have.
qsizetype indexOfLetter(const QList<ParamSpec> &params, char letter)
{
    for (qsizetype i = 0; i < params.size(); ++i) {
        if (params[i].letter == letter)
            return i;
    }
    return -1;
}

bool isDigit(char c)
{
    // Compares plain ASCII, so it does not depend on the locale and is well defined for negative
    // char values, which std::isdigit() is not.
    return c >= '0' && c <= '9';
}

// Reads 1 to maxDigits decimal digits at text[*pos]; false when there are
// none or more than maxDigits.
bool readNumber(QByteArrayView text, qsizetype *pos, int maxDigits, int *value)
{
    int digits = 0;
    int n = 0;
    while (*pos < text.size() && isDigit(text[*pos])) {
        // Leading zeros count as digits: with maxDigits 3, "007" gives 7 and "0007" fails. The
        // limit also keeps n from overflowing, as callers ask for 5 digits at most. On failure
        // *pos may already have moved.
        if (++digits > maxDigits)
            return false;
        n = n * 10 + (text[*pos] - '0');
        ++*pos;
    }
    *value = n;
    return digits > 0;
}

} // namespace

// The faults are copied, and takeRule() counts down in the copy. A garbageSeed other than 0 makes
// the garbage repeat from run to run; 0 takes a fresh seed.
ModemCore::ModemCore(const QByteArray &modelName, const QByteArray &version, const Faults &faults,
                     const Dialect &dialect)
    : m_modelName(modelName)
    , m_version(version.isEmpty() ? defaultVersion(modelName) : version)
    , m_zm23(isZm23(modelName))
    , m_faults(faults)
    , m_dialect(dialect)
    , m_random(faults.garbageSeed != 0 ? faults.garbageSeed : QRandomGenerator::global()->generate())
{
    // Done in the body because factorySettings() reads m_modelName, through params(), and m_zm23,
    // which must both be set by then.
    m_working = factorySettings();
    m_stored = m_working;
}

const QList<ParamSpec> &ModemCore::params() const
{
    return paramsOf(m_modelName);
}

QByteArray ModemCore::defaultVersion(const QByteArray &modelName)
{
    return isZm23(modelName) ? QByteArrayLiteral("1.80") : QByteArrayLiteral("1.40");
}

// True for a code from 0 to the row's maximum: for a ZM-23, G with 50 passes and with 51 does not.
// The address letter 'A' has no row and gives false.
bool ModemCore::acceptsCode(const QByteArray &modelName, char letter, int code)
{
    const QList<ParamSpec> &params = paramsOf(modelName);
    const qsizetype i = indexOfLetter(params, letter);
    return i >= 0 && code >= 0 && code <= params[i].max;
}

ModemCore::Settings ModemCore::factorySettings() const
{
    Settings s;
    // Appended in table order, which is what makes values[i] belong to params()[i] everywhere
    // else.
    for (const ParamSpec &p : params())
        s.values.append(p.factory);
    // A ZM-21 starts open to all stations, a ZM-23 with an empty list.
    s.allStations = !m_zm23;
    return s;
}

// The unfinished line and the mode live in the object, so bytes may arrive in pieces of any size.
// execute() can change the mode between two commands of one call: "AT*C\rATI0\r" fed in data mode
// gives two exchanges, the second already in command mode.
QList<Exchange> ModemCore::feed(QByteArrayView bytes)
{
    QList<Exchange> exchanges;
    for (const char c : bytes) {
        if (c == '\n')
            continue;
        if (c == '\r') {
            // Line and overflow flag are cleared at every carriage return, whether or not a
            // command follows, so nothing carries over into the next line.
            const QByteArray line = std::exchange(m_line, {});
            const bool overflow = std::exchange(m_lineOverflow, false);
            // In command mode any line that is not blank is a command. In data mode only the poll
            // is, and everything else passes without an exchange.
            if (m_commandMode ? !line.trimmed().isEmpty() : line.toUpper() == "AT*C")
                exchanges.append(execute(line, overflow));
            continue;
        }
        if (!m_commandMode) {
            // Data mode only has to recognise a poll at the end of a line.
            m_line.append(c);
            // Keeps the last four characters: after "hello at*c" the window holds "at*c", so a
            // poll is found behind other data.
            if (m_line.size() > kPollLength)
                m_line.remove(0, 1);
        } else if (m_line.size() < kMaxCommandLength) {
            m_line.append(c);
        } else {
            // The first 128 characters are kept and the next one sets this flag, which makes
            // execute() answer ERROR without carrying out the shortened command.
            m_lineOverflow = true;
        }
    }
    return exchanges;
}

// The first rule that still applies to `upper` is used up once.
bool ModemCore::takeRule(QList<RefuseRule> &rules, const QByteArray &upper)
{
    for (RefuseRule &rule : rules) {
        // A rule's counter is spent at 0, counts down when positive and never runs out when
        // negative. The pattern may stand anywhere in the command; `upper` has to be in capitals
        // already. A second rule with the same pattern takes over once the first is spent.
        if (rule.remaining != 0 && upper.contains(rule.pattern.toUpper())) {
            if (rule.remaining > 0)
                --rule.remaining;
            return true;
        }
    }
    return false;
}

// The order of the steps decides what a fault does: mute and refuse act before the command is
// carried out, silent, garbage and late only on its reply.
Exchange ModemCore::execute(const QByteArray &command, bool overflow)
{
    Exchange ex;
    ex.command = command;
    const QByteArray upper = command.toUpper();
    // A muted command changes nothing in the modem and gets no echo or unasked text either: a
    // muted AT&W stores nothing.
    if (!overflow && takeRule(m_faults.mute, upper))
        return ex;
    // The short circuit means that an overlong line does not use up a refuse rule.
    const bool refused = overflow || takeRule(m_faults.refuse, upper);
    ex.reply = refused ? ended("") + ended("ERROR") : commandReply(upper.trimmed(), &ex.stored);
    // commandReply() has run by now, so a silent or garbled modem has still changed its settings
    // or mode.
    if (m_faults.silent)
        ex.reply.clear();
    else if (m_faults.garbageBytes > 0)
        ex.reply = garbage(m_faults.garbageBytes);
    // A late rule is used up only when there is a reply to delay.
    if (!ex.reply.isEmpty() && takeRule(m_faults.late, upper))
        ex.lateMs = m_faults.lateMs;
    if (m_dialect.echo && !m_faults.silent)
        ex.echo = command + '\r';
    // An empty unaskedBefore sends the text with every command. Spent rules stay in the list, so
    // it does not become empty and the text stops once they are used up.
    if (!m_dialect.unasked.isEmpty() &&
        (m_dialect.unaskedBefore.isEmpty() || takeRule(m_dialect.unaskedBefore, upper)))
        ex.unasked = m_dialect.unasked;
    return ex;
}

QByteArray ModemCore::ended(QByteArrayView line) const
{
    // With "\r\n" as the line end, ended("") + ended("OK") gives "\r\nOK\r\n".
    return line.toByteArray() + m_dialect.lineEnd;
}

// Expects the command trimmed and in capitals. Apart from the reply it changes the mode and the
// working settings; *stored is written only for AT&W.
QByteArray ModemCore::commandReply(const QByteArray &upper, bool *stored)
{
    const QByteArray kOk = ended("") + ended("OK");
    const QByteArray kError = ended("") + ended("ERROR");
    if (upper == "AT*C") {
        m_commandMode = true;
        return m_faults.pollIdent ? identification() : kOk;
    }
    if (upper == "ATI0")
        return identification();
    if (upper == "ATI4") {
        QByteArray reply = settingsList();
        if (m_dialect.listingOk)
            reply += kOk;
        // The cut comes after the closing OK was added, so it may take that away too. A negative
        // cutListingTimes cuts every listing, a positive one that many, and 0 none.
        if (m_faults.cutListingBytes > 0 && m_faults.cutListingTimes != 0) {
            reply.truncate(m_faults.cutListingBytes);
            if (m_faults.cutListingTimes > 0)
                --m_faults.cutListingTimes;
        }
        return reply;
    }
    // Resets the working settings only; the stored ones stay until AT&W.
    if (upper == "AT&F") {
        m_working = factorySettings();
        return kOk;
    }
    if (upper == "AT&W") {
        store();
        *stored = true;
        return kOk;
    }
    if (upper == "ATO") {
        m_commandMode = false;
        return kOk;
    }
    // Dropping "AT" leaves "*B3" for applySetting(), the same form that loadState() passes in from
    // a saved line.
    if (upper.startsWith("AT*") && applySetting(QByteArrayView(upper).sliced(2), m_working))
        return kOk;
    return kError;
}

// Changes `settings` only when it returns true, so a refused command leaves the working settings
// whole.
bool ModemCore::applySetting(QByteArrayView text, Settings &settings) const
{
    if (text.size() < 2 || text[0] != '*')
        return false;
    const char letter = text[1];
    const QByteArrayView rest = text.sliced(2);
    // Taken out before the lookup, since 'A' has no row in either table and would be refused
    // there.
    if (letter == 'A')
        return m_zm23 ? applyZm23Address(rest, settings) : applyZm21Addresses(rest, settings);
    const qsizetype index = indexOfLetter(params(), letter);
    if (index < 0)
        return false;
    qsizetype pos = 0;
    int code = 0;
    // The number has to fill the rest of the text: "*B14" passes, "*B", "*B1X" and "*B3*R1" do
    // not. No test for negative codes is needed, as a minus sign is not a digit.
    if (!readNumber(rest, &pos, 5, &code) || pos != rest.size() || code > params()[index].max)
        return false;
    settings.values[index] = code;
    return true;
}

// "#000" for all stations, "#n#m..." for a list of up to 32 addresses, and
// nothing at all for the list mode with an empty list.
bool ModemCore::applyZm21Addresses(QByteArrayView list, Settings &settings) const
{
    // Collected apart from `settings`, so an error in a late token leaves the old list in place.
    // The map sorts and merges: "#5#3#5" becomes 3 and 5 and counts as two towards the limit.
    std::map<int, int> addresses;
    bool all = false;
    int tokens = 0;
    qsizetype pos = 0;
    while (pos < list.size()) {
        if (list[pos++] != '#')
            return false;
        int n = 0;
        if (!readNumber(list, &pos, 3, &n) || n > kMaxAddress)
            return false;
        ++tokens;
        if (n == 0)
            all = true;
        else
            addresses[n] = 0;
    }
    // Zero has to stand alone: "#000#5" and "#0#0" are both refused.
    if (all && tokens != 1)
        return false;
    if (addresses.size() > kMaxZm21Addresses)
        return false;
    settings.allStations = all;
    settings.addresses = std::move(addresses);
    return true;
}

// "-" clears the list; "n:d" lists address n with speed digit d, or changes
// the speed of an address already listed.
bool ModemCore::applyZm23Address(QByteArrayView entry, Settings &settings) const
{
    if (entry == "-") {
        settings.addresses.clear();
        return true;
    }
    qsizetype pos = 0;
    int address = 0;
    if (!readNumber(entry, &pos, 3, &address) || address < 1 || address > kMaxAddress)
        return false;
    // The size is compared first, which keeps the two index reads inside the text. In "12:3" the
    // number ends at pos 2 and the size must be 4.
    if (entry.size() != pos + 2 || entry[pos] != ':' || !isDigit(entry[pos + 1]))
        return false;
    const int speed = entry[pos + 1] - '0';
    if (speed > kMaxZm23Speed)
        return false;
    settings.addresses[address] = speed;
    return true;
}

QByteArray ModemCore::identification() const
{
    return ended("") + ended(m_modelName + " v" + m_version);
}

// Every parameter letter appears here before anything else that holds it:
// the configurator takes the first occurrence of a letter anywhere in the
// reply, so the model name and "OK" must not come first.
QByteArray ModemCore::settingsList() const
{
    using Layout = Dialect::Layout;
    const Layout layout = m_dialect.layout;
    const bool star = m_dialect.separator != Dialect::Separator::Blank;
    // Blank gives "B8 R0", Star gives "*B8*R0", and any other separator "*B8 *R0"; the Spread
    // layout puts a line end between them whichever is chosen.
    const QByteArray between = layout == Layout::Spread                          ? m_dialect.lineEnd
                               : m_dialect.separator == Dialect::Separator::Star ? QByteArray()
                                                                                 : QByteArray(" ");
    QByteArray settings;
    for (qsizetype i = 0; i < params().size(); ++i) {
        if (i > 0)
            settings += between;
        const char letter = params()[i].letter;
        // A value from listValue only replaces what is shown; the working settings keep theirs.
        const auto shown = m_faults.listValue.find(letter);
        settings += (star ? "*" : "") + QByteArray(1, letter) +
                    (shown != m_faults.listValue.end() ? QByteArray::number(shown->second)
                                                       : QByteArray::number(m_working.values[i]));
    }
    QByteArray list;
    if (m_zm23) {
        // Each entry ends with a blank, as the configurator writes them.
        for (const auto &[address, speed] : m_working.addresses) {
            list += 'A' + QByteArray::number(address) + ':' + QByteArray::number(speed) +
                    (layout == Layout::Spread ? m_dialect.lineEnd : QByteArray(" "));
        }
        // Outside the Usual layout an empty ZM-23 list is shown as A0, an address that
        // applyZm23Address() would not accept.
        if (list.isEmpty() && layout != Layout::Usual)
            list = layout == Layout::Spread ? ended("A0") : QByteArray("A0 ");
    } else {
        list = addressText(m_working);
    }
    const QByteArray &end = m_dialect.lineEnd;
    switch (layout) {
    case Layout::Usual:
        if (m_zm23)
            return end + settings + end + list + end;
        return end + settings + (between.isEmpty() ? "" : " ") + list + end;
    case Layout::OneLine:
        return end + settings + (between.isEmpty() && !m_zm23 ? "" : " ") + list + end;
    case Layout::TwoLines:
        return end + settings + end + list + end;
    case Layout::Spread:
        return end + end + settings + end + end + (m_zm23 ? list : ended(list)) + end;
    }
    return {};
}

// Writes the ZM-21 list in the form applyZm21Addresses() reads: "*A#000", "*A#3#5" in rising
// order, or a bare "*A" for an empty list. The saved state relies on that.
QByteArray ModemCore::addressText(const Settings &settings) const
{
    if (settings.allStations)
        return QByteArrayLiteral("*A#000");
    QByteArray text = "*A";
    for (const auto &entry : settings.addresses)
        text += '#' + QByteArray::number(entry.first);
    return text;
}

// Never a capital Latin letter: every reply test of the configurator looks
// for one, so garbage can never pass for a real answer by chance.
QByteArray ModemCore::garbage(int count)
{
    QByteArray bytes(count, '\0');
    for (char &c : bytes) {
        // Draws 0 to 229 and lifts everything from 65 up by 26: 64 stays '@', 65 becomes 91, '[',
        // and 229 becomes 255. The codes 65 to 90, 'A' to 'Z', cannot come out.
        int v = static_cast<int>(m_random.bounded(256 - 26));
        if (v >= 'A')
            v += 26;
        c = static_cast<char>(v);
    }
    return bytes;
}

void ModemCore::store()
{
    Settings s = m_working;
    // Plays a memory that keeps something else than it was told: with B set to 3 here, AT*B5 and
    // AT&W leave B at 3. Letters the model lacks are passed over.
    for (const auto &[letter, code] : m_faults.corrupt) {
        const qsizetype i = indexOfLetter(params(), letter);
        if (i >= 0)
            s.values[i] = code;
    }
    // The working settings follow, so a read after the store shows what
    // memory really holds.
    m_stored = s;
    m_working = std::move(s);
}

// Writes the stored settings, not the working ones, as a model line followed by lines that
// applySetting() accepts, so loadState() can read the text back.
QByteArray ModemCore::stateText() const
{
    QByteArray text = m_modelName + '\n';
    for (qsizetype i = 0; i < params().size(); ++i)
        text += '*' + QByteArray(1, params()[i].letter) + QByteArray::number(m_stored.values[i]) + '\n';
    if (m_zm23) {
        text += "*A-\n";
        for (const auto &[address, speed] : m_stored.addresses)
            text += "*A" + QByteArray::number(address) + ':' + QByteArray::number(speed) + '\n';
    } else {
        text += addressText(m_stored) + '\n';
    }
    return text;
}

// All or nothing: both sets of settings are replaced only after every line was accepted. A letter
// that does not appear gets its factory value. `error` may be null.
bool ModemCore::loadState(const QByteArray &text, QString *error)
{
    const QList<QByteArray> lines = text.split('\n');
    const QByteArray model = lines.value(0).trimmed();
    if (model != m_modelName) {
        if (error) {
            *error = QStringLiteral("the settings are of a %1, not of a %2")
                         .arg(QString::fromLatin1(model), QString::fromLatin1(m_modelName));
        }
        return false;
    }
    Settings s = factorySettings();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Trimming copes with a carriage return at the line's end, and the empty piece after the
        // last newline is skipped below.
        const QByteArray line = lines[i].trimmed().toUpper();
        if (line.isEmpty())
            continue;
        if (!applySetting(line, s)) {
            if (error)
                *error = QStringLiteral("line %1 is not a setting: %2")
                             .arg(i + 1)
                             .arg(QString::fromLatin1(lines[i]));
            return false;
        }
    }
    // Copied first and moved second; the other way round the stored settings would be taken from
    // an emptied object.
    m_stored = s;
    m_working = std::move(s);
    return true;
}

} // namespace zmsim
