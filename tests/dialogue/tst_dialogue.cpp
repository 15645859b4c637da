// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogueFixture.h"

#include "core/Cp1251.h"
#include "dialogue/ErrorLog.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace zm::test;

namespace {
// A whole ZM-21 settings list, as the modem answers "ati4".
const QByteArray kZm21Listing("\r\n*B8 *R0 *H0 *G0 *N4 *M0 *D1 *P0 *F0 *E1 *K0 *L0 *T0 *A#5#17\r\nOK\r\n");
} // namespace

// Each case drives a dialogue through a DialogueRig: it queues work, lets time pass with tick(),
// plays the modem with reply(), then compares the bytes in line.sent, the dialogue's state and
// what the host and prompter recorded. The dialogue is ticked by hand, so a tick is the unit of
// time. Two numbers explain many of the counts below: a command gets six ticks to be answered, and
// searching polls come eight ticks apart.
class TestDialogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls a slot of this name before each test function and again before each data row.
    // A slot whose name ends in _data is not a test: it fills the table for the slot with the same
    // name without the ending, so both names of a pair have to be renamed together.
    void init();

    void firstTick_pollsAtOnceThenEvery8Ticks();
    void pollWithClosedPort_dropsQueueSilently();
    void noPortChosen_data();
    void noPortChosen();
    void queuedWithoutModem_opensWaitDialogOnceAndRaisesIt();
    void waitDialog_closedByIdentificationWith255();
    void waitDialog_operatorGivesUp_dropsQueue();

    void okToPoll_sendsIdentifyWithinSameReply();
    void reply_data();
    void reply();
    void unsupportedModel_showsBoxAndFallsBackToZm21();
    void otherModel_rebuildsAndDisablesModemMenu();
    void shortIdentification_neverReadsBeyondBlock();
    void readReplySplit_firstFailsSecondAccepted();
    void readListing_data();
    void readListing();
    void readListing_zm23WithoutOk_takenWhenItsReplyTimeRunsOut();

    void presenceCheck_after28IdleTicksAfterIdentThen58();
    void sleepingThroughIdleTicks_sendsWhatTickingSends_data();
    void sleepingThroughIdleTicks_sendsWhatTickingSends();
    void queryNeverAnswered_threeSendsThenLoggedAndContinueAsked_data();
    void queryNeverAnswered_threeSendsThenLoggedAndContinueAsked();
    void givenUpCommand_isReportedAsValueWithItsSetting_data();
    void givenUpCommand_isReportedAsValueWithItsSetting();
    void lostModem_data();
    void lostModem();
    void thirdSend_answerWithinTheReplyTime_data();
    void thirdSend_answerWithinTheReplyTime();
    void blockDuringGiveUpBoxes_isNeverCreditedToTheNextQuery_data();
    void blockDuringGiveUpBoxes_isNeverCreditedToTheNextQuery();
    void slowPresenceCheck_commandStillGetsThreeSends();
    void lostIdentification_searchesAgainWithoutErrorState();

    void incompleteChange_staysRedUntilTheNextWholeRun_data();
    void incompleteChange_staysRedUntilTheNextWholeRun();
    void writeZm21_progressTable();
    void stop_judgesTheCommandOnTheWireAndDropsTheRest_data();
    void stop_judgesTheCommandOnTheWireAndDropsTheRest();
    void stop_endsWithTheRunItStopped();
    void verifyAfterWrite_isSaidUntilTheNextWholeRun_data();
    void verifyAfterWrite_isSaidUntilTheNextWholeRun();
    void giveUpBox_saysRefusedOrUnanswered_data();
    void giveUpBox_saysRefusedOrUnanswered();
    void writeZm21_exactBytes();
    void writeZm23_addressCommands_data();
    void writeZm23_addressCommands();
    void read_fillsEveryParameter();
    void factoryReset_online_queuesResetThenRead();
    void factoryReset_offline_restoresDefaults();
    void leaveNow_sendsAtoAndWaits100ms();
    void portChange_data();
    void portChange();
    void portOpened_pollsAtOnceThenEvery8Ticks_data();
    void portOpened_pollsAtOnceThenEvery8Ticks();
    void portLost_reportsOnlyAnInterruptedOperation_data();
    void portLost_reportsOnlyAnInterruptedOperation();
    void portLost_marksAWriteIncompleteOnceAnyOfItWentOut_data();
    void portLost_marksAWriteIncompleteOnceAnyOfItWentOut();
    void closing_quitsOnTickAndOnLeaveReply();
    void closing_sendsAtoWhereTheModemMayListenAndNothingAfter_data();
    void closing_sendsAtoWhereTheModemMayListenAndNothingAfter();

    void errorLogEntry_matchesGolden();
    void errorLog_unwritableFileStillShowsBox_data();
    void errorLog_unwritableFileStillShowsBox();
    void errorBox_namesTheSettingAndTheLogsFullPath_data();
    void errorBox_namesTheSettingAndTheLogsFullPath();

private:
    // One folder serves the whole run and is deleted with the test object. The log path is
    // therefore the same in all tests, and a log written by one row would still be there in the
    // next if init() did not remove it.
    QTemporaryDir m_dir;
    QString logPath() const { return m_dir.filePath(QStringLiteral("ConfigZM.err")); }
};

void TestDialogue::init()
{
    // Several tests take the mere existence of the log as proof that a command was given up, so a
    // leftover file would fail them. On a run with no log yet, remove() just returns false, which
    // is fine here.
    QFile::remove(logPath());
}

void TestDialogue::firstTick_pollsAtOnceThenEvery8Ticks()
{
    DialogueRig rig(logPath());
    // Holds the index of each tick that sent something. Counting starts at 0, so a poll on the
    // very first tick is recorded as 0.
    QList<int> pollTicks;
    for (int t = 0; t < 25; ++t) {
        const auto before = rig.line.sent.size();
        rig.tick();
        if (rig.line.sent.size() > before) {
            QCOMPARE(rig.line.sent.last(), QByteArray("at*c\r\n"));
            pollTicks.append(t);
        }
    }
    // 25 ticks (0 to 24) are just enough to see three full gaps of eight. An off-by-one in the
    // countdown would show up as 0, 9, 18 or 0, 7, 14, 21.
    QCOMPARE(pollTicks, (QList<int>{0, 8, 16, 24}));
    QCOMPARE(rig.host.status, QStringLiteral("Модем отключен"));
    QCOMPARE(rig.host.colour, QColor(128, 0, 0));
    QCOMPARE(rig.host.panel, QStringLiteral("ZM-21    - - -"));
    QVERIFY(rig.host.timerRunning);
}

void TestDialogue::pollWithClosedPort_dropsQueueSilently()
{
    DialogueRig rig(logPath());
    // The port has a name but does not open: SetLineParams() of the fake line returns this flag.
    // The queued read is then discarded by the poll tick without a box and without the waiting
    // dialog.
    rig.line.open = false;
    rig.dialogue->ButtonReadClick();
    rig.tick();
    QVERIFY(rig.line.sent.isEmpty());
    QVERIFY(rig.state.ModemQueries.empty());
    QVERIFY(rig.prompter.boxes.isEmpty());
    QCOMPARE(rig.prompter.waitDialogsOpened, 0);
}

void TestDialogue::noPortChosen_data()
{
    QTest::addColumn<int>("ticksBeforeRead");
    QTest::addColumn<bool>("boxShown");
    // The rig's first tick (index 0) polls, so after 8 ticks the next one has index 8 and is a
    // poll tick again. After 3 ticks the next has index 3, between two polls, and takes the other
    // path, the one that tells the operator.
    QTest::newRow("next tick is a poll tick: dropped silently") << 8 << false;
    QTest::newRow("next tick is not a poll tick: box") << 3 << true;
}

void TestDialogue::noPortChosen()
{
    QFETCH(int, ticksBeforeRead);
    QFETCH(bool, boxShown);
    DialogueRig rig(logPath());
    rig.line.open = false;
    // An empty PortChoice stands for no port chosen, unlike the closed port of the test above,
    // which still has a name.
    rig.line.name = std::nullopt;
    rig.tick(ticksBeforeRead);
    rig.dialogue->ButtonReadClick();
    rig.tick();
    QVERIFY(rig.state.ModemQueries.empty());
    QCOMPARE(rig.prompter.boxes.size(), boxShown ? 1 : 0);
    if (boxShown) {
        QCOMPARE(rig.prompter.boxes[0].text, QString::fromUtf8("Не указан \xD0\xA1\xD0\x9E\xD0\x9C-порт"));
        QCOMPARE(rig.prompter.boxes[0].caption, QStringLiteral("Ошибка!"));
        QCOMPARE(rig.prompter.boxes[0].type, 0x4000);
    }
    // A box may hold the timer while it is open. It has to be running again afterwards, otherwise
    // the dialogue would get no more ticks and the search would stop for good.
    QVERIFY(rig.host.timerRunning);
}

void TestDialogue::queuedWithoutModem_opensWaitDialogOnceAndRaisesIt()
{
    DialogueRig rig(logPath());
    rig.dialogue->ButtonReadClick();
    rig.tick();
    // The first tick does two things: it polls, and because a read is waiting with no modem found,
    // it opens the waiting dialog.
    QCOMPARE(rig.prompter.waitDialogsOpened, 1);
    QCOMPARE(rig.prompter.waitText, QStringLiteral("    Подключите модем               "));
    QCOMPARE(rig.prompter.waitCaption, QStringLiteral("Ожидание подключения модема"));
    rig.tick(2);
    QCOMPARE(rig.prompter.waitDialogsOpened, 1);
    // Both further ticks find the dialog already open and bring it to the front instead of opening
    // a second one. The read stays in the queue all the while, ready for the modem to turn up.
    QCOMPARE(rig.prompter.waitDialogRaised, 2);
    QCOMPARE(rig.state.ModemQueries.size(), std::size_t(1));
}

void TestDialogue::waitDialog_closedByIdentificationWith255()
{
    DialogueRig rig(logPath());
    rig.dialogue->ButtonReadClick();
    rig.tick();
    QVERIFY(rig.prompter.waitOpen);
    // The identification comes straight in answer to the poll, with no "OK" before it. That is
    // enough to find the modem, without the "ati0" step.
    rig.reply("\r\nZM-21 v1.40\r\n");
    QVERIFY(!rig.prompter.waitOpen);
    // The dialogue closes the dialog itself with 255, which keeps this ending apart from one
    // chosen by the operator, such as the 1 used in the next test. Only the operator's ending
    // drops the queue.
    QCOMPARE(rig.prompter.lastWaitResult, 255);
    QVERIFY(rig.state.CommandMode);
    QCOMPARE(rig.state.ModemQueries.size(), std::size_t(1)); // the read goes on
    rig.tick();
    QCOMPARE(rig.line.sent.last(), QByteArray("ati4\r\n\n"));
}

void TestDialogue::waitDialog_operatorGivesUp_dropsQueue()
{
    DialogueRig rig(logPath());
    rig.dialogue->ButtonReadClick();
    rig.tick();
    // Ends the dialog the way the operator does. The result reaches the dialogue at once, so the
    // queue is already empty on the next line, with no tick in between.
    rig.prompter.finishWait(1);
    QVERIFY(rig.state.ModemQueries.empty());
    QVERIFY(!rig.state.CommandMode);
}

void TestDialogue::okToPoll_sendsIdentifyWithinSameReply()
{
    DialogueRig rig(logPath());
    rig.tick();
    QCOMPARE(rig.line.sent, (QList<QByteArray>{"at*c\r\n"}));
    rig.reply("\r\nOK\r\n");
    // The "ati0" goes out from inside ParseReply(), not on the next tick. A helper that answers
    // commands therefore has to look again for new ones after each reply it gives.
    QCOMPARE(rig.line.sent, (QList<QByteArray>{"at*c\r\n", "ati0\r\n"}));
    QVERIFY(rig.state.CommandMode);
    // CommandMode is already true on the "OK", but the model is not known yet: the identification
    // is still outstanding under the same code as the poll.
    QCOMPARE(rig.state.PendingCode, int(QueryIdentify));
    rig.reply("\r\nZM-21 v1.40\r\n");
    QCOMPARE(rig.state.PendingCode, int(QueryNone));
    // The version is stored in upper case, "v1.40" becoming "V1.40", while ModemInfo keeps the
    // block exactly as it came, line ends included.
    QCOMPARE(rig.state.ModemVersion, QByteArray("V1.40"));
    QCOMPARE(rig.state.ModemInfo, QByteArray("\r\nZM-21 v1.40\r\n"));
    // With 27 loaded here, 27 ticks run the countdown to zero and the 28th sends the presence
    // check, the figure that presenceCheck_after28IdleTicksAfterIdentThen58 measures.
    QCOMPARE(rig.state.KeepAliveCountdown, std::uint8_t(27));
    QVERIFY(!rig.host.modemMenuEnabled);
    // Status and panel are refreshed by the tick, not by the reply, so they can be compared only
    // after one more tick.
    rig.tick();
    QCOMPARE(rig.host.status, QStringLiteral("Модем готов"));
    QCOMPARE(rig.host.panel, QStringLiteral("ZM-21 V1.40"));
}

// Each row: the code outstanding (with the matching query at the front of
// the queue when it is a queued kind), the block, and the state after it.
void TestDialogue::reply_data()
{
    QTest::addColumn<int>("pending");
    QTest::addColumn<int>("errorsBefore");
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<bool>("commandMode");
    QTest::addColumn<int>("pendingAfter");
    QTest::addColumn<int>("errorsAfter");
    QTest::addColumn<int>("queueAfter");
    QTest::addColumn<QByteArray>("lastError");
    // The rig starts each row with 5 here. An accepted or ignored block leaves it at 5, a failing
    // reply to a queued command cuts it to 1 so that the retry comes soon, and the first row ends
    // at 0.
    QTest::addColumn<int>("replyCountdown");

    const QByteArray none;
    // Both words in one block confirm command mode, but the text is not taken as an
    // identification: the model stays ZM-21 although the block says ZM-23, and the version is
    // unchanged.
    QTest::newRow("identify: ZM and OK together, no identification")
        << 1 << 0 << QByteArray("ZM-23 OK") << true << 0 << 0 << 2 << none << 0;
    QTest::newRow("identify: nothing useful, poll repeats")
        << 1 << 0 << QByteArray("garbage") << false << 1 << 0 << 2 << none << 5;
    // A presence check answered in between must not wipe out the failures of the command being
    // retried. If it cleared the count, a command that keeps failing would never reach its third
    // and last send.
    QTest::newRow("presence check: model name accepted keeps errors")
        << 2 << 2 << QByteArray("\r\nZM-21 v1.40\r\n") << true << 0 << 2 << 2 << QByteArray("first") << 5;
    // While a ZM-21 is connected, the name of another model does not satisfy the presence check.
    // The check stays outstanding and the parameter set is not rebuilt.
    QTest::newRow("presence check: other text ignored")
        << 2 << 0 << QByteArray("\r\nZM-23 v1.80\r\n") << true << 2 << 0 << 2 << none << 5;
    const QByteArray list = "\r\n*B8 *R0 *H0 *G0 *N4 *M0 *D1 *P0 *F0 *E1 *K0 *L0 *T0 *A#000\r\n";
    // This list has no closing "OK" and is accepted at once all the same, because it reaches the
    // address list. Compare the ZM-23 test further down, where such a list is held until the reply
    // time ends.
    QTest::newRow("read: whole list accepted, clears errors")
        << 4 << 2 << list << true << 0 << 0 << 1 << QByteArray("first") << 5;
    // The block has the first and last kind of item one might look for, yet the settings between
    // them are absent. A check for single letters would accept it and leave the other settings
    // unread.
    QTest::newRow("read: capital A and G alone fail")
        << 4 << 0 << QByteArray("*G3 *A#000\r\n") << true << 4 << 1 << 2 << QByteArray("*G3 *A#000\r\n") << 1;
    // The first 30 bytes hold the line end and the items up to about *M, so the address list at
    // the end is missing and nothing may be taken.
    QTest::newRow("read: list cut short fails")
        << 4 << 0 << list.left(30) << true << 4 << 1 << 2 << list.left(30) << 1;
    QTest::newRow("read: lower case only fails")
        << 4 << 0 << QByteArray("ok a g") << true << 4 << 1 << 2 << QByteArray("ok a g") << 1;
    // The count was 2 before and stays 2, and the text of the first failure is kept. That first
    // text is what the operator and the log are shown later, so a later reply must not overwrite
    // it.
    QTest::newRow("read: second failure keeps the first text")
        << 4 << 2 << QByteArray("again") << true << 4 << 2 << 2 << QByteArray("first") << 1;
    QTest::newRow("factory reset: OK")
        << 8 << 0 << QByteArray("\r\nOK\r\n") << true << 0 << 0 << 1 << none << 5;
    QTest::newRow("store: OK clears errors")
        << 16 << 2 << QByteArray("OK") << true << 0 << 0 << 1 << QByteArray("first") << 5;
    QTest::newRow("parameter: ERROR fails")
        << 32 << 0 << QByteArray("\r\nERROR\r\n") << true << 32 << 1 << 2 << QByteArray("\r\nERROR\r\n") << 1;
    // The length is given because the literal would otherwise end at its zero byte. The "OK"
    // behind that byte must not count, and only "x" is kept as the error text.
    QTest::newRow("parameter: zero byte ends the text")
        << 32 << 0 << QByteArray("x\0OK", 4) << true << 32 << 1 << 2 << QByteArray("x") << 1;
    // Leaving command mode drops all that was queued behind it, since none of it could be sent to
    // a modem in data mode. Both entries go, not just the answered one.
    QTest::newRow("leave: OK ends command mode and empties queue")
        << 64 << 0 << QByteArray("OK") << false << 0 << 0 << 0 << none << 5;
    // Unlike the parameter rows, the countdown stays at 5: a failed "ATO" is not hurried into a
    // retry.
    QTest::newRow("leave: failure raises count, time-out untouched")
        << 64 << 0 << QByteArray("ERROR") << true << 64 << 1 << 2 << QByteArray("ERROR") << 5;
    QTest::newRow("leave: later failure raises count again")
        << 64 << 1 << QByteArray("ERROR") << true << 64 << 2 << 2 << QByteArray("first") << 5;
    QTest::newRow("nothing outstanding: block ignored, queue untouched")
        << 0 << 0 << QByteArray("\r\nOK\r\n") << true << 0 << 0 << 2 << none << 5;
}

void TestDialogue::reply()
{
    QFETCH(int, pending);
    QFETCH(int, errorsBefore);
    QFETCH(QByteArray, block);
    DialogueRig rig(logPath());
    rig.connect();
    // Codes below 4 (nothing, identify, presence check) are not queue entries, so an ordinary
    // parameter command is put in front for them. From 4 upwards the outstanding code describes
    // the front entry, and the two must agree.
    const int frontCode = (pending >= 4) ? pending : QueryParameter;
    rig.state.ModemQueries.push({"X\r\n", frontCode});
    rig.state.ModemQueries.push({"Y\r\n", QueryParameter});
    // The state is set by hand after a normal connect, so that each row tests one call of
    // ParseReply() without first playing the ticks and replies that would lead there.
    rig.state.PendingCode = pending;
    rig.state.ErrorCount = static_cast<std::int8_t>(errorsBefore);
    rig.state.ReplyCountdown = 5;
    rig.state.LastError = errorsBefore ? QByteArray("first") : QByteArray();
    // connect() left command mode on, but an identification is awaited while it is off. Without
    // this the row would start from a mixed state.
    if (pending == QueryIdentify)
        rig.state.CommandMode = false;
    const QByteArray versionBefore = rig.state.ModemVersion;

    rig.reply(block);

    QTEST(rig.state.CommandMode, "commandMode");
    QTEST(rig.state.PendingCode, "pendingAfter");
    QTEST(int(rig.state.ErrorCount), "errorsAfter");
    QTEST(int(rig.state.ModemQueries.size()), "queueAfter");
    QTEST(rig.state.LastError, "lastError");
    QTEST(int(rig.state.ReplyCountdown), "replyCountdown");
    // No row may change the version or the model. The rows that carry a ZM-23 text check that a
    // stray name cannot rebuild the parameter set.
    QCOMPARE(rig.state.ModemVersion, versionBefore);
    QCOMPARE(rig.params.ModemType(), QByteArray("ZM-21"));
    QVERIFY(rig.prompter.boxes.isEmpty());
}

void TestDialogue::unsupportedModel_showsBoxAndFallsBackToZm21()
{
    DialogueRig rig(logPath());
    // The rig starts as a ZM-21. Switching to the ZM-23 set first makes the fallback visible:
    // otherwise the later comparison with "ZM-21" would hold even if nothing were rebuilt.
    DestroyParams(rig.params);
    BuildZM23Params(rig.params);
    rig.dialogue->ButtonReadClick();
    rig.tick();
    rig.reply("\r\nZM-99 v2.00\r\n");
    QCOMPARE(rig.prompter.boxes.size(), 1);
    QCOMPARE(rig.prompter.boxes[0].text,
             QStringLiteral("  Обнаруженный модем ZM-99\n\nпрограммой не поддерживается"));
    QCOMPARE(rig.prompter.boxes[0].caption, QStringLiteral("Ошибка подключения модема!"));
    QCOMPARE(rig.prompter.boxes[0].type, 0x4000);
    QCOMPARE(rig.params.ModemType(), QByteArray("ZM-21"));
    QVERIFY(!rig.state.CommandMode);
    QVERIFY(rig.state.ModemQueries.empty());
    QVERIFY(rig.host.timerRunning);
    QVERIFY(rig.host.modemMenuEnabled);
    // The refused modem answered the poll and sits in command mode: it is
    // sent back to data mode once, with the pause after it.
    QCOMPARE(rig.line.sent.count("ATO\r\n"), 1);
    QCOMPARE(rig.line.sent.last(), QByteArray("ATO\r\n"));
    QCOMPARE(rig.waits, (QList<int>{100}));
    // The outcome says so, so that nobody sends it a second one.
    QCOMPARE(rig.host.outcomes.size(), 1);
    QVERIFY(rig.host.outcomes[0].kind == zm::OutcomeKind::UnsupportedModem);
    QCOMPARE(rig.host.outcomes[0].model, QByteArray("ZM-99"));
    QVERIFY(rig.host.outcomes[0].leftCommandMode);
}

void TestDialogue::otherModel_rebuildsAndDisablesModemMenu()
{
    DialogueRig rig(logPath());
    rig.connect("\r\nZM-23 v1.80\r\n");
    QCOMPARE(rig.params.ModemType(), QByteArray("ZM-23"));
    // The two models do not fill the same slots: a slot the model lacks is a null pointer, which
    // code using param() has to expect.
    QVERIFY(rig.params.param(Slot::VoltageInput) == nullptr);
    QVERIFY(rig.params.param(Slot::ExchangePermission) != nullptr);
    QCOMPARE(rig.state.ModemVersion, QByteArray("V1.80"));
    QVERIFY(!rig.host.modemMenuEnabled);

    // The same model again keeps the parameter objects.
    TModemParam *before = rig.params.param(Slot::SerialSpeed);
    rig.state.CommandMode = false;
    rig.state.PendingCode = QueryIdentify;
    rig.reply("\r\nZM-23 v1.81\r\n");
    // Comparing the pointers shows that the objects were not rebuilt. Windows or other holders of
    // such a pointer, and values already chosen, would otherwise be lost by a mere reconnect.
    QCOMPARE(rig.params.param(Slot::SerialSpeed), before);
    QCOMPARE(rig.state.ModemVersion, QByteArray("V1.81"));
}

void TestDialogue::shortIdentification_neverReadsBeyondBlock()
{
    DialogueRig rig(logPath());
    rig.tick();
    // A block that ends right after "ZM-2": bytes beyond it must not be read.
    QByteArray storage("\r\nZM-2XXXXXXXX");
    // Six bytes are the line end plus "ZM-2". The X characters lie behind the block in the same
    // array, so reading too far would show up as "ZM-2X" in the box text instead of going
    // unnoticed.
    unsigned length = 6;
    rig.dialogue->ParseReply(storage.data(), &length);
    // The length is passed by pointer and comes back as 0: the dialogue has used up the whole
    // block, even though it refused the model.
    QCOMPARE(length, 0u);
    QCOMPARE(rig.prompter.boxes.size(), 1);
    QCOMPARE(rig.prompter.boxes[0].text,
             QStringLiteral("  Обнаруженный модем ZM-2\n\nпрограммой не поддерживается"));

    DialogueRig rig2(logPath());
    rig2.tick();
    // Here the model name is complete but the version breaks off after the dot. The modem is
    // accepted with the shortened version "V1." rather than refused.
    QByteArray block("ZM-21 v1.");
    unsigned len2 = static_cast<unsigned>(block.size());
    rig2.dialogue->ParseReply(block.data(), &len2);
    QCOMPARE(rig2.state.ModemVersion, QByteArray("V1."));
    QVERIFY(rig2.state.CommandMode);
}

void TestDialogue::readReplySplit_firstFailsSecondAccepted()
{
    DialogueRig rig(logPath());
    rig.connect();
    rig.dialogue->ButtonReadClick();
    rig.tick();
    // A list that comes in two blocks: the first alone is no list, the two
    // together are.
    rig.reply("\r\n*B3 *R1 *H0 ");
    // The first half is judged as soon as it arrives and counted as one failure. The old *B8 is
    // still in place, so a partial list changes no setting.
    QCOMPARE(rig.state.ErrorCount, std::int8_t(1));
    QCOMPARE(rig.state.LastError, QByteArray("\r\n*B3 *R1 *H0 "));
    QCOMPARE(rig.params.param(Slot::SerialSpeed)->GetCommand(), QByteArray("*B8"));
    rig.reply("*G0 *N4 *M0 *D1 *P0 *F0 *E1 *K0 *L0 *T0 *A#000\r\nOK\r\n");
    // The second block is joined to the first and the whole is accepted, which takes the failure
    // back. *B3 and *R1 come from the first block, so that text must have been kept and not merely
    // counted.
    QCOMPARE(rig.state.ErrorCount, std::int8_t(0));
    QVERIFY(rig.state.ModemQueries.empty());
    QCOMPARE(rig.params.param(Slot::SerialSpeed)->GetCommand(), QByteArray("*B3"));
    QCOMPARE(rig.params.param(Slot::RadioSpeed)->GetCommand(), QByteArray("*R1"));
}

void TestDialogue::readListing_zm23WithoutOk_takenWhenItsReplyTimeRunsOut()
{
    DialogueRig rig(logPath());
    rig.connect("\r\nZM-23 v1.80\r\n");
    rig.dialogue->ButtonReadClick();
    rig.tick();
    QCOMPARE(rig.line.sent.last(), QByteArray("ati4\r\n\n"));
    // Whole as it stands, but the list may go on: held, not yet taken, and
    // not counted as a failing reply either.
    rig.reply("\r\n*B5 *R3 *G25 *V1 *M1 *F0 *T63\r\n");
    rig.tick(5);
    QCOMPARE(rig.state.ModemQueries.size(), std::size_t(1));
    QCOMPARE(rig.state.ErrorCount, std::int8_t(0));
    // The start value of the address list, still untouched. It shows that the held list has not
    // been applied in part either.
    QCOMPARE(rig.params.AddressParam->GetCommand(), QByteArray("A0 "));
    rig.reply("A5:0 A120:4 \r\n");
    QCOMPARE(rig.state.ModemQueries.size(), std::size_t(1));
    rig.tick(); // the 6th tick after the one that sent it: the reply time is over
    QVERIFY(rig.state.ModemQueries.empty());
    QCOMPARE(rig.state.PendingCode, int(QueryNone));
    QCOMPARE(rig.params.param(Slot::SerialSpeed)->GetCommand(), QByteArray("*B5"));
    QCOMPARE(rig.params.AddressParam->GetCommand(), QByteArray("A5:0 A120:4 "));
    // The log of the line holds just the one "ati4": holding the list caused neither a repeat nor
    // a presence check.
    QCOMPARE(rig.line.sent.size(), 1);

    // The same modem ended a list with "OK": one without it is now cut short.
    rig.dialogue->ButtonReadClick();
    rig.tick();
    rig.reply("\r\n*B4 *R3 *G25 *V1 *M1 *F0 *T63\r\nA5:0 \r\n\r\nOK\r\n");
    QVERIFY(rig.state.ModemQueries.empty());
    rig.dialogue->ButtonReadClick();
    rig.tick();
    rig.reply("\r\n*B3 *R3 *G25 *V1 *M1 *F0 *T63\r\n");
    // Two ticks are the short wait after a failing reply. The presence check on the second shows
    // that this list was judged a failure, not held for the full six ticks like the first one.
    rig.tick(2);
    QCOMPARE(rig.line.sent.last(), QByteArray("ati0\r\n"));
    QCOMPARE(rig.state.ModemQueries.size(), std::size_t(1));
    QCOMPARE(rig.params.param(Slot::SerialSpeed)->GetCommand(), QByteArray("*B4"));
}

void TestDialogue::readListing_data()
{
    QTest::addColumn<QByteArrayList>("tries"); // the reply to each send of "ati4"
    QTest::addColumn<int>("sends");
    QTest::addColumn<bool>("givenUp");
    QTest::addColumn<QString>("refusedBox"); // part of the box text, empty: no box
    QTest::addColumn<QByteArrayList>("commands");

    const QByteArray list =
        "\r\n*B3 *R2 *H4 *G5 *N1 *M1 *D0 *P2 *F1 *E0 *K17 *L200 *T10 *A#7#9\r\n\r\nOK\r\n";
    // The values of the list above, in the order of the parameter objects, with the address list
    // last. Each differs from its counterpart in kept, so a setting that was not taken over is
    // seen.
    const QByteArrayList read{"*B3", "*R2", "*H4", "*G5",  "*N1",   "*M1",  "*D0",
                              "*P2", "*F1", "*E0", "*K17", "*L200", "*T10", "*A#7#9"};
    const QByteArrayList kept{"*B11", "*R1", "*H3", "*G2", "*N2", "*M0", "*D1",
                              "*P1",  "*F0", "*E1", "*K9", "*L9", "*T9", "*A#000"};
    // Index 0 is *B and index 10 is *K. Those two keep their old values *B11 and *K9, while the
    // other twelve are taken from the modem: a code the model lacks does not spoil the rest of the
    // list.
    QByteArrayList someRefused = read;
    someRefused[0] = "*B11";
    someRefused[10] = "*K9";
    QTest::newRow("whole list at once") << QByteArrayList{list} << 1 << false << QString() << read;
    QTest::newRow("cut twice, whole the third time")
        << QByteArrayList{list.left(20), list.left(50), list} << 3 << false << QString() << read;
    // The third try stops right after the "#" in front of the 9, so it lacks just the last digit
    // and the "OK". It reads "*A#7#" at its end and must still be refused, or address 9 would
    // silently vanish.
    QTest::newRow("cut three times: given up, nothing taken")
        << QByteArrayList{list.left(20), list.left(60), list.left(list.indexOf("#9") + 1)} << 3 << true
        << QString() << kept;
    QTest::newRow("garbage with a capital G three times")
        << QByteArrayList{"\x7fG\x01\r\n", "G", "AG"} << 3 << true << QString() << kept;
    // 99 and 300 have the right form but are not among the codes of their settings. The list is
    // accepted on the first send and the box names both refused values.
    QTest::newRow("codes the model lacks: box, those settings kept")
        << QByteArrayList{QByteArray(list).replace("*B3", "*B99").replace("*K17", "*K300")} << 1 << false
        << QStringLiteral("Скорость обмена по последовательному интерфейсу (*B): 99\n"
                          "Время работы передатчика радиостанции (*K): 300")
        << someRefused;
}

void TestDialogue::readListing()
{
    QFETCH(QByteArrayList, tries);
    QFETCH(int, sends);
    QFETCH(bool, givenUp);
    QFETCH(QString, refusedBox);
    QFETCH(QByteArrayList, commands);
    DialogueRig rig(logPath());
    rig.connect();
    const QByteArray before = "*B11 *R1 *H3 *G2 *N2 *M0 *D1 *P1 *F0 *E1 *K9 *L9 *T9 *A#000\r";
    // ExtractValues() wants a pointer to a length. The one-element array is a temporary that
    // supplies one and lives until the end of the statement, so the pointer must not be kept
    // beyond the call.
    rig.dialogue->ExtractValues(before.constData(), std::array{unsigned(before.size())}.data());
    rig.prompter.answers = {zm::MrOk};
    rig.dialogue->ButtonReadClick();
    for (const QByteArray &reply : tries) {
        rig.tick();
        QCOMPARE(rig.line.sent.last(), QByteArray("ati4\r\n\n"));
        rig.reply(reply);
        // An accepted list empties the queue, so the remaining steps, which belong to a failing
        // reply, must not be played.
        if (rig.state.ModemQueries.empty())
            break;
        rig.tick(2); // the short wait after a failing reply, then the presence check
        // After the first and second failure a presence check follows and has to be answered, or
        // the modem would count as lost. After the third the command is given up and there is no
        // check to answer.
        if (rig.line.sent.last() == "ati0\r\n")
            rig.reply("\r\nZM-21 v1.40\r\n");
    }
    QCOMPARE(rig.line.sent.count("ati4\r\n\n"), sends);
    QCOMPARE(QFile::exists(logPath()), givenUp);
    if (refusedBox.isEmpty()) {
        // Giving up shows one box here and not two: the read was alone in the queue, so there is
        // nothing left to ask about going on with.
        QCOMPARE(rig.prompter.boxes.size(), givenUp ? 1 : 0);
    } else {
        QCOMPARE(rig.prompter.boxes.size(), 1);
        QVERIFY2(rig.prompter.boxes[0].text.contains(refusedBox), qPrintable(rig.prompter.boxes[0].text));
        QCOMPARE(rig.prompter.boxes[0].type, int(zm::MsgError));
        QVERIFY(rig.host.timerRunning);
    }
    QByteArrayList shown;
    for (const auto &param : rig.params.ModemParams)
        shown << param->GetCommand();
    shown << rig.params.AddressParam->GetCommand();
    QCOMPARE(shown, commands);
    QVERIFY(rig.state.ModemQueries.empty());
}

void TestDialogue::presenceCheck_after28IdleTicksAfterIdentThen58()
{
    DialogueRig rig(logPath());
    rig.connect();
    int t = 0;
    // The limit of 100 ticks ends the loop if no check is ever sent. The comparison after it then
    // fails with t at 100 instead of the test hanging.
    while (rig.line.sent.isEmpty() && t < 100) {
        rig.tick();
        ++t;
    }
    QCOMPARE(t, 28);
    QCOMPARE(rig.line.sent.last(), QByteArray("ati0\r\n"));
    rig.reply("\r\nZM-21 v1.40\r\n");
    rig.line.sent.clear();
    t = 0;
    while (rig.line.sent.isEmpty() && t < 100) {
        rig.tick();
        ++t;
    }
    // An answered presence check starts a longer pause than an identification does: 58 ticks
    // against 28, or about 19 and 9 seconds at 333 ms a tick.
    QCOMPARE(t, 58);
}

// What reaches the dialogue from outside the tick, at a beat of the clock.
struct BeatEvent {
    // Counted from 0. The event is delivered just before the tick of that beat, so the same beat
    // can already act on it.
    int beat;
    QByteArray what; // "read", "write", "noise", "lost", "close"
};
using BeatEvents = QList<BeatEvent>;
// Test tables store their columns through Qt's meta-type system, so the list type is declared to
// it. The macro has to stand at global scope, outside the class.
Q_DECLARE_METATYPE(BeatEvents)

void TestDialogue::sleepingThroughIdleTicks_sendsWhatTickingSends_data()
{
    QTest::addColumn<BeatEvents>("events");
    QTest::addColumn<int>("beats");
    QTest::addColumn<int>("mostTicks"); // the sleeping dialogue ticks at most this often

    // Mid-sleep events land between two presence checks (the first at beat 28, then every 59).
    QTest::newRow("idle: presence checks only") << BeatEvents{} << 300 << 12;
    QTest::newRow("read in the middle of a sleep") << BeatEvents{{45, "read"}} << 200 << 20;
    QTest::newRow("read on the beat a presence check is due")
        << BeatEvents{{28, "read"}, {60, "read"}} << 200 << 40;
    // A write needs a tick for each command, so this row allows many more ticks than the idle one
    // over the same 300 beats. The limits are upper bounds and not exact counts.
    QTest::newRow("write, then idle") << BeatEvents{{40, "write"}} << 300 << 60;
    QTest::newRow("chatter from the modem while asleep")
        << BeatEvents{{33, "noise"}, {34, "noise"}} << 200 << 20;
    QTest::newRow("port lost while asleep") << BeatEvents{{50, "lost"}} << 120 << 80;
    QTest::newRow("closing while asleep") << BeatEvents{{70, "close"}} << 80 << 20;
}

// The sleep is only worth having if the modem cannot tell: every byte goes
// out on the very beat it would have with a tick every 333 ms.
void TestDialogue::sleepingThroughIdleTicks_sendsWhatTickingSends()
{
    QFETCH(BeatEvents, events);
    QFETCH(int, beats);
    QFETCH(int, mostTicks);
    const QByteArray list =
        "\r\n*B3 *R2 *H4 *G5 *N1 *M1 *D0 *P2 *F1 *E0 *K17 *L200 *T10 *A#7#9\r\n\r\nOK\r\n";

    // Plays the same events against a new rig, once ticking on each beat and once with the host
    // sleeping, and returns what must be equal: the commands with the beats they left on, the
    // status, the incomplete-change mark and the number of quit requests.
    const auto run = [&](bool sleeps, int *ticks) {
        DialogueRig rig(logPath());
        rig.connect();
        // Set after connect(), so both runs get through the handshake with plain ticks and start
        // from the same state.
        rig.host.sleeps = sleeps;
        QList<QPair<int, QByteArray>> wire;
        *ticks = 0;
        for (int beat = 0; beat < beats; ++beat) {
            for (const BeatEvent &event : events) {
                if (event.beat != beat)
                    continue;
                if (event.what == "read")
                    rig.dialogue->ButtonReadClick();
                else if (event.what == "write")
                    rig.dialogue->ButtonWriteParametrsClick();
                else if (event.what == "noise")
                    rig.reply("\r\nRING\r\n");
                else if (event.what == "lost")
                    rig.dialogue->OnPortLost();
                else if (event.what == "close")
                    rig.dialogue->StartClosing();
            }
            const qsizetype before = rig.line.sent.size();
            if (rig.beat())
                ++*ticks;
            // The size is read again on each pass because a reply may itself send something: the
            // "OK" to a poll brings "ati0" at once, and that needs its answer within the same
            // beat.
            for (qsizetype i = before; i < rig.line.sent.size(); ++i) {
                // This refers to an element of the list that reply() may append to, and appending
                // can move the elements. The bytes are copied into wire first, and out must not be
                // read after a reply has been given.
                const QByteArray &out = rig.line.sent.at(i);
                wire.append({beat, out});
                // The modem answers before the next beat.
                if (out == "at*c\r\n")
                    rig.reply("\r\nOK\r\n");
                else if (out == "ati0\r\n")
                    rig.reply("\r\nZM-21 v1.40\r\n");
                else if (out == "ati4\r\n\n")
                    rig.reply(list);
                else if (out.startsWith("AT*") || out.startsWith("AT&W"))
                    rig.reply("\r\nOK\r\n");
            }
        }
        return std::make_tuple(wire, rig.host.status, rig.state.IncompleteChange, rig.host.quitRequests);
    };
    int ticking = 0;
    int sleeping = 0;
    const auto plain = run(false, &ticking);
    const auto slept = run(true, &sleeping);
    // The plain run has to tick on each beat, which confirms that it really is the yardstick for
    // the other one.
    QCOMPARE(ticking, beats);
    // Guards against two empty records being equal, which would prove nothing.
    QVERIFY(!std::get<0>(plain).isEmpty());
    QCOMPARE(std::get<0>(slept), std::get<0>(plain));
    QCOMPARE(std::get<1>(slept), std::get<1>(plain));
    QCOMPARE(std::get<2>(slept), std::get<2>(plain));
    QCOMPARE(std::get<3>(slept), std::get<3>(plain));
    // Equal bytes alone would also result if the dialogue never slept. The bound makes sure it
    // did: an idle stretch of 300 beats may cost at most 12 ticks.
    QVERIFY2(sleeping <= mostTicks,
             qPrintable(QStringLiteral("%1 ticks of %2 beats").arg(sleeping).arg(beats)));
}

void TestDialogue::queryNeverAnswered_threeSendsThenLoggedAndContinueAsked_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("queueLeft");
    QTest::newRow("continue: Yes keeps the rest") << 6 << 1;
    QTest::newRow("continue: No drops the rest") << 7 << 0;
}

void TestDialogue::queryNeverAnswered_threeSendsThenLoggedAndContinueAsked()
{
    QFETCH(int, answer);
    QFETCH(int, queueLeft);
    DialogueRig rig(logPath());
    rig.connect();
    rig.dialogue->EnqueueQuery({"AT*B8\r\n", QueryParameter});
    rig.dialogue->EnqueueQuery({"AT&W\r", QueryStore});
    // Two answers are scripted: the first closes the error box, the second replies to the question
    // whether to go on. That question comes because "AT&W" is still waiting behind the failing
    // command.
    rig.prompter.answers = {zm::MrOk, answer};

    QList<QByteArray> expected;
    for (int attempt = 0; attempt < 3; ++attempt) {
        rig.tick(); // send
        expected << "AT*B8\r\n";
        QCOMPARE(rig.line.sent, expected);
        // The third send is not followed by a presence check, so the loop stops here and its
        // time-out is followed step by step below.
        if (attempt == 2)
            break;
        rig.tick(5); // waiting
        QCOMPARE(rig.line.sent, expected);
        rig.tick(); // 6th tick: time-out, presence check at once
        expected << "ati0\r\n";
        QCOMPARE(rig.line.sent, expected);
        QCOMPARE(rig.host.status, QStringLiteral("Обработка ошибки..."));
        rig.reply("\r\nZM-21 v1.40\r\n");
    }
    // The third send gets the full reply time too; its time-out gives it up.
    rig.tick(5);
    QVERIFY(!QFile::exists(logPath()));
    // The count goes up when the command is sent or fails, not when it is given up: it is already
    // 3 while the last reply is awaited. The log must not exist yet at this point.
    QCOMPARE(int(rig.state.ErrorCount), 3);
    QCOMPARE(rig.line.sent, expected);
    rig.tick();
    QVERIFY(QFile::exists(logPath()));
    QFile log(logPath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray entry = log.readAll();
    QVERIFY(entry.contains("AT*B8\r\r\n" + zm::cp1251("Ответ:") + "\r\n" +
                           zm::cp1251("Модем не отвечает на команду")));
    QCOMPARE(rig.prompter.boxes.size(), 2);
    QCOMPARE(rig.prompter.boxes[0].caption, QStringLiteral("Ошибка!"));
    QCOMPARE(rig.prompter.boxes[1].text, QStringLiteral("Команда игнорирована\n\nПродолжить операцию?   "));
    QCOMPARE(rig.prompter.boxes[1].caption, QStringLiteral("Ошибка выполнения команды!"));
    QCOMPARE(rig.prompter.boxes[1].type, 4);
    // The command given up has left the queue in both rows. What differs is the "AT&W" behind it,
    // kept on Yes and dropped on No.
    QCOMPARE(int(rig.state.ModemQueries.size()), queueLeft);
    QCOMPARE(int(rig.state.ErrorCount), 0);
    QVERIFY(rig.host.timerRunning);
    rig.line.sent.clear();
    rig.tick();
    // With the rest dropped the cleared countdown makes the next tick a presence check.
    QCOMPARE(rig.line.sent, (QList<QByteArray>{queueLeft ? "AT&W\r" : "ati0\r\n"}));
}

void TestDialogue::givenUpCommand_isReportedAsValueWithItsSetting_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QString>("caption");
    QTest::newRow("a setting names its letters")
        << QByteArray("AT*R2\r\n") << int(QueryParameter) << QByteArray("*R")
        << QStringLiteral("Скорость обмена по радиоканалу");
    QTest::newRow("the address list is *A")
        << QByteArray("AT*A#5#17\r\n") << int(QueryParameter) << QByteArray("*A")
        << QStringLiteral("Список разрешенных адресов");
    // A store command changes no single setting, so both the letters and the caption stay empty.
    // Code that shows an outcome has to cope with that.
    QTest::newRow("storing names no setting")
        << QByteArray("AT&W\r") << int(QueryStore) << QByteArray() << QString();
}

void TestDialogue::givenUpCommand_isReportedAsValueWithItsSetting()
{
    QFETCH(QByteArray, command);
    QFETCH(int, code);
    QFETCH(QByteArray, setting);
    QFETCH(QString, caption);
    DialogueRig rig(logPath());
    rig.connect();
    rig.dialogue->EnqueueQuery({command, code});
    // Something has to be queued behind the command, otherwise the second outcome, the question,
    // would not be reported.
    rig.dialogue->EnqueueQuery(zm::proto::readQuery());
    rig.prompter.answers = {zm::MrOk, zm::MrNo};
    rig.tick();
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Six ticks end the reply time and send the presence check. The ERROR after its answer
        // arrives while nothing is outstanding, so the outcome must still say that the modem did
        // not answer.
        rig.tick(6);
        rig.reply("\r\nZM-21 v1.40\r\n");
        rig.reply("\r\nERROR\r\n"); // nothing outstanding: no reply to the command
        rig.tick();
    }
    rig.tick(6);
    QCOMPARE(rig.host.outcomes.size(), 2);
    for (const zm::Outcome &outcome : std::as_const(rig.host.outcomes)) {
        // The question carries the same details as the report before it, so a host can name the
        // command, its setting and the log without remembering the first outcome.
        QCOMPARE(outcome.command, command);
        QCOMPARE(outcome.setting, setting);
        QCOMPARE(outcome.settingCaption, caption);
        QCOMPARE(outcome.query, code);
        QCOMPARE(outcome.errorLog, QFileInfo(logPath()).absoluteFilePath());
        QCOMPARE(outcome.reply, zm::cp1251("Модем не отвечает на команду"));
    }
    QVERIFY(rig.host.outcomes[0].kind == zm::OutcomeKind::CommandGivenUp);
    QVERIFY(rig.host.outcomes[1].kind == zm::OutcomeKind::GoOnAfterGiveUp);
    QVERIFY(rig.host.outcomes[1].isQuestion());
    QVERIFY(!rig.host.outcomes[0].isQuestion());
    // Answered No: the read behind it is dropped.
    QVERIFY(rig.state.ModemQueries.empty());
}

void TestDialogue::lostModem_data()
{
    QTest::addColumn<bool>("queued");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::newRow("idle, Yes: waiting dialog") << false << 6 << QStringLiteral("Восстановить соединение?");
    QTest::newRow("idle, No: background polling") << false << 7 << QStringLiteral("Восстановить соединение?");
    QTest::newRow("busy, Yes") << true << 6
                               << QStringLiteral("Операция прервана!\n\nВосстановить соединение?");
    QTest::newRow("busy, No") << true << 7
                              << QStringLiteral("Операция прервана!\n\nВосстановить соединение?");
}

void TestDialogue::lostModem()
{
    QFETCH(bool, queued);
    QFETCH(int, answer);
    QFETCH(QString, question);
    DialogueRig rig(logPath());
    rig.connect();
    // An expired countdown makes the next tick send the presence check, which saves running the 28
    // idle ticks.
    rig.state.KeepAliveCountdown = 0;
    if (queued) {
        // A query that failed once leads to a presence check with the queue full.
        rig.dialogue->EnqueueQuery({"AT*B8\r\n", QueryParameter});
        rig.tick();
        rig.tick(6);
    } else {
        rig.tick();
    }
    QCOMPARE(rig.line.sent.last(), QByteArray("ati0\r\n"));
    QCOMPARE(rig.state.PendingCode, int(QueryKeepAlive));
    rig.prompter.answers = {answer};
    rig.line.sent.clear();
    // This time the presence check gets no answer. Its six ticks run out, and on the last of them
    // the question is asked, the queue dropped and the search begun.
    rig.tick(6);
    QCOMPARE(rig.prompter.boxes.size(), 1);
    QCOMPARE(rig.prompter.boxes[0].text, question);
    QCOMPARE(rig.prompter.boxes[0].caption, QStringLiteral("Отсутствует связь с модемом"));
    QCOMPARE(rig.prompter.boxes[0].type, 4);
    QVERIFY(rig.state.ModemQueries.empty());
    QVERIFY(!rig.state.CommandMode);
    QVERIFY(rig.host.timerRunning);
    // Yes and No differ only in the waiting dialog. Polling starts in both cases, so a modem that
    // is plugged in again is found either way.
    QCOMPARE(rig.prompter.waitDialogsOpened, answer == 6 ? 1 : 0);
    // Either way the search starts with a poll at once, not a tick later.
    QCOMPARE(rig.line.sent, (QList<QByteArray>{"at*c\r\n"}));
    QCOMPARE(rig.state.PendingCode, int(QueryIdentify));
}

// Fails the front query's first two sends by time-out (each followed by an
// answered presence check) and sends it a third time.
static void failTwiceThenSendThird(DialogueRig &rig)
{
    // Each round takes seven ticks, one to send and six to time out. On return the third send has
    // just gone out with its whole reply time ahead, so a caller that ticks six more times sees
    // the command given up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        rig.tick();  // send
        rig.tick(6); // time-out, presence check
        QCOMPARE(rig.line.sent.last(), QByteArray("ati0\r\n"));
        rig.reply("\r\nZM-21 v1.40\r\n");
    }
    rig.tick(); // the third send
}

void TestDialogue::thirdSend_answerWithinTheReplyTime_data()
{
    QTest::addColumn<int>("ticksBeforeAnswer");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("one tick later (about 250 ms)") << 1 << true;
    QTest::newRow("five ticks later") << 5 << true;
    // At the sixth tick the command has been given up and its boxes answered. The "OK" that
    // follows belongs to nothing and has to be ignored, not taken for the next command.
    QTest::newRow("after the reply time: given up") << 6 << false;
}

void TestDialogue::thirdSend_answerWithinTheReplyTime()
{
    QFETCH(int, ticksBeforeAnswer);
    QFETCH(bool, accepted);
    DialogueRig rig(logPath());
    rig.connect();
    rig.dialogue->EnqueueQuery({"AT*B8\r\n", QueryParameter});
    rig.dialogue->EnqueueQuery({"AT*H0\r\n", QueryParameter});
    rig.dialogue->EnqueueQuery(zm::proto::storeQuery());
    failTwiceThenSendThird(rig);
    QCOMPARE(rig.line.sent.count("AT*B8\r\n"), 3);
    rig.tick(ticksBeforeAnswer);
    rig.reply("\r\nOK\r\n");
    rig.tick();
    QCOMPARE(QFile::exists(logPath()), !accepted);
    // None if the answer came in time. Otherwise two: the error box, and the question that follows
    // because commands are still queued.
    QCOMPARE(rig.prompter.boxes.size(), accepted ? 0 : 2);
    // Either way the next command is the one sent next, exactly once.
    QCOMPARE(rig.line.sent.last(), QByteArray("AT*H0\r\n"));
    // A late "OK" credited to the wrong command would remove AT*H0 unsent. Two entries left, with
    // AT*H0 in front, rule that out.
    QCOMPARE(rig.line.sent.count("AT*H0\r\n"), 1);
    QCOMPARE(rig.state.ModemQueries.size(), std::size_t(2));
    QCOMPARE(rig.state.ModemQueries.front().Command, QByteArray("AT*H0\r\n"));
    QCOMPARE(int(rig.state.ErrorCount), 0);
}

void TestDialogue::blockDuringGiveUpBoxes_isNeverCreditedToTheNextQuery_data()
{
    QTest::addColumn<int>("boxWithBlock");
    QTest::newRow("during the error box") << 0;
    QTest::newRow("during the continue question") << 1;
}

void TestDialogue::blockDuringGiveUpBoxes_isNeverCreditedToTheNextQuery()
{
    QFETCH(int, boxWithBlock);
    DialogueRig rig(logPath());
    rig.connect();
    rig.dialogue->EnqueueQuery({"AT*B8\r\n", QueryParameter});
    rig.dialogue->EnqueueQuery({"AT*H0\r\n", QueryParameter});
    rig.dialogue->EnqueueQuery(zm::proto::storeQuery());
    failTwiceThenSendThird(rig);
    // Starts below any query code, so the later comparison with QueryNone also fails if the box
    // handler never ran. Taking the maximum keeps the worst value seen over both boxes.
    int pendingDuringBoxes = -1;
    // Runs while a box is open, as replies do in the real program. The box is already in the list
    // when this is called, so a size of 1 means the first box and 2 the second.
    rig.prompter.onBox = [&](const RecordingPrompter::Box &) {
        pendingDuringBoxes = std::max(pendingDuringBoxes, rig.state.PendingCode);
        if (rig.prompter.boxes.size() == boxWithBlock + 1)
            rig.reply("\r\nOK\r\n"); // the late answer to AT*B8
        // The command given up is taken off the queue before the first box opens. If it were still
        // in front, a reply handled during the box would meet a half-finished state.
        QCOMPARE(rig.state.ModemQueries.front().Command, QByteArray("AT*H0\r\n"));
    };
    rig.tick(6);
    QCOMPARE(rig.prompter.boxes.size(), 2);
    QCOMPARE(pendingDuringBoxes, int(QueryNone));
    QFile log(logPath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The log still has to name the failed command, although by then AT*H0 is at the front of the
    // queue. The entry must be made from a copy and not from the current front.
    QVERIFY(log.readAll().contains("AT*B8\r\r\n"));
    // Yes: the rest goes on, beginning with AT*H0, and AT&W only after it.
    rig.line.sent.clear();
    rig.tick();
    QCOMPARE(rig.line.sent, (QList<QByteArray>{"AT*H0\r\n"}));
    rig.reply("\r\nOK\r\n");
    rig.tick();
    QCOMPARE(rig.line.sent, (QList<QByteArray>{"AT*H0\r\n", "AT&W\r"}));
}

void TestDialogue::slowPresenceCheck_commandStillGetsThreeSends()
{
    DialogueRig rig(logPath());
    rig.connect();
    rig.dialogue->EnqueueQuery({"AT*B8\r\n", QueryParameter});
    rig.dialogue->EnqueueQuery(zm::proto::storeQuery());
    for (int attempt = 0; attempt < 2; ++attempt) {
        rig.tick();
        rig.tick(6);
        QCOMPARE(rig.line.sent.last(), QByteArray("ati0\r\n"));
        // Four of the six ticks the check may take. This waiting must not be charged to the
        // command, whose number of sends depends on its own failures alone.
        rig.tick(4); // the modem takes its time over the presence check
        rig.reply("\r\nZM-21 v1.40\r\n");
    }
    QVERIFY(rig.prompter.boxes.isEmpty());
    rig.tick();
    QCOMPARE(rig.line.sent.count("AT*B8\r\n"), 3);
    rig.tick(6);
    // Only the time-out of the third send brings the error box and, with the store still queued,
    // the question.
    QCOMPARE(rig.prompter.boxes.size(), 2);
}

void TestDialogue::lostIdentification_searchesAgainWithoutErrorState()
{
    DialogueRig rig(logPath());
    rig.tick();
    rig.reply("\r\nOK\r\n"); // "ati0" goes out as the identification
    QCOMPARE(rig.line.sent.last(), QByteArray("ati0\r\n"));
    rig.dialogue->EnqueueQuery({"AT*B8\r\n", QueryParameter});
    // What runs out here is the search for a modem, not a command. It sets command mode off and
    // polls again, and leaves the error count at 0, so the queued command has used up none of its
    // sends.
    rig.tick(6); // its reply never comes
    QCOMPARE(int(rig.state.ErrorCount), 0);
    QVERIFY(rig.host.status != QStringLiteral("Обработка ошибки..."));
    QVERIFY(!rig.state.CommandMode);
    rig.tick();
    QCOMPARE(rig.line.sent.last(), QByteArray("at*c\r\n"));
    rig.reply("\r\nZM-21 v1.40\r\n");
    QCOMPARE(rig.host.status, QStringLiteral("Модем отключен")); // not refreshed yet
    rig.tick();
    QCOMPARE(rig.host.status, QStringLiteral("Передача параметров"));
    // The command that follows gets all three of its sends.
    rig.tick(6);
    rig.reply("\r\nZM-21 v1.40\r\n");
    rig.tick();
    rig.tick(6);
    rig.reply("\r\nZM-21 v1.40\r\n");
    rig.tick();
    QCOMPARE(rig.line.sent.count("AT*B8\r\n"), 3);
    QVERIFY(rig.prompter.boxes.isEmpty());
}

// Ticks the dialogue with a modem behind the line: every command sent (also
// one sent while a reply is handled) gets modem(command) as its reply block,
// none when that is empty.
static void runModem(DialogueRig &rig, int ticks, const std::function<QByteArray(const QByteArray &)> &modem)
{
    // Commands already on the line when the function is called are taken as answered; the modem
    // sees only those sent from here on.
    qsizetype answered = rig.line.sent.size();
    for (int t = 0; t < ticks; ++t) {
        rig.tick();
        // The loop runs until nothing new has been sent, because handling a reply may send the
        // next command within the same tick.
        while (answered < rig.line.sent.size()) {
            // The reply is built before it is handed over, since handling it may append to the
            // list of sent commands while that list is being walked.
            const QByteArray reply = modem(rig.line.sent[answered++]);
            if (!reply.isEmpty())
                rig.reply(reply);
        }
    }
}

void TestDialogue::incompleteChange_staysRedUntilTheNextWholeRun_data()
{
    QTest::addColumn<QByteArray>("operation");
    QTest::addColumn<QByteArray>("failing"); // the command the modem never answers
    QTest::addColumn<int>("answer");         // to "Продолжить операцию?"
    QTest::addColumn<QString>("status");

    const QString write = QStringLiteral("Запись не завершена");
    QTest::newRow("write: a setting given up, the rest dropped")
        << QByteArray("write") << QByteArray("AT*H0") << int(zm::MrNo) << write;
    QTest::newRow("write: a setting given up, the rest written")
        << QByteArray("write") << QByteArray("AT*H0") << int(zm::MrYes) << write;
    // The store is last in the queue, so no question follows and the scripted Yes is not used. The
    // write counts as incomplete even though each setting was accepted, because the modem has not
    // stored them.
    QTest::newRow("write: the store given up")
        << QByteArray("write") << QByteArray("AT&W") << int(zm::MrYes) << write;
    QTest::newRow("reset: AT&F given up")
        << QByteArray("reset") << QByteArray("AT&F") << int(zm::MrNo) << QStringLiteral("Сброс не завершен");
    // A read changes nothing in the modem, so giving it up leaves no mark. The write behind it
    // then runs to its end and the status is the ordinary ready one.
    QTest::newRow("read given up, the write behind it whole")
        << QByteArray("read+write") << QByteArray("ati4") << int(zm::MrYes) << QStringLiteral("Модем готов");
    QTest::newRow("write cut off by a lost modem")
        << QByteArray("write") << QByteArray("lost") << int(zm::MrNo) << write;
}

void TestDialogue::incompleteChange_staysRedUntilTheNextWholeRun()
{
    QFETCH(QByteArray, operation);
    QFETCH(QByteArray, failing);
    QFETCH(int, answer);
    QFETCH(QString, status);
    DialogueRig rig(logPath());
    rig.connect();
    const QByteArray list = "\r\n*B8 *R0 *H0 *G0 *N4 *M0 *D1 *P0 *F0 *E1 *K0 *L0 *T0 *A#000\r\n";
    int sends = 0;
    bool lost = false;
    auto modem = [&](const QByteArray &command) -> QByteArray {
        // Counts all commands the modem sees, presence checks and polls included. With "lost" the
        // first three of the write are answered and the fourth gets nothing.
        ++sends;
        if (failing == "lost" && sends == 4)
            lost = true; // the modem goes away in the middle of the write
        if (lost || command.startsWith(failing))
            return {};
        // A poll is answered with the identification directly, which lets the dialogue find the
        // modem again in one step.
        if (command.startsWith("ati0") || command.startsWith("at*c"))
            return "\r\nZM-21 v1.40\r\n";
        return command.startsWith("ati4") ? list + "\r\nOK\r\n" : QByteArray("\r\nOK\r\n");
    };
    rig.prompter.answers = {zm::MrOk, answer};
    if (failing == "lost")
        rig.prompter.answers = {zm::MrNo}; // "Восстановить соединение?": poll in the background
    if (operation.startsWith("read"))
        rig.dialogue->ButtonReadClick();
    if (operation.endsWith("write"))
        rig.dialogue->ButtonWriteParametrsClick();
    if (operation == "reset")
        rig.dialogue->ButtonResetClick();
    lost = false;
    // Wraps the modem so that it returns after a while. The reply is worked out before the flag is
    // cleared, so the ninth command still gets nothing and the tenth is the first to be answered
    // again. The later runModem() call uses the bare version.
    runModem(rig, 120, [&](const QByteArray &command) {
        const QByteArray reply = modem(command);
        if (lost && sends > 8)
            lost = false; // back again
        return reply;
    });
    // The final status is compared only when the modem is connected and idle, so the red text is
    // the lasting mark and not a passing state of the operation.
    QVERIFY(rig.state.CommandMode);
    QVERIFY(rig.state.ModemQueries.empty());
    QVERIFY(!rig.prompter.boxes.isEmpty());
    QCOMPARE(rig.host.status, status);
    QCOMPARE(rig.host.colour,
             status == QStringLiteral("Модем готов") ? QColor(0, 128, 0) : QColor(255, 0, 0));

    // The next run that ends with nothing given up shows the modem ready.
    failing = "none";
    // The modem function holds failing by reference, so the new value "none", which no command
    // begins with, makes it answer everything from here on.
    rig.dialogue->ButtonReadClick();
    runModem(rig, 4, modem);
    QVERIFY(rig.state.ModemQueries.empty());
    QCOMPARE(rig.host.status, QStringLiteral("Модем готов"));
    QCOMPARE(rig.host.colour, QColor(0, 128, 0));
}

void TestDialogue::writeZm21_progressTable()
{
    DialogueRig rig(logPath());
    rig.connect();
    rig.dialogue->ButtonWriteParametrsClick();
    // Thirteen settings, the address list and the final store make 15. The percentages and times
    // below follow from this total.
    QCOMPARE(rig.state.ModemQueries.size(), std::size_t(15));
    QList<int> shown;
    QStringList texts;
    QStringList left;
    QList<bool> stoppable;
    for (int i = 0; i < 15; ++i) {
        rig.tick();
        shown << rig.host.progress;
        texts << rig.host.status;
        left << rig.host.operation;
        stoppable << rig.host.stoppable;
        if (i < 14)
            QVERIFY(!rig.host.mainEnabled);
        rig.reply("\r\nOK\r\n");
    }
    // The share already done, rounded up: before the third command 2 of 15 are done, 13.3 percent,
    // shown as 14; before the fourteenth 13 of 15, 86.7, shown as 87. The last entry is -1, the
    // fake host's value for a hidden bar, because no share is shown while storing.
    QCOMPARE(shown, (QList<int>{0, 7, 14, 20, 27, 34, 40, 47, 54, 60, 67, 74, 80, 87, -1}));
    QCOMPARE(texts.first(), QStringLiteral("Передача параметров"));
    QCOMPARE(texts.last(), QStringLiteral("Запись конфигурации"));
    QCOMPARE(rig.host.colour, QColor(255, 255, 0));
    // The time left at one command a beat, from the queue: 15 x 333 ms, ...,
    // 2 x 333 ms, rounded up to whole seconds; none while storing.
    QCOMPARE(left.first(), QStringLiteral("осталось 5 с"));
    // At index 10 five commands remain, 5 x 333 = 1665 ms, which rounds up to 2 seconds. At index
    // 13 it is 2 x 333 = 666 ms, hence 1.
    QCOMPARE(left.at(10), QStringLiteral("осталось 2 с"));
    QCOMPARE(left.at(13), QStringLiteral("осталось 1 с"));
    QCOMPARE(left.last(), QString());
    // Anything behind the command on the wire can be stopped; the store alone cannot.
    QCOMPARE(stoppable, (QList<bool>(14, true) << false));
    rig.tick();
    QVERIFY(rig.host.mainEnabled);
    QCOMPARE(rig.host.status, QStringLiteral("Модем готов"));
    QCOMPARE(rig.state.ProgressTotal, 0u);
    // The bar ends full and says what was done, until the next operation.
    QCOMPARE(rig.host.progress, 100);
    QCOMPARE(rig.host.operation, QStringLiteral("Записано"));
    rig.tick(60); // a presence check meanwhile changes nothing
    rig.reply("\r\nZM-21 v1.40\r\n");
    rig.tick();
    QCOMPARE(rig.host.operation, QStringLiteral("Записано"));
    rig.dialogue->ButtonReadClick();
    rig.tick();
    // A new operation clears the finished one as soon as it starts. A single read has no bar of
    // its own while it runs, and the full bar returns once it is done.
    QVERIFY(!rig.host.progressVisible);
    QCOMPARE(rig.host.operation, QString());
    rig.reply(kZm21Listing);
    rig.tick();
    QCOMPARE(rig.host.progress, 100);
    QCOMPARE(rig.host.operation, QStringLiteral("Прочитано"));
}

void TestDialogue::stop_judgesTheCommandOnTheWireAndDropsTheRest_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<int>("sentBeforeStop");
    QTest::newRow("on the wire, taken") << QStringLiteral("taken") << 4;
    QTest::newRow("on the wire, refused") << QStringLiteral("refused") << 4;
    QTest::newRow("on the wire, unanswered") << QStringLiteral("unanswered") << 4;
    QTest::newRow("between two commands") << QStringLiteral("between") << 4;
    QTest::newRow("the first command on the wire") << QStringLiteral("taken") << 1;
}

// "Стоп" during a write: the command on the wire finishes and is judged, it
// is never sent again, nothing behind it goes out (no AT&W), and the status
// says the write is incomplete until the next whole run.
void TestDialogue::stop_judgesTheCommandOnTheWireAndDropsTheRest()
{
    QFETCH(QString, when);
    QFETCH(int, sentBeforeStop);
    DialogueRig rig(logPath());
    rig.connect();
    rig.dialogue->ButtonWriteParametrsClick();
    for (int i = 0; i < sentBeforeStop; ++i) {
        // The "OK" for the previous command comes before the tick that sends the next, so after
        // the loop the last command is on the wire and unanswered. With sentBeforeStop at 4, three
        // have been accepted.
        if (i > 0)
            rig.reply("\r\nOK\r\n");
        rig.tick();
    }
    const QList<QByteArray> sent = rig.line.sent;
    QCOMPARE(sent.size(), sentBeforeStop);
    QVERIFY(rig.dialogue->CanStop());
    if (when == QLatin1String("between"))
        rig.reply("\r\nOK\r\n");
    rig.dialogue->StopOperation();
    // A stop can be asked for once per run. That holds while the current command is still awaited
    // and also when nothing is on the wire.
    QVERIFY(!rig.dialogue->CanStop());
    if (when == QLatin1String("taken"))
        rig.reply("\r\nOK\r\n");
    else if (when == QLatin1String("refused"))
        rig.reply("\r\nERROR\r\n");
    // Seven ticks fit both failures. An unanswered command needs six to time out. After a refusal
    // the presence check leaves on the second tick, and the five that follow stay within its own
    // six, so it can still be answered below.
    rig.tick(7);
    // A failed command is followed by a presence check, as always; nothing else goes out.
    const bool failed = when == QLatin1String("refused") || when == QLatin1String("unanswered");
    QCOMPARE(rig.line.sent, failed ? QList<QByteArray>(sent) << "ati0\r\n" : sent);
    if (failed)
        rig.reply("\r\nZM-21 v1.40\r\n");
    QVERIFY(rig.state.ModemQueries.empty());
    QCOMPARE(rig.state.PendingCode, int(QueryNone));
    QCOMPARE(int(rig.state.ErrorCount), 0);
    // A command that fails after a stop is not retried or given up in the usual way, so there is
    // neither a box nor a log entry. The red status is all that tells of it.
    QVERIFY(rig.prompter.boxes.isEmpty());
    QVERIFY(!QFile::exists(logPath()));
    QVERIFY(rig.host.mainEnabled);
    QVERIFY(!rig.host.progressVisible);
    QCOMPARE(rig.host.status, QStringLiteral("Запись не завершена"));
    QCOMPARE(rig.host.colour, QColor(255, 0, 0));
    // The next whole operation ends the note.
    rig.dialogue->ButtonReadClick();
    rig.tick();
    QCOMPARE(rig.line.sent.last(), QByteArray("ati4\r\n\n"));
    rig.reply(kZm21Listing);
    rig.tick();
    QCOMPARE(rig.host.status, QStringLiteral("Модем готов"));
}

// A stop asked for while "ATO" is on the wire ends with it: the "OK" empties
// the queue, and the next operation can be stopped again.
void TestDialogue::stop_endsWithTheRunItStopped()
{
    DialogueRig rig(logPath());
    rig.connect();
    // Puts "ATO" in the queue like any other command and returns true because a modem is
    // connected. The read queued after it is what makes the stop possible.
    QVERIFY(rig.dialogue->QueueLeaveCommandMode());
    rig.dialogue->ButtonReadClick();
    rig.tick();
    QCOMPARE(rig.line.sent.last(), QByteArray("ATO\r\n"));
    rig.dialogue->StopOperation();
    QVERIFY(rig.state.StopRequested);
    rig.reply("\r\nOK\r\n");
    QVERIFY(!rig.state.CommandMode);
    QVERIFY(!rig.state.StopRequested);
    // The modem is in data mode now and has to be found again, which takes the whole handshake. A
    // stop request that outlived the first run would make the CanStop() check below fail.
    rig.connect();
    rig.dialogue->ButtonWriteParametrsClick();
    rig.tick();
    QVERIFY(rig.host.stoppable);
    QVERIFY(rig.dialogue->CanStop());
}

void TestDialogue::verifyAfterWrite_isSaidUntilTheNextWholeRun_data()
{
    QTest::addColumn<bool>("same");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("operation");
    QTest::newRow("the same") << true << QStringLiteral("Модем готов") << QStringLiteral("Проверено");
    QTest::newRow("differences") << false << QStringLiteral("Параметры не приняты")
                                 << QStringLiteral("Записано");
}

void TestDialogue::verifyAfterWrite_isSaidUntilTheNextWholeRun()
{
    QFETCH(bool, same);
    QFETCH(QString, status);
    QFETCH(QString, operation);
    DialogueRig rig(logPath());
    rig.connect();
    rig.dialogue->ButtonWriteParametrsClick();
    bool compared = false;
    // Queues a read behind the write whose list goes to this function instead of simply filling
    // the settings. The result of the comparison is dictated by the test, so the row decides it
    // and not the text of the list.
    rig.dialogue->ReadForComparison([&](const QByteArray &) {
        compared = true;
        rig.dialogue->NoteWriteVerified(same);
    });
    // Fifteen commands make up the write. The read for comparison is the sixteenth and goes out on
    // the tick after the loop.
    for (int i = 0; i < 15; ++i) {
        rig.tick();
        rig.reply("\r\nOK\r\n");
    }
    rig.tick();
    rig.reply(kZm21Listing);
    // Without this check a function that was never called would leave the status at "ready", and
    // the row with equal settings would pass for the wrong reason.
    QVERIFY(compared);
    rig.tick();
    QCOMPARE(rig.host.status, status);
    QCOMPARE(rig.host.colour, same ? QColor(0, 128, 0) : QColor(255, 0, 0));
    QCOMPARE(rig.host.progress, 100);
    QCOMPARE(rig.host.operation, operation);
    // A presence check is no operation: the status stays.
    rig.tick(60);
    rig.reply("\r\nZM-21 v1.40\r\n");
    rig.tick();
    QCOMPARE(rig.host.status, status);
    // Until the next whole run.
    rig.dialogue->ButtonReadClick();
    rig.tick();
    rig.reply(kZm21Listing);
    rig.tick();
    QCOMPARE(rig.host.status, QStringLiteral("Модем готов"));
    QCOMPARE(rig.host.operation, QStringLiteral("Прочитано"));
}

void TestDialogue::giveUpBox_saysRefusedOrUnanswered_data()
{
    QTest::addColumn<QByteArrayList>("replies"); // to the three sends; empty: none
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("unanswered");
    QTest::newRow("refused") << QByteArrayList{"\r\nERROR\r\n", "\r\nERROR\r\n", "\r\nERROR\r\n"}
                             << QStringLiteral("Модем отказал: ERROR") << false;
    QTest::newRow("unanswered") << QByteArrayList{"", "", ""} << QStringLiteral("Модем не ответил на команду")
                                << true;
    // The first send decides the wording. A refusal followed by silence is still reported as a
    // refusal, with its text, while silence followed by a refusal is reported as no answer.
    QTest::newRow("refused first, then silent")
        << QByteArrayList{"\r\nERROR 5\r\n", "", ""} << QStringLiteral("Модем отказал: ERROR 5") << false;
    QTest::newRow("silent first, then refused")
        << QByteArrayList{"", "\r\nERROR\r\n", ""} << QStringLiteral("Модем не ответил на команду") << true;
}

void TestDialogue::giveUpBox_saysRefusedOrUnanswered()
{
    QFETCH(QByteArrayList, replies);
    QFETCH(QString, line);
    QFETCH(bool, unanswered);
    DialogueRig rig(logPath());
    rig.connect();
    rig.dialogue->EnqueueQuery({"AT*B8\r\n", QueryParameter});
    for (const QByteArray &reply : replies) {
        rig.tick(); // send
        if (!reply.isEmpty())
            rig.reply(reply);
        // Goes on until the presence check is out or the box has come. Counting ticks would not
        // do, since a refused command fails after a short wait and an unanswered one after six
        // ticks.
        while (rig.prompter.boxes.isEmpty() && rig.line.sent.last() != "ati0\r\n")
            rig.tick();
        if (rig.prompter.boxes.isEmpty())
            rig.reply("\r\nZM-21 v1.40\r\n");
    }
    // One box and no question, because nothing is queued behind the command.
    QCOMPARE(rig.prompter.boxes.size(), 1);
    QCOMPARE(rig.host.outcomes.first().unanswered, unanswered);
    QVERIFY2(
        rig.prompter.boxes[0].text.contains(QStringLiteral("(AT*B8)\n    ") + line + QStringLiteral("\n\n")),
        qPrintable(rig.prompter.boxes[0].text));
}

void TestDialogue::writeZm21_exactBytes()
{
    DialogueRig rig(logPath());
    rig.connect();
    const QByteArray list("*A#5#17");
    unsigned len = static_cast<unsigned>(list.size());
    // Replaces the default address list, so the expected command shows that the list is sent as it
    // was entered. The other settings keep their defaults.
    rig.params.AddressParam->ParseText(list.constData(), &len);
    rig.dialogue->ButtonWriteParametrsClick();
    for (int i = 0; i < 15; ++i) {
        rig.tick();
        rig.reply("OK");
    }
    // The order is part of what is tested: settings first, then the address list, the store last.
    // The store ends with a carriage return alone, while the others end with a line feed too.
    const QList<QByteArray> expected{"AT*B8\r\n", "AT*R0\r\n", "AT*H0\r\n", "AT*G0\r\n",     "AT*N4\r\n",
                                     "AT*M0\r\n", "AT*D1\r\n", "AT*P0\r\n", "AT*F0\r\n",     "AT*E1\r\n",
                                     "AT*K0\r\n", "AT*L0\r\n", "AT*T0\r\n", "AT*A#5#17\r\n", "AT&W\r"};
    QCOMPARE(rig.line.sent, expected);
}

void TestDialogue::writeZm23_addressCommands_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QList<QByteArray>>("addressCommands");
    QTest::newRow("empty list: only the start command") << QByteArray("") << QList<QByteArray>{"AT*A-    \r"};
    // The first command starts the list and each address follows in its own command. Entries are
    // padded with blanks to ten bytes: "AT*A5:2" has seven characters and gets two blanks,
    // "AT*A120:4" has nine and gets none, and the carriage return makes the tenth.
    QTest::newRow("addresses 5 and 120 with speeds")
        << QByteArray("A5:2 A120:4 ") << QList<QByteArray>{"AT*A-    \r", "AT*A5:2  \r", "AT*A120:4\r"};
    QTest::newRow("one, two and three digit addresses")
        << QByteArray("A1:0 A10:2 A254:4 ")
        << QList<QByteArray>{"AT*A-    \r", "AT*A1:0  \r", "AT*A10:2 \r", "AT*A254:4\r"};
}

void TestDialogue::writeZm23_addressCommands()
{
    QFETCH(QByteArray, list);
    QFETCH(QList<QByteArray>, addressCommands);
    DialogueRig rig(logPath());
    rig.connect("\r\nZM-23 v1.80\r\n");
    unsigned len = static_cast<unsigned>(list.size());
    rig.params.AddressParam->ParseText(list.constData(), &len);
    rig.dialogue->ButtonWriteParametrsClick();
    // Taken from the queue because it depends on the list: seven settings, the address commands
    // and the store give 9, 11 and 12 for the three rows.
    const int total = int(rig.state.ModemQueries.size());
    for (int i = 0; i < total; ++i) {
        rig.tick();
        rig.reply("OK");
    }
    QList<QByteArray> expected{"AT*B2\r\n", "AT*R0\r\n", "AT*G0\r\n", "AT*V0\r\n",
                               "AT*M0\r\n", "AT*F1\r\n", "AT*T0\r\n"};
    expected << addressCommands << "AT&W\r";
    QCOMPARE(rig.line.sent, expected);
    for (const QByteArray &cmd : addressCommands)
        QCOMPARE(cmd.size(), 10);
}

void TestDialogue::read_fillsEveryParameter()
{
    DialogueRig rig(logPath());
    rig.connect();
    rig.dialogue->ButtonReadClick();
    rig.tick();
    QCOMPARE(rig.line.sent.last(), QByteArray("ati4\r\n\n"));
    QCOMPARE(rig.host.status, QStringLiteral("Чтение конфигурации"));
    // Each value differs from the default of its setting, so one that the read skipped would be
    // noticed.
    rig.reply("\r\n*B3 *R2 *H4 *G5 *N1 *M1 *D0 *P2 *F1 *E0 *K17 *L200 *T10 *A#7#9\r\nOK\r\n");
    QStringList commands;
    for (auto &p : rig.params.ModemParams)
        commands << QString::fromLatin1(p->GetCommand());
    QCOMPARE(commands, (QStringList{"*B3", "*R2", "*H4", "*G5", "*N1", "*M1", "*D0", "*P2", "*F1", "*E0",
                                    "*K17", "*L200", "*T10"}));
    QCOMPARE(rig.params.AddressParam->GetCommand(), QByteArray("*A#7#9"));
}

void TestDialogue::factoryReset_online_queuesResetThenRead()
{
    DialogueRig rig(logPath());
    rig.connect();
    rig.dialogue->ButtonResetClick();
    rig.tick();
    QCOMPARE(rig.host.status, QStringLiteral("Сброс настроек"));
    rig.reply("OK");
    // The read behind the reset fetches the values the modem now has, so the window does not go on
    // showing the old ones.
    rig.tick();
    QCOMPARE(rig.line.sent, (QList<QByteArray>{"AT&F\r\n", "ati4\r\n\n"}));
}

void TestDialogue::factoryReset_offline_restoresDefaults()
{
    DialogueRig rig(logPath());
    // Moves the setting away from its default first, otherwise the return to *B8 could not be
    // seen.
    rig.params.param(Slot::SerialSpeed)->SelectByCode(3);
    QCOMPARE(rig.params.param(Slot::SerialSpeed)->GetCommand(), QByteArray("*B3"));
    rig.dialogue->ButtonResetClick();
    QCOMPARE(rig.params.param(Slot::SerialSpeed)->GetCommand(), QByteArray("*B8"));
    QVERIFY(rig.state.ModemQueries.empty());
    // With no modem connected the reset is a matter of the local settings only: nothing is sent,
    // and nothing stays queued to surprise a modem found later.
    QVERIFY(rig.line.sent.isEmpty());
}

void TestDialogue::leaveNow_sendsAtoAndWaits100ms()
{
    DialogueRig rig(logPath());
    // Outside command mode there is nothing to leave: the call returns false and sends no "ATO",
    // which a modem in data mode would pass on as ordinary data.
    QVERIFY(!rig.dialogue->LeaveCommandModeNow());
    QVERIFY(rig.line.sent.isEmpty());
    rig.connect();
    QVERIFY(rig.dialogue->LeaveCommandModeNow());
    QCOMPARE(rig.line.sent, (QList<QByteArray>{"ATO\r\n"}));
    // The pause goes through the waiter the rig installed, which notes the length and returns at
    // once. The test thus checks the 100 ms without spending them.
    QCOMPARE(rig.waits, (QList<int>{100}));
    QVERIFY(!rig.state.CommandMode);
    QVERIFY(rig.host.timerRunning);
}

void TestDialogue::portChange_data()
{
    QTest::addColumn<bool>("reopened");
    QTest::newRow("operator chose a port") << true;
    QTest::newRow("port lost") << false;
}

void TestDialogue::portChange()
{
    QFETCH(bool, reopened);
    DialogueRig rig(logPath());
    rig.connect();
    rig.dialogue->ButtonReadClick();
    rig.dialogue->OnPortChange(reopened);
    QVERIFY(rig.state.ModemQueries.empty());
    QVERIFY(!rig.state.CommandMode);
    QVERIFY(rig.host.modemMenuEnabled);
    QVERIFY(rig.host.timerRunning);
    if (reopened) {
        // When the port is changed on purpose, the modem is still reachable and is sent back to
        // data mode first. On a lost port nothing can be sent, and the operator gets a box
        // instead.
        QCOMPARE(rig.line.sent, (QList<QByteArray>{"ATO\r\n"}));
        QVERIFY(rig.prompter.boxes.isEmpty());
    } else {
        QVERIFY(rig.line.sent.isEmpty());
        QCOMPARE(rig.prompter.boxes.size(), 1);
        QCOMPARE(rig.prompter.boxes[0].text, QStringLiteral("Порт ttyFAKE0 отключен!"));
        QCOMPARE(rig.prompter.boxes[0].type, 0x4000);
    }
    // After either kind of change the countdown starts afresh, so the very next tick polls.
    rig.tick();
    QCOMPARE(rig.line.sent.last(), QByteArray("at*c\r\n"));
}

void TestDialogue::portOpened_pollsAtOnceThenEvery8Ticks_data()
{
    QTest::addColumn<bool>("modemOnOldPort");
    QTest::addColumn<QList<QByteArray>>("sentAtOpening");
    QTest::newRow("searching") << false << QList<QByteArray>{"at*c\r\n"};
    QTest::newRow("modem in command mode on the old port")
        << true << QList<QByteArray>{"ATO\r\n", "at*c\r\n"};
}

void TestDialogue::portOpened_pollsAtOnceThenEvery8Ticks()
{
    QFETCH(bool, modemOnOldPort);
    QFETCH(QList<QByteArray>, sentAtOpening);
    DialogueRig rig(logPath());
    if (modemOnOldPort)
        rig.connect();
    else
        rig.tick(3); // somewhere in the poll countdown
    rig.line.sent.clear();
    // Emptied so that the later comparison proves the status was set by opening the port and is
    // not left over from earlier ticks.
    rig.host.status.clear();

    // What the port manager tells when a chosen port opens: the change before
    // the old port closes, the change after the new one opened, then the opening.
    rig.dialogue->OnPortChange(true);
    rig.dialogue->OnPortChange(true);
    // Whatever is expected except the poll: one "ATO" for a connected modem, otherwise nothing.
    // The second notice adds no second "ATO", since the first has already ended command mode.
    QCOMPARE(rig.line.sent.size(), sentAtOpening.size() - 1);
    rig.dialogue->OnPortOpened();
    // No tick has been driven: the poll is already on the line.
    QCOMPARE(rig.line.sent, sentAtOpening);
    QCOMPARE(rig.state.PendingCode, int(QueryIdentify));
    QVERIFY(rig.host.timerRunning);
    QCOMPARE(rig.host.status, QStringLiteral("Модем отключен"));

    // The next poll comes eight ticks after this one, as after any poll.
    rig.line.sent.clear();
    QList<int> pollTicks;
    for (int t = 1; t <= 16; ++t) {
        rig.tick();
        if (!rig.line.sent.isEmpty()) {
            // The poll is taken out of the list while it is compared, so the list is empty again
            // for the next tick and a second command on the same tick would be caught there.
            QCOMPARE(rig.line.sent.takeLast(), QByteArray("at*c\r\n"));
            pollTicks.append(t);
        }
    }
    QCOMPARE(pollTicks, (QList<int>{8, 16}));
    // Told again with no poll due (a poll has just gone out), it sends nothing.
    rig.dialogue->OnPortOpened();
    QVERIFY(rig.line.sent.isEmpty());
    QCOMPARE(rig.state.PollCountdown, zm::proto::kPollReload);
}

void TestDialogue::portLost_marksAWriteIncompleteOnceAnyOfItWentOut_data()
{
    QTest::addColumn<int>("accepted"); // replies accepted before the port goes
    QTest::addColumn<bool>("frontSent");
    QTest::addColumn<int>("incomplete");
    // Nothing has reached the modem, so its settings are as they were and no mark is set. In the
    // other rows at least one command went out, and even an unanswered one may have been carried
    // out.
    QTest::newRow("queued, nothing sent yet") << 0 << false << int(QueryNone);
    QTest::newRow("the first command sent, unanswered") << 0 << true << int(QueryParameter);
    QTest::newRow("between two commands") << 3 << false << int(QueryParameter);
    QTest::newRow("the next command sent") << 3 << true << int(QueryParameter);
}

// However the moment falls against the beat, a write cut off after some of
// it reached the modem is not shown as done.
void TestDialogue::portLost_marksAWriteIncompleteOnceAnyOfItWentOut()
{
    QFETCH(int, accepted);
    QFETCH(bool, frontSent);
    QFETCH(int, incomplete);
    DialogueRig rig(logPath());
    rig.connect();
    rig.dialogue->ButtonWriteParametrsClick();
    for (int i = 0; i < accepted; ++i) {
        rig.tick();
        QVERIFY(rig.line.sent.last().startsWith("AT*"));
        rig.reply("\r\nOK\r\n");
    }
    if (frontSent)
        rig.tick();
    // Makes sure the row stands where it claims to: with three accepted and the next one sent,
    // four commands have gone out.
    QCOMPARE(rig.line.sent.size(), accepted + (frontSent ? 1 : 0));
    rig.prompter.answers = {zm::MrOk};
    rig.dialogue->OnPortLost();
    QCOMPARE(rig.state.IncompleteChange, incomplete);
    QVERIFY(rig.state.ModemQueries.empty());
}

void TestDialogue::portLost_reportsOnlyAnInterruptedOperation_data()
{
    QTest::addColumn<bool>("reading");
    QTest::newRow("idle modem: the status tells, no box") << false;
    QTest::newRow("during a read: the read is reported interrupted") << true;
}

void TestDialogue::portLost_reportsOnlyAnInterruptedOperation()
{
    QFETCH(bool, reading);
    DialogueRig rig(logPath());
    rig.connect();
    if (reading) {
        rig.dialogue->ButtonReadClick();
        rig.tick();
        QCOMPARE(rig.line.sent, (QList<QByteArray>{"ati4\r\n\n"}));
        rig.line.sent.clear();
    }
    // Closes the fake port before the notice, which is the order of events when an adapter is
    // pulled out.
    rig.line.open = false;
    rig.dialogue->OnPortLost();
    QVERIFY(rig.line.sent.isEmpty()); // nothing goes to a port that is gone
    QVERIFY(rig.state.ModemQueries.empty());
    QVERIFY(!rig.state.CommandMode);
    QCOMPARE(rig.state.PendingCode, int(QueryNone));
    QVERIFY(rig.host.timerRunning);
    if (reading) {
        QCOMPARE(rig.prompter.boxes.size(), 1);
        QCOMPARE(rig.prompter.boxes[0].text, QStringLiteral("Порт ttyFAKE0 отключен!\n\nОперация прервана!"));
        QCOMPARE(rig.prompter.boxes[0].caption, QStringLiteral("Ошибка!"));
        QCOMPARE(rig.prompter.boxes[0].type, 0x4000);
    } else {
        QVERIFY(rig.prompter.boxes.isEmpty());
    }
    // Waiting: the polls find the port closed and send nothing.
    rig.tick(9);
    QVERIFY(rig.line.sent.isEmpty());
    QCOMPARE(rig.host.status, QStringLiteral("Модем отключен"));
    // Back: polled again, the read is not resumed.
    rig.line.open = true;
    rig.dialogue->OnPortChange(true);
    rig.tick();
    QCOMPARE(rig.line.sent, (QList<QByteArray>{"at*c\r\n"}));
    rig.reply("\r\nOK\r\n");
    rig.reply("\r\nZM-21 v1.40\r\n");
    rig.tick(3);
    // Three further ticks bring no "ati4": an interrupted read is dropped for good and the
    // operator has to start it again.
    QCOMPARE(rig.line.sent, (QList<QByteArray>{"at*c\r\n", "ati0\r\n"}));
}

void TestDialogue::closing_quitsOnTickAndOnLeaveReply()
{
    DialogueRig rig(logPath());
    rig.connect();
    rig.dialogue->StartClosing();
    QVERIFY(rig.state.Closing);
    QCOMPARE(rig.state.PendingCode, int(QueryLeaveCommandMode));
    QCOMPARE(rig.line.sent, (QList<QByteArray>{"ATO\r\n"}));
    rig.reply("\r\nOK\r\n");
    // The answer to "ATO" ends the program by itself, with no tick in between.
    QCOMPARE(rig.host.quitRequests, 1);

    DialogueRig rig2(logPath());
    // This rig has never met a modem, so there is no "ATO" to wait for and the next tick asks to
    // quit.
    rig2.dialogue->StartClosing();
    rig2.tick();
    QCOMPARE(rig2.host.quitRequests, 1);
    // A poll is due on this tick, but closing has begun: nothing goes out.
    QVERIFY(rig2.line.sent.isEmpty());
}

// Closing begins in each situation the modem can be in, with a box open where
// one is (a termination signal is served inside it). What the modem is sent
// from there on, including after the box has been answered and during the
// ticks until the end, is one "ATO" where it may be in command mode and
// nothing else at all.
void TestDialogue::closing_sendsAtoWhereTheModemMayListenAndNothingAfter_data()
{
    QTest::addColumn<QByteArray>("situation");
    QTest::addColumn<int>("answer");
    // The bytes from the moment the situation has been set up. Where a modem was found earlier,
    // the test clears what had been sent until then.
    QTest::addColumn<QList<QByteArray>>("sentFromThere");
    const QList<QByteArray> ato{"ATO\r\n"};

    QTest::newRow("searching, a poll due") << QByteArray("searching") << 0 << QList<QByteArray>{};
    QTest::newRow("waiting dialog open") << QByteArray("waiting") << 0 << QList<QByteArray>{};
    QTest::newRow("in command mode") << QByteArray("command") << 0 << ato;
    QTest::newRow("lost presence check, question open, then Yes")
        << QByteArray("lost") << int(zm::MrYes) << ato;
    QTest::newRow("lost presence check, question open, then No")
        << QByteArray("lost") << int(zm::MrNo) << ato;
    QTest::newRow("command given up, its box open") << QByteArray("givenUp") << int(zm::MrOk) << ato;
    // The refusal itself sent it; closing adds none.
    QTest::newRow("unsupported model, its box open") << QByteArray("unsupported") << int(zm::MrOk) << ato;
}

void TestDialogue::closing_sendsAtoWhereTheModemMayListenAndNothingAfter()
{
    QFETCH(QByteArray, situation);
    QFETCH(int, answer);
    QFETCH(QList<QByteArray>, sentFromThere);

    DialogueRig rig(logPath());
    // Holds -1 until closing has begun from a box, afterwards the number of boxes at that moment.
    // It also keeps a later box from starting the closing a second time.
    int boxesAtClosing = -1;
    rig.prompter.onBox = [&](const RecordingPrompter::Box &) {
        if (boxesAtClosing >= 0)
            return;
        boxesAtClosing = int(rig.prompter.boxes.size());
        rig.dialogue->StartClosing();
    };
    // The value 0 marks the rows in which no box is expected, and nothing is scripted for them.
    if (answer != 0)
        rig.prompter.answers = {answer};

    if (situation == "searching") {
        rig.dialogue->StartClosing();
    } else if (situation == "waiting") {
        rig.dialogue->ButtonReadClick();
        rig.tick();
        QVERIFY(rig.prompter.waitOpen);
        rig.line.sent.clear();
        rig.dialogue->StartClosing();
    } else if (situation == "command") {
        rig.connect();
        rig.dialogue->StartClosing();
    } else if (situation == "lost") {
        rig.connect();
        // Makes the presence check due on the next tick. Although it then goes unanswered, the
        // modem may still be in command mode, which is why "ATO" is expected in these two rows.
        rig.state.KeepAliveCountdown = 0;
        rig.tick();
        QCOMPARE(rig.line.sent, (QList<QByteArray>{"ati0\r\n"}));
        rig.line.sent.clear();
        rig.tick(6);
        QCOMPARE(rig.prompter.boxes.size(), 1);
        QCOMPARE(rig.prompter.boxes[0].caption, QStringLiteral("Отсутствует связь с модемом"));
        QCOMPARE(boxesAtClosing, 1);
        // Neither answer opens the waiting dialog once closing has begun.
        QCOMPARE(rig.prompter.waitDialogsOpened, 0);
    } else if (situation == "givenUp") {
        rig.connect();
        rig.dialogue->EnqueueQuery({"AT*B8\r\n", QueryParameter});
        rig.dialogue->EnqueueQuery({"AT*H0\r\n", QueryParameter});
        failTwiceThenSendThird(rig);
        rig.line.sent.clear();
        rig.tick(6);
        // Closing began in the first box: the queue is gone, so no second one.
        QCOMPARE(boxesAtClosing, 1);
        QCOMPARE(rig.prompter.boxes.size(), 1);
        QVERIFY(rig.prompter.boxes[0].text.contains(QStringLiteral("Ошибка выполнения команды!")));
    } else if (situation == "unsupported") {
        rig.tick();
        rig.reply("\r\nOK\r\n");
        // Clears the poll and the "ati0", so that what remains is the single "ATO" of the refusal,
        // sent while the model was being turned down.
        rig.line.sent.clear();
        rig.reply("\r\nZM-99 v2.00\r\n");
        QCOMPARE(boxesAtClosing, 1);
        QCOMPARE(rig.prompter.boxes[0].caption, QStringLiteral("Ошибка подключения модема!"));
    } else {
        QFAIL("unknown situation");
    }

    QVERIFY(rig.state.Closing);
    QCOMPARE(rig.line.sent, sentFromThere);
    // The send timer runs, whatever box held it, so the next tick ends the program.
    QVERIFY(rig.host.timerRunning);
    // Ten ticks go past the point where a poll would have been due, and the bytes are compared
    // again after them. A dialogue that went back to searching would be caught by this.
    rig.tick(10);
    // Ticks go on after the first request, because the fake host only counts requests and ends
    // nothing. More than one is therefore allowed.
    QVERIFY(rig.host.quitRequests >= 1);
    QCOMPARE(rig.line.sent, sentFromThere);
}

void TestDialogue::errorLogEntry_matchesGolden()
{
    // ZM_TEST_DATA_DIR is joined to the file name by the compiler, so the build has to define it
    // as a quoted string. The expected bytes live in that file, and a deliberate change of the log
    // format means changing it too.
    QFile golden(QStringLiteral(ZM_TEST_DATA_DIR "/error-log-entry.bin"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QByteArray entry =
        zm::errorLogEntry("15.12.2026  10:20:30", "\r\nZM-21 v1.40\r\n", "AT*B8\r\n", "\r\nERROR 100%s\r\n");
    QCOMPARE(entry, golden.readAll());
}

void TestDialogue::errorLog_unwritableFileStillShowsBox_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder where the file should be") << QStringLiteral("folder");
    QTest::newRow("a FIFO nobody reads: no wait") << QStringLiteral("fifo");
    QTest::newRow("a FIFO with a reader: nothing reaches it") << QStringLiteral("fifo+reader");
    QTest::newRow("another user's link in a shared folder: not followed") << QStringLiteral("link");
}

void TestDialogue::errorLog_unwritableFileStillShowsBox()
{
    QFETCH(QString, kind);
    DialogueRig rig(logPath());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(QStringLiteral("ConfigZM.err"));
    // Made from the path inside the folder before the first row replaces path by the folder
    // itself. The pipe and the link are created under this name.
    const QByteArray native = QFile::encodeName(path);
    int reader = -1;
    const QString victim = dir.filePath(QStringLiteral("victim"));
    if (kind == QLatin1String("folder")) {
        path = dir.path();
    } else if (kind.startsWith(QLatin1String("fifo"))) {
        // Opening a pipe for writing normally waits until someone reads it, which would freeze the
        // program inside an error report. That is the case the first pipe row stands for.
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        if (kind == QLatin1String("fifo+reader"))
            reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
    } else {
        // Giving the link to another user takes root rights. Without them the row is skipped and
        // not failed.
        if (::geteuid() != 0)
            QSKIP("a link of another user needs root to make (the tests run as root in CI)");
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("kept") == 4);
        file.close();
        // World-writable with the sticky bit, like a shared temporary folder. The link in it
        // belongs to a user other than the one running the test.
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 01777) == 0);
        QVERIFY(QFile::link(victim, path));
        QVERIFY(::lchown(native.constData(), 65534, 65534) == 0);
    }
    // The rig was built with the ordinary log path, and the prepared one replaces it just before
    // the call.
    rig.dialogue->setErrorLogPath(path);
    ::alarm(60); // a dialogue that blocks is killed, and fails
    rig.dialogue->WriteErrorLog({"AT*B8\r\n", QueryParameter}, "x");
    ::alarm(0);
    // The operator is told of the failed command although its log entry could not be written, and
    // the box names the path as it was set.
    QCOMPARE(rig.prompter.boxes.size(), 1);
    QCOMPARE(rig.prompter.boxes[0].text,
             QStringLiteral("    Ошибка выполнения команды!\n"
                            "    Скорость обмена по последовательному интерфейсу (AT*B8)\n"
                            "    Модем отказал: x\n\n"
                            "Пожалуйста, свяжитесь с разработчиком\n        см. файл ") +
                 path);
    if (reader >= 0) {
        char c = 0;
        // Zero means end of file: there is nothing in the pipe and no writer holds it open. Had
        // something been written, the read would return a byte.
        QCOMPARE(::read(reader, &c, 1), ssize_t(0));
        ::close(reader);
    }
    if (kind == QLatin1String("link")) {
        QFile file(victim);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The content is the same as before the call, so the link was not followed for writing.
        QCOMPARE(file.readAll(), QByteArray("kept"));
    }
}

void TestDialogue::errorBox_namesTheSettingAndTheLogsFullPath_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("named");

    QTest::newRow("ZM-21 setting") << QByteArray("ZM-21") << QByteArray("AT*K200\r\n") << int(QueryParameter)
                                   << QStringLiteral("Время работы передатчика радиостанции (AT*K200)");
    QTest::newRow("ZM-21 address list")
        << QByteArray("ZM-21") << QByteArray("AT*A#000\r\n") << int(QueryParameter)
        << QStringLiteral("Список разрешенных адресов (AT*A#000)");
    QTest::newRow("ZM-23 setting") << QByteArray("ZM-23") << QByteArray("AT*G25\r\n") << int(QueryParameter)
                                   << QStringLiteral("Выходное напряжение интерфейса радиостанции (AT*G25)");
    // The blanks that pad the command and its carriage return are dropped for the box, so "AT*A-
    // " is shown as "AT*A-".
    QTest::newRow("ZM-23 start of the address list")
        << QByteArray("ZM-23") << QByteArray("AT*A-    \r") << int(QueryParameter)
        << QStringLiteral("Список разрешенных адресов (AT*A-)");
    QTest::newRow("ZM-23 address entry")
        << QByteArray("ZM-23") << QByteArray("AT*A5    \r") << int(QueryParameter)
        << QStringLiteral("Список разрешенных адресов (AT*A5)");
    QTest::newRow("store") << QByteArray("ZM-21") << QByteArray("AT&W\r") << int(QueryStore)
                           << QStringLiteral("Запись конфигурации (AT&W)");
    QTest::newRow("read") << QByteArray("ZM-23") << QByteArray("ati4\r\n\n") << int(QueryRead)
                          << QStringLiteral("Чтение конфигурации (ati4)");
    QTest::newRow("factory reset") << QByteArray("ZM-21") << QByteArray("AT&F\r\n") << int(QueryFactoryReset)
                                   << QStringLiteral("Сброс настроек (AT&F)");
    // The ZM-23 has no setting with this letter, so there is no caption to show. The command then
    // stands by itself, without brackets.
    QTest::newRow("a letter no setting has")
        << QByteArray("ZM-23") << QByteArray("AT*H0\r\n") << int(QueryParameter) << QStringLiteral("AT*H0");
}

// The box after a command given up names it in the operator's words and says
// where the log is, whole; the rest of the text is as it always was.
void TestDialogue::errorBox_namesTheSettingAndTheLogsFullPath()
{
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, command);
    QFETCH(int, code);
    QFETCH(QString, named);

    DialogueRig rig(logPath());
    if (model == "ZM-23") {
        // The old set is taken down before the other model's set is built in the same object, the
        // order also used in the test for an unsupported model.
        DestroyParams(rig.params);
        BuildZM23Params(rig.params);
    }
    // Called directly, which reaches the box without playing three failed sends first. The line
    // ends around ERROR are dropped in the text of the box.
    rig.dialogue->WriteErrorLog({command, code}, "\r\nERROR\r\n");
    QVERIFY(QFile::exists(logPath()));
    QCOMPARE(rig.prompter.boxes.size(), 1);
    QCOMPARE(rig.prompter.boxes[0].caption, QStringLiteral("Ошибка!"));
    QCOMPARE(rig.prompter.boxes[0].type, int(zm::MsgError));
    QCOMPARE(rig.prompter.boxes[0].text,
             QStringLiteral("    Ошибка выполнения команды!\n    ") + named +
                 QStringLiteral("\n    Модем отказал: ERROR") +
                 QStringLiteral("\n\nПожалуйста, свяжитесь с разработчиком\n        см. файл ") + logPath());
}

// Provides main() with a core application and no window system, so the tests also run where there
// is no display. The moc file included after it is needed because a class with Q_OBJECT is defined
// in a source file and not in a header.
QTEST_GUILESS_MAIN(TestDialogue)
#include "tst_dialogue.moc"
