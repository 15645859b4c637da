// SPDX-License-Identifier: GPL-3.0-or-later
// A modem that misbehaves: refused commands, silence, a modem that stops
// answering, replies in pieces, an unknown model, and a port that goes away.
#include "ModelSettings.h"
#include "Session.h"
#include "SimProcess.h"

#include "comm/SerialDevice.h"
#include "core/Cp1251.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using zm::e2e::kWaitMs;
using zm::e2e::kZm21Factory;
using zm::e2e::kZm23Factory;
using zm::e2e::Session;
using zm::e2e::SimProcess;

namespace {

// How the error log writes a text: every line feed becomes CR LF, so a
// modem's CR LF becomes CR CR LF.
QByteArray asLogged(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The error log the program writes: in its data folder under XDG_DATA_HOME.
QString errorLogPath()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/zmconf/ConfigZM.err");
}

// The last block the port manager sent, as the terminal's journal records it.
QByteArray lastSent(const ProgramState &state)
{
    const auto &journal = state.Terminal;
    for (quint64 s = journal.nextSequence(); s > journal.firstSequence(); --s) {
        if (journal.kind(s - 1) == kMessageSent)
            return journal.recorded(s - 1);
    }
    return QByteArray();
}

} // namespace

class E2eFailures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void refusedCommand_isSentThreeTimesThenLoggedAndQuestioned_data();
    void refusedCommand_isSentThreeTimesThenLoggedAndQuestioned();
    void silentModem_keepsPollingUnderTheWaitingDialog();
    void lostModem_asksToRestoreConnection_data();
    void lostModem_asksToRestoreConnection();
    void splitPollReply_neverPassesForOk();
    void splitReplies_readAcceptedFromItsFirstBlock_data();
    void splitReplies_readAcceptedFromItsFirstBlock();
    void unsupportedModel_isRefusedAndZm21DefaultsShown();
    void hangUpWhileWriting_reportsLostPortAndSearchesAgain();
};

void E2eFailures::init()
{
    QFile::remove(errorLogPath());
}

void E2eFailures::refusedCommand_isSentThreeTimesThenLoggedAndQuestioned_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("operator goes on: the rest of the write follows")
        << int(zm::MrYes)
        << QByteArray(
               "AT*R0\r\nAT*H0\r\nAT*G0\r\nAT*N4\r\nAT*M0\r\nAT*D1\r\nAT*P0\r\nAT*F0\r\nAT*E1\r\nAT*K0\r\n"
               "AT*L0\r\nAT*T0\r\nAT*A#000\r\nAT&W\r");
    QTest::newRow("operator stops: only the presence check follows")
        << int(zm::MrNo) << QByteArray("ati0\r\n");
}

void E2eFailures::refusedCommand_isSentThreeTimesThenLoggedAndQuestioned()
{
    QFETCH(int, answer);
    QFETCH(QByteArray, after);

    SimProcess sim;
    QVERIFY2(sim.start({QStringLiteral("--refuse"), QStringLiteral("*B:3")}), qPrintable(sim.error()));
    Session s;
    QCOMPARE(s.form->dialogue().errorLogPath(), errorLogPath());
    QVERIFY(s.show());
    QVERIFY(s.choosePort(sim));
    QVERIFY(s.waitReady());

    s.prompter.answers = {zm::MrOk, answer};
    s.window().write();
    const QByteArray tries = "AT*B8\r\nati0\r\nAT*B8\r\nati0\r\nAT*B8\r\n";
    const QByteArray expected = tries + after;
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QByteArray received = sim.received();
            return received.mid(received.indexOf("AT*B8")).size() >= expected.size();
        },
        4 * kWaitMs));
    QVERIFY(s.waitIdle());
    const QByteArray received = sim.received();
    QCOMPARE(received.mid(received.indexOf("AT*B8")), expected);
    // A write that lost a command is not shown as done, whether it went on or not.
    QCOMPARE(s.window().status(), QStringLiteral("Запись не завершена"));

    QCOMPARE(s.prompter.boxes.size(), 2);
    QCOMPARE(s.prompter.boxes[0].text,
             QStringLiteral("    Ошибка выполнения команды!\n"
                            "    Скорость обмена по последовательному интерфейсу (AT*B8)\n"
                            "    Модем отказал: ERROR\n\n"
                            "Пожалуйста, свяжитесь с разработчиком\n        см. файл ") +
                 errorLogPath());
    QCOMPARE(s.prompter.boxes[0].caption, QStringLiteral("Ошибка!"));
    QCOMPARE(s.prompter.boxes[0].type, int(zm::MsgError));
    QCOMPARE(s.prompter.boxes[1].text, QStringLiteral("Команда игнорирована\n\nПродолжить операцию?   "));
    QCOMPARE(s.prompter.boxes[1].caption, QStringLiteral("Ошибка выполнения команды!"));
    QCOMPARE(s.prompter.boxes[1].type, int(zm::MsgWarningYesNo));

    // One entry, naming the modem, the command and the modem's first refusal.
    const QByteArray log = readFile(errorLogPath());
    QCOMPARE(log.count(zm::cp1251("Ошибка выполнения команды:")), 1);
    const QByteArray identification = sim.repliesTo("ati0").value(0);
    const QByteArray refusal = sim.repliesTo("AT*B8").value(0);
    QVERIFY(identification.contains("ZM-21"));
    QVERIFY(refusal.contains("ERROR"));
    const QByteArray entry = zm::cp1251("Информация о модеме:\r\n") + asLogged(identification) +
                             zm::cp1251("\r\nОшибка выполнения команды:\r\n") + asLogged("AT*B8\r\n") +
                             zm::cp1251("Ответ:\r\n") + asLogged(refusal) + "\r\n";
    QVERIFY2(log.contains(entry), log.constData());
}

void E2eFailures::silentModem_keepsPollingUnderTheWaitingDialog()
{
    SimProcess sim;
    QVERIFY2(sim.start({QStringLiteral("--silent")}), qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    QVERIFY(s.choosePort(sim));
    QVERIFY(QTest::qWaitFor([&] { return sim.received() == "at*c\r\n"; }, kWaitMs));

    s.window().read();
    QTRY_COMPARE_WITH_TIMEOUT(s.prompter.waitDialogsOpened, 1, kWaitMs);
    QVERIFY(s.prompter.waitOpen);
    QCOMPARE(s.prompter.waitText, QStringLiteral("    Подключите модем               "));
    QCOMPARE(s.prompter.waitCaption, QStringLiteral("Ожидание подключения модема"));

    // The poll goes on every eight ticks while the dialog is up; the dialog
    // is brought to the front, never opened twice.
    QTRY_VERIFY_WITH_TIMEOUT(sim.received() == "at*c\r\nat*c\r\n", kWaitMs);
    QCOMPARE(s.prompter.waitDialogsOpened, 1);
    QVERIFY(s.prompter.waitDialogRaised > 0);
    QVERIFY(!s.state.Dialogue.CommandMode);
    QCOMPARE(s.state.Dialogue.ModemQueries.size(), size_t(1));
    QCOMPARE(s.window().status(), QStringLiteral("Модем отключен"));

    // OK in the dialog: the operator gives up and the read is dropped.
    s.prompter.finishWait(zm::MrOk);
    QVERIFY(s.state.Dialogue.ModemQueries.empty());
    QVERIFY(s.form->sendTimer()->isActive());
    QVERIFY(s.prompter.boxes.isEmpty());
    QVERIFY(!sim.received().contains("ati4"));
}

void E2eFailures::lostModem_asksToRestoreConnection_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("waitDialogs");

    QTest::newRow("Yes: the waiting dialog until the modem is back") << int(zm::MrYes) << 1;
    QTest::newRow("No: polling in the background") << int(zm::MrNo) << 0;
}

void E2eFailures::lostModem_asksToRestoreConnection()
{
    QFETCH(int, answer);
    QFETCH(int, waitDialogs);

    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    QVERIFY(s.choosePort(sim));
    QVERIFY(s.waitReady());

    sim.pause();
    s.prompter.answers = {answer};
    s.window().read();
    // The read times out, the presence check after it times out too.
    QTRY_COMPARE_WITH_TIMEOUT(s.prompter.boxes.size(), 1, 2 * kWaitMs);
    QCOMPARE(s.prompter.boxes[0].text, QStringLiteral("Операция прервана!\n\nВосстановить соединение?"));
    QCOMPARE(s.prompter.boxes[0].caption, QStringLiteral("Отсутствует связь с модемом"));
    QCOMPARE(s.prompter.boxes[0].type, int(zm::MsgWarningYesNo));
    QVERIFY(!s.state.Dialogue.CommandMode);
    QVERIFY(s.state.Dialogue.ModemQueries.empty());
    QCOMPARE(s.prompter.waitDialogsOpened, waitDialogs);
    // Searching again: the next poll goes out (the modem does not hear it yet).
    QTRY_COMPARE_WITH_TIMEOUT(lastSent(s.state), QByteArray("at*c"), kWaitMs);

    sim.resume();
    QVERIFY(s.waitReady(2 * kWaitMs));
    QCOMPARE(s.prompter.waitDialogsOpened, waitDialogs);
    QVERIFY(!s.prompter.waitOpen);
    if (waitDialogs > 0)
        QCOMPARE(s.prompter.lastWaitResult, int(zm::MrModemFound));
    QCOMPARE(s.prompter.boxes.size(), 1);
    QVERIFY(!QFile::exists(errorLogPath()));
}

void E2eFailures::splitPollReply_neverPassesForOk()
{
    SimProcess sim;
    QVERIFY2(sim.start({QStringLiteral("--split")}), qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    QVERIFY(s.choosePort(sim));
    // Each half of "\r\nOK\r\n" is judged alone and holds no "OK": the modem
    // is polled again eight ticks later and nothing else is ever sent.
    QVERIFY(QTest::qWaitFor([&] { return sim.repliesTo("at*c").size() == 2; }, 2 * kWaitMs));
    QCOMPARE(sim.received(), QByteArray("at*c\r\nat*c\r\n"));
    QCOMPARE(sim.traffic().at(1).bytes + sim.traffic().at(2).bytes, QByteArray("\r\nOK\r\n"));
    QVERIFY(!s.state.Dialogue.CommandMode);
    QCOMPARE(s.window().status(), QStringLiteral("Модем отключен"));
}

void E2eFailures::splitReplies_readAcceptedFromItsFirstBlock_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("startAsZm23");
    QTest::addColumn<QStringList>("factory");

    QTest::newRow("ZM-21") << QStringLiteral("ZM-21") << true << kZm21Factory;
    QTest::newRow("ZM-23") << QStringLiteral("ZM-23") << false << kZm23Factory;
}

void E2eFailures::splitReplies_readAcceptedFromItsFirstBlock()
{
    QFETCH(QString, model);
    QFETCH(bool, startAsZm23);
    QFETCH(QStringList, factory);

    SimProcess sim;
    QVERIFY2(sim.start({QStringLiteral("--split"), QStringLiteral("--poll-ident"), QStringLiteral("--model"),
                        model}),
             qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    if (startAsZm23)
        s.window().chooseZm23();
    QVERIFY(s.choosePort(sim));
    QVERIFY(s.waitReady());
    QCOMPARE(s.state.Params.ModemType(), model.toLatin1());
    QCOMPARE(s.prompter.boxes.size(), 0);

    s.window().read();
    QVERIFY(QTest::qWaitFor([&] { return sim.repliesTo("ati4").size() == 1; }, kWaitMs));
    QVERIFY(s.waitReady());
    // Each block is judged alone: the read is accepted from its first half,
    // which names the first settings of the list, and nothing is retried.
    QVERIFY(s.state.Dialogue.ModemQueries.empty());
    QCOMPARE(int(s.state.Dialogue.ErrorCount), 0);
    QCOMPARE(s.describeLike(factory).first(), factory.first());
}

void E2eFailures::unsupportedModel_isRefusedAndZm21DefaultsShown()
{
    SimProcess sim;
    QVERIFY2(sim.start({QStringLiteral("--model"), QStringLiteral("ZM-99")}), qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    s.window().chooseZm23();
    QCOMPARE(s.state.Params.ModemType(), QByteArray("ZM-23"));
    QVERIFY(s.choosePort(sim));

    QTRY_VERIFY_WITH_TIMEOUT(!s.prompter.boxes.isEmpty(), kWaitMs);
    QCOMPARE(s.prompter.boxes[0].text,
             QStringLiteral("  Обнаруженный модем ZM-99\n\nпрограммой не поддерживается"));
    QCOMPARE(s.prompter.boxes[0].caption, QStringLiteral("Ошибка подключения модема!"));
    QCOMPARE(s.prompter.boxes[0].type, int(zm::MsgError));
    QCOMPARE(s.state.Params.ModemType(), QByteArray("ZM-21"));
    QVERIFY(s.window().isZm21());
    QCOMPARE(s.describeLike(kZm21Factory), kZm21Factory);
    QVERIFY(!s.state.Dialogue.CommandMode);
    QVERIFY(s.window().modelChoosable());
    QTRY_COMPARE_WITH_TIMEOUT(s.window().status(), QStringLiteral("Модем отключен"), kWaitMs);
    QCOMPARE(s.window().modelShown(), QStringLiteral("ZM-21    - - -"));
    // It answered the poll, so it was in command mode: it is sent back to
    // data mode as soon as it is refused.
    QTRY_VERIFY_WITH_TIMEOUT(sim.received().startsWith("at*c\r\nati0\r\nATO\r\n"), kWaitMs);
    QCOMPARE(sim.repliesTo("ATO").value(0), QByteArray("\r\nOK\r\n"));
}

void E2eFailures::hangUpWhileWriting_reportsLostPortAndSearchesAgain()
{
    SimProcess sim;
    // Poll, identification, then four commands of the write.
    QVERIFY2(sim.start({QStringLiteral("--hangup-after"), QStringLiteral("6")}), qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    QVERIFY(s.choosePort(sim));
    QVERIFY(s.waitReady());

    s.window().write();
    QTRY_VERIFY_WITH_TIMEOUT(!s.form->centralWidget()->isEnabled(), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(s.prompter.boxes.size(), 1, 2 * kWaitMs);
    QCOMPARE(s.prompter.boxes[0].text,
             QStringLiteral("Порт ") + sim.portName() + QStringLiteral(" отключен!\n\nОперация прервана!"));
    QCOMPARE(s.prompter.boxes[0].caption, QStringLiteral("Ошибка!"));
    QCOMPARE(s.prompter.boxes[0].type, int(zm::MsgError));
    QVERIFY(sim.waitForExit(kWaitMs));
    QCOMPARE(sim.exitCode(), 0);
    QCOMPARE(sim.received(), QByteArray("at*c\r\nati0\r\nAT*B8\r\nAT*R0\r\nAT*H0\r\nAT*G0\r\n"));

    // The port is waited for under its name; nothing of the write is kept.
    QCOMPARE(s.form->serialDevice()->PortName(), sim.portName().toLocal8Bit());
    QVERIFY(s.form->serialDevice()->WaitingForPort());
    QVERIFY(!s.state.Dialogue.CommandMode);
    QVERIFY(s.state.Dialogue.ModemQueries.empty());
    QVERIFY(s.form->centralWidget()->isEnabled());
    QVERIFY(s.form->sendTimer()->isActive());
    QCOMPARE(s.window().portShown(), sim.portName() + QStringLiteral(": ожидание"));
    QTRY_COMPARE_WITH_TIMEOUT(s.window().status(), QStringLiteral("Модем отключен"), kWaitMs);
    QCOMPARE(s.prompter.boxes.size(), 1);

    // The same name comes back: opened with the same settings and polled
    // with nobody touching anything; the interrupted write is not resumed.
    SimProcess back(sim.portName());
    QVERIFY2(back.start({}), qPrintable(back.error()));
    // Part of the write reached the modem, its store never did: the status
    // says so, whether the port went between two commands or during one.
    QVERIFY(s.waitIdle());
    QCOMPARE(s.window().status(), QStringLiteral("Запись не завершена"));
    QVERIFY(!s.form->serialDevice()->WaitingForPort());
    QCOMPARE(s.window().portShown(), sim.portName() + QStringLiteral(" 9600-8N1"));
    QCOMPARE(back.received(), QByteArray("at*c\r\nati0\r\n"));
    QCOMPARE(s.prompter.boxes.size(), 1);
}

ZM_E2E_MAIN(E2eFailures)

#include "tst_e2e_failures.moc"
