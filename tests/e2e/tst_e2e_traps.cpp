// SPDX-License-Identifier: GPL-3.0-or-later
// The window keeps the operator's work from going wrong by accident, worked
// with keys and clicks against the simulator: an edited address is changed,
// not added; a factory reset and a closing that would lose something ask
// first; a file replaced by the modem's model is said; undo goes back.
#include "ModelSettings.h"
#include "Session.h"
#include "SimProcess.h"

#include "app/ConfigFileCommands.h"
#include "app/WorkGuard.h"
#include "core/StopSignals.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

using zm::e2e::kWaitMs;
using zm::e2e::Session;
using zm::e2e::SimProcess;

namespace {

// Runs the application's event loop, as main() does, until the program asks
// for its end or limitMs have passed; returns whether it ended by itself.
bool endsWithin(int limitMs)
{
    // Only the watchdog sets this, so a forced end is told from one of the program's own. A
    // program that leaves the loop with a code other than 0 also gives false.
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &watchdog, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    // The timer can fire only inside exec(), and QCoreApplication::exit() does nothing before the
    // loop runs, so the program's own request to end has to come from within this loop.
    watchdog.start(limitMs);
    return QCoreApplication::exec() == 0 && !timedOut;
}

// QApplication::focusWidget() is null while no window of the application is active, so the tests
// that send keys to the focused widget wait here first.
bool activate(QWidget *window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// A model's settings connected and read into the window.
bool connectAndRead(Session &s, SimProcess &sim, const QByteArray &stored)
{
    if (!sim.writeState(stored))
        return false;
    // The stored state begins with the model's name, five characters such as ZM-21, so the
    // simulator's --model agrees with the state it loads.
    const QString model = QString::fromLatin1(stored.left(5));
    if (!sim.start({QStringLiteral("--model"), model, QStringLiteral("--state"), sim.statePath()}))
        return false;
    if (!s.show() || !s.choosePort(sim) || !s.waitReady())
        return false;
    QTest::mouseClick(s.form->ButtonRead, Qt::LeftButton);
    // The window was ready before the click too, so readiness alone would not show that the read
    // ran. ati4 on the wire shows that it began, the second wait that it ended.
    return QTest::qWaitFor([&] { return sim.received().contains("ati4"); }, kWaitMs) && s.waitReady();
}

// The first list of the window stepped to its next value from the keyboard.
void changeSerialSpeed(Session &s)
{
    // The key takes the path of an operator's choice, so the change counts as unsaved work and can
    // be undone; the closing and undo tests rely on both.
    s.form->SpeedUART->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s.form->SpeedUART, Qt::Key_Down);
}

} // namespace

// Each test makes its own simulator and window, so nothing carries over from one row to the next.
// The simulator is declared before the session: locals are destroyed in reverse order, so the
// window goes while the modem it talks to still runs.
class E2eTraps : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs the slots by name: X runs once for each row that X_data adds, so the two must
    // be renamed together.
    void editingAListedAddress_changesItOnTheWire_data();
    void editingAListedAddress_changesItOnTheWire();
    void factoryReset_asksAConnectedModem_data();
    void factoryReset_asksAConnectedModem();
    void closing_asksWhenChangesWouldBeLost_data();
    void closing_asksWhenChangesWouldBeLost();
    void fileReplacedByTheModemsModel_isSaid();
    void undo_restoresThePreviousValues_data();
    void undo_restoresThePreviousValues();
    void undo_ofTheModelAConnectedModemBrought_isRefusedWithAWord();
};

void E2eTraps::editingAListedAddress_changesItOnTheWire_data()
{
    QTest::addColumn<QByteArray>("stored");
    // Counted from 1; the test takes 1 off for the table's model, so row 2 is model row 1.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("notWritten");

    // The ZM-21 list goes out as one command, so the neighbours 5 and 200 must come back unchanged
    // around the new 18. Had the edit added an address, #17 would still be there.
    QTest::newRow("ZM-21: 17 becomes 18")
        << zm::e2e::kZm21State << 2 << "18" << QByteArray("AT*A#5#18#200\r\n") << QByteArray("#17");
    // Only 121 is typed. The :4 expected after it belonged to 120, so an edit that dropped the
    // speed of the address would fail here.
    QTest::newRow("ZM-23: 120 becomes 121 at its speed")
        << zm::e2e::kZm23State << 2 << "121" << QByteArray("AT*A121:4\r") << QByteArray("AT*A120:");
}

void E2eTraps::editingAListedAddress_changesItOnTheWire()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, notWritten);

    SimProcess sim;
    Session s;
    QVERIFY2(connectAndRead(s, sim, stored), qPrintable(sim.error()));
    QVERIFY(activate(s.form.get()));

    // A click on the row, Enter, the new number, Enter.
    QTableWidget *grid = s.form->AddressStringGrid;
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    // The table must have the focus before Enter is sent, or the key would not open the editor of
    // the clicked cell.
    QTRY_VERIFY(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Return);
    // The open editor takes the focus, which is how it is found; a null pointer here means that
    // Enter opened no line editor.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
    // No message box: the new number was taken without a complaint, as a change and not as a
    // duplicate.
    QVERIFY(s.prompter.boxes.isEmpty());

    QTest::mouseClick(s.form->ButtonWrite, Qt::LeftButton);
    // AT&W without the line feed fits both models, whose commands end in \r\n (ZM-21) and \r
    // (ZM-23). A write sends many commands, hence the longer limit.
    QTRY_VERIFY_WITH_TIMEOUT(sim.received().contains("AT&W\r"), 3 * kWaitMs);
    QVERIFY(s.waitReady());
    const QByteArray wire = sim.received();
    QVERIFY2(wire.contains(written), wire.constData());
    // The search for the old address starts at the first ati4, which connectAndRead() has already
    // seen, so what passed while connecting is left out.
    QVERIFY2(!wire.mid(wire.indexOf("ati4")).contains(notWritten), wire.constData());
}

void E2eTraps::factoryReset_asksAConnectedModem_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("answer");
    // Chooses the settings expected at the end: the factory ones when true, those read from the
    // modem when false.
    QTest::addColumn<bool>("resets");

    QTest::newRow("connected, the operator says No") << true << int(zm::MrNo) << false;
    QTest::newRow("connected, the operator says Yes") << true << int(zm::MrYes) << true;
    QTest::newRow("no modem: the window's defaults, no question") << false << 0 << true;
}

void E2eTraps::factoryReset_asksAConnectedModem()
{
    QFETCH(bool, connected);
    QFETCH(int, answer);
    QFETCH(bool, resets);

    SimProcess sim;
    Session s;
    if (connected) {
        QVERIFY2(connectAndRead(s, sim, zm::e2e::kZm21State), qPrintable(sim.error()));
        // The stored values must be in the window first; otherwise the final comparison could not
        // tell a reset from no reset.
        QCOMPARE(s.describeLike(zm::e2e::kZm21Shown), zm::e2e::kZm21Shown);
        // The answer is queued before the click because the question is raised and answered inside
        // it; the box is counted right after the click, without a wait.
        s.prompter.answers.push_back(answer);
    } else {
        QVERIFY(s.show());
        s.takeSettings(zm::e2e::kZm21List);
    }

    QTest::mouseClick(s.form->ButtonReset, Qt::LeftButton);
    if (connected) {
        QCOMPARE(s.prompter.boxes.size(), 1);
        // No is the default button, so an Enter pressed out of habit does not reset the modem.
        QCOMPARE(s.prompter.boxes[0].type, zm::MsgWarningYesNo | zm::MsgDefaultNo);
        QCOMPARE(s.prompter.boxes[0].caption, QStringLiteral("Установить заводскую"));
    } else {
        QVERIFY(s.prompter.boxes.isEmpty());
    }
    if (resets && connected) {
        QTRY_VERIFY_WITH_TIMEOUT(sim.received().contains("AT&F\r\n"), kWaitMs);
        QVERIFY(s.waitReady());
    } else if (connected) {
        // Several ticks: nothing is queued.
        QTest::qWait(1500);
        QVERIFY(!sim.received().contains("AT&F"));
        // The wire alone would miss a command still waiting its turn, so the queue must be empty
        // as well.
        QVERIFY(s.state.Dialogue.ModemQueries.empty());
    }
    QCOMPARE(s.describeLike(resets ? zm::e2e::kZm21Factory : zm::e2e::kZm21Shown),
             resets ? zm::e2e::kZm21Factory : zm::e2e::kZm21Shown);
}

void E2eTraps::closing_asksWhenChangesWouldBeLost_data()
{
    QTest::addColumn<bool>("edit");
    // "write" is not a way of closing: that row first writes the settings to the modem, then goes
    // on as the close button.
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asks");

    const QString button = QStringLiteral("close button");
    // One row covers two answers: Cancel is given first and must keep the window, then the same
    // request is repeated and answered with Discard.
    QTest::newRow("changed, Cancel stays, Discard goes") << true << button << int(zm::MrCancel) << true;
    QTest::newRow("changed, Save writes the file and goes") << true << button << int(zm::MrYes) << true;
    QTest::newRow("changed, Выход asks the same")
        << true << QStringLiteral("menu") << int(zm::MrCancel) << true;
    QTest::newRow("changed, a signal asks nobody") << true << QStringLiteral("SIGTERM") << 0 << false;
    QTest::newRow("after a clean read, no question") << false << button << 0 << false;
    QTest::newRow("changed and written, no question") << true << QStringLiteral("write") << 0 << false;
}

void E2eTraps::closing_asksWhenChangesWouldBeLost()
{
    QFETCH(bool, edit);
    QFETCH(QString, request);
    QFETCH(int, answer);
    QFETCH(bool, asks);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("before closing.cfg"));
    SimProcess sim;
    Session s;
    QVERIFY2(connectAndRead(s, sim, zm::e2e::kZm21State), qPrintable(sim.error()));
    // The chooser stands in for the file dialog. It holds path by reference, which is sound
    // because path is declared before the session and outlives it.
    s.form->configCommands()->setSavePathChooser([&path] { return path; });
    QVERIFY(activate(s.form.get()));
    if (edit)
        changeSerialSpeed(s);
    // A read leaves nothing unsaved; a single key on a list does.
    QCOMPARE(s.form->workGuard()->hasUnsavedChanges(), edit);
    if (request == QLatin1String("write")) {
        QTest::mouseClick(s.form->ButtonWrite, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(sim.received().contains("AT&W\r"), 3 * kWaitMs);
        QVERIFY(s.waitReady());
        // A write to the modem counts as saving: the guard is clear again though no file was made.
        QVERIFY(!s.form->workGuard()->hasUnsavedChanges());
        request = QStringLiteral("close button");
    }

    // Installed before the signal is raised, as SIGTERM would otherwise end the test process.
    // Declared after the session, it is also destroyed before the window its callback refers to.
    zm::StopSignals stopSignals([&s] { s.form->closeForSignal(); });
    // close() must return false even when nothing is asked, because the window does not go inside
    // the call: the end comes later, through the event loop. A QVERIFY that fails in here leaves
    // the lambda only, though the test is still marked as failed.
    auto ask = [&] {
        if (request == QLatin1String("menu"))
            s.form->Item_Exit->trigger();
        else if (request == QLatin1String("SIGTERM"))
            ::raise(SIGTERM);
        else
            QVERIFY(!s.form->close());
    };
    if (asks)
        s.prompter.answers.push_back(answer);
    ask();
    // The wait runs the event loop, so a box raised in answer to the signal would be counted
    // below.
    if (request == QLatin1String("SIGTERM"))
        QTest::qWait(100);
    QCOMPARE(s.prompter.boxes.size(), asks ? 1 : 0);
    if (asks) {
        QCOMPARE(s.prompter.boxes[0].type, zm::MsgSaveDiscardCancel);
        QCOMPARE(s.prompter.boxes[0].caption, QStringLiteral("Выход"));
    }
    if (answer == zm::MrCancel) {
        // The window stays as it was, the modem in command mode, nothing sent.
        QTest::qWait(700);
        QVERIFY(s.form->isVisible());
        QVERIFY(!s.state.Dialogue.Closing);
        QVERIFY(s.state.Dialogue.CommandMode);
        QVERIFY(!sim.received().contains("ATO"));
        // Asked again, and discarded this time.
        s.prompter.answers.push_back(zm::MrNo);
        // The same way of closing once more: a cancelled request must not suppress the next
        // question, so there are now two boxes.
        ask();
        QCOMPARE(s.prompter.boxes.size(), 2);
    }
    // Save must have written the file before the program ends; its first line names the model.
    if (answer == zm::MrYes) {
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("ZM-21\r\n"));
    }
    // Closing is not required after a signal; there the end of the event loop just below is what
    // counts.
    QVERIFY(s.state.Dialogue.Closing || request == QLatin1String("SIGTERM"));
    QVERIFY2(endsWithin(3000), "the program did not end");
    // The loop ends first, then shutdown() is called, and only then is ATO, which returns a modem
    // from command to data mode, looked for. A reply to it shows that the modem got the whole
    // command.
    s.form->shutdown();
    QVERIFY(QTest::qWaitFor([&] { return !sim.repliesTo("ATO\r\n").isEmpty(); }, kWaitMs));
}

void E2eTraps::fileReplacedByTheModemsModel_isSaid()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c23.cfg"));
    {
        // The inner block closes the file, and so flushes it, before the window opens it by name.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ZM-23\r\n*B5\r\n*R3\r\n*G25\r\n*V1\r\n*M1\r\n*F0\r\n*T63\r\nA5:0 A120:4 ");
    }
    SimProcess sim;
    QVERIFY2(sim.start({QStringLiteral("--model"), QStringLiteral("ZM-21")}), qPrintable(sim.error()));

    // As "zmconf --port P c23.cfg": the file is applied before the modem answers.
    Session s;
    // Port and file are both set before show(), since nothing after it asks for the connection or
    // the load.
    s.form->setStartPort(sim.portName());
    s.form->setStartFile(path);
    QVERIFY(s.show());
    QTRY_VERIFY_WITH_TIMEOUT(s.prompter.boxes.size() == 1, kWaitMs);
    const QString text = s.prompter.boxes[0].text;
    QVERIFY2(text.startsWith(QStringLiteral("Файл конфигурации другого модема")), qPrintable(text));
    QVERIFY2(text.contains(path + QStringLiteral(" (ZM-23)")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Подключен модем: ZM-21")), qPrintable(text));
    // The modem wins over the file: the window takes the model that is really connected.
    QCOMPARE(s.state.Params.ModemType(), QByteArray("ZM-21"));
    // The file is not offered as the one the window shows.
    QVERIFY(!s.form->configCommands()->recentFiles().shown().contains(QFile::encodeName(path)));
    // With no file name held, the ZM-23 file is not the one a save of these ZM-21 settings would
    // fall back on.
    QVERIFY(s.form->configCommands()->saveFileName().isEmpty());
    QVERIFY(s.waitReady());
    // Still one box once the connection has settled: the notice is not repeated.
    QCOMPARE(s.prompter.boxes.size(), 1);
}

void E2eTraps::undo_restoresThePreviousValues_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a setting from the keyboard") << QStringLiteral("key");
    QTest::newRow("a ZM-23 file loaded into the ZM-21 window") << QStringLiteral("load");
    QTest::newRow("a read of the modem") << QStringLiteral("read");
}

void E2eTraps::undo_restoresThePreviousValues()
{
    QFETCH(QString, change);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c23.cfg"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The load row expects kZm23Shown from these bytes, so the two must be changed together.
        file.write("ZM-23\r\n*B5\r\n*R3\r\n*G25\r\n*V1\r\n*M1\r\n*F0\r\n*T63\r\nA5:0 A120:4 ");
    }
    SimProcess sim;
    Session s;
    // Only the read needs a modem. The load row has to run without one, because it undoes a change
    // of model, which is refused while a modem is connected.
    if (change == QLatin1String("read")) {
        QVERIFY(sim.writeState(zm::e2e::kZm21State));
        QVERIFY2(sim.start({QStringLiteral("--state"), sim.statePath()}), qPrintable(sim.error()));
        QVERIFY(s.show());
        QVERIFY(s.choosePort(sim));
        QVERIFY(s.waitReady());
    } else {
        QVERIFY(s.show());
    }
    QVERIFY(activate(s.form.get()));
    const QStringList before = s.describeLike(zm::e2e::kZm21Factory);
    QCOMPARE(before, zm::e2e::kZm21Factory);

    QStringList after;
    if (change == QLatin1String("key")) {
        changeSerialSpeed(s);
        after = s.describeLike(zm::e2e::kZm21Factory);
        // Shows that the key did change the first setting; otherwise an undo that does nothing
        // would pass.
        QCOMPARE(after.at(0), QStringLiteral("SpeedUART=10472"));
    } else if (change == QLatin1String("load")) {
        s.form->configCommands()->openPath(path);
        QCOMPARE(s.state.Params.ModemType(), QByteArray("ZM-23"));
        after = s.describeLike(zm::e2e::kZm23Shown);
        QCOMPARE(after, zm::e2e::kZm23Shown);
    } else {
        QTest::mouseClick(s.form->ButtonRead, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(sim.received().contains("ati4"), kWaitMs);
        QVERIFY(s.waitReady());
        after = s.describeLike(zm::e2e::kZm21Shown);
        QCOMPARE(after, zm::e2e::kZm21Shown);
    }

    // After a load or a read no widget may have the focus; the key then goes to the window itself.
    // The target is looked up again before the redo, as the undo may have moved the focus.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : s.form.get();
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(s.describeLike(zm::e2e::kZm21Factory), before);
    QCOMPARE(s.state.Params.ModemType(), QByteArray("ZM-21"));

    target = QApplication::focusWidget() ? QApplication::focusWidget() : s.form.get();
    // With Shift the same key is redo, which must bring back exactly what the change had made.
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // The settings are described for the model that the redo returns to: a load goes back to
    // ZM-23, so its list is used there, while the other two changes stay within ZM-21.
    const QStringList &like = change == QLatin1String("load")   ? zm::e2e::kZm23Shown
                              : change == QLatin1String("read") ? zm::e2e::kZm21Shown
                                                                : zm::e2e::kZm21Factory;
    QTRY_COMPARE(s.describeLike(like), after);
    QVERIFY(s.prompter.boxes.isEmpty());
}

void E2eTraps::undo_ofTheModelAConnectedModemBrought_isRefusedWithAWord()
{
    SimProcess sim;
    QVERIFY2(sim.start({QStringLiteral("--model"), QStringLiteral("ZM-23")}), qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    QVERIFY(s.choosePort(sim));
    QVERIFY(s.waitReady());
    // A window without a modem starts as ZM-21, so this shows that connecting changed the model
    // and that there is something for undo to refuse.
    QCOMPARE(s.state.Params.ModemType(), QByteArray("ZM-23"));
    QVERIFY(activate(s.form.get()));
    // Connecting is no change of the operator's: closing would not ask.
    QVERIFY(!s.form->workGuard()->hasUnsavedChanges());

    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : s.form.get();
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(s.prompter.boxes.size(), 1);
    QCOMPARE(s.prompter.boxes[0].text, QStringLiteral("Модем подключен: смена модели не отменяется"));
    QCOMPARE(s.state.Params.ModemType(), QByteArray("ZM-23"));
    // The refusal leaves the settings alone too, not just the model's name.
    QCOMPARE(s.describeLike(zm::e2e::kZm23Factory), zm::e2e::kZm23Factory);
}

ZM_E2E_MAIN(E2eTraps)
#include "tst_e2e_traps.moc"
