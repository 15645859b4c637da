// SPDX-License-Identifier: GPL-3.0-or-later
// The window's comparisons: with a .cfg and with the modem, and the
// read-back after "Записать" when "Проверять после записи" is on. None of
// them changes what the window shows.
#include "Session.h"
#include "SimProcess.h"

#include "app/CompareCommands.h"
#include "terminal/TerminalSettings.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using zm::CompareCommands;
using zm::CompareDialog;
using zm::e2e::kWaitMs;
using zm::e2e::Session;
using zm::e2e::SimProcess;

namespace {

// Runs the real window, mostly against a simulated modem, and checks the dialog that lists
// differing settings. Each test triggers a menu item or a write, finds the dialog among the
// application's top-level widgets, and compares its headers and rows as plain text. The same tests
// then ask the session what the window holds, since a comparison must leave that alone. Dialogs
// are not owned by the tests, so they are closed between cases; otherwise the next lookup could
// find an old one.
CompareDialog *openDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<CompareDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Looks the dialog up again on each pass instead of keeping a list, so several open dialogs are
// closed one by one and no pointer is used after its dialog may have been deleted. The loop ends
// when no visible one is left.
void closeDialogs()
{
    while (CompareDialog *dialog = openDialog()) {
        dialog->close();
        // Deferred deletions normally wait for the event loop. Sending them here means a dialog
        // that deletes itself on close is gone before the next lookup.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Every row of the dialog's table as "setting | a | b".
QStringList rows(const CompareDialog *dialog)
{
    QStringList out;
    const QTableWidget *table = dialog->table();
    // A missing table becomes a row of its own, so a failed comparison prints the reason instead
    // of dereferencing null.
    if (!table)
        return {QStringLiteral("(no table)")};
    for (int r = 0; r < table->rowCount(); ++r)
        out << table->item(r, 0)->text() + QStringLiteral(" | ") + table->item(r, 1)->text() +
                   QStringLiteral(" | ") + table->item(r, 2)->text();
    return out;
}

// Needs a dialog that has a table with three header items, so it is called only in the cases that
// expect differences.
QStringList headers(const CompareDialog *dialog)
{
    QStringList out;
    for (int c = 0; c < 3; ++c)
        out << dialog->table()->horizontalHeaderItem(c)->text();
    return out;
}

// The first column of every radio speed row. The expected rows append the two sides to it, the
// window's or written value first, then the file's or modem's.
const QString kRadio = QStringLiteral("Скорость обмена по радиоканалу (*R)");

} // namespace

class E2eCompare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this after each data row, also when a check in the row failed and returned
    // early.
    void cleanup() { closeDialogs(); }
    void compareWithFile_listsWhatDiffersAndLoadsNothing_data();
    void compareWithFile_listsWhatDiffersAndLoadsNothing();
    void compareWithModem_readsIntoTheDialogNotTheControls();
    void verifyAfterWrite_readsBackOnlyWhenChosen_data();
    void verifyAfterWrite_readsBackOnlyWhenChosen();
};

void E2eCompare::compareWithFile_listsWhatDiffersAndLoadsNothing_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QStringList>("expected"); // empty: "Различий нет."
    // With both byte arrays empty the factory file is compared as it stands.
    QTest::newRow("the factory file") << QByteArray() << QByteArray() << QStringList();
    QTest::newRow("radio speed and the list")
        << QByteArray("*R0") << QByteArray("*R2")
        << QStringList{kRadio + QStringLiteral(" | 1200 (*R0) | 4800 (*R2)")};
    // Values can differ in text as well as in code: the window's *A#000 is listed on the left and
    // the file's *A#7 on the right, each with its description.
    QTest::newRow("the list instead of every station")
        << QByteArray("*A#000") << QByteArray("*A#7")
        << QStringList{
               QStringLiteral("Разрешение обмена (*A) | cо всеми (*A#000) | c адресным листом (*A#7)")};
}

// Writes a copy of the factory file with one setting replaced, compares the untouched window with
// it, and expects exactly the replaced setting in the dialog. For example, *R0 turned into *R2
// gives one row with 1200 on the window's side and 4800 on the file's.
void E2eCompare::compareWithFile_listsWhatDiffersAndLoadsNothing()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.cfg"));
    QFile golden(QStringLiteral(ZM_TEST_DATA_DIR "/zm21-defaults.cfg"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QByteArray text = golden.readAll();
    if (!from.isEmpty())
        text.replace(from, to);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    // Closing flushes the buffered text; the comparison opens the file by its path and must find
    // all of it.
    file.close();

    Session s;
    QVERIFY(s.show());
    CompareCommands *compare = s.form->compareCommands();
    QVERIFY(compare);
    // Replaces the file dialog, which would otherwise wait for a user. The lambda refers to
    // `path`, which is declared before the session and so outlives it.
    compare->setPathChooser([&path] { return path; });
    compare->compareFileItem()->trigger();
    // No wait here: comparing with a file involves no modem, and the dialog is expected to be up
    // as soon as the trigger returns.
    CompareDialog *dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Сравнение с файлом"));
    if (expected.isEmpty()) {
        // Without differences there is no table at all, only a label found by its object name.
        QVERIFY(!dialog->table());
        QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("NoDifferences")));
    } else {
        QCOMPARE(headers(dialog), (QStringList{QStringLiteral("Параметр"), QStringLiteral("Окно"),
                                               QStringLiteral("other.cfg")}));
        QCOMPARE(rows(dialog), expected);
    }
    // Only compared: the window keeps its factory values.
    QCOMPARE(s.describe(QStringLiteral("#1")), QStringLiteral("#1=*R0"));
    QVERIFY(s.prompter.boxes.isEmpty());
}

// Makes the window differ from the connected modem in one setting, then checks that the modem's
// values reach only the dialog. If the read were loaded into the window, the radio speed would
// fall back from *R2 to *R0.
void E2eCompare::compareWithModem_readsIntoTheDialogNotTheControls()
{
    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    CompareCommands *compare = s.form->compareCommands();
    // Not before the modem is in command mode.
    s.window().lookIntoFileMenu();
    QVERIFY(!compare->compareModemItem()->isEnabled());
    QVERIFY(s.choosePort(sim));
    QVERIFY(s.waitReady());
    s.window().lookIntoFileMenu();
    QVERIFY(compare->compareModemItem()->isEnabled());

    // Changed in the window only and never written, so the modem still has *R0 and exactly one row
    // is expected.
    s.state.Params.param(Slot::RadioSpeed)->SelectByCode(2);
    // Counted before the trigger, so that the check below proves one new read whatever was sent
    // earlier.
    const qsizetype before = sim.received().count("ati4");
    compare->compareModemItem()->trigger();
    // The dialog appears only after the modem has answered over the port, so this waits, unlike
    // the comparison with a file.
    QTRY_VERIFY_WITH_TIMEOUT(openDialog(), kWaitMs);
    CompareDialog *dialog = openDialog();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Сравнение с модемом"));
    QCOMPARE(headers(dialog), (QStringList{QStringLiteral("Параметр"), QStringLiteral("Окно"),
                                           QStringLiteral("Модем ZM-21 V1.40")}));
    QCOMPARE(rows(dialog), QStringList{kRadio + QStringLiteral(" | 4800 (*R2) | 1200 (*R0)")});
    QCOMPARE(sim.received().count("ati4"), before + 1);
    QCOMPARE(s.describe(QStringLiteral("#1")), QStringLiteral("#1=*R2"));
    // Checks the control as well as the setting behind it: either could have been changed by the
    // read.
    QCOMPARE(s.describe(QStringLiteral("SpeedRadiochannel")), QStringLiteral("SpeedRadiochannel=4800"));
    QVERIFY(s.waitReady());
    QVERIFY(s.prompter.boxes.isEmpty());
}

void E2eCompare::verifyAfterWrite_readsBackOnlyWhenChosen_data()
{
    QTest::addColumn<bool>("verify");
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<QStringList>("expected"); // empty: no dialog
    // The simulator stores *R0 whatever is written, yet no dialog is expected: without the
    // read-back the window cannot know.
    QTest::newRow("off: the wire as before, nothing read back")
        << false << QStringList{QStringLiteral("--corrupt"), QStringLiteral("R=0")} << QStringList();
    QTest::newRow("on, the modem took everything: nothing to show") << true << QStringList() << QStringList();
    QTest::newRow("on, the modem stored another radio speed")
        << true << QStringList{QStringLiteral("--corrupt"), QStringLiteral("R=0")}
        << QStringList{kRadio + QStringLiteral(" | 4800 (*R2) | 1200 (*R0)")};
    // The read-back in the modem's other dialects, of both models.
    for (const QString &model : {QStringLiteral("ZM-21"), QStringLiteral("ZM-23")}) {
        // mid(1) leaves out the first dialect of each model's list.
        for (const auto &d : zm::e2e::dialects(model).mid(1)) {
            QTest::addRow("on, %s, %s: another radio speed", qPrintable(model), d.name)
                << true
                << QStringList{QStringLiteral("--model"), model, QStringLiteral("--corrupt"),
                               QStringLiteral("R=0")} +
                       d.options
                << QStringList{kRadio + QStringLiteral(" | 4800 (*R2) | 1200 (*R0)")};
        }
    }
}

// Writes *R2 and looks at what follows the store command. With the option on, the settings are
// read again, and a modem that kept *R0 brings up a dialog; with it off, nothing more is asked.
void E2eCompare::verifyAfterWrite_readsBackOnlyWhenChosen()
{
    QFETCH(bool, verify);
    QFETCH(QStringList, simArgs);
    QFETCH(QStringList, expected);
    SimProcess sim;
    QVERIFY2(sim.start(simArgs), qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    CompareCommands *compare = s.form->compareCommands();
    QVERIFY(!compare->verifyItem()->isChecked()); // off until chosen
    // Triggering the item toggles it, so it is triggered only when the case wants it on.
    if (verify)
        compare->verifyItem()->trigger();
    QCOMPARE(compare->verifyAfterWrite(), verify);
    // Read through a separate QSettings object, to see that the choice reached the settings file
    // and not just the menu item. The false default also covers a key that was never written.
    QCOMPARE(QSettings(zm::terminal::settingsFilePath(), QSettings::IniFormat)
                 .value(QStringLiteral("main/verifyAfterWrite"), false)
                 .toBool(),
             verify);
    QVERIFY(s.choosePort(sim));
    QVERIFY(s.waitReady());
    s.state.Params.param(Slot::RadioSpeed)->SelectByCode(2);

    s.window().write();
    QTRY_VERIFY_WITH_TIMEOUT(sim.received().contains("AT&W\r"), 2 * kWaitMs);
    // AT&W is not the end when verifying: the read-back follows it, so the status, the bar and the
    // dialog are checked only once the session is idle.
    QVERIFY(s.waitIdle());
    // The status says how the write ended: verified, not taken, or just
    // written; the bar stands full.
    QCOMPARE(s.window().status(),
             expected.isEmpty() ? QStringLiteral("Модем готов") : QStringLiteral("Параметры не приняты"));
    QCOMPARE(s.window().progress(), 100);
    QVERIFY(s.window().progressShown());
    // "Проверено" needs both a read-back and no differences. A write that was not verified and one
    // the modem did not take both say "Записано"; the status above tells them apart.
    QCOMPARE(s.window().progressText(),
             verify && expected.isEmpty() ? QStringLiteral("Проверено") : QStringLiteral("Записано"));
    const QByteArray received = sim.received();
    // Only the traffic from AT&W on counts, so an earlier ati4 cannot pass for the read-back.
    const QByteArray afterStore = received.mid(received.indexOf("AT&W\r"));
    QCOMPARE(afterStore.contains("ati4"), verify);
    if (expected.isEmpty()) {
        QVERIFY(!openDialog());
    } else {
        QVERIFY(openDialog());
        QCOMPARE(openDialog()->windowTitle(), QStringLiteral("Модем не принял параметры"));
        // The last header names the modem that answered, so it follows the model given to the
        // simulator; without a --model option that is the ZM-21.
        const bool zm23 = simArgs.contains(QStringLiteral("ZM-23"));
        QCOMPARE(headers(openDialog()), (QStringList{QStringLiteral("Параметр"), QStringLiteral("Записано"),
                                                     zm23 ? QStringLiteral("Модем ZM-23 V1.80")
                                                          : QStringLiteral("Модем ZM-21 V1.40")}));
        QCOMPARE(rows(openDialog()), expected);
    }
    // The window still shows what was written.
    QCOMPARE(s.describe(QStringLiteral("#1")), QStringLiteral("#1=*R2"));
    QVERIFY(s.prompter.boxes.isEmpty());
    // Back to the default for the next case.
    compare->setVerifyAfterWrite(false);
}

ZM_E2E_MAIN(E2eCompare)
#include "tst_e2e_compare.moc"
