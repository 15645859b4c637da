// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QRandomGenerator>
#include <QString>

#include <map>

// The simulated modem without any I/O: bytes from the line go in, one
// exchange per finished command comes out, and each reply is meant to be
// written in one piece. The modem starts in data mode, where nothing but
// "at*c" + CR is heard; commands are case-insensitive, end at CR, and line
// feeds are never part of a command. It never grows a buffer without bound:
// an overlong command line is answered with ERROR.
namespace zmsim {

// Refuses the commands that contain `pattern` (case-insensitive) with ERROR
// instead of carrying them out; as a mute rule, answers them with nothing.
struct RefuseRule {
    QByteArray pattern;
    int remaining = -1; // refusals left; -1 refuses for ever
};

// Faults that change what the modem answers. Faults of timing (delay, split,
// hang-up) belong to whoever delivers the replies. A muted command is neither
// carried out nor answered, and uses up no refusal. Otherwise, when several
// apply, the first of silent, garbage, refusal wins; a silent or garbled
// command is still carried out, a refused one is not.
struct Faults {
    bool silent = false;
    QList<RefuseRule> mute;
    QList<RefuseRule> refuse;
    int garbageBytes = 0;
    quint32 garbageSeed = 0; // 0: a different garbage every run
    bool pollIdent = false;
    std::map<char, int> corrupt; // letter -> code that AT&W stores instead
    // The replies to these commands are due lateMs after the others would be.
    QList<RefuseRule> late;
    int lateMs = 1000;
    // The settings list ("ati4") ends after this many bytes (0: whole), the
    // first cutListingTimes times (-1: always).
    int cutListingBytes = 0;
    int cutListingTimes = -1;
    // letter -> code the settings list shows, whatever the setting holds; any
    // number, also one the model has no such value for.
    std::map<char, qint64> listValue;
};

// How the modem words its replies, within what the configurator may rely
// on: a setting is its letter directly followed by its decimal value, ended
// by a blank, a "*" or a line end; the ZM-21 list is "*A" and its "#"
// entries, the ZM-23 list "A" entries after the settings; how these stand
// on lines, how lines end, whether the list closes with "OK", whether the
// command is echoed and what else the modem says is the modem's own.
struct Dialect {
    enum class Layout {
        Usual,    // ZM-21 one line; ZM-23 settings, then the list on a line of its own
        OneLine,  // settings and list on one line (ZM-23: "A0 " for an empty list)
        TwoLines, // settings, then the list on a line of its own (ZM-23: "A0 " when empty)
        Spread,   // every setting and every entry on a line of its own, blank lines between
    };
    enum class Separator {
        StarBlank, // *B3 *R2
        Star,      // *B3*R2
        Blank,     // B3 R2 (the ZM-21 list keeps its "*A")
    };
    Layout layout = Layout::Usual;
    Separator separator = Separator::StarBlank;
    QByteArray lineEnd = QByteArrayLiteral("\r\n"); // of every reply
    bool listingOk = true;                          // the settings list ends with "OK"
    bool echo = false;                              // each command comes back before its reply
    // Said unasked before the replies to the commands that match
    // unaskedBefore (every command when there is no rule).
    QByteArray unasked;
    QList<RefuseRule> unaskedBefore;
};

struct Exchange {
    QByteArray command;  // as received, without CR and line feeds
    QByteArray echo;     // the command coming back, before anything else
    QByteArray unasked;  // text said before the reply, unasked
    QByteArray reply;    // empty when the modem says nothing
    bool stored = false; // AT&W took effect: stateText() has changed
    int lateMs = 0;      // how much later than usual the reply is due
};

struct ParamSpec {
    char letter;
    int max; // codes run from 0 to max
    int factory;
};

class ModemCore {
public:
    // An empty version takes the model's default firmware version.
    explicit ModemCore(const QByteArray &modelName, const QByteArray &version = {}, const Faults &faults = {},
                       const Dialect &dialect = {});

    QList<Exchange> feed(QByteArrayView bytes);

    bool commandMode() const { return m_commandMode; }
    QByteArray modelName() const { return m_modelName; }
    QByteArray version() const { return m_version; }
    // The settings letters of this model in the order the list shows them.
    const QList<ParamSpec> &params() const;

    // The stored settings as the text of a state file, and back. loadState
    // makes them both the stored and the working settings; a text of another
    // model or with a line the modem would refuse changes nothing and says why.
    QByteArray stateText() const;
    bool loadState(const QByteArray &text, QString *error);

    static QByteArray defaultVersion(const QByteArray &modelName);
    // Whether `code` is a value the model accepts for `letter`.
    static bool acceptsCode(const QByteArray &modelName, char letter, int code);

private:
    struct Settings {
        QList<int> values;            // aligned with params()
        bool allStations = true;      // ZM-21 only
        std::map<int, int> addresses; // address -> speed digit (0 for ZM-21)
    };

    Settings factorySettings() const;
    Exchange execute(const QByteArray &command, bool overflow);
    static bool takeRule(QList<RefuseRule> &rules, const QByteArray &upper);
    QByteArray commandReply(const QByteArray &upper, bool *stored);
    bool applySetting(QByteArrayView text, Settings &settings) const;
    bool applyZm21Addresses(QByteArrayView list, Settings &settings) const;
    bool applyZm23Address(QByteArrayView entry, Settings &settings) const;
    QByteArray identification() const;
    QByteArray settingsList() const;
    QByteArray addressText(const Settings &settings) const;
    QByteArray garbage(int count);
    QByteArray ended(QByteArrayView line) const;
    void store();

    QByteArray m_modelName;
    QByteArray m_version;
    bool m_zm23 = false;
    Faults m_faults;
    Dialect m_dialect;
    QRandomGenerator m_random;
    Settings m_working;
    Settings m_stored;
    bool m_commandMode = false;
    QByteArray m_line;
    bool m_lineOverflow = false;
};

} // namespace zmsim
