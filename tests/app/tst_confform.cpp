// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ConfForm.h"
#include "app/ConfigFileCommands.h"
#include "app/OperationView.h"
#include "app/ProgramState.h"
#include "app/WorkGuard.h"
#include "core/Cp1251.h"
#include "support/RecordingPrompter.h"
#include "support/WindowRig.h"
#include "terminal/TerminalForm.h"
#include "widgets/RadioGroup.h"
#include "widgets/SpinEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Exercises the configurator's main window through the widgets and menus an operator uses, and
// compares what it shows with the state behind it. Rig adds a wait for exposure to WindowRig, so
// positions and visibility are settled before a test body reads them. Tests then trigger menu
// actions, send keys and clicks, or call the send-timer slot directly in place of waiting for a
// tick. The closing tests first ask the form to close and then let runUntilExit measure how long
// the end takes. One test builds state, form and terminal by hand, because the order of
// destruction is what it checks.
struct Rig : zm::test::WindowRig {
    Rig() { QVERIFY(QTest::qWaitForWindowExposed(form.get())); }
    // Runs the event loop until the application is asked to end; returns the ms it took.
    qint64 runUntilExit(int limitMs)
    {
        QEventLoop loop;
        // Stands in for quitting the application: it ends just this local loop with code 0, so the
        // QApplication stays usable for the tests that follow.
        form->setQuitFunction([&loop] { loop.exit(0); });
        // Without the watchdog a form that never asks to quit would hang the whole test run. It
        // ends the loop with code 1, which tells a timeout from a real exit.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
        watchdog.start(limitMs);
        QElapsedTimer clock;
        clock.start();
        const int rc = loop.exec();
        // -1 means the limit passed first; callers check for ms >= 0 before they judge the time
        // itself.
        return rc == 0 ? clock.elapsed() : -1;
    }
};

} // namespace

class TestConfForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void window_titleSizeAndStartState();
    void statusBar_panelsAndPlacedControls();
    void voltageSpin_takesTheComboBoxPlace();
    void tabOrder_followsTheLayout();
    void firstTick_showsDisconnected();
    void terminalDestroyedFirst_windowTicksAndClosesWithoutIt();
    void modelMenu_reshapesWindowAndBackRestoresDefaults();
    void modelMenu_sameModelChangesNothing();
    void undo_keepsTheZM21ListKeptUnderEveryStation();
    void closing_data();
    void closing();
    void closeForSignal_endsWhileTheSendTimerIsHeld();
    void about_showsPlainTextBox();
    void recentFilesMenu_opensInTheWindowAndLoadsThePickedEntry();
    void stop_escOnlyWhileTheWindowIsGreyed();
};

void TestConfForm::window_titleSizeAndStartState()
{
    Rig rig;
    TConfForm &f = *rig.form;
    QCOMPARE(f.windowTitle(), QStringLiteral("Конфигуратор модемов ТАРН серии ЗМ"));
    // Sized by its content, which it never leaves: about the original's
    // 578 × 424 client area at the default font.
    QCOMPARE(f.minimumSize(), f.maximumSize());
    QVERIFY2(f.width() >= 500 && f.width() <= 800, qPrintable(QString::number(f.width())));
    QVERIFY2(f.centralWidget()->height() >= 330 && f.centralWidget()->height() <= 560,
             qPrintable(QString::number(f.centralWidget()->height())));
    QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!f.ExitCommandModeButton->isVisible());
    QCOMPARE(rig.window().status(), QStringLiteral("Модем не подключен"));
    QVERIFY(f.StatusLabel->isReadOnly());
    QCOMPARE(f.state().Params.ModemType(), QByteArray("ZM-21"));
    QVERIFY(rig.window().isZm21());
    QVERIFY(!f.FilesItem->isEnabled()); // no recent files yet
    QVERIFY(rig.window().recentFiles().isEmpty());
    QVERIFY(!rig.window().terminalAvailable()); // no port open
    // The captions as shown: the mnemonic markers are not part of them.
    QStringList menus;
    for (QAction *a : f.menuBar()->actions())
        menus << QString(a->text()).replace(QRegularExpression(QStringLiteral("&(.)")),
                                            QStringLiteral("\\1"));
    QCOMPARE(menus, (QStringList{" Файл ", " Последние файлы ", " Порт ", " Модем ", " Терминал ",
                                 " О программе "}));
    QStringList buttons;
    for (QPushButton *b : {f.ButtonReset, f.ButtonRead, f.ButtonWrite, f.ExitCommandModeButton})
        buttons << QString(b->text()).replace(QRegularExpression(QStringLiteral("&(.)")),
                                              QStringLiteral("\\1"));
    QCOMPARE(buttons, (QStringList{"Установить заводскую", "Прочитать", "Записать", "Отключить модем"}));
    QCOMPARE(f.CommPorts->actions().value(0) ? f.CommPorts->actions().value(0)->text() : QString(),
             QStringLiteral("Отключен"));
}

void TestConfForm::statusBar_panelsAndPlacedControls()
{
    Rig rig;
    TConfForm &f = *rig.form;
    // The status field and the progress bar are children of their panels, so their positions count
    // from the panel's corner and they must be exactly as wide as it is.
    QCOMPARE(f.StatusLabel->parentWidget(), static_cast<QWidget *>(f.Panels[7]));
    QCOMPARE(f.WriteProgress->parentWidget(), static_cast<QWidget *>(f.Panels[8]));
    QCOMPARE(f.StatusLabel->width(), f.Panels[7]->width());
    QCOMPARE(f.WriteProgress->width(), f.Panels[8]->width());
    QCOMPARE(f.StatusLabel->y(), 2);
    // Entry 4 is a placeholder that the loop skips: that panel names the modem model and is
    // checked in firstTick_showsDisconnected.
    const QStringList texts{"Порт:", "Не выбран", "", "Тип модема:", "", "", "Состояние:", "", ""};
    // The running sum of the actual widths is where the next panel must begin. With widths of 40
    // and 90, say, the first three panels must start at 0, 40 and 130, so a gap or an overlap
    // fails.
    int x = 0;
    for (int i = 0; i < 9; ++i) {
        // In design order, side by side, each at least its design width.
        QCOMPARE(f.Panels[i]->x(), x);
        QVERIFY(f.Panels[i]->width() >= TConfForm::kPanelWidths[i]);
        if (i != 4)
            QCOMPARE(f.Panels[i]->text(), texts[i]);
        x += f.Panels[i]->width();
    }
    // A longer text widens its panel, and the window with it.
    const int before = f.Panels[1]->width();
    // Layout follows a text change through posted events, so the new width is waited for and not
    // read at once.
    f.Panels[1]->setText(QStringLiteral("zmsim-demo-with-a-long-name 9600-8N1"));
    QTRY_VERIFY(f.Panels[1]->width() >= f.Panels[1]->fontMetrics().horizontalAdvance(f.Panels[1]->text()));
    QVERIFY(f.Panels[1]->width() > before);
    QTRY_VERIFY(f.StatusBar->geometry().right() < f.width());
}

// Tab from the first control: the radio station row, the serial interface,
// the modem commands below it, then the protocol column, and round again.
void TestConfForm::tabOrder_followsTheLayout()
{
    Rig rig;
    TConfForm &f = *rig.form;
    f.activateWindow();
    // A widget gets the keyboard focus only in an active window; without this wait hasFocus could
    // stay false and the Tab keys would go nowhere.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.VoltageInput->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.VoltageInput->hasFocus());
    // The order of this list is the expected Tab order. It names controls that may be hidden or
    // disabled in the start state too; those are filtered out further down.
    const QList<QWidget *> named{f.VoltageInput, f.VoltageOutput,   f.SpeedRadiochannel, f.StartUpTimeEdit,
                                 f.SelectUART,   f.SpeedUART,       f.ParityControl,     f.AutoRTSCTS,
                                 f.ButtonReset,  f.ButtonRead,      f.ButtonWrite,       f.ExchangeMode,
                                 f.FrameSizeBox, f.AddressExchange, f.AddressStringGrid};
    // The control a focused widget belongs to (a radio button to its group).
    auto owner = [&named](QWidget *w) -> QString {
        // Climbs from the focused widget to the nearest named control. A stop on anything else is
        // recorded as "(outside)", so a stray control in the chain shows up in the comparison.
        for (; w; w = w->parentWidget()) {
            if (named.contains(w))
                return w->objectName();
        }
        return QStringLiteral("(outside)");
    };
    QStringList visited{owner(QApplication::focusWidget())};
    // A control may take more than one stop (a spin box and its edit).
    for (int i = 0; i < 3 * named.size() && (visited.size() == 1 || visited.last() != visited.first()); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString now = owner(QApplication::focusWidget());
        // Several stops in a row within one control count as one entry.
        if (now != visited.last())
            visited << now;
    }
    QStringList expected;
    // Every control the operator can use now (ZM-21 "cо всеми" leaves the address list unused).
    for (QWidget *w : named) {
        if (w->isVisibleTo(&f) && w->isEnabled())
            expected << w->objectName();
    }
    // Guards the filter above: if it dropped nearly everything, the comparison would prove little.
    QVERIFY(expected.contains(QStringLiteral("ButtonRead")));
    // A full round ends on the control it began with, so the expected list repeats its first name.
    expected << expected.first();
    // Joined into one string so that a failure prints both orders whole, not just the first index
    // that differs.
    QCOMPARE(visited.join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
}

void TestConfForm::voltageSpin_takesTheComboBoxPlace()
{
    // The ZM-23 spin edit takes the ZM-21 combo box's place.
    Rig rig;
    TConfForm &f = *rig.form;
    // Read before the switch, while the combo box is still shown and laid out; afterwards it is
    // hidden and the layout no longer places it.
    const QPoint comboPlace = f.VoltageOutput->pos();
    f._ZM23->trigger();
    QTRY_VERIFY(f.VoltageOutputSpin->isVisible());
    QVERIFY(!f.VoltageOutput->isVisible());
    QTRY_COMPARE(f.VoltageOutputSpin->pos(), comboPlace);
}

void TestConfForm::firstTick_showsDisconnected()
{
    Rig rig;
    rig.form->OnModemSendTimer();
    zm::test::Window window = rig.window();
    QCOMPARE(window.status(), QStringLiteral("Модем отключен"));
    QCOMPARE(window.statusColour(), QColor(128, 0, 0));
    QCOMPARE(window.modelShown(), QStringLiteral("ZM-21    - - -"));
    QCOMPARE(window.portShown(), QStringLiteral("Не выбран"));
    QVERIFY(!window.progressShown());
}

// The program's own teardown order (main.cpp): shutdown, the terminal window,
// then the main window, whose destructor shuts down again. A window that kept
// the terminal's address would write into freed memory there; the
// AddressSanitizer run (scripts/sanitize.sh) reports that.
void TestConfForm::terminalDestroyedFirst_windowTicksAndClosesWithoutIt()
{
    ProgramState state;
    auto form = std::make_unique<TConfForm>(state);
    auto terminal = std::make_unique<TTerminalForm>(form.get(), state.Terminal);
    form->setTerminal(terminal.get());
    form->shutdown();
    terminal.reset();
    form->OnModemSendTimer();
    QCOMPARE(zm::test::Window(*form).status(), QStringLiteral("Модем отключен"));
    form.reset();
}

void TestConfForm::modelMenu_reshapesWindowAndBackRestoresDefaults()
{
    Rig rig;
    TConfForm &f = *rig.form;
    zm::test::Window window = rig.window();
    f.SpeedUART->setCurrentIndex(3);
    window.chooseZm23();
    QCOMPARE(f.state().Params.ModemType(), QByteArray("ZM-23"));
    QVERIFY(window.isZm23() && !window.isZm21());
    QVERIFY(f.VoltageOutputSpin->isVisible());
    QVERIFY(!f.VoltageOutput->isVisible());
    QVERIFY(!f.VoltageInput->isEnabled());
    QVERIFY(!f.SelectUART->isEnabled());
    QCOMPARE(f.SelectUART->itemIndex(), 1);
    QVERIFY(!f.ParityControl->isEnabled());
    QVERIFY(!f.FrameSizeBox->isEnabled());
    QVERIFY(f.AutoRTSCTS->isEnabled());
    QCOMPARE(f.AddressStringGrid->columnCount(), 2);
    QCOMPARE(f.SpeedUART->currentText(), QStringLiteral("9600"));

    window.chooseZm21();
    QCOMPARE(f.state().Params.ModemType(), QByteArray("ZM-21"));
    QVERIFY(f.VoltageOutput->isVisible());
    QVERIFY(!f.VoltageOutputSpin->isVisible());
    QCOMPARE(f.SpeedUART->currentText(), QStringLiteral("9600"));
    QCOMPARE(f.SpeedRadiochannel->currentText(), QStringLiteral("1200"));
    QCOMPARE(f.VoltageInput->currentIndex(), 0);
    QCOMPARE(f.VoltageOutput->currentIndex(), 0);
    QCOMPARE(f.FrameSizeBox->currentText(), QStringLiteral("250"));
    QCOMPARE(f.ExchangeMode->itemIndex(), 0);
    QCOMPARE(f.SelectUART->itemIndex(), 1);
    QCOMPARE(f.ParityControl->itemIndex(), 0);
    QCOMPARE(f.AutoRTSCTS->checkState(), Qt::Unchecked);
    QVERIFY(f.VoltageInput->isEnabled() && f.SelectUART->isEnabled() && f.ParityControl->isEnabled());
    QCOMPARE(f.AddressStringGrid->columnCount(), 1);
}

// The addresses kept while the modem exchanges with every station come
// back with the list, as the radio group's own switching keeps them.
void TestConfForm::undo_keepsTheZM21ListKeptUnderEveryStation()
{
    Rig rig;
    TConfForm &f = *rig.form;
    ParamSet &params = f.state().Params;
    const QByteArray text("*A#5#17");
    const unsigned length = static_cast<unsigned>(text.size());
    params.AddressParam->ParseText(text.constData(), &length);
    f.workGuard()->settle();
    zm::test::Window window = rig.window();
    window.chooseAllStations();
    QCOMPARE(params.AddressParam->GetCommand(), QByteArray("*A#000"));
    QVERIFY(!window.addressListEditable());

    f.workGuard()->undo();
    QCOMPARE(params.AddressParam->GetCommand(), QByteArray("*A#5#17"));
    QVERIFY(window.addressListEditable());
    QVERIFY(!window.withAllStations());

    f.workGuard()->redo();
    QCOMPARE(params.AddressParam->GetCommand(), QByteArray("*A#000"));
    QVERIFY(!window.addressListEditable());
    QVERIFY(window.withAllStations());
    // Switched back by hand, the list is still there.
    window.chooseListedStations();
    QCOMPARE(params.AddressParam->GetCommand(), QByteArray("*A#5#17"));
}

void TestConfForm::modelMenu_sameModelChangesNothing()
{
    Rig rig;
    TConfForm &f = *rig.form;
    TModemParam *before = f.state().Params.param(Slot::SerialSpeed);
    f.state().Params.param(Slot::SerialSpeed)->SelectByCode(3);
    rig.window().chooseZm21();
    QCOMPARE(f.state().Params.param(Slot::SerialSpeed), before);
    QCOMPARE(f.state().Params.param(Slot::SerialSpeed)->GetCommand(), QByteArray("*B3"));
}

void TestConfForm::closing_data()
{
    QTest::addColumn<bool>("viaMenu");
    QTest::newRow("close button") << false;
    QTest::newRow("menu Выход") << true;
}

void TestConfForm::closing()
{
    QFETCH(bool, viaMenu);
    Rig rig;
    TConfForm &f = *rig.form;
    if (viaMenu)
        rig.window().exit();
    else
        QVERIFY(!f.close()); // the window refuses to close at once
    QVERIFY(f.isVisible());
    QVERIFY(f.state().Dialogue.Closing);
    QCOMPARE(f.state().Dialogue.PendingCode, 64);
    const qint64 ms = rig.runUntilExit(2000);
    QVERIFY2(ms >= 0, "the application did not end");
    QVERIFY2(ms <= 700, qPrintable(QString::number(ms)));
}

// Should anything hold the send timer once closing has begun (closing starts
// it again for a box open at the signal), the tick that ends the program never
// comes; a signal still ends it, within its time.
void TestConfForm::closeForSignal_endsWhileTheSendTimerIsHeld()
{
    Rig rig;
    TConfForm &f = *rig.form;
    f.closeForSignal();
    // Must come after closeForSignal, which may start the timer again; stopped earlier, it could
    // be running by now and end the program by the ordinary way.
    f.stopSendTimer();
    QVERIFY(f.state().Dialogue.Closing);
    QVERIFY(!f.sendTimer()->isActive());
    const qint64 ms = rig.runUntilExit(TConfForm::kSignalEndMs + 3000);
    QVERIFY2(ms >= 0, "the application did not end");
    // The lower bound shows that the signal's own deadline ended the program, not a tick. The 100
    // ms allow for the clock starting a little after closeForSignal and for a timer that fires
    // slightly early.
    QVERIFY2(ms >= TConfForm::kSignalEndMs - 100, qPrintable(QString::number(ms)));
}

void TestConfForm::about_showsPlainTextBox()
{
    Rig rig;
    QString text;
    QString title;
    Qt::TextFormat format = Qt::AutoText;
    // The box is modal and AboutItemClick does not return until it is closed, so it has to be read
    // and dismissed from a timer that runs in the box's own event loop.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, rig.form.get(), [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the box is read, so a further timeout cannot visit it a second time while
        // it is closing.
        poll.stop();
        text = box->text();
        title = box->windowTitle();
        format = box->textFormat();
        box->accept();
    });
    poll.start();
    rig.form->AboutItemClick();
    QCOMPARE(title, QStringLiteral("О программе"));
    // Plain text keeps the leading spaces that place the lines; rich text would collapse them.
    QCOMPARE(format, Qt::PlainText);
    const QStringList lines = text.split('\n');
    QCOMPARE(lines.mid(0, 7), (QStringList{" Конфигуратор модемов серии ЗМ", "              (версия 1.4)", "",
                                           "Поддерживаемые модемы:", "ЗМ-21     (версии 1.4 и ниже)",
                                           "ЗМ-23     (версии 1.8)", ""}));
    // The last two lines are only counted; their wording is not compared.
    QCOMPARE(lines.size(), 9);
}

void TestConfForm::recentFilesMenu_opensInTheWindowAndLoadsThePickedEntry()
{
    Rig rig;
    TConfForm &f = *rig.form;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zm23.cfg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ZM-23\r\n*B4\r\n*R4\r\n*G20\r\n*V1\r\n*M1\r\n*F0\r\n*T3\r\n" +
               zm::cp1251("Список разрешенных адресов:") + "\r\nA7:4 ");
    file.close();
    f.configCommands()->AddRecentFile(path);
    QVERIFY(f.FilesItem->isEnabled());
    QVERIFY(f.FilesItem->menuAction()->isEnabled());

    // As the operator does it: click the entry in the menu bar, then the file.
    QMenuBar *bar = f.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(f.FilesItem->menuAction()).center());
    QTRY_VERIFY(f.FilesItem->isVisible());
    QAction *entry = f.FilesItem->actions().value(0);
    QVERIFY(entry);
    QCOMPARE(entry->text(), path);
    QTest::mouseClick(f.FilesItem, Qt::LeftButton, {}, f.FilesItem->actionGeometry(entry).center());
    QTRY_COMPARE(f.state().Params.ModemType(), QByteArray("ZM-23"));
    QVERIFY(rig.window().isZm23());
    QCOMPARE(f.SpeedUART->currentText(), QStringLiteral("57600")); // code 4
    QCOMPARE(f.state().Params.param(Slot::SerialSpeed)->GetCommand(), QByteArray("*B4"));
    QCOMPARE(f.state().Params.AddressParam->GetCommand(), QByteArray("A7:4 "));
    QVERIFY(!f.FilesItem->isVisible());
}

// Esc stops an operation only while it greys the window: otherwise the key
// stays with the controls (an editor's Esc cancels typing).
void TestConfForm::stop_escOnlyWhileTheWindowIsGreyed()
{
    Rig rig;
    TConfForm &f = *rig.form;
    zm::OperationView *view = f.operationView();
    f.showOperation(QStringLiteral("осталось 5 с"), true);
    QVERIFY(view->stopButton()->isVisible());
    QVERIFY(!view->stopShortcut()->isEnabled());
    QCOMPARE(rig.window().progressText(), QStringLiteral("осталось 5 с"));
    f.setMainWindowEnabled(false);
    f.showOperation(QStringLiteral("осталось 5 с"), true);
    QVERIFY(view->stopShortcut()->isEnabled());
    QVERIFY(view->stopButton()->isEnabled());
    f.showOperation(QString(), false);
    QVERIFY(!view->stopShortcut()->isEnabled());
    QVERIFY(view->stopButton()->isHidden());
    QVERIFY(!rig.window().progressTextShown());
    f.setMainWindowEnabled(true);
}

QTEST_MAIN(TestConfForm)
#include "tst_confform.moc"
