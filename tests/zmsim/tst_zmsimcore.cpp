// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModemCore.h"
#include "SimOptions.h"
#include "TrafficText.h"

#include "core/AtolValue.h"

#include <QTest>

using namespace zmsim;

namespace {

// Feeds command bytes to an in-memory ModemCore and compares the replies, delays and stored state
// it gives back. A new core is in data mode and notices nothing but the poll, so the inputs start
// with kPoll before any other command is expected to work. feed returns one Exchange for each
// command it recognised, even if the reply is empty. Faults and a Dialect are handed over at
// construction and change how the core answers. The option and rule parsers are tested here too,
// and some tests use their results to set up the core.
const QByteArray kOk = "\r\nOK\r\n";
const QByteArray kError = "\r\nERROR\r\n";
const QByteArray kIdent21 = "\r\nZM-21 v1.40\r\n";
const QByteArray kIdent23 = "\r\nZM-23 v1.80\r\n";
// The listings are kept without the closing OK, so tests can append kOk, cut the text or replace a
// part of it.
const QByteArray kList21 = "\r\n*B8 *R0 *H0 *G0 *N4 *M0 *D1 *P0 *F0 *E1 *K0 *L0 *T0 *A#000\r\n";
// The second line end closes the address line, which is empty in the factory state.
const QByteArray kList23 = "\r\n*B2 *R0 *G0 *V0 *M0 *F1 *T0\r\n\r\n";
const QByteArray kPoll = "at*c\r\n";
// The read command ends in one LF more than usual, and the core has to pass over it without taking
// it for another command.
const QByteArray kRead = "ati4\r\n\n";

// Empty replies stay in the list, so a comparison also checks how many commands the core
// recognised and which of them got no answer.
QByteArrayList repliesOf(const QList<Exchange> &exchanges)
{
    QByteArrayList list;
    for (const Exchange &e : exchanges)
        list.append(e.reply);
    return list;
}

QByteArrayList feedBytewise(ModemCore &core, const QByteArray &input)
{
    QList<Exchange> exchanges;
    // Each view covers one loop variable that is gone after the call, so the core has to keep its
    // own copy of an unfinished line between calls.
    for (const char c : input)
        exchanges += core.feed(QByteArrayView(&c, 1));
    return repliesOf(exchanges);
}

// The settings list as the modem gives it now, without changing its mode.
QByteArray readList(ModemCore &core)
{
    const bool wasInCommandMode = core.commandMode();
    // The poll works in both modes and enters command mode, so its OK is item 0 and the listing is
    // item 1. Both commands also count for fault rules that match them.
    QList<Exchange> exchanges = core.feed(kPoll + kRead);
    // The poll has just switched a core that was in data mode, so ATO puts it back; a core already
    // in command mode is left there.
    if (!wasInCommandMode)
        core.feed("ATO\r\n");
    // value(1) gives an empty Exchange if there were fewer replies, so a failing core shows up as
    // an empty listing and not as an index out of range.
    return exchanges.value(1).reply;
}

int valueIn(const QByteArray &list, char letter)
{
    const unsigned length = unsigned(list.size());
    // The value is read with the scan from core/AtolValue.h and not with a parser written for the
    // test, so the listing is checked against the code that has to understand it.
    return zm::ExtractValue(list.constData(), &length, letter);
}

// Builds one command with the addresses 1 to count, all different: a count of 2 gives AT*A#1#2 and
// the line end.
QByteArray manyAddresses(int count)
{
    QByteArray text = "AT*A";
    for (int n = 1; n <= count; ++n)
        text += '#' + QByteArray::number(n);
    return text + "\r\n";
}

} // namespace

// The slots test the core through its public calls alone, and there are no members, so no test
// depends on what another one left behind.
class TestZmsimCore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replies_data();
    void replies();
    void settingsList_readsBackThroughTheConfiguratorsScan_data();
    void settingsList_readsBackThroughTheConfiguratorsScan();
    void refuse_data();
    void refuse();
    void mute_data();
    void mute();
    void silent_answersNothingButCarriesOutCommands();
    void garbage_replacesEveryReplyWithoutCapitals_data();
    void garbage_replacesEveryReplyWithoutCapitals();
    void pollIdent_answersPollWithIdentification_data();
    void pollIdent_answersPollWithIdentification();
    void corrupt_storeKeepsOtherCode();
    void replyFaults_lateCutAndShownValues_data();
    void replyFaults_lateCutAndShownValues();
    void store_reportsOnlyTheWriteCommand();
    void stateText_roundTripsStoredSettings_data();
    void stateText_roundTripsStoredSettings();
    void stateText_holdsOnlyStoredSettings();
    void loadState_refusesForeignOrBadText_data();
    void loadState_refusesForeignOrBadText();
    void parseRefuse_data();
    void parseRefuse();
    void parseArguments_data();
    void parseArguments();
    void escaped_data();
    void escaped();
    void stream_takesARateAndSendsLinesWithoutCapitals_data();
    void stream_takesARateAndSendsLinesWithoutCapitals();
    void dialect_wordsTheRepliesAsChosen_data();
    void dialect_wordsTheRepliesAsChosen();
    void dialect_echoAndUnaskedTextComeBeforeTheReply();
    void dialect_options_data();
    void dialect_options();
};

void TestZmsimCore::replies_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::addColumn<bool>("commandMode");

    const QByteArray z21 = "ZM-21";
    const QByteArray z23 = "ZM-23";

    // In data mode even valid commands such as AT&F and ATO are plain data: there is no Exchange
    // at all, not an empty reply.
    QTest::newRow("dataMode_ignoresEverythingButThePoll")
        << z21 << QByteArray("ati0\r\nAT&F\r\nhello OK\rATO\r\n\x01\xff") << QByteArrayList{} << false;
    QTest::newRow("poll_answersOkAndEntersCommandMode") << z21 << kPoll << QByteArrayList{kOk} << true;
    QTest::newRow("poll_inCapitalsAndBareCr_answersOk")
        << z21 << QByteArray("AT*C\r") << QByteArrayList{kOk} << true;
    // The poll is recognised at the end of a line that began with other data, as happens when data
    // was under way before it.
    QTest::newRow("poll_afterDataOnTheSameLine_answersOk")
        << z21 << QByteArray("xyz at*c\r\n") << QByteArrayList{kOk} << true;
    QTest::newRow("poll_inCommandMode_answersOkAgain")
        << z21 << kPoll + kPoll << QByteArrayList{kOk, kOk} << true;
    // The identification comes without an OK, while the listing further down is followed by one.
    QTest::newRow("ati0_zm21_identifiesWithoutOk") << z21 << kPoll + "ati0\r\n"
                                                   << QByteArrayList{kOk, kIdent21} << true;
    QTest::newRow("ati0_zm23_identifiesWithItsVersion") << z23 << kPoll + "ati0\r\n"
                                                        << QByteArrayList{kOk, kIdent23} << true;
    // An unknown model name is used as given in the identification, but its version and, as the
    // next row shows, its settings are those of the ZM-21.
    QTest::newRow("ati0_otherModel_identifiesByItsName")
        << QByteArray("ZM-99") << kPoll + "ati0\r\n"
        << QByteArrayList{kOk, "\r\nZM-99 v1.40\r\n"} << true;
    QTest::newRow("ati0_otherModel_behavesAsZm21")
        << QByteArray("ZM-99") << kPoll + kRead << QByteArrayList{kOk, kList21 + kOk} << true;
    QTest::newRow("ati4_zm21_listsFactorySettings")
        << z21 << kPoll + kRead << QByteArrayList{kOk, kList21 + kOk} << true;
    QTest::newRow("ati4_zm23_listsFactorySettings")
        << z23 << kPoll + kRead << QByteArrayList{kOk, kList23 + kOk} << true;
    // The order in the listing is fixed and does not follow the order of the commands; lower case
    // works as well as capitals.
    QTest::newRow("set_zm21_showsInTheList")
        << z21 << kPoll + "AT*B14\r\nAT*K255\r\nat*t63\r\nAT*D0\r\n" + kRead
        << QByteArrayList{kOk, kOk,
                          kOk, kOk,
                          kOk, "\r\n*B14 *R0 *H0 *G0 *N4 *M0 *D0 *P0 *F0 *E1 *K255 *L0 *T63 *A#000\r\n" + kOk}
        << true;
    QTest::newRow("set_zm23_showsInTheList")
        << z23 << kPoll + "AT*B5\r\nAT*G50\r\nAT*V1\r\nAT*F0\r\n" + kRead
        << QByteArrayList{kOk, kOk, kOk, kOk, kOk, "\r\n*B5 *R0 *G50 *V1 *M0 *F0 *T0\r\n\r\n" + kOk} << true;
    // Each code is one above the highest accepted: 14 for B, 255 for K, 63 for T. The listing at
    // the end shows that a refused code leaves the setting alone.
    QTest::newRow("set_codeOutOfRange_refusedAndUnchanged")
        << z21 << kPoll + "AT*B15\r\nAT*K256\r\nAT*T64\r\n" + kRead
        << QByteArrayList{kOk, kError, kError, kError, kList21 + kOk} << true;
    QTest::newRow("set_zm23CodeOutOfRange_refused")
        << z23 << kPoll + "AT*B6\r\nAT*R5\r\nAT*G51\r\n" + kRead
        << QByteArrayList{kOk, kError, kError, kError, kList23 + kOk} << true;
    // The set of letters depends on the model: H and K exist on the ZM-21 and not here, and the
    // next row shows the same the other way round for V.
    QTest::newRow("set_letterOfTheOtherModel_refused") << z23 << kPoll + "AT*H1\r\nAT*K3\r\n"
                                                       << QByteArrayList{kOk, kError, kError} << true;
    QTest::newRow("set_zm21HasNoExchangePermission") << z21 << kPoll + "AT*V1\r\n"
                                                     << QByteArrayList{kOk, kError} << true;
    // The code has to be digits and nothing else; an absent code, a sign or a trailing letter is
    // refused.
    QTest::newRow("set_withoutCodeOrWithSign_refused") << z21 << kPoll + "AT*B\r\nAT*B+3\r\nAT*B3x\r\n"
                                                       << QByteArrayList{kOk, kError, kError, kError} << true;
    // The reset covers the address list as well as the settings, so A#5 is back to A#000.
    QTest::newRow("factoryReset_restoresTheDefaults")
        << z21 << kPoll + "AT*B3\r\nAT*E0\r\nAT*A#5\r\nAT&F\r\n" + kRead
        << QByteArrayList{kOk, kOk, kOk, kOk, kOk, kList21 + kOk} << true;
    QTest::newRow("factoryReset_zm23EmptiesTheList")
        << z23 << kPoll + "AT*A7:1   \rAT*T5\r\nAT&F\r\n" + kRead
        << QByteArrayList{kOk, kOk, kOk, kOk, kList23 + kOk} << true;
    // The addresses 17, 5 and 17 are listed as #5#17: sorted, with the repeat dropped and no
    // error.
    QTest::newRow("zm21Addresses_listAscendingWithoutRepeats")
        << z21 << kPoll + "AT*A#17#5#17\r\n" + kRead
        << QByteArrayList{kOk, kOk,
                          "\r\n*B8 *R0 *H0 *G0 *N4 *M0 *D1 *P0 *F0 *E1 *K0 *L0 *T0 *A#5#17\r\n" + kOk}
        << true;
    // An empty list is a state of its own, shown as *A, and differs from the factory value *A#000.
    QTest::newRow("zm21Addresses_lettersAloneAreAnEmptyList")
        << z21 << kPoll + "AT*A\r\n" + kRead
        << QByteArrayList{kOk, kOk, "\r\n*B8 *R0 *H0 *G0 *N4 *M0 *D1 *P0 *F0 *E1 *K0 *L0 *T0 *A\r\n" + kOk}
        << true;
    QTest::newRow("zm21Addresses_000BackToAllStations")
        << z21 << kPoll + "AT*A#5\r\nAT*A#000\r\n" + kRead << QByteArrayList{kOk, kOk, kOk, kList21 + kOk}
        << true;
    QTest::newRow("zm21Addresses_32Accepted")
        << z21 << kPoll + manyAddresses(32) << QByteArrayList{kOk, kOk} << true;
    // The limit is 32 addresses. A command with 33 is refused as a whole, and none of its
    // addresses are taken.
    QTest::newRow("zm21Addresses_33Refused")
        << z21 << kPoll + manyAddresses(33) + kRead << QByteArrayList{kOk, kError, kList21 + kOk} << true;
    // Five forms are refused: an address too high, 000 together with another address, four digits,
    // a missing # and a # without digits. None of them changes the list.
    QTest::newRow("zm21Addresses_outOfRangeOrMixedWithZeroRefused")
        << z21 << kPoll + "AT*A#255\r\nAT*A#000#5\r\nAT*A#1234\r\nAT*A5\r\nAT*A#\r\n" + kRead
        << QByteArrayList{kOk, kError, kError, kError, kError, kError, kList21 + kOk} << true;
    QTest::newRow("zm21Addresses_zm23FormRefused")
        << z21 << kPoll + "AT*A-    \rAT*A5:0   \r" << QByteArrayList{kOk, kError, kError} << true;
    // On the ZM-23 each command adds one entry, and the blanks that pad it are ignored. The
    // entries are sorted as numbers, so 5 comes before 17, and each is listed with a blank after
    // it.
    QTest::newRow("zm23Addresses_paddedEntriesListAscending")
        << z23 << kPoll + "AT*A-    \rAT*A17:2  \rAT*A5:0   \rAT*A254:4\r" + kRead
        << QByteArrayList{kOk, kOk, kOk,
                          kOk, kOk, "\r\n*B2 *R0 *G0 *V0 *M0 *F1 *T0\r\nA5:0 A17:2 A254:4 \r\n" + kOk}
        << true;
    // An address is held once, so giving it again replaces its speed, from 0 to 4 here.
    QTest::newRow("zm23Addresses_entryAgainChangesItsSpeed")
        << z23 << kPoll + "AT*A5:0   \rAT*A5:4   \r" + kRead
        << QByteArrayList{kOk, kOk, kOk, "\r\n*B2 *R0 *G0 *V0 *M0 *F1 *T0\r\nA5:4 \r\n" + kOk} << true;
    QTest::newRow("zm23Addresses_dashClearsTheList")
        << z23 << kPoll + "AT*A5:0   \rAT*A9:1   \rAT*A-    \r" + kRead
        << QByteArrayList{kOk, kOk, kOk, kOk, kList23 + kOk} << true;
    // Refused are speed 5, the addresses 0 and 255, an entry without a speed, the ZM-21 form, and
    // the letters alone, which the ZM-21 would take as an empty list.
    QTest::newRow("zm23Addresses_badEntriesRefused")
        << z23 << kPoll + "AT*A5:5   \rAT*A0:1   \rAT*A255:1 \rAT*A5     \rAT*A#5\r\nAT*A\r\n" + kRead
        << QByteArrayList{kOk, kError, kError, kError, kError, kError, kError, kList23 + kOk} << true;
    // ATO itself is still answered; the ati0 after it arrives in data mode and gets no Exchange.
    QTest::newRow("ato_answersOkAndReturnsToDataMode") << z21 << kPoll + "ATO\r\nati0\r\n"
                                                       << QByteArrayList{kOk, kOk} << false;
    QTest::newRow("ato_thenPollAgain_answersOk")
        << z21 << kPoll + "ATO\r\n" + kPoll << QByteArrayList{kOk, kOk, kOk} << true;
    QTest::newRow("store_answersOk") << z21 << kPoll + "AT&W\r" << QByteArrayList{kOk, kOk} << true;
    // Had the extra LF stayed in the buffer, it would become part of the ati0 line or count as a
    // command of its own.
    QTest::newRow("lineFeeds_afterCrAndTheExtraOneAreIgnored")
        << z21 << kPoll + kRead + "ati0\r\n"
        << QByteArrayList{kOk, kList21 + kOk, kIdent21} << true;
    // Lines that are empty or hold just blanks give no Exchange, so the poll's OK is the whole
    // result.
    QTest::newRow("emptyLines_getNoAnswer") << z21 << kPoll + "\r\n\r\n  \r" << QByteArrayList{kOk} << true;
    // Commands are matched as a whole: AT&W is known, but AT&W1 is not.
    QTest::newRow("unknownCommands_error")
        << z21 << kPoll + "AT\r\nATZ\r\nhello\r\nati1\r\nAT&W1\r\n"
        << QByteArrayList{kOk, kError, kError, kError, kError, kError} << true;
    // The overlong line costs one ERROR however long it is, and its remains must not spill into
    // the next command.
    QTest::newRow("overlongLine_errorThenCommandsWorkAgain")
        << z21 << kPoll + "AT*B" + QByteArray(1000, '1') + "\r\nati0\r\n"
        << QByteArrayList{kOk, kError, kIdent21} << true;
}

void TestZmsimCore::replies()
{
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, input);
    QFETCH(QByteArrayList, expected);
    QFETCH(bool, commandMode);

    // The same input goes in once as a whole and once byte by byte. Each way has its own core,
    // because the first run leaves its settings and mode changed.
    ModemCore whole(model);
    QCOMPARE(repliesOf(whole.feed(input)), expected);
    QCOMPARE(whole.commandMode(), commandMode);

    ModemCore bytewise(model);
    QCOMPARE(feedBytewise(bytewise, input), expected);
    QCOMPARE(bytewise.commandMode(), commandMode);
}

void TestZmsimCore::settingsList_readsBackThroughTheConfiguratorsScan_data()
{
    // Each row names every setting of its model once, as letter and code, which the test checks
    // against the core's own count.
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("settings");
    QTest::newRow("zm21_highestCodes")
        << QByteArray("ZM-21") << QByteArray("B14 R2 H9 G9 N4 M1 D1 P2 F1 E1 K255 L255 T63");
    QTest::newRow("zm21_lowestCodes")
        << QByteArray("ZM-21") << QByteArray("B0 R0 H0 G0 N0 M0 D0 P0 F0 E0 K0 L0 T0");
    QTest::newRow("zm21_mixedCodes") << QByteArray("ZM-21")
                                     << QByteArray("B11 R1 H7 G3 N2 M1 D0 P1 F1 E0 K12 L200 T21");
    QTest::newRow("zm23_highestCodes") << QByteArray("ZM-23") << QByteArray("B5 R4 G50 V1 M1 F1 T63");
    QTest::newRow("zm23_lowestCodes") << QByteArray("ZM-23") << QByteArray("B0 R0 G0 V0 M0 F0 T0");
}

void TestZmsimCore::settingsList_readsBackThroughTheConfiguratorsScan()
{
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, settings);
    ModemCore core(model);
    core.feed(kPoll);
    // Addresses too, so their text is part of what the scan has to get past.
    core.feed(model == "ZM-23" ? QByteArray("AT*A3:1   \rAT*A200:4 \r") : QByteArray("AT*A#3#200\r\n"));
    const QByteArrayList pairs = settings.split(' ');
    for (const QByteArray &pair : pairs)
        QCOMPARE(repliesOf(core.feed("AT*" + pair + "\r\n")), QByteArrayList{kOk});

    const QByteArray list = readList(core);
    // This catches a row that leaves out a setting, for example after a new one is added to a
    // model. The address list is not part of the count.
    QCOMPARE(pairs.size(), core.params().size());
    // The pair K255 is split into the letter K and the number 255, and the scan has to find the
    // same number in the listing.
    for (const QByteArray &pair : pairs)
        QCOMPARE(valueIn(list, pair[0]), pair.mid(1).toInt());
    // The configurator accepts a read only when it holds a capital A or G.
    QVERIFY(list.contains('A') || list.contains('G'));
}

void TestZmsimCore::refuse_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArrayList>("expected");
    // Without a count the rule does not wear out. The ati0 at the end shows that commands it does
    // not match are unaffected.
    QTest::newRow("withoutCount_refusesEveryTime") << "AT*B" << kPoll + "AT*B3\r\nAT*B3\r\nAT*B3\r\nati0\r\n"
                                                   << QByteArrayList{kOk, kError, kError, kError, kIdent21};
    // The number after the colon is how often the rule applies, so two AT&W are refused and the
    // next two work. The pattern matches whatever its case.
    QTest::newRow("withCount_refusesThatOftenThenCarriesOut")
        << "at&w:2" << kPoll + "AT&W\rAT&W\rAT&W\rAT&W\r" << QByteArrayList{kOk, kError, kError, kOk, kOk};
    // The pattern is found inside the command, not just at its start. The first listing still
    // shows B8; the rule is then used up and the second AT*B3 takes effect.
    QTest::newRow("refusedSetting_isNotCarriedOut")
        << "*B:1" << kPoll + "AT*B3\r\n" + kRead + "AT*B3\r\n" + kRead
        << QByteArrayList{kOk, kError, kList21 + kOk, kOk,
                          "\r\n*B3 *R0 *H0 *G0 *N4 *M0 *D1 *P0 *F0 *E1 *K0 *L0 *T0 *A#000\r\n" + kOk};
    // A refused poll does not enter command mode, so the ati0 after it gets no Exchange and just
    // three replies come back.
    QTest::newRow("refusedPoll_staysInDataMode") << "AT*C:1" << kPoll + "ati0\r\n" + kPoll + "ati0\r\n"
                                                 << QByteArrayList{kError, kOk, kIdent21};
    // The last colon ends the pattern, which is then A5:0 with its own colon inside and no count.
    QTest::newRow("patternWithColon_endsInColon")
        << "A5:0:" << kPoll + "AT*A#5\r\nAT*A5:0   \r" << QByteArrayList{kOk, kOk, kError};
}

void TestZmsimCore::refuse()
{
    QFETCH(QString, rule);
    QFETCH(QByteArray, input);
    QFETCH(QByteArrayList, expected);
    Faults faults;
    RefuseRule parsed;
    QVERIFY(zmsim::parseRefuse(rule, &parsed));
    faults.refuse.append(parsed);
    // The empty version makes the core use the model's own, v1.40 for the ZM-21.
    ModemCore core("ZM-21", {}, faults);
    QCOMPARE(repliesOf(core.feed(input)), expected);
}

void TestZmsimCore::mute_data()
{
    QTest::addColumn<QStringList>("muteRules");
    QTest::addColumn<QStringList>("refuseRules");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArrayList>("expected");
    // An empty item stands for a command that was recognised and left unanswered, unlike one
    // ignored in data mode, which leaves no item.
    QTest::newRow("withoutCount_answersNothingEveryTime")
        << QStringList{"at*b"} << QStringList{} << kPoll + "AT*B3\r\nAT*B3\r\nati0\r\n"
        << QByteArrayList{kOk, {}, {}, kIdent21};
    QTest::newRow("withCount_mutesThatOftenThenCarriesOut")
        << QStringList{"AT&W:2"} << QStringList{} << kPoll + "AT&W\rAT&W\rAT&W\r"
        << QByteArrayList{kOk, {}, {}, kOk};
    QTest::newRow("mutedSetting_isNotCarriedOut")
        << QStringList{"*B:1"} << QStringList{} << kPoll + "AT*B3\r\n" + kRead
        << QByteArrayList{kOk, {}, kList21 + kOk};
    // A muted poll is not carried out either: the first ati0 is lost in data mode, and it takes
    // the second poll to enter command mode.
    QTest::newRow("mutedPoll_staysInDataMode")
        << QStringList{"AT*C:1"} << QStringList{} << kPoll + "ati0\r\n" + kPoll + "ati0\r\n"
        << QByteArrayList{{}, kOk, kIdent21};
    QTest::newRow("patternWithColon_endsInColon")
        << QStringList{"A5:0:"} << QStringList{} << kPoll + "AT*A#5\r\nAT*A5:0\r"
        << QByteArrayList{kOk, kOk, {}};
    // Both rules match, each once. The first AT*B3 is muted and leaves the refusal unused, the
    // second is refused, and the third is carried out.
    QTest::newRow("muteBeforeRefusal_usesUpNoRefusal")
        << QStringList{"*B:1"} << QStringList{"*B:1"} << kPoll + "AT*B3\r\nAT*B3\r\nAT*B3\r\n"
        << QByteArrayList{kOk, {}, kError, kOk};
}

void TestZmsimCore::mute()
{
    QFETCH(QStringList, muteRules);
    QFETCH(QStringList, refuseRules);
    QFETCH(QByteArray, input);
    QFETCH(QByteArrayList, expected);
    Faults faults;
    // Both kinds of rule use the same text form and parser; they differ just in the list they are
    // put in.
    for (const QString &text : muteRules) {
        RefuseRule rule;
        QVERIFY(zmsim::parseRefuse(text, &rule));
        faults.mute.append(rule);
    }
    for (const QString &text : refuseRules) {
        RefuseRule rule;
        QVERIFY(zmsim::parseRefuse(text, &rule));
        faults.refuse.append(rule);
    }
    ModemCore core("ZM-21", {}, faults);
    QCOMPARE(repliesOf(core.feed(input)), expected);
}

void TestZmsimCore::silent_answersNothingButCarriesOutCommands()
{
    Faults faults;
    // Silence differs from muting: a silent core still carries out its commands and just holds
    // back the replies.
    faults.silent = true;
    ModemCore core("ZM-21", {}, faults);
    const QList<Exchange> exchanges = core.feed(kPoll + "AT*B3\r\nAT&W\r" + kRead);
    QCOMPARE(exchanges.size(), 4);
    for (const Exchange &e : exchanges)
        QVERIFY2(e.reply.isEmpty(), e.command.constData());
    QVERIFY(core.commandMode());
    // The line feed is part of the search, so a longer code that starts with 3 would not pass. It
    // takes both AT*B3 and AT&W to get this line.
    QVERIFY(core.stateText().contains("*B3\n"));
}

void TestZmsimCore::garbage_replacesEveryReplyWithoutCapitals_data()
{
    // This is the length of each reply, whatever the real answer would have been.
    QTest::addColumn<int>("bytes");
    QTest::newRow("oneByte") << 1;
    QTest::newRow("aLine") << 16;
    QTest::newRow("aLongBlock") << 2000;
}

void TestZmsimCore::garbage_replacesEveryReplyWithoutCapitals()
{
    QFETCH(int, bytes);
    Faults faults;
    faults.garbageBytes = bytes;
    // A fixed seed makes a failing run repeatable.
    faults.garbageSeed = 12345;
    ModemCore core("ZM-21", {}, faults);
    // The four commands would normally give an OK, an identification, a listing and an ERROR, so
    // garbage has to replace each kind of reply.
    const QByteArrayList got = repliesOf(core.feed(kPoll + "ati0\r\n" + kRead + "AT*Q\r\n"));
    QCOMPARE(got.size(), 4);
    for (const QByteArray &reply : got) {
        QCOMPARE(reply.size(), bytes);
        // A capital letter could make garbage pass for a listing, since the configurator looks for
        // a capital A or G.
        for (const char c : reply)
            QVERIFY2(c < 'A' || c > 'Z', reply.toHex().constData());
    }
    // The garbage replaces the answer, not the action: the poll has still switched the mode.
    QVERIFY(core.commandMode());
}

void TestZmsimCore::pollIdent_answersPollWithIdentification_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QByteArray>("ident");
    // An empty version stands for the model's own; the next row shows that a given one replaces
    // it.
    QTest::newRow("zm21") << QByteArray("ZM-21") << QByteArray() << kIdent21;
    QTest::newRow("zm23WithOwnVersion")
        << QByteArray("ZM-23") << QByteArray("2.05") << QByteArray("\r\nZM-23 v2.05\r\n");
}

void TestZmsimCore::pollIdent_answersPollWithIdentification()
{
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, version);
    QFETCH(QByteArray, ident);
    Faults faults;
    faults.pollIdent = true;
    ModemCore core(model, version, faults);
    // The poll is answered with the identification in place of OK, so both commands give the same
    // reply.
    QCOMPARE(repliesOf(core.feed(kPoll + "ati0\r\n")), (QByteArrayList{ident, ident}));
    QVERIFY(core.commandMode());
}

void TestZmsimCore::corrupt_storeKeepsOtherCode()
{
    Faults faults;
    QString error;
    char letter = 0;
    int code = 0;
    // The letter may be given in lower case. The model is passed along because the letters and
    // codes that are valid depend on it.
    QVERIFY2(parseCorrupt("b=3", "ZM-21", &letter, &code, &error), qPrintable(error));
    faults.corrupt[letter] = code;
    ModemCore core("ZM-21", {}, faults);
    core.feed(kPoll + "AT*B11\r\nAT*R2\r\n");
    // Until the settings are stored, the modem shows the code it was given.
    QCOMPARE(valueIn(readList(core), 'B'), 11);
    core.feed("AT&W\r");
    const QByteArray list = readList(core);
    // AT&W puts 3 in place of 11, both in the listing and in the stored text, while the other
    // setting, R, keeps its 2.
    QCOMPARE(valueIn(list, 'B'), 3);
    QCOMPARE(valueIn(list, 'R'), 2);
    QVERIFY(core.stateText().contains("*B3\n"));
}

void TestZmsimCore::replyFaults_lateCutAndShownValues_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArrayList>("replies");
    QTest::addColumn<QList<int>>("lateMs");

    const QByteArray setB = "AT*B3\r\n";
    // The first two AT*B3 are late by 700 ms and the third comes at once. The listing swaps the
    // first five bytes, CR LF *B8, for the same with B3.
    QTest::newRow("late: only the matching command, the first N times")
        << QStringList{"--late", "*B:2", "--late-by", "700"} << kPoll + setB + setB + setB + kRead
        << QByteArrayList{kOk, kOk, kOk, kOk, "\r\n*B3" + kList21.mid(5) + kOk}
        << QList<int>{0, 700, 700, 0, 0};
    // Muting comes first and leaves the late rule unused, so the delay falls on the second AT*B3.
    // It is 1000 ms because no --late-by was given.
    QTest::newRow("late: a muted command stays unanswered and uses no late answer")
        << QStringList{"--mute", "*B:1", "--late", "*B:1"} << kPoll + setB + setB
        << QByteArrayList{kOk, QByteArray(), kOk} << QList<int>{0, 0, 1000};
    // The cut counts from the start of the whole answer, so the OK is lost as well. The count
    // after the colon limits it to one listing.
    QTest::newRow("cut listing: the first time only")
        << QStringList{"--cut-listing", "20:1"} << kPoll + kRead + kRead
        << QByteArrayList{kOk, kList21.left(20), kList21 + kOk} << QList<int>{0, 0, 0};
    QTest::newRow("cut listing: always")
        << QStringList{"--cut-listing", "9"} << kPoll + kRead + kRead
        << QByteArrayList{kOk, kList21.left(9), kList21.left(9)} << QList<int>{0, 0, 0};
    // The numbers shown may be ones the modem would refuse to store: 300 appears for K, yet
    // setting K to 300 still gives an ERROR.
    QTest::newRow("shown values: any number, the settings unchanged")
        << QStringList{"--list-value", "b=99", "--list-value", "K=300"} << kPoll + kRead + "AT*K300\r\n"
        << QByteArrayList{kOk, "\r\n*B99 *R0 *H0 *G0 *N4 *M0 *D1 *P0 *F0 *E1 *K300 *L0 *T0 *A#000\r\n" + kOk,
                          kError}
        << QList<int>{0, 0, 0};
}

void TestZmsimCore::replyFaults_lateCutAndShownValues()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, input);
    QFETCH(QByteArrayList, replies);
    QFETCH(QList<int>, lateMs);
    // The parser takes a full argument list, so the program name has to come first.
    const ParsedArguments parsed = zmsim::parseArguments(QStringList{QStringLiteral("zmsim")} + options);
    QCOMPARE(int(parsed.outcome), int(ParsedArguments::Outcome::Run));
    ModemCore core("ZM-21", {}, parsed.config.faults);
    const QList<Exchange> exchanges = core.feed(input);
    QCOMPARE(repliesOf(exchanges), replies);
    QList<int> late;
    for (const Exchange &e : exchanges)
        late << e.lateMs;
    QCOMPARE(late, lateMs);
}

void TestZmsimCore::store_reportsOnlyTheWriteCommand()
{
    ModemCore core("ZM-21");
    // The replies are 0 for the poll, 1 for AT*B3, 2 for AT&W and 3 for AT&F. Just number 2 may be
    // marked as stored; the reset does not write.
    const QList<Exchange> exchanges = core.feed(kPoll + "AT*B3\r\nAT&W\rAT&F\r\n");
    QCOMPARE(exchanges.size(), 4);
    // The command is reported without its line end.
    QCOMPARE(exchanges[2].command, QByteArray("AT&W"));
    for (qsizetype i = 0; i < exchanges.size(); ++i)
        QCOMPARE(exchanges[i].stored, i == 2);
}

void TestZmsimCore::stateText_roundTripsStoredSettings_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("commands");
    QTest::newRow("zm21Factory") << QByteArray("ZM-21") << QByteArray();
    QTest::newRow("zm21WithList") << QByteArray("ZM-21") << QByteArray("AT*B3\r\nAT*K200\r\nAT*A#9#4\r\n");
    // The empty list has to come back as empty and must not turn into the factory value A#000.
    QTest::newRow("zm21EmptyListMode") << QByteArray("ZM-21") << QByteArray("AT*A\r\nAT*T40\r\n");
    QTest::newRow("zm23WithSpeeds") << QByteArray("ZM-23")
                                    << QByteArray("AT*G33\r\nAT*A4:3   \rAT*A250:1 \r");
    // The state text begins with the model name, so a model without settings of its own needs the
    // round trip too.
    QTest::newRow("otherModel") << QByteArray("QX-7") << QByteArray("AT*P2\r\n");
}

void TestZmsimCore::stateText_roundTripsStoredSettings()
{
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, commands);
    ModemCore first(model);
    // AT&W is needed because the state text holds what was stored, not what is merely set.
    first.feed(kPoll + commands + "AT&W\r");
    ModemCore second(model);
    QString error;
    QVERIFY2(second.loadState(first.stateText(), &error), qPrintable(error));
    // The listing shows the settings in use, so this proves that loading sets those too and not
    // just the stored copy.
    QCOMPARE(readList(second), readList(first));
    QCOMPARE(second.stateText(), first.stateText());
    // readList polled the second core and then sent ATO, so the data mode it had after loading is
    // still there.
    QVERIFY(!second.commandMode());
}

void TestZmsimCore::stateText_holdsOnlyStoredSettings()
{
    ModemCore core("ZM-21");
    const QByteArray factory = core.stateText();
    core.feed(kPoll + "AT*B3\r\n");
    // AT*B3 changes the setting in use and leaves the stored text alone until AT&W.
    QCOMPARE(core.stateText(), factory);
    core.feed("AT&W\r");
    QVERIFY(core.stateText() != factory);
    core.feed("AT&F\r\n");
    // AT&F resets the settings in use; the stored text keeps B3 because no AT&W follows.
    QVERIFY(core.stateText() != factory);
}

void TestZmsimCore::loadState_refusesForeignOrBadText_data()
{
    QTest::addColumn<QByteArray>("text");
    // The first line has to name the same model, even though *B3 itself would be valid for both.
    QTest::newRow("otherModel") << QByteArray("ZM-23\n*B3\n");
    // The valid *B3 comes before the bad line, so this row catches a loader that takes over
    // settings before it has checked the whole text.
    QTest::newRow("codeOutOfRange") << QByteArray("ZM-21\n*B3\n*T64\n");
    QTest::newRow("letterOfOtherModel") << QByteArray("ZM-21\n*V1\n");
    QTest::newRow("notASetting") << QByteArray("ZM-21\nhello\n");
    QTest::newRow("empty") << QByteArray();
}

void TestZmsimCore::loadState_refusesForeignOrBadText()
{
    QFETCH(QByteArray, text);
    ModemCore core("ZM-21");
    const QByteArray before = core.stateText();
    QString error;
    QVERIFY(!core.loadState(text, &error));
    QVERIFY(!error.isEmpty());
    // A refused text must leave both sides as they were: the stored text is compared here, the
    // settings in use through the listing below.
    QCOMPARE(core.stateText(), before);
    QCOMPARE(readList(core), kList21 + kOk);
}

void TestZmsimCore::parseRefuse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<int>("remaining");
    // A remaining value of -1 means that the rule applies without limit.
    QTest::newRow("plain_always") << "AT*B" << true << QByteArray("AT*B") << -1;
    QTest::newRow("count") << "AT&W:3" << true << QByteArray("AT&W") << 3;
    // Zero is no valid count, so the colon and the 0 stay in the pattern.
    QTest::newRow("colonInPattern_zeroIsNoCount") << "A5:0" << true << QByteArray("A5:0") << -1;
    // Without the last colon, A17:2 would be read as the pattern A17 with a count of 2.
    QTest::newRow("colonInPattern_trailingColon") << "A17:2:" << true << QByteArray("A17:2") << -1;
    // The last colon divides pattern and count, so earlier colons belong to the pattern.
    QTest::newRow("colonInPattern_withCount") << "A17:2:4" << true << QByteArray("A17:2") << 4;
    QTest::newRow("countWithoutPattern") << ":2" << false << QByteArray() << 0;
    QTest::newRow("empty") << "" << false << QByteArray() << 0;
}

void TestZmsimCore::parseRefuse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QByteArray, pattern);
    QFETCH(int, remaining);
    RefuseRule rule;
    QCOMPARE(zmsim::parseRefuse(text, &rule), ok);
    // The pattern and count of a failed rule are not checked; those columns are fillers in the
    // rows that expect failure.
    if (ok) {
        QCOMPARE(rule.pattern, pattern);
        QCOMPARE(rule.remaining, remaining);
    }
}

void TestZmsimCore::parseArguments_data()
{
    using Outcome = ParsedArguments::Outcome;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("hangupAfter");

    const QString p = QStringLiteral("zmsim");
    // This row fixes the defaults: model ZM-21, name zmsim, no delay and no hangup.
    QTest::newRow("noOptions_zm21NamedZmsim")
        << QStringList{p} << int(Outcome::Run) << QByteArray("ZM-21") << "zmsim" << 0 << 0;
    // Gives many options together, with --refuse twice because it may be repeated. T=70 is
    // accepted although T ends at 63, since a shown value is not checked against the model's
    // range.
    QTest::newRow("allOptions") << QStringList{p,
                                               "--model",
                                               "ZM-23",
                                               "--fw-version",
                                               "1.99",
                                               "--name",
                                               "bench",
                                               "--state",
                                               "/tmp/s",
                                               "--log",
                                               "/tmp/l",
                                               "--silent",
                                               "--mute",
                                               "*R:1",
                                               "--refuse",
                                               "AT*B:2",
                                               "--refuse",
                                               "AT&W",
                                               "--delay",
                                               "250",
                                               "--split",
                                               "--garbage",
                                               "8",
                                               "--hangup-after",
                                               "3",
                                               "--poll-ident",
                                               "--corrupt",
                                               "G=50",
                                               "--late",
                                               "AT&W:1",
                                               "--late-by",
                                               "300",
                                               "--cut-listing",
                                               "20:2",
                                               "--list-value",
                                               "T=70"}
                                << int(Outcome::Run) << QByteArray("ZM-23") << "bench" << 250 << 3;
    QTest::newRow("otherModelName") << QStringList{p, "--model", "ZM-99"} << int(Outcome::Run)
                                    << QByteArray("ZM-99") << "zmsim" << 0 << 0;
    // Help and version end the run with a text, so the columns after the outcome are not compared.
    QTest::newRow("help") << QStringList{p, "--help"} << int(Outcome::Help) << QByteArray() << "" << 0 << 0;
    QTest::newRow("version") << QStringList{p, "--version"} << int(Outcome::Version) << QByteArray() << ""
                             << 0 << 0;
    QTest::newRow("unknownOption") << QStringList{p, "--fast"} << int(Outcome::Error) << QByteArray() << ""
                                   << 0 << 0;
    QTest::newRow("strayArgument") << QStringList{p, "ZM-23"} << int(Outcome::Error) << QByteArray() << ""
                                   << 0 << 0;
    // The name must not contain a slash, so it cannot point into another folder.
    QTest::newRow("nameWithSlash") << QStringList{p, "--name", "../x"} << int(Outcome::Error) << QByteArray()
                                   << "" << 0 << 0;
    QTest::newRow("negativeDelay") << QStringList{p, "--delay", "-5"} << int(Outcome::Error) << QByteArray()
                                   << "" << 0 << 0;
    // The setting is 0 when the option is absent, so an explicit 0 is refused and not quietly
    // taken as no hangup.
    QTest::newRow("hangupAfterZero") << QStringList{p, "--hangup-after", "0"} << int(Outcome::Error)
                                     << QByteArray() << "" << 0 << 0;
    QTest::newRow("muteWithoutPattern")
        << QStringList{p, "--mute", ":3"} << int(Outcome::Error) << QByteArray() << "" << 0 << 0;
    QTest::newRow("garbageNotANumber")
        << QStringList{p, "--garbage", "lots"} << int(Outcome::Error) << QByteArray() << "" << 0 << 0;
    // The letter is checked against the model given in the same arguments: H is a setting of the
    // ZM-21 but not of the ZM-23.
    QTest::newRow("corruptLetterTheModelLacks") << QStringList{p, "--model", "ZM-23", "--corrupt", "H=1"}
                                                << int(Outcome::Error) << QByteArray() << "" << 0 << 0;
    // The range is checked as for AT*B, where 14 is the highest code.
    QTest::newRow("corruptCodeOutOfRange")
        << QStringList{p, "--corrupt", "B=15"} << int(Outcome::Error) << QByteArray() << "" << 0 << 0;
    QTest::newRow("corruptWithoutCode")
        << QStringList{p, "--corrupt", "B"} << int(Outcome::Error) << QByteArray() << "" << 0 << 0;
    QTest::newRow("lateByNotANumber") << QStringList{p, "--late", "*B", "--late-by", "soon"}
                                      << int(Outcome::Error) << QByteArray() << "" << 0 << 0;
    QTest::newRow("cutListingZeroBytes")
        << QStringList{p, "--cut-listing", "0"} << int(Outcome::Error) << QByteArray() << "" << 0 << 0;
    QTest::newRow("cutListingBadCount")
        << QStringList{p, "--cut-listing", "20:x"} << int(Outcome::Error) << QByteArray() << "" << 0 << 0;
    QTest::newRow("listValueWithoutLetter")
        << QStringList{p, "--list-value", "=5"} << int(Outcome::Error) << QByteArray() << "" << 0 << 0;
}

void TestZmsimCore::parseArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, outcome);
    QFETCH(QByteArray, model);
    QFETCH(QString, name);
    QFETCH(int, delayMs);
    QFETCH(int, hangupAfter);
    const ParsedArguments parsed = zmsim::parseArguments(arguments);
    QCOMPARE(int(parsed.outcome), outcome);
    // Any outcome other than Run has to bring a text to show, and its configuration is not looked
    // at.
    if (parsed.outcome != ParsedArguments::Outcome::Run) {
        QVERIFY(!parsed.text.isEmpty());
        return;
    }
    QCOMPARE(parsed.config.model, model);
    QCOMPARE(parsed.config.name, name);
    QCOMPARE(parsed.config.delayMs, delayMs);
    QCOMPARE(parsed.config.hangupAfter, hangupAfter);
}

void TestZmsimCore::escaped_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("command") << QByteArray("ati4\r\n\n") << QByteArray("ati4\\r\\n\\n");
    // Each line-end byte is written out on its own, so the extra LF of the read command can be
    // seen.
    QTest::newRow("backslashDoubled") << QByteArray("a\\b") << QByteArray("a\\\\b");
    // The length 5 is needed because the array starts with a NUL. High bytes are written in hex
    // and not decoded as letters, and the tab has its short form.
    QTest::newRow("controlAndHighBytes")
        << QByteArray("\x00\x1b\x7f\xff\t", 5) << QByteArray("\\x00\\x1B\\x7F\\xFF\\t");
}

void TestZmsimCore::escaped()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, text);
    QCOMPARE(zmsim::escaped(bytes), text);
}

void TestZmsimCore::stream_takesARateAndSendsLinesWithoutCapitals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("rate");
    const QString p = QStringLiteral("zmsim");
    QTest::newRow("none by default") << QStringList{p} << 0;
    // On a serial line with eight data bits, a start bit and a stop bit, each byte takes ten bits,
    // so 115200 baud carry 11520 bytes a second.
    QTest::newRow("115200 baud") << QStringList{p, "--stream", "11520"} << 11520;
    // A rate of -1 is no rate: it marks a row whose arguments have to be refused.
    QTest::newRow("zero is refused") << QStringList{p, "--stream", "0"} << -1;
    QTest::newRow("words are refused") << QStringList{p, "--stream", "fast"} << -1;
}

void TestZmsimCore::stream_takesARateAndSendsLinesWithoutCapitals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, rate);
    const ParsedArguments parsed = zmsim::parseArguments(arguments);
    if (rate < 0) {
        QCOMPARE(parsed.outcome, ParsedArguments::Outcome::Error);
        // The message has to name the option at fault, since several options take a number.
        QVERIFY(parsed.text.contains(QLatin1String("--stream")));
        return;
    }
    QCOMPARE(parsed.outcome, ParsedArguments::Outcome::Run);
    QCOMPARE(parsed.config.streamRate, rate);

    for (const quint64 n : {quint64(0), quint64(7), quint64(123456789)}) {
        const QByteArray line = zmsim::streamLine(n);
        // Each line is 64 bytes long with its CR LF, whatever the number.
        QCOMPARE(line.size(), 64);
        QVERIFY(line.endsWith("\r\n"));
        // The first eight characters hold the number modulo 100000000, so 123456789 appears as
        // 23456789.
        QCOMPARE(line.left(8).toULongLong(), n % 100000000);
        // Converting to lower case changes nothing, so there are no capitals that could make the
        // stream look like a listing.
        QCOMPARE(line.toLower(), line);
    }
}

// The generated main needs just the class declaration, so the member functions defined after it
// take part as well.
QTEST_GUILESS_MAIN(TestZmsimCore)
#include "tst_zmsimcore.moc"

void TestZmsimCore::dialect_wordsTheRepliesAsChosen_data()
{
    using L = Dialect::Layout;
    using S = Dialect::Separator;
    QTest::addColumn<QByteArray>("model");
    // Layout and separator travel through the table as int and are cast back in the test, which
    // spares the enums a metatype declaration.
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("separator");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<bool>("listingOk");
    QTest::addColumn<bool>("addresses");
    QTest::addColumn<QByteArray>("reply"); // to ati4

    const QByteArray z21 = "ZM-21";
    const QByteArray z23 = "ZM-23";
    QTest::newRow("ZM-21 usual") << z21 << int(L::Usual) << int(S::StarBlank) << QByteArray("\r\n") << true
                                 << true
                                 << QByteArray("\r\n*B8 *R0 *H0 *G0 *N4 *M0 *D1 *P0 *F0 *E1 *K0 *L0 *T0 "
                                               "*A#5#17\r\n\r\nOK\r\n");
    // The address list moves to the second line. The stars alone separate the settings, and the
    // listing ends without an OK.
    QTest::newRow("ZM-21 two lines, LF, stars only, no OK")
        << z21 << int(L::TwoLines) << int(S::Star) << QByteArray("\n") << false << true
        << QByteArray("\n*B8*R0*H0*G0*N4*M0*D1*P0*F0*E1*K0*L0*T0\n*A#5#17\n");
    // Each setting has a line of its own and loses its star, but the address list keeps one. No
    // addresses are set in this row, so the factory value 000 appears.
    QTest::newRow("ZM-21 spread, CR, blanks only")
        << z21 << int(L::Spread) << int(S::Blank) << QByteArray("\r") << true << false
        << QByteArray("\r\rB8\rR0\rH0\rG0\rN4\rM0\rD1\rP0\rF0\rE1\rK0\rL0\rT0\r\r*A#000\r\r\rOK\r");
    QTest::newRow("ZM-23 usual") << z23 << int(L::Usual) << int(S::StarBlank) << QByteArray("\r\n") << true
                                 << true
                                 << QByteArray(
                                        "\r\n*B2 *R0 *G0 *V0 *M0 *F1 *T0\r\nA5:1 A17:2 \r\n\r\nOK\r\n");
    QTest::newRow("ZM-23 one line, no OK")
        << z23 << int(L::OneLine) << int(S::StarBlank) << QByteArray("\r\n") << false << true
        << QByteArray("\r\n*B2 *R0 *G0 *V0 *M0 *F1 *T0 A5:1 A17:2 \r\n");
    // In this layout an empty address list is shown as A0 and not left out.
    QTest::newRow("ZM-23 one line, empty list, LF, stars only")
        << z23 << int(L::OneLine) << int(S::Star) << QByteArray("\n") << true << false
        << QByteArray("\n*B2*R0*G0*V0*M0*F1*T0 A0 \n\nOK\n");
    // The spread layout gives each address entry its own line, without the blank that follows it
    // in the other layouts.
    QTest::newRow("ZM-23 spread, CR")
        << z23 << int(L::Spread) << int(S::StarBlank) << QByteArray("\r") << false << true
        << QByteArray("\r\r*B2\r*R0\r*G0\r*V0\r*M0\r*F1\r*T0\r\rA5:1\rA17:2\r\r");
}

void TestZmsimCore::dialect_wordsTheRepliesAsChosen()
{
    QFETCH(QByteArray, model);
    QFETCH(int, layout);
    QFETCH(int, separator);
    QFETCH(QByteArray, lineEnd);
    QFETCH(bool, listingOk);
    QFETCH(bool, addresses);
    QFETCH(QByteArray, reply);
    Dialect dialect;
    dialect.layout = Dialect::Layout(layout);
    dialect.separator = Dialect::Separator(separator);
    dialect.lineEnd = lineEnd;
    dialect.listingOk = listingOk;
    ModemCore core(model, {}, {}, dialect);
    // The chosen line end applies to every reply, so OK, identification and ERROR are built from
    // it here; the columns spell out just the listing.
    const QByteArray ok = lineEnd + "OK" + lineEnd;
    QCOMPARE(repliesOf(core.feed(kPoll + "ati0\r")),
             (QByteArrayList{ok, lineEnd + model + " v" + core.version() + lineEnd}));
    if (addresses) {
        // The ZM-23 takes one entry per command, after a dash that clears the list, while the
        // ZM-21 takes the whole list at once.
        const QByteArray list = model == "ZM-23" ? "AT*A-    \rAT*A5:1  \rAT*A17:2 \r" : "AT*A#5#17\r\n";
        for (const QByteArray &r : repliesOf(core.feed(list)))
            QCOMPARE(r, ok);
    }
    QCOMPARE(repliesOf(core.feed(kRead)), QByteArrayList{reply});
    QCOMPARE(repliesOf(core.feed("AT*Q9\r")), QByteArrayList{lineEnd + "ERROR" + lineEnd});
}

void TestZmsimCore::dialect_echoAndUnaskedTextComeBeforeTheReply()
{
    Dialect dialect;
    dialect.echo = true;
    // The text looks like two settings, so it has to stay apart from the real listing for the
    // reply to remain readable.
    dialect.unasked = "*K77 *L5\r\n";
    // The rule is in capitals and the command in lower case, yet they match. The count of 1 limits
    // it to the first read.
    dialect.unaskedBefore = {{"ATI4", 1}};
    ModemCore core("ZM-21", {}, {}, dialect);
    const QList<Exchange> exchanges = core.feed(kPoll + kRead + kRead);
    QCOMPARE(exchanges.size(), 3);
    // The echo ends at the CR that completes the command; the LF after it is not repeated.
    QCOMPARE(exchanges[0].echo, QByteArray("at*c\r"));
    QCOMPARE(exchanges[0].unasked, QByteArray());
    QCOMPARE(exchanges[1].echo, QByteArray("ati4\r"));
    QCOMPARE(exchanges[1].unasked, QByteArray("*K77 *L5\r\n"));
    // Echo and unasked text have fields of their own, and the reply is the same as without them.
    QCOMPARE(exchanges[1].reply, kList21 + kOk);
    QCOMPARE(exchanges[2].unasked, QByteArray()); // only the first time
    // A modem that says nothing does not echo either.
    Faults faults;
    faults.silent = true;
    ModemCore silent("ZM-21", {}, faults, dialect);
    QCOMPARE(silent.feed(kPoll).value(0).echo, QByteArray());
}

void TestZmsimCore::dialect_options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("unasked");
    QTest::addColumn<int>("gap");

    const QString p = QStringLiteral("zmsim");
    // The doubled backslashes are C++ spelling: the option receives a backslash and a letter, as
    // typed in a shell. The parser has to turn them into CR, LF, the escape byte and a single
    // backslash.
    QTest::newRow("every dialect option") << QStringList{p,
                                                         "--layout",
                                                         "spread",
                                                         "--separator",
                                                         "blank",
                                                         "--line-end",
                                                         "lf",
                                                         "--no-listing-ok",
                                                         "--echo",
                                                         "--unasked",
                                                         "\\r\\nA9:1 \\x1b\\\\",
                                                         "--unasked-before",
                                                         "ati4:1",
                                                         "--unasked-gap",
                                                         "400"}
                                          << true << QByteArray("\r\nA9:1 \x1b\\") << 400;
    QTest::newRow("unknown layout") << QStringList{p, "--layout", "wide"} << false << QByteArray() << 0;
    QTest::newRow("unknown line end") << QStringList{p, "--line-end", "crcr"} << false << QByteArray() << 0;
    // An unknown escape is an error and is not passed on as plain characters.
    QTest::newRow("unknown escape") << QStringList{p, "--unasked", "\\q"} << false << QByteArray() << 0;
    // An \x escape takes two hex digits, so one that ends after the 4 is refused.
    QTest::newRow("cut hex escape") << QStringList{p, "--unasked", "x\\x4"} << false << QByteArray() << 0;
}

void TestZmsimCore::dialect_options()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, valid);
    QFETCH(QByteArray, unasked);
    QFETCH(int, gap);
    const ParsedArguments parsed = zmsim::parseArguments(arguments);
    QCOMPARE(parsed.outcome == ParsedArguments::Outcome::Run, valid);
    if (!valid) {
        QVERIFY(!parsed.text.isEmpty());
        return;
    }
    // The table has a single valid row, so the values expected from it are written out here
    // instead of in columns.
    const Dialect &d = parsed.config.dialect;
    QCOMPARE(int(d.layout), int(Dialect::Layout::Spread));
    QCOMPARE(int(d.separator), int(Dialect::Separator::Blank));
    QCOMPARE(d.lineEnd, QByteArray("\n"));
    QVERIFY(!d.listingOk);
    QVERIFY(d.echo);
    QCOMPARE(d.unasked, unasked);
    QCOMPARE(d.unaskedBefore.size(), 1);
    // The pattern keeps the case in which it was typed.
    QCOMPARE(d.unaskedBefore[0].pattern, QByteArray("ati4"));
    QCOMPARE(d.unaskedBefore[0].remaining, 1);
    QCOMPARE(parsed.config.unaskedGapMs, gap);
}
