// SPDX-License-Identifier: GPL-3.0-or-later
// The modem session on its own, as both front ends use it: the port opened,
// the modem found and read, the send clock's sleep while idle (and a host
// that forbids it), a port that goes away, and a port not known at all.
#include "ModelSettings.h"
#include "SimProcess.h"

#include "comm/SerialDevice.h"
#include "dialogue/ModemDialogue.h"
#include "dialogue/Protocol.h"
#include "params/ParamSet.h"
#include "session/ModemSession.h"
#include "support/RecordingPrompter.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using zm::e2e::SimProcess;

namespace {

// Runs a modem session against a simulator process. Rig builds the session over two recording
// fakes; its start() sets the dialogue searching and the clock running, choosePort() then hands
// over the simulator's port, and waitReady() turns the event loop until the dialogue is at rest.
// After that the cases judge by signal spies, by the bytes the simulator received and by what the
// fakes noted. The limit here bounds a single wait, which ends as soon as its condition holds.
constexpr int kWaitMs = 15000;

class Host : public zm::ISessionHost {
public:
    QList<zm::OutcomeKind> outcomes;
    bool idleAllowed = true;
    int idleAsked = 0;
    int quits = 0;

    int report(const zm::Outcome &outcome) override
    {
        outcomes.append(outcome.kind);
        return zm::MrOk;
    }
    // Counts before answering, so a case can tell a host that refused from one that was not asked.
    bool mayIdle(int) override
    {
        ++idleAsked;
        return idleAllowed;
    }
    void requestQuit() override { ++quits; }
};

// What a front end holds: the state, the parameters and the session over them.
struct Rig {
    DialogueState state;
    ParamSet params;
    Host host;
    zm::test::RecordingPrompter prompter;
    // Built over references to the four members above, so they have to be declared before it and
    // outlive it.
    zm::ModemSession session{state, params, host, prompter};
    QString status;

    Rig()
    {
        params.setPrompter(&prompter);
        BuildZM21Params(params);
        QObject::connect(&session, &zm::ModemSession::statusChanged, &session,
                         [this](const QString &text, zm::StatusColour) { status = text; });
    }
    // The session stops while the parameters it refers to still exist. The prompter is taken out
    // last because, as the later member, it is destroyed before params.
    ~Rig()
    {
        session.shutdown();
        DestroyParams(params);
        params.setPrompter(nullptr);
    }
    // As a front end starts: the ports listed, the dialogue looking for no
    // modem yet, the clock running.
    void start()
    {
        session.startPorts();
        state.CommandMode = false;
        state.PendingCode = QueryNone;
        session.sendTimer()->start();
    }
    bool waitReady()
    {
        return QTest::qWaitFor(
            [this] {
                // All four must hold at once: start() clears CommandMode, so readiness needs a
                // modem found, no query pending or queued, and the status text delivered by the
                // signal.
                return state.CommandMode && state.PendingCode == QueryNone && state.ModemQueries.empty() &&
                       status == QStringLiteral("Модем готов");
            },
            kWaitMs);
    }
};

} // namespace

// QtTest runs initTestCase once before the cases and feeds each _data function's rows to the case
// of the same name.
class TestSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void read_takesTheModemsSettings();
    void idle_clockSleepsUnlessTheHostSaysNo_data();
    void idle_clockSleepsUnlessTheHostSaysNo();
    void portGone_waitedForOrTold_data();
    void portGone_waitedForOrTold();
    void unknownPort_toldInOneBox();
};

void TestSession::initTestCase()
{
    // Links a simulator of an earlier run left behind name no port now.
    QDir ports(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/zmconf/ports"));
    // The System filter also lists links whose target is gone, which plain Files would leave out.
    // Entries that are no links stay.
    const auto links = ports.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &link : links) {
        if (link.isSymLink())
            QFile::remove(link.absoluteFilePath());
    }
}

void TestSession::read_takesTheModemsSettings()
{
    SimProcess sim;
    QVERIFY(sim.writeState(zm::e2e::kZm21State));
    QVERIFY2(sim.start({QStringLiteral("--model"), QStringLiteral("ZM-21"), QStringLiteral("--state"),
                        sim.statePath()}),
             qPrintable(sim.error()));
    Rig rig;
    QSignalSpy ticks(&rig.session, &zm::ModemSession::ticked);
    QSignalSpy replies(&rig.session, &zm::ModemSession::replied);
    QSignalSpy changes(&rig.session, &zm::ModemSession::portChanged);
    QSignalSpy progress(&rig.session, &zm::ModemSession::progressChanged);
    rig.start();
    QVERIFY(rig.session.choosePort(QFile::encodeName(sim.portName())));
    QCOMPARE(rig.session.portManager()->PortName(), QFile::encodeName(sim.portName()));
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.last().at(0).toBool(), true);
    QVERIFY(rig.waitReady());

    rig.session.dialogue().ButtonReadClick();
    // Waiting for the command first keeps the ready state from before the click from passing as
    // the end of the read.
    QTRY_VERIFY_WITH_TIMEOUT(sim.received().contains("ati4\r\n\n"), kWaitMs);
    QVERIFY(rig.waitReady());
    // The settings the modem holds are the session's now.
    QCOMPARE(rig.params.ModemParams[0]->GetCommand(), QByteArray("*B11"));
    QCOMPARE(rig.params.ModemParams[12]->GetCommand(), QByteArray("*T15"));
    QCOMPARE(rig.params.AddressParam->GetCommand(), QByteArray("*A#5#17#200"));
    QVERIFY(!ticks.isEmpty());
    QVERIFY(!replies.isEmpty());
    // The full bar need not be the last report, so one emission with shown true and 100 is enough.
    QVERIFY(std::any_of(progress.cbegin(), progress.cend(), [](const QList<QVariant> &args) {
        return args.at(0).toBool() && args.at(1).toInt() == 100;
    }));
    QVERIFY(rig.prompter.boxes.isEmpty());
    QVERIFY(rig.host.outcomes.isEmpty());
}

void TestSession::idle_clockSleepsUnlessTheHostSaysNo_data()
{
    QTest::addColumn<bool>("allowed");
    QTest::newRow("allowed: one wake-up up to the presence check") << true;
    QTest::newRow("refused: a tick every 333 ms") << false;
}

void TestSession::idle_clockSleepsUnlessTheHostSaysNo()
{
    QFETCH(bool, allowed);
    SimProcess sim;
    QVERIFY2(sim.start({QStringLiteral("--model"), QStringLiteral("ZM-21")}), qPrintable(sim.error()));
    Rig rig;
    rig.host.idleAllowed = allowed;
    rig.start();
    QVERIFY(rig.session.choosePort(QFile::encodeName(sim.portName())));
    QVERIFY(rig.waitReady());
    QTimer *clock = rig.session.sendTimer();
    if (allowed) {
        // More time left than one tick can only mean that the timer was set to a longer sleep.
        QTRY_VERIFY_WITH_TIMEOUT(clock->remainingTime() > zm::proto::kTickMs, kWaitMs);
        // Something other than the tick wakes it: back on the beat at once.
        rig.session.dialogue().ButtonReadClick();
        // No event loop runs between the click and this check, so the click itself must have
        // shortened the wait.
        QVERIFY(clock->remainingTime() <= zm::proto::kTickMs);
        QTRY_VERIFY_WITH_TIMEOUT(sim.received().contains("ati4\r\n\n"), kWaitMs);
        return;
    }
    // Asked, refused, and the clock stays on its pace tick after tick.
    QTRY_VERIFY_WITH_TIMEOUT(rig.host.idleAsked > 0, kWaitMs);
    QSignalSpy ticks(&rig.session, &zm::ModemSession::ticked);
    int longest = 0;
    // Samples the clock at each tick, so one stretched interval among the six shows in the
    // maximum.
    QObject::connect(&rig.session, &zm::ModemSession::ticked, clock,
                     [&] { longest = std::max(longest, clock->remainingTime()); });
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 6, kWaitMs);
    QVERIFY2(longest <= zm::proto::kTickMs, qPrintable(QString::number(longest)));
    QCOMPARE(clock->interval(), zm::proto::kTickMs);
}

void TestSession::portGone_waitedForOrTold_data()
{
    QTest::addColumn<bool>("waitForLostPort");
    QTest::newRow("the window's: waited for") << true;
    QTest::newRow("a run's: the port's use ends") << false;
}

void TestSession::portGone_waitedForOrTold()
{
    QFETCH(bool, waitForLostPort);
    auto sim = std::make_unique<SimProcess>();
    QVERIFY2(sim->start({QStringLiteral("--model"), QStringLiteral("ZM-21")}), qPrintable(sim->error()));
    const QByteArray name = QFile::encodeName(sim->portName());
    Rig rig;
    rig.session.setWaitForLostPort(waitForLostPort);
    rig.start();
    QVERIFY(rig.session.choosePort(name));
    QVERIFY(rig.waitReady());
    // The spies start after the port is ready; the signals of opening it would otherwise spoil the
    // isEmpty check below.
    QSignalSpy changes(&rig.session, &zm::ModemSession::portChanged);
    QSignalSpy lists(&rig.session, &zm::ModemSession::portsChanged);
    sim.reset(); // the device goes away with its simulator

    TSerialDevice *ports = rig.session.portManager();
    if (waitForLostPort) {
        // While waiting, the session keeps the port's name and sends no portChanged. Otherwise
        // portChanged comes with false and nothing waits.
        QTRY_VERIFY_WITH_TIMEOUT(ports->WaitingForPort(), kWaitMs);
        QCOMPARE(ports->PortName(), name);
        QVERIFY(changes.isEmpty());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!changes.isEmpty(), kWaitMs);
        QCOMPARE(changes.first().at(0).toBool(), false);
        QVERIFY(!ports->WaitingForPort());
    }
    QVERIFY(!lists.isEmpty());
}

void TestSession::unknownPort_toldInOneBox()
{
    Rig rig;
    rig.start();
    // No simulator and no waiting: the refusal and its box are there when the call returns.
    QVERIFY(!rig.session.choosePort("zmsim-none-such"));
    QCOMPARE(rig.prompter.boxes.size(), 1);
    QCOMPARE(rig.prompter.boxes[0].text, QStringLiteral("Порт zmsim-none-such не найден"));
    QCOMPARE(rig.prompter.boxes[0].caption, QStringLiteral("Ошибка!"));
    QCOMPARE(rig.prompter.boxes[0].type, int(zm::MsgError));
    QVERIFY(rig.session.portManager()->PortName() != QByteArray("zmsim-none-such"));
}

// A QCoreApplication is enough, since the prompter stands in for the boxes and no widget is made.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
