// SPDX-License-Identifier: GPL-3.0-or-later
// A working session with a well-behaved modem: identification, read, write,
// factory reset, and the terminal window's view of the traffic.
#include "ModelSettings.h"
#include "Session.h"
#include "SimProcess.h"

#include "comm/SerialDevice.h"
#include "core/Cp1251.h"
#include "core/TerminalMessage.h"
#include "dialogue/Protocol.h"

#include "widgets/SpinEdit.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using zm::e2e::kWaitMs;
using zm::e2e::kZm21Factory;
using zm::e2e::kZm21List;
using zm::e2e::kZm21Shown;
using zm::e2e::kZm21State;
using zm::e2e::kZm23Factory;
using zm::e2e::kZm23List;
using zm::e2e::kZm23Shown;
using zm::e2e::kZm23State;
using zm::e2e::Session;
using zm::e2e::SimProcess;

namespace {

// The stored settings the window stands for, in the simulator's state format.
QByteArray windowState(const ParamSet &params)
{
    QByteArray text = params.ModemType() + '\n';
    for (const auto &param : params.ModemParams) {
        if (param)
            text += param->GetCommand() + '\n';
    }
    const QByteArray list = params.AddressParam->GetCommand();
    if (params.ModemType() == "ZM-23") {
        text += "*A-\n";
        for (const QByteArray &entry : list.split(' ')) {
            if (!entry.isEmpty() && entry != "A0")
                text += '*' + entry + '\n';
        }
    } else {
        text += list + '\n';
    }
    return text;
}

// The viewer's lines, one per block.
QStringList terminalLines(const TTerminalForm &terminal)
{
    const auto *view = terminal.findChild<QPlainTextEdit *>(QStringLiteral("TerminalWindow"));
    // Without the view the result is an empty list, so a caller looking for a line fails its check
    // and no null pointer is followed.
    return view ? view->toPlainText().split(QLatin1Char('\n')) : QStringList();
}

// How the terminal shows one block: line ends at the end dropped, others as blanks.
QString terminalLine(const char *prefix, QByteArray block)
{
    // Trailing line ends go first, because the replacement below would otherwise turn them into
    // trailing blanks. "ati4\r\n\n" with the prefix "<<" gives "<<ati4".
    while (block.endsWith('\r') || block.endsWith('\n'))
        block.chop(1);
    // Each character is replaced by itself, so a "\r\n" inside a block becomes two blanks, not
    // one.
    block.replace('\r', ' ').replace('\n', ' ');
    return QString::fromLatin1(prefix) + zm::fromCp1251(block);
}

// What the configurator has sent, one entry per block, as its terminal keeps it.
QList<QByteArray> sentBlocks(const ProgramState &state)
{
    QList<QByteArray> sent;
    const auto &journal = state.Terminal;
    for (quint64 s = journal.firstSequence(); s < journal.nextSequence(); ++s) {
        if (journal.kind(s) == kMessageSent)
            sent << journal.recorded(s);
    }
    return sent;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. There is no init or cleanup here: every test starts its own simulator and
// session, so no modem or window state passes from one row to the next.
class E2eSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openingPort_identifiesModemBeforeAnyTick_data();
    void openingPort_identifiesModemBeforeAnyTick();
    void identify_switchesWindowToReportedModel_data();
    void identify_switchesWindowToReportedModel();
    void read_showsModemSettingsInEveryControl_data();
    void read_showsModemSettingsInEveryControl();
    void write_storesWindowSettingsInModem_data();
    void write_storesWindowSettingsInModem();
    void factoryReset_showsModemFactorySettings_data();
    void factoryReset_showsModemFactorySettings();
    void terminal_showsReadTrafficAndAnswersTypedLine();
};

void E2eSession::openingPort_identifiesModemBeforeAnyTick_data()
{
    QTest::addColumn<bool>("givenAtStart");
    QTest::newRow("chosen in the port menu") << false;
    QTest::newRow("given with --port") << true;
}

void E2eSession::openingPort_identifiesModemBeforeAnyTick()
{
    QFETCH(bool, givenAtStart);
    // Far beyond the wait below: whatever the modem receives meanwhile was not
    // sent by a tick of the send timer.
    constexpr int kNoTickMs = 10 * kWaitMs;

    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    Session s;
    if (givenAtStart)
        s.form->setStartPort(sim.portName());
    // The first show sets the 333 ms pace and queues the opening of --port.
    s.form->show();
    QTimer *sendTimer = s.form->sendTimer();
    sendTimer->setInterval(kNoTickMs);
    QSignalSpy ticks(sendTimer, &QTimer::timeout);
    QVERIFY(QTest::qWaitForWindowExposed(s.form.get()));
    QVERIFY(s.form->serialDevice());
    if (!givenAtStart) {
        QVERIFY(s.choosePort(sim));
        // Already on the line when the choice returns.
        QCOMPARE(sentBlocks(s.state), QList<QByteArray>{"at*c"});
        QCOMPARE(s.state.Dialogue.PendingCode, int(QueryIdentify));
    }

    // The poll, its "OK", the identification asked for at once, its answer.
    QVERIFY(QTest::qWaitFor([&] { return !s.state.Dialogue.ModemVersion.isEmpty(); }, kWaitMs));
    QCOMPARE(ticks.count(), 0);
    QVERIFY(s.state.Dialogue.CommandMode);
    QCOMPARE(s.state.Params.ModemType(), QByteArray("ZM-21"));
    QCOMPARE(sim.received(), QByteArray("at*c\r\nati0\r\n"));
    QVERIFY(sim.traffic().first().toModem);
    QCOMPARE(sim.traffic().first().bytes, QByteArray("at*c\r\n"));

    // From here on the ticks come at their own pace and the window catches up.
    sendTimer->setInterval(zm::proto::kTickMs);
    QVERIFY(s.waitReady());
    QCOMPARE(s.window().portShown(), sim.portName() + QStringLiteral(" 9600-8N1"));
}

void E2eSession::identify_switchesWindowToReportedModel_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("startAsZm23");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("panel");

    QTest::newRow("ZM-21 found while the window shows ZM-23")
        << QStringList{QStringLiteral("--model"), QStringLiteral("ZM-21")} << true << QStringLiteral("ZM-21")
        << QStringLiteral("ZM-21 V1.40");
    QTest::newRow("ZM-23 found while the window shows ZM-21")
        << QStringList{QStringLiteral("--model"), QStringLiteral("ZM-23")} << false << QStringLiteral("ZM-23")
        << QStringLiteral("ZM-23 V1.80");
    // The model stays the same in this row; it shows that the version in the panel comes from the
    // modem's reply, 1.23 here against 1.40 in the first row.
    QTest::newRow("ZM-21 with its own firmware version")
        << QStringList{QStringLiteral("--model"), QStringLiteral("ZM-21"), QStringLiteral("--fw-version"),
                       QStringLiteral("1.23")}
        << false << QStringLiteral("ZM-21") << QStringLiteral("ZM-21 V1.23");
}

void E2eSession::identify_switchesWindowToReportedModel()
{
    QFETCH(QStringList, options);
    QFETCH(bool, startAsZm23);
    QFETCH(QString, model);
    QFETCH(QString, panel);

    SimProcess sim;
    QVERIFY2(sim.start(options), qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    if (startAsZm23)
        s.window().chooseZm23();
    QCOMPARE(s.state.Params.ModemType(), QByteArray(startAsZm23 ? "ZM-23" : "ZM-21"));

    QVERIFY(s.choosePort(sim));
    QVERIFY(s.waitReady());

    const bool zm23 = model == QStringLiteral("ZM-23");
    QCOMPARE(s.state.Params.ModemType(), model.toLatin1());
    QCOMPARE(s.window().isZm23(), zm23);
    QCOMPARE(s.window().isZm21(), !zm23);
    QCOMPARE(s.form->VoltageOutputSpin->isVisible(), zm23);
    QCOMPARE(s.form->VoltageOutput->isVisible(), !zm23);
    QCOMPARE(s.window().status(), QStringLiteral("Модем готов"));
    QTRY_COMPARE_WITH_TIMEOUT(s.window().modelShown(), panel, kWaitMs);
    QCOMPARE(s.window().portShown(), sim.portName() + QStringLiteral(" 9600-8N1"));
    // The model cannot be switched by hand while the modem is connected.
    QVERIFY(!s.window().modelChoosable());
    // The poll is answered "OK", so the identification is asked for at once.
    QVERIFY2(sim.received().startsWith("at*c\r\nati0\r\n"), sim.received().constData());
}

void E2eSession::read_showsModemSettingsInEveryControl_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("dialect");

    for (const QString &model : {QStringLiteral("ZM-21"), QStringLiteral("ZM-23")}) {
        const bool zm23 = model == QStringLiteral("ZM-23");
        for (const auto &d : zm::e2e::dialects(model)) {
            QTest::addRow("%s, %s", qPrintable(model), d.name)
                << model << (zm23 ? kZm23State : kZm21State) << (zm23 ? kZm23Shown : kZm21Shown) << d.options;
        }
    }
}

void E2eSession::read_showsModemSettingsInEveryControl()
{
    QFETCH(QString, model);
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, dialect);

    SimProcess sim;
    QVERIFY(sim.writeState(stored));
    QVERIFY2(
        sim.start(QStringList{QStringLiteral("--model"), model, QStringLiteral("--state"), sim.statePath()} +
                  dialect),
        qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    QVERIFY(s.choosePort(sim));
    QVERIFY(s.waitReady());
    QVERIFY(s.describeLike(shown) != shown);

    // Idle, the window sleeps through the ticks up to the presence check;
    // the operation brings the next tick back within the 333 ms beat.
    QTRY_VERIFY_WITH_TIMEOUT(s.form->sendTimer()->remainingTime() > 333, kWaitMs);
    s.window().read();
    QVERIFY(s.form->sendTimer()->remainingTime() <= 333);
    QTRY_VERIFY_WITH_TIMEOUT(sim.received().contains("ati4\r\n\n"), kWaitMs);
    QVERIFY(s.waitReady());

    QCOMPARE(s.describeLike(shown), shown);
    QVERIFY(s.prompter.boxes.isEmpty());
    // Text said before the list is never taken: that read was asked again.
    QCOMPARE(sim.received().count("ati4\r\n\n"), dialect.contains(QStringLiteral("--unasked")) ? 2 : 1);
}

void E2eSession::write_storesWindowSettingsInModem_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("dialect");

    for (const auto &d : zm::e2e::dialects(QStringLiteral("ZM-21")).mid(0, 2)) {
        QTest::addRow("ZM-21, %s: thirteen settings, the address command, AT&W", d.name)
            << QStringLiteral("ZM-21") << kZm21List
            << QByteArray("AT*B11\r\nAT*R2\r\nAT*H3\r\nAT*G5\r\nAT*N1\r\nAT*M1\r\nAT*D0\r\nAT*P2\r\nAT*F1\r\n"
                          "AT*E0\r\nAT*K17\r\nAT*L200\r\nAT*T15\r\nAT*A#5#17#200\r\nAT&W\r")
            << kZm21State << d.options;
    }
    for (const auto &d : zm::e2e::dialects(QStringLiteral("ZM-23")).mid(0, 2)) {
        QTest::addRow("ZM-23, %s: seven settings, list start, padded entries, AT&W", d.name)
            << QStringLiteral("ZM-23") << kZm23List
            << QByteArray("AT*B5\r\nAT*R3\r\nAT*G25\r\nAT*V1\r\nAT*M1\r\nAT*F0\r\nAT*T63\r\n"
                          "AT*A-    \rAT*A5:0  \rAT*A120:4\rAT&W\r")
            << kZm23State << d.options;
    }
}

void E2eSession::write_storesWindowSettingsInModem()
{
    QFETCH(QString, model);
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, wire);
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, dialect);

    SimProcess sim;
    QVERIFY2(
        sim.start(QStringList{QStringLiteral("--model"), model, QStringLiteral("--state"), sim.statePath()} +
                  dialect),
        qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    QVERIFY(s.choosePort(sim));
    QVERIFY(s.waitReady());
    s.takeSettings(settings);
    QCOMPARE(windowState(s.state.Params), stored);

    const auto status = s.window().watchStatus();
    s.window().write();
    QTRY_VERIFY_WITH_TIMEOUT(sim.received().contains("AT&W\r"), 2 * kWaitMs);
    QVERIFY(s.waitReady());

    const QByteArray received = sim.received();
    QCOMPARE(received.mid(received.indexOf("AT*B")), wire);
    QCOMPARE(sim.readState(), windowState(s.state.Params));
    QCOMPARE(sim.readState(), stored);
    QStringList texts;
    for (const QList<QVariant> &change : *status)
        texts << change.at(0).toString();
    QCOMPARE(texts, (QStringList{QStringLiteral("Передача параметров"), QStringLiteral("Запись конфигурации"),
                                 QStringLiteral("Модем готов")}));
    QVERIFY(s.form->centralWidget()->isEnabled());
    QVERIFY(s.prompter.boxes.isEmpty());
}

void E2eSession::factoryReset_showsModemFactorySettings_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("factory");
    QTest::addColumn<QStringList>("dialect");

    for (const QString &model : {QStringLiteral("ZM-21"), QStringLiteral("ZM-23")}) {
        const bool zm23 = model == QStringLiteral("ZM-23");
        for (const auto &d : zm::e2e::dialects(model).mid(0, 2)) {
            QTest::addRow("%s, %s", qPrintable(model), d.name)
                << model << (zm23 ? kZm23State : kZm21State) << (zm23 ? kZm23Shown : kZm21Shown)
                << (zm23 ? kZm23Factory : kZm21Factory) << d.options;
        }
    }
}

void E2eSession::factoryReset_showsModemFactorySettings()
{
    QFETCH(QString, model);
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, factory);
    QFETCH(QStringList, dialect);

    SimProcess sim;
    QVERIFY(sim.writeState(stored));
    QVERIFY2(
        sim.start(QStringList{QStringLiteral("--model"), model, QStringLiteral("--state"), sim.statePath()} +
                  dialect),
        qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    QVERIFY(s.choosePort(sim));
    QVERIFY(s.waitReady());
    s.window().read();
    QTRY_VERIFY_WITH_TIMEOUT(sim.received().contains("ati4\r\n\n"), kWaitMs);
    QVERIFY(s.waitReady());
    QCOMPARE(s.describeLike(shown), shown);

    // The operator confirms the question the reset asks of a connected modem.
    s.prompter.answers.push_back(zm::MrYes);
    s.window().reset();
    QCOMPARE(s.prompter.boxes.size(), 1);
    QCOMPARE(s.prompter.boxes[0].type, zm::MsgWarningYesNo | zm::MsgDefaultNo);
    QTRY_VERIFY_WITH_TIMEOUT(sim.received().contains("AT&F\r\n"), kWaitMs);
    QVERIFY(s.waitReady());

    const QByteArray received = sim.received();
    QCOMPARE(received.mid(received.indexOf("ati4")), QByteArray("ati4\r\n\nAT&F\r\nati4\r\n\n"));
    QCOMPARE(s.describeLike(factory), factory);
    // Nothing was stored: the modem keeps its settings until AT&W.
    QCOMPARE(sim.readState(), stored);
}

void E2eSession::terminal_showsReadTrafficAndAnswersTypedLine()
{
    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    QVERIFY(!s.window().terminalAvailable());
    QVERIFY(s.choosePort(sim));
    QVERIFY(s.waitReady());

    QVERIFY(s.window().terminalAvailable());
    s.window().openTerminal();
    QVERIFY(QTest::qWaitForWindowExposed(s.terminal.get()));

    s.window().read();
    QVERIFY(QTest::qWaitFor([&] { return !sim.repliesTo("ati4").isEmpty(); }, kWaitMs));
    QVERIFY(s.waitReady());
    const QString listLine = terminalLine(">>", sim.repliesTo("ati4").first());
    QTRY_VERIFY_WITH_TIMEOUT(terminalLines(*s.terminal).contains(listLine), kWaitMs);
    QStringList lines = terminalLines(*s.terminal);
    QVERIFY2(lines.indexOf(QStringLiteral("<<ati4")) >= 0, qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY(lines.indexOf(QStringLiteral("<<ati4")) < lines.indexOf(listLine));

    auto *input = s.terminal->findChild<QLineEdit *>(QStringLiteral("InputEdit"));
    QVERIFY(input);
    QTest::keyClicks(input, QStringLiteral("ati0"));
    QCOMPARE(input->text(), QStringLiteral("ati0"));
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(input->text(), QString());

    // The dialogue identified the modem with the first "ati0"; the second is the typed one.
    QVERIFY(QTest::qWaitFor([&] { return sim.repliesTo("ati0\r\n").size() == 2; }, kWaitMs));
    QVERIFY(sim.received().endsWith("ati0\r\nati4\r\n\nati0\r\n"));
    const QString identLine = terminalLine(">>", sim.repliesTo("ati0\r\n").last());
    QVERIFY2(identLine.contains(QStringLiteral("ZM-21 v1.40")), qPrintable(identLine));
    QTRY_VERIFY_WITH_TIMEOUT(terminalLines(*s.terminal).contains(identLine), kWaitMs);
    lines = terminalLines(*s.terminal);
    QCOMPARE(lines.mid(lines.lastIndexOf(QStringLiteral("<<ati0"))),
             (QStringList{QStringLiteral("<<ati0"), identLine}));
    // The dialogue had nothing outstanding: the answer changes nothing there.
    QVERIFY(s.waitReady());
    QVERIFY(s.prompter.boxes.isEmpty());
}

ZM_E2E_MAIN(E2eSession)

#include "tst_e2e_session.moc"
