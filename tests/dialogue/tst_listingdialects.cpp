// SPDX-License-Identifier: GPL-3.0-or-later
// The settings list as modems of every dialect word it (the simulator's
// core, written from what a list holds, not from what the reader accepts),
// read by the dialogue: whole lists give exactly the modem's settings, cut
// ones are refused unless their bytes are a whole list themselves, and text
// before the list is never taken.
#include "DialogueFixture.h"

#include "ModemCore.h"
#include "config/ConfigFile.h"

#include <QTemporaryDir>
#include <QTest>

using zm::test::DialogueRig;
using zmsim::Dialect;
using zmsim::ModemCore;

namespace {

// One simulated modem and what it holds. Test rows carry an index into kStates rather than a copy
// of this struct, and `state` feeds both the simulator and, through loadState(), the expected
// result.
struct ModemState {
    const char *name;
    QByteArray model;
    QByteArray state; // the simulator's state format
};

// The two models write addresses differently: ZM-21 puts them on one line, as in "*A#5#17#200",
// while ZM-23 has a "*A-" line and then one line per entry, as in "*A120:4". loadState() depends
// on this form.
const QList<ModemState> kStates = {
    {"ZM-21 list", "ZM-21",
     "ZM-21\n*B11\n*R2\n*H3\n*G5\n*N1\n*M1\n*D0\n*P2\n*F1\n*E0\n*K17\n*L200\n*T15\n*A#5#17#200\n"},
    {"ZM-21 all stations", "ZM-21",
     "ZM-21\n*B3\n*R1\n*H9\n*G9\n*N0\n*M0\n*D1\n*P1\n*F1\n*E1\n*K255\n*L1\n*T63\n*A#000\n"},
    {"ZM-23 list", "ZM-23", "ZM-23\n*B5\n*R3\n*G25\n*V1\n*M1\n*F0\n*T63\n*A-\n*A5:0\n*A120:4\n*A254:2\n"},
    {"ZM-23 empty list", "ZM-23", "ZM-23\n*B4\n*R4\n*G50\n*V0\n*M1\n*F0\n*T1\n*A-\n"},
};

struct Layout {
    const char *name;
    Dialect::Layout layout;
};
const QList<Layout> kLayouts = {{"usual", Dialect::Layout::Usual},
                                {"one-line", Dialect::Layout::OneLine},
                                {"two-lines", Dialect::Layout::TwoLines},
                                {"spread", Dialect::Layout::Spread}};
const QList<QPair<const char *, QByteArray>> kLineEnds = {{"CRLF", "\r\n"}, {"CR", "\r"}, {"LF", "\n"}};
const QList<QPair<const char *, Dialect::Separator>> kSeparators = {
    {"*B3 *R2", Dialect::Separator::StarBlank},
    {"*B3*R2", Dialect::Separator::Star},
    {"B3 R2", Dialect::Separator::Blank}};

// Serves twice: as the answer that connects a Reader, and as the answer to the presence check that
// follows a refused list. For "ZM-23" it gives "\r\nZM-23 v1.40\r\n".
QByteArray identification(const QByteArray &model)
{
    return "\r\n" + model + " v1.40\r\n";
}

// The state's settings given to a parameter set through the loader.
void loadState(ParamSet &params, const ModemState &s)
{
    // The set must be built for the model before ApplyConfigText() has parameters to fill. The
    // caller owns the result and has to call DestroyParams() on it.
    BuildModel(params, *zm::modelNamed(s.model));
    QByteArray text;
    for (const QByteArray &line : s.state.split('\n')) {
        // ZM-23 address lines lose their star and are joined by blanks, so "*A5:0", "*A120:4" and
        // "*A254:2" become "A5:0 A120:4 A254:2 ". The "*A-" line adds nothing. Other lines are
        // kept and end in CR LF.
        if (line.startsWith("*A") && s.model == "ZM-23")
            text += line == "*A-" ? QByteArray() : line.mid(1) + ' ';
        else
            text += line + "\r\n";
    }
    // With no entries the loop leaves no "A" in the text, so the empty list is spelled out as "A0
    // ". The test for a bare "A" works because neither the model line nor the other settings
    // contain that letter.
    if (s.model == "ZM-23" && !text.contains("A"))
        text += "A0 ";
    ApplyConfigText(params, text.constData(), unsigned(text.size()));
}

// The .cfg the read must give.
QByteArray expectedConfig(const ModemState &s)
{
    // The expected text goes through the same ConfigFileText() that Reader::config() uses, so a
    // difference between the two comes from the settings and not from the formatting.
    ParamSet params;
    loadState(params, s);
    const QByteArray cfg = ConfigFileText(params);
    DestroyParams(params);
    return cfg;
}

// Every setting's command, then the address list's.
QByteArrayList commandsOf(const ParamSet &params)
{
    // Null slots in ModemParams are skipped. The address command is always the last element, which
    // the cut test relies on when it takes it off with takeLast() and compares it by itself.
    QByteArrayList out;
    for (const auto &param : params.ModemParams) {
        if (param)
            out << param->GetCommand();
    }
    return out << params.AddressParam->GetCommand();
}

// What a modem of this dialect holding `state` says after "ati4": the echo,
// any text unasked, the list.
QByteArray listingOf(const QByteArray &model, const QByteArray &state, const Dialect &dialect,
                     QByteArray *before = nullptr)
{
    // Each call starts a new simulator, so no state passes from one listing to the next. Failures
    // end in qFatal() because QVERIFY would need a plain `return;`, which a function returning a
    // value cannot have.
    ModemCore core(model, {}, {}, dialect);
    QString error;
    if (!core.loadState(state, &error))
        qFatal("%s", qPrintable(error));
    core.feed("at*c\r");
    const QList<zmsim::Exchange> exchanges = core.feed("ati4\r\n\n");
    if (exchanges.size() != 1)
        qFatal("no reply to ati4");
    // With `before` given, the echo and the unasked text go there and only the reply is returned,
    // so the caller can choose the block boundary. Without it, all three are joined in the order
    // the modem sends them.
    if (before) {
        *before = exchanges[0].echo + exchanges[0].unasked;
        return exchanges[0].reply;
    }
    return exchanges[0].echo + exchanges[0].unasked + exchanges[0].reply;
}

// One connected dialogue that reads once.
struct Reader {
    // Must stay declared ahead of `rig`: members are initialised in declaration order and rig's
    // constructor takes a path inside this directory. Destruction runs the other way, so the
    // directory outlasts the rig.
    QTemporaryDir dir;
    DialogueRig rig;
    // The configuration after connecting but before any read. A refused read must leave config()
    // equal to it.
    QByteArray before;

    explicit Reader(const QByteArray &model)
        : rig(dir.filePath(QStringLiteral("ConfigZM.err")))
    {
        rig.connect(identification(model));
        before = ConfigFileText(rig.params);
    }
    // Sends "ati4", hands over the blocks, then lets the reply time pass:
    // true when the list was taken, false once the dialogue has refused it
    // (it checks the modem's presence before asking again).
    bool read(const QByteArrayList &blocks)
    {
        // Clearing first lets the check below demand that exactly one command went out since the
        // click. It also means that `sent` is not empty when the loop calls last().
        rig.line.sent.clear();
        rig.dialogue->ButtonReadClick();
        rig.tick();
        if (rig.line.sent != QByteArrayList{"ati4\r\n\n"})
            qFatal("the read did not go out");
        for (const QByteArray &block : blocks)
            rig.reply(block);
        // Stops at whichever comes first: the list taken, "ati0" sent after a refusal, or seven
        // ticks. Running out of ticks also counts as not taken.
        for (int i = 0; i < 7 && !taken() && rig.line.sent.last() != "ati0\r\n"; ++i)
            rig.tick();
        return taken();
    }
    // A list counts as taken when no query is left in ModemQueries, so this says nothing about
    // which settings were read. Callers compare config() for that.
    bool taken() const { return rig.state.ModemQueries.empty(); }
    QByteArray config() const { return ConfigFileText(rig.params); }
};

// Leaves `unasked` at its default. The stray text test sets that field itself afterwards.
Dialect dialectOf(Dialect::Layout layout, const QByteArray &lineEnd, bool ok, Dialect::Separator separator,
                  bool echo)
{
    Dialect d;
    d.layout = layout;
    d.lineEnd = lineEnd;
    d.listingOk = ok;
    d.separator = separator;
    d.echo = echo;
    return d;
}

// The column names and types have to match the QFETCH lines in FETCH_DIALECT. Enums travel as int
// and are cast back there.
void addDialectRows(bool everySeparator)
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("separator");
    QTest::addColumn<bool>("echo");
    for (int s = 0; s < kStates.size(); ++s) {
        for (const Layout &layout : kLayouts) {
            for (const auto &[endName, end] : kLineEnds) {
                for (const bool ok : {true, false}) {
                    for (const auto &[sepName, separator] : kSeparators) {
                        for (const bool echo : {false, true}) {
                            // Without everySeparator only "*B3 *R2" with echo remains, which cuts
                            // 576 rows to 96. The cut test that asks for this builds several
                            // Readers for each byte of the listing.
                            if (!everySeparator && (separator != Dialect::Separator::StarBlank || !echo))
                                continue;
                            QTest::addRow("%s, %s, %s, %s, %s%s", kStates[s].name, layout.name, endName,
                                          ok ? "OK" : "no OK", sepName, echo ? ", echo" : "")
                                << s << int(layout.layout) << end << ok << int(separator) << echo;
                        }
                    }
                }
            }
        }
    }
}

// A macro because QFETCH declares local variables, which a helper function could not leave in its
// caller. It also declares `modem` and `dialect`, and its last statement takes its semicolon from
// the place of use.
#define FETCH_DIALECT()                                                                                      \
    QFETCH(int, state);                                                                                      \
    QFETCH(int, layout);                                                                                     \
    QFETCH(QByteArray, lineEnd);                                                                             \
    QFETCH(bool, ok);                                                                                        \
    QFETCH(int, separator);                                                                                  \
    QFETCH(bool, echo);                                                                                      \
    const ModemState &modem = kStates[state];                                                                \
    const Dialect dialect =                                                                                  \
        dialectOf(Dialect::Layout(layout), lineEnd, ok, Dialect::Separator(separator), echo)

} // namespace

// Qt Test calls each slot ending in _data first to fill the table, then runs the slot of the same
// name once per row.
class TestListingDialects : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wholeList_readsExactly_data() { addDialectRows(true); }
    void wholeList_readsExactly();
    void cutList_refusedUnlessItsBytesAreAWholeList_data() { addDialectRows(false); }
    void cutList_refusedUnlessItsBytesAreAWholeList();
    void strayTextBeforeTheList_neverTaken_data();
    void strayTextBeforeTheList_neverTaken();
};

void TestListingDialects::wholeList_readsExactly()
{
    FETCH_DIALECT();
    const QByteArray expected = expectedConfig(modem);
    Reader reader(modem.model);
    // Guards the comparison below: if the freshly connected set already equalled the expected one,
    // a read that changed nothing would pass.
    QVERIFY(reader.before != expected);
    const QByteArray listing = listingOf(modem.model, modem.state, dialect);
    QVERIFY2(reader.read({listing}), listing.constData());
    QCOMPARE(reader.config(), expected);
    QCOMPARE(reader.rig.state.ErrorCount, std::int8_t(0));
    QVERIFY(reader.rig.prompter.boxes.isEmpty());
    // Byte by byte, each byte a block of its own, it is the same list.
    Reader bytewise(modem.model);
    // The bytewise read needs a Reader of its own, since the first one already holds the expected
    // settings.
    QByteArrayList bytes;
    for (const char c : listing)
        bytes << QByteArray(1, c);
    QVERIFY(bytewise.read(bytes));
    QCOMPARE(bytewise.config(), expected);
}

void TestListingDialects::cutList_refusedUnlessItsBytesAreAWholeList()
{
    FETCH_DIALECT();
    const QByteArray expected = expectedConfig(modem);
    const QByteArray listing = listingOf(modem.model, modem.state, dialect);
    QByteArrayList wanted;
    {
        ParamSet params;
        loadState(params, modem);
        wanted = commandsOf(params);
        DestroyParams(params);
    }
    // Starts with an empty block and stops one byte short of the whole list. A part may still be
    // taken with the exact settings, for instance when only closing bytes are missing, and then
    // neither branch below objects.
    for (qsizetype cut = 0; cut < listing.size(); ++cut) {
        const QByteArray part = listing.left(cut);
        const QString where =
            QStringLiteral("cut at %1: ").arg(cut) + QString::fromLatin1(part.toPercentEncoding());
        Reader reader(modem.model);
        if (!reader.read({part})) {
            QCOMPARE(reader.config(), reader.before);
        } else if (reader.config() != expected) {
            // Taken with other settings only where the bytes alone cannot
            // tell: a ZM-23 list without "OK" that stops at a line end, every
            // setting read, the entries so far the first of the modem's.
            QVERIFY2(modem.model == "ZM-23" && (part.endsWith('\r') || part.endsWith('\n')),
                     qPrintable(where));
            // Every setting before the addresses must match in full. The addresses may be the
            // empty list "A0 " or a leading part of the modem's own: with entries 5, 120 and 254,
            // having just 5 passes, but 5 and 254 does not.
            QByteArrayList got = commandsOf(reader.rig.params);
            const QByteArray list = got.takeLast();
            QCOMPARE(got, wanted.mid(0, wanted.size() - 1));
            QVERIFY2(list == "A0 " || wanted.last().startsWith(list), qPrintable(where));
        }
        // Once the modem has ended a list with "OK", one without it is cut.
        if (ok && modem.model == "ZM-23") {
            // This Reader reads the whole list first and the part second. The configuration must
            // equal the expected one whether the second read is refused or taken, because a
            // refusal leaves the earlier settings in place.
            Reader known(modem.model);
            QVERIFY(known.read({listing}));
            QVERIFY2(!known.read({part}) || part.contains("OK"), qPrintable(where));
            QCOMPARE(known.config(), expected);
        }
    }
    // The rest coming in a block of its own makes it whole again, wherever
    // it was cut.
    for (qsizetype cut = 1; cut < listing.size(); ++cut) {
        // Both blocks are handed over before read() lets any reply time pass, so the first is not
        // judged alone. The cut starts at 1 so that neither block is empty.
        Reader reader(modem.model);
        QVERIFY2(reader.read({listing.left(cut), listing.mid(cut)}), qPrintable(QString::number(cut)));
        QCOMPARE(reader.config(), expected);
    }
}

void TestListingDialects::strayTextBeforeTheList_neverTaken_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("ownBlock");
    QTest::addColumn<QByteArray>("stray");
    // These texts mix lines shaped like settings or addresses with plain words. The last ZM-23 one
    // names every setting of that model's list except the addresses, so it comes closest to
    // passing for a list.
    const QByteArrayList stray21 = {"\r\n*A#9\r\n", "*K77 *L5", "\r\nOK\r\n", "\r\nring\r\n"};
    const QByteArrayList stray23 = {"\r\nA9:1 \r\n", "*T3 ", "\r\nOK\r\n", "*B2 *R0 *G0 *V0 *M0 *F1 *T0\r\n"};
    for (int s = 0; s < kStates.size(); ++s) {
        for (const Layout &layout : kLayouts) {
            for (const auto &[endName, end] : kLineEnds) {
                for (const bool ok : {true, false}) {
                    for (const bool own : {false, true}) {
                        for (const QByteArray &stray : kStates[s].model == "ZM-23" ? stray23 : stray21) {
                            QTest::addRow("%s, %s, %s, %s, %s: %s", kStates[s].name, layout.name, endName,
                                          ok ? "OK" : "no OK", own ? "own block" : "same block",
                                          stray.trimmed().constData())
                                << s << int(layout.layout) << end << ok << own << stray;
                        }
                    }
                }
            }
        }
    }
}

void TestListingDialects::strayTextBeforeTheList_neverTaken()
{
    QFETCH(int, state);
    QFETCH(int, layout);
    QFETCH(QByteArray, lineEnd);
    QFETCH(bool, ok);
    QFETCH(bool, ownBlock);
    QFETCH(QByteArray, stray);
    const ModemState &modem = kStates[state];
    // Echo is always on here, so `before` holds the echoed command followed by the stray text.
    Dialect dialect = dialectOf(Dialect::Layout(layout), lineEnd, ok, Dialect::Separator::StarBlank, true);
    dialect.unasked = stray;
    QByteArray before;
    const QByteArray listing = listingOf(modem.model, modem.state, dialect, &before);
    Reader reader(modem.model);
    // The bytes are the same in both cases and only the block boundary moves, so the refusal may
    // not depend on the stray text arriving apart from the list.
    QVERIFY(!reader.read(ownBlock ? QByteArrayList{before, listing} : QByteArrayList{before + listing}));
    QCOMPARE(reader.config(), reader.before);
    // Asked again, the modem answers with the list alone: taken, exactly.
    reader.rig.reply(identification(modem.model));
    // The identification answers the presence check, and this tick sends the query again. `sent`
    // still holds the first "ati4", so the check looks at the last entry, which was "ati0" after
    // the refusal.
    reader.rig.tick();
    QCOMPARE(reader.rig.line.sent.last(), QByteArray("ati4\r\n\n"));
    reader.rig.reply(listing);
    for (int i = 0; i < 7 && !reader.taken(); ++i)
        reader.rig.tick();
    QVERIFY(reader.taken());
    QCOMPARE(reader.config(), expectedConfig(modem));
}

// Runs the tests under QCoreApplication, without a GUI. The .moc include after it is needed
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestListingDialects)
#include "tst_listingdialects.moc"
