// SPDX-License-Identifier: GPL-3.0-or-later
// Closing: the application's own event loop runs, as in the program, and
// must end by itself once the main window has been asked to close.
#include "Session.h"
#include "SimProcess.h"

#include "core/StopSignals.h"

#include <QAction>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <csignal>

using zm::e2e::kWaitMs;
using zm::e2e::Session;
using zm::e2e::SimProcess;

namespace {

// Long enough for a tick and the 100 ms pause after "ATO" many times over.
constexpr int kWatchdogMs = 3000;

} // namespace

class E2eClosing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void closeRequest_leavesCommandModeAndEndsEventLoop_data();
    void closeRequest_leavesCommandModeAndEndsEventLoop();
};

void E2eClosing::closeRequest_leavesCommandModeAndEndsEventLoop_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("sentOnClosing");

    const QString button = QStringLiteral("close button");
    QTest::newRow("close button, modem in command mode") << true << button << QByteArray("ATO\r\n");
    QTest::newRow("Выход, modem in command mode") << true << QStringLiteral("menu") << QByteArray("ATO\r\n");
    QTest::newRow("SIGTERM, modem in command mode")
        << true << QStringLiteral("SIGTERM") << QByteArray("ATO\r\n");
    QTest::newRow("close button, no port chosen") << false << button << QByteArray();
}

void E2eClosing::closeRequest_leavesCommandModeAndEndsEventLoop()
{
    QFETCH(bool, connected);
    QFETCH(QString, request);
    QFETCH(QByteArray, sentOnClosing);

    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    if (connected) {
        QVERIFY(s.choosePort(sim));
        QVERIFY(s.waitReady());
    }
    const QByteArray before = sim.received();

    bool watchdogFired = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, &watchdog, [&watchdogFired] {
        watchdogFired = true;
        QCoreApplication::exit(1);
    });

    // As in main(): the first termination signal closes the window.
    zm::StopSignals stopSignals([&s] { s.form->closeForSignal(); });
    QVERIFY(stopSignals.active());
    if (request == QLatin1String("menu")) {
        s.form->Item_Exit->trigger();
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

    watchdog.start(kWatchdogMs);
    const int result = QCoreApplication::exec();
    watchdog.stop();
    QVERIFY2(!watchdogFired, "the event loop was still running after 3 s");
    QCOMPARE(result, 0);
    QVERIFY(s.state.Dialogue.Closing);
    s.form->shutdown();

    if (!sentOnClosing.isEmpty()) {
        QVERIFY(QTest::qWaitFor([&] { return !sim.repliesTo(sentOnClosing).isEmpty(); }, kWaitMs));
        QCOMPARE(sim.repliesTo(sentOnClosing).first(), QByteArray("\r\nOK\r\n"));
    }
    QCOMPARE(sim.received().mid(before.size()), sentOnClosing);
    // Once the end has been asked for, the window lets itself be closed.
    QVERIFY(s.form->close());
    QVERIFY(s.prompter.boxes.isEmpty());
}

ZM_E2E_MAIN(E2eClosing)

#include "tst_e2e_closing.moc"
