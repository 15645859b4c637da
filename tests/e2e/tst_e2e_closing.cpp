// SPDX-License-Identifier: GPL-3.0-or-later
// Closing: the application's own event loop runs, as in the program, and
// must end by itself once the main window has been asked to close.
#include "Session.h"
#include "SimProcess.h"

#include "core/StopSignals.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>

using zm::e2e::kWaitMs;
using zm::e2e::Session;
using zm::e2e::SimProcess;

namespace {

// Long enough for a tick and the 100 ms pause after "ATO" many times over.
constexpr int kWatchdogMs = 3000;

// Runs the application's event loop, as main() does, until the program asks
// for its end or limitMs have passed; returns exec()'s result, and whether
// the limit ended it.
int execWithin(int limitMs, bool *timedOut)
{
    *timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &watchdog, [timedOut] {
        *timedOut = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(limitMs);
    return QCoreApplication::exec();
}

} // namespace

class E2eClosing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void closeRequest_leavesCommandModeAndEndsEventLoop_data();
    void closeRequest_leavesCommandModeAndEndsEventLoop();
    void signalWhileABoxIsOpen_endsWithin2sAndSendsAtoOnce_data();
    void signalWhileABoxIsOpen_endsWithin2sAndSendsAtoOnce();
};

void E2eClosing::closeRequest_leavesCommandModeAndEndsEventLoop_data()
{
    QTest::addColumn<QString>("modem");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("sentOnClosing");

    const QString button = QStringLiteral("close button");
    const QString ready = QStringLiteral("command mode");
    QTest::newRow("close button, modem in command mode") << ready << button << QByteArray("ATO\r\n");
    QTest::newRow("Выход, modem in command mode") << ready << QStringLiteral("menu") << QByteArray("ATO\r\n");
    QTest::newRow("SIGTERM, modem in command mode")
        << ready << QStringLiteral("SIGTERM") << QByteArray("ATO\r\n");
    QTest::newRow("close button, no port chosen") << QStringLiteral("no port") << button << QByteArray();
    // The tick that ends the program used to poll as its last act.
    QTest::newRow("close button, port open, modem not in command mode")
        << QStringLiteral("silent") << button << QByteArray();
}

void E2eClosing::closeRequest_leavesCommandModeAndEndsEventLoop()
{
    QFETCH(QString, modem);
    QFETCH(QString, request);
    QFETCH(QByteArray, sentOnClosing);

    SimProcess sim;
    const bool silent = modem == QLatin1String("silent");
    QVERIFY2(sim.start(silent ? QStringList{QStringLiteral("--silent")} : QStringList{}),
             qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    if (modem == QLatin1String("command mode")) {
        QVERIFY(s.choosePort(sim));
        QVERIFY(s.waitReady());
    } else if (silent) {
        QVERIFY(s.choosePort(sim));
        QVERIFY(QTest::qWaitFor([&] { return sim.received().contains("at*c"); }, kWaitMs));
    }
    const QByteArray before = sim.received();

    // As in main(): the first termination signal closes the window.
    zm::StopSignals stopSignals([&s] { s.form->closeForSignal(); });
    QVERIFY(stopSignals.active());
    if (request == QLatin1String("menu")) {
        s.window().exit();
    } else if (request == QLatin1String("SIGTERM")) {
        // Served by the event loop below, like any other event.
        ::raise(SIGTERM);
    } else {
        QVERIFY(!s.form->close()); // refused: the window waits for the end
    }
    if (request != QLatin1String("SIGTERM")) {
        QVERIFY(s.form->isVisible());
        QVERIFY(s.state.Dialogue.Closing);
        QVERIFY(!s.state.Dialogue.CommandMode);
    }

    bool watchdogFired = false;
    const int result = execWithin(kWatchdogMs, &watchdogFired);
    QVERIFY2(!watchdogFired, "the event loop was still running after 3 s");
    QCOMPARE(result, 0);
    QVERIFY(s.state.Dialogue.Closing);
    s.form->shutdown();

    if (!sentOnClosing.isEmpty()) {
        QVERIFY(QTest::qWaitFor([&] { return !sim.repliesTo(sentOnClosing).isEmpty(); }, kWaitMs));
        QCOMPARE(sim.repliesTo(sentOnClosing).first(), QByteArray("\r\nOK\r\n"));
    } else {
        // Whatever left the closed port has reached the simulator's log by now.
        QTest::qWait(500);
    }
    QCOMPARE(sim.received().mid(before.size()), sentOnClosing);
    // Once the end has been asked for, the window lets itself be closed.
    QVERIFY(s.form->close());
    QVERIFY(s.prompter.boxes.isEmpty());
}

void E2eClosing::signalWhileABoxIsOpen_endsWithin2sAndSendsAtoOnce_data()
{
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("boxCaption");

    // The read goes unanswered, and so does the presence check after it.
    QTest::newRow("Восстановить соединение? (the modem stopped answering)")
        << QStringList{QStringLiteral("--poll-ident"), QStringLiteral("--mute"), QStringLiteral("ati")}
        << true << QStringLiteral("Отсутствует связь с модемом");
    QTest::newRow("a refused read given up")
        << QStringList{QStringLiteral("--refuse"), QStringLiteral("ati4")} << true
        << QStringLiteral("Ошибка!");
    // The refusal sends "ATO" before its box; closing adds none.
    QTest::newRow("unsupported model") << QStringList{QStringLiteral("--model"), QStringLiteral("ZM-99")}
                                       << false << QStringLiteral("Ошибка подключения модема!");
}

// A termination signal served inside a box, as a real box's own event loop
// serves it: the program ends within 2 s, the modem is sent "ATO" exactly once
// and nothing after it.
void E2eClosing::signalWhileABoxIsOpen_endsWithin2sAndSendsAtoOnce()
{
    QFETCH(QStringList, simOptions);
    QFETCH(bool, read);
    QFETCH(QString, boxCaption);

    SimProcess sim;
    QVERIFY2(sim.start(simOptions), qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());

    bool signalled = false;
    bool boxEnded = false;
    QElapsedTimer sinceSignal;
    s.prompter.onBox = [&](const zm::test::RecordingPrompter::Box &box) {
        if (signalled || box.caption != boxCaption)
            return;
        signalled = true;
        sinceSignal.start();
        ::raise(SIGTERM);
        QEventLoop modal;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, &modal, [&modal] { modal.exit(1); });
        limit.start(kWatchdogMs);
        boxEnded = modal.exec() == 0;
    };
    zm::StopSignals stopSignals([&s] { s.form->closeForSignal(); });
    QVERIFY(stopSignals.active());

    QVERIFY(s.choosePort(sim));
    if (read) {
        QVERIFY(s.waitReady());
        s.window().read();
    }

    bool watchdogFired = false;
    const int result = execWithin(2 * kWaitMs, &watchdogFired);
    s.form->shutdown();
    const qint64 ms = sinceSignal.isValid() ? sinceSignal.elapsed() : -1;

    QVERIFY2(!watchdogFired, "the box never opened, or the program did not end");
    QVERIFY(signalled);
    QVERIFY2(boxEnded, "the box's event loop was not ended by the program's end");
    QCOMPARE(result, 0);
    QVERIFY2(ms < 2000, qPrintable(QStringLiteral("%1 ms from the signal to the end").arg(ms)));
    QVERIFY(QTest::qWaitFor([&] { return sim.received().endsWith("ATO\r\n"); }, kWaitMs));
    QCOMPARE(sim.received().count("ATO\r\n"), 1);
    if (!read)
        QCOMPARE(sim.received(), QByteArray("at*c\r\nati0\r\nATO\r\n"));
}

ZM_E2E_MAIN(E2eClosing)

#include "tst_e2e_closing.moc"
