// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ConfForm.h"

#include "app/CompareCommands.h"
#include "app/ConfigFileCommands.h"
#include "app/ParamViews.h"
#include "comm/CommDevice.h"
#include "comm/PortMenu.h"
#include "comm/SerialDevice.h"
#include "core/Cp1251.h"
#include "core/TerminalMessage.h"
#include "dialogue/OutcomeText.h"
#include "terminal/TerminalForm.h"
#include "widgets/FitText.h"
#include "widgets/RadioGroup.h"
#include "widgets/SpinEdit.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>

namespace {

constexpr int kStatusBarHeight = 22;

QLabel *makeLabel(const QString &text, QWidget *parent, int x, int y, int w = 200)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(x, y, w, 16);
    zm::fitCaption(label);
    return label;
}

QComboBox *makeCombo(QWidget *parent, const char *name, int x, int y, int w)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(false);
    combo->setGeometry(x, y, w, 22);
    return combo;
}

} // namespace

TConfForm::TConfForm(ProgramState &state, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint)
    , m_state(state)
    , m_guiPrompter(std::make_unique<zm::GuiPrompter>(this))
    , m_prompter(m_guiPrompter.get())
{
    setObjectName(QStringLiteral("ConfForm"));
    setWindowTitle(QStringLiteral("Конфигуратор модемов ТАРН серии ЗМ"));

    buildMenus();
    buildControls();
    buildStatusBar();
    buildKeyboard();

    ModemSendTimer = new QTimer(this);
    ModemSendTimer->setObjectName(QStringLiteral("ModemSendTimer"));
    ModemSendTimer->setInterval(333);
    // A coarse timer would round 333 ms down to 325 and shorten every tick-counted time.
    ModemSendTimer->setTimerType(Qt::PreciseTimer);
    connect(ModemSendTimer, &QTimer::timeout, this, &TConfForm::OnModemSendTimer);

    CommDevice = new TCommDevice(this);
    CommDevice->SetDeviceName(QByteArrayLiteral("COM1"));
    CommDevice->SetBaudRate(9600);
    CommDevice->SetReadTimeout(1000);
    CommDevice->SetWriteTimeout(1000);
    CommDevice->SetRxBufferSize(16384);
    CommDevice->SetTxBufferSize(16384);

    m_controls.VoltageInput = VoltageInput;
    m_controls.VoltageOutput = VoltageOutput;
    m_controls.VoltageOutputSpin = VoltageOutputSpin;
    m_controls.SpeedRadiochannel = SpeedRadiochannel;
    m_controls.StartUpTimeEdit = StartUpTimeEdit;
    m_controls.SelectUART = SelectUART;
    m_controls.SpeedUART = SpeedUART;
    m_controls.AutoRTSCTS = AutoRTSCTS;
    m_controls.ParityControl = ParityControl;
    m_controls.ExchangeMode = ExchangeMode;
    m_controls.FrameSizeBox = FrameSizeBox;
    m_controls.AddressExchange = AddressExchange;
    m_controls.AddressStringGrid = AddressStringGrid;
    m_controls.ZM21Item = _ZM21;
    m_controls.ZM23Item = _ZM23;

    m_state.Params.setPrompter(m_prompter);
    m_views = new zm::ParamViews(m_state.Params, m_controls, this);

    m_dialogue = std::make_unique<ModemDialogue>(m_state.Dialogue, m_state.Params, *this, *m_prompter);

    m_config = new zm::ConfigFileCommands(
        FilesItem, this, m_state.Params, [this] { return m_state.Dialogue.CommandMode; }, m_prompter, this);
    connect(Item_Open, &QAction::triggered, m_config, &zm::ConfigFileCommands::Item_OpenClick);
    connect(Item_Save, &QAction::triggered, m_config, &zm::ConfigFileCommands::Item_SaveClick);
    m_compare = new zm::CompareCommands(
        MenuItem, Item_Exit, this, m_state.Params, m_state.Dialogue,
        [this]() -> ModemDialogue & { return *m_dialogue; }, [this] { return m_prompter; });

    // Fixed client area; the menu bar sits above it.
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

TConfForm::~TConfForm()
{
    shutdown();
    DestroyParams(m_state.Params);
    m_state.Params.setPrompter(nullptr);
}

void TConfForm::setPrompter(zm::IPrompter *prompter)
{
    m_prompter = prompter ? prompter : m_guiPrompter.get();
    m_state.Params.setPrompter(m_prompter);
    m_dialogue = std::make_unique<ModemDialogue>(m_state.Dialogue, m_state.Params, *this, *m_prompter);
    if (m_config)
        m_config->setPrompter(m_prompter);
    if (m_serial) {
        m_dialogue->setLine(m_serial.get());
        m_serial->SetPrompter(m_prompter);
    }
}

void TConfForm::setTerminal(TTerminalForm *terminal)
{
    m_terminal = terminal;
}

void TConfForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    MenuItem = bar->addMenu(QStringLiteral(" &Файл "));
    Item_Open = MenuItem->addAction(QStringLiteral("Открыть конфигурацию"));
    Item_Save = MenuItem->addAction(QStringLiteral("Сохранить конфигурацию"));
    Item_Exit = MenuItem->addAction(QStringLiteral("Выход"));
    connect(Item_Exit, &QAction::triggered, this, &TConfForm::Item_ExitClick);

    FilesItem = bar->addMenu(QStringLiteral(" По&следние файлы "));
    // Enabled (menu and entry together) once the recent-files list is loaded.
    FilesItem->setEnabled(false);
    FilesItem->menuAction()->setEnabled(false);
    CommPorts = bar->addMenu(QStringLiteral(" &Порт "));

    Modems = bar->addMenu(QStringLiteral(" &Модем "));
    auto *models = new QActionGroup(this);
    models->setExclusive(true);
    _ZM21 = Modems->addAction(QStringLiteral("ЗМ-21"));
    _ZM23 = Modems->addAction(QStringLiteral("ЗМ-23"));
    for (QAction *a : {_ZM21, _ZM23}) {
        a->setCheckable(true);
        models->addAction(a);
    }
    _ZM21->setChecked(true);
    // triggered fires for the operator's choice only, not for setChecked.
    connect(_ZM21, &QAction::triggered, this, &TConfForm::ModemZM21Click);
    connect(_ZM23, &QAction::triggered, this, &TConfForm::ModemZM23Click);

    Terminal = bar->addAction(QStringLiteral(" &Терминал "));
    AboutItem = bar->addAction(QStringLiteral(" О п&рограмме "));
    connect(AboutItem, &QAction::triggered, this, &TConfForm::AboutItemClick);
}

void TConfForm::buildControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    // The window has a fixed size, like the modem tools engineers know; a
    // compact font keeps every caption whole in it.
    QFont compact = font();
    compact.setPointSize(8);
    setFont(compact);

    // Radio station interface: four settings side by side.
    GroupBox_Analog = new QGroupBox(QStringLiteral("Интерфейс радиостанции"), client);
    GroupBox_Analog->setGeometry(6, 4, 566, 100);
    makeLabel(QStringLiteral("Входное напряжение, мВ"), GroupBox_Analog, 10, 22, 180);
    VoltageInput = makeCombo(GroupBox_Analog, "VoltageInput", 10, 38, 180);
    makeLabel(QStringLiteral("Выходное напряжение, мВ"), GroupBox_Analog, 10, 64, 180);
    VoltageOutput = makeCombo(GroupBox_Analog, "VoltageOutput", 10, 80, 180);
    VoltageOutputSpin = new zm::SpinEdit(GroupBox_Analog);
    VoltageOutputSpin->setObjectName(QStringLiteral("VoltageOutputSpin"));
    VoltageOutputSpin->setGeometry(10, 80, 177, 22);
    VoltageOutputSpin->hide();
    makeLabel(QStringLiteral("Скорость обмена, бит/с"), GroupBox_Analog, 204, 22, 140);
    SpeedRadiochannel = makeCombo(GroupBox_Analog, "SpeedRadiochannel", 204, 38, 120);
    makeLabel(QStringLiteral("Время включения, мсек"), GroupBox_Analog, 352, 22, 200);
    StartUpTimeEdit = new zm::SpinEdit(GroupBox_Analog);
    StartUpTimeEdit->setObjectName(QStringLiteral("StartUpTimeEdit"));
    StartUpTimeEdit->setGeometry(352, 38, 200, 22);

    // Serial interface.
    GroupBox_Speed = new QGroupBox(QStringLiteral("Последовательный интерфейс"), client);
    GroupBox_Speed->setGeometry(6, 108, 262, 194);
    SelectUART = new zm::RadioGroup(GroupBox_Speed);
    SelectUART->setObjectName(QStringLiteral("SelectUART"));
    SelectUART->setGeometry(8, 18, 118, 66);
    makeLabel(QStringLiteral("Скорость обмена, бит/с"), GroupBox_Speed, 132, 22, 128);
    SpeedUART = makeCombo(GroupBox_Speed, "SpeedUART", 132, 38, 122);
    AutoRTSCTS = new QCheckBox(GroupBox_Speed);
    AutoRTSCTS->setObjectName(QStringLiteral("AutoRTSCTS"));
    AutoRTSCTS->setTristate(true);
    AutoRTSCTS->setCheckState(Qt::PartiallyChecked);
    AutoRTSCTS->setGeometry(12, 172, 240, 18);
    ParityControl = new zm::RadioGroup(GroupBox_Speed);
    ParityControl->setObjectName(QStringLiteral("ParityControl"));
    ParityControl->setGeometry(8, 88, 246, 80);

    // Protocol: exchange mode, frame length, exchange permission, address list.
    GroupBox1 = new QGroupBox(QStringLiteral("Протокол"), client);
    GroupBox1->setGeometry(274, 108, 298, 292);
    ExchangeMode = new zm::RadioGroup(GroupBox1);
    ExchangeMode->setObjectName(QStringLiteral("ExchangeMode"));
    ExchangeMode->setGeometry(8, 18, 150, 66);
    makeLabel(QStringLiteral("Длина кадра, байт"), GroupBox1, 8, 90, 150);
    FrameSizeBox = makeCombo(GroupBox1, "FrameSizeBox", 8, 106, 150);
    AddressExchange = new zm::RadioGroup(GroupBox1);
    AddressExchange->setObjectName(QStringLiteral("AddressExchange"));
    AddressExchange->setGeometry(8, 138, 150, 66);
    // Until a model binds it, the permission group shows the two choices it
    // always stands for (the ZM-23 model later fills it with the same texts).
    AddressExchange->setTitle(QStringLiteral("Разрешение обмена"));
    AddressExchange->setItems({QStringLiteral("cо всеми"), QStringLiteral("c адресным листом")});
    AddressExchange->setItemIndex(0);
    for (zm::RadioGroup *group : {SelectUART, ParityControl, ExchangeMode, AddressExchange}) {
        if (QLayout *l = group->layout())
            l->setContentsMargins(6, 4, 2, 2);
    }
    AddressStringGrid = new QTableWidget(10, 1, GroupBox1);
    AddressStringGrid->setObjectName(QStringLiteral("AddressStringGrid"));
    AddressStringGrid->setGeometry(164, 18, 128, 266);
    AddressStringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AddressStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AddressStringGrid->verticalHeader()->hide();
    AddressStringGrid->verticalHeader()->setMinimumSectionSize(10);
    AddressStringGrid->verticalHeader()->setDefaultSectionSize(19);
    AddressStringGrid->setColumnWidth(0, 124);

    // Modem configuration commands.
    GroupBox_config = new QGroupBox(QStringLiteral("Конфигурация модема"), client);
    GroupBox_config->setGeometry(6, 304, 262, 96);
    ButtonReset = new QPushButton(QStringLiteral("&Установить заводскую"), GroupBox_config);
    ButtonReset->setGeometry(34, 18, 194, 23);
    ButtonRead = new QPushButton(QStringLiteral("Про&читать"), GroupBox_config);
    ButtonRead->setGeometry(34, 44, 194, 23);
    ButtonWrite = new QPushButton(QStringLiteral("&Записать"), GroupBox_config);
    ButtonWrite->setGeometry(34, 70, 194, 23);
    ExitCommandModeButton = new QPushButton(QStringLiteral("&Отключить модем"), GroupBox_config);
    ExitCommandModeButton->setGeometry(34, 70, 194, 23);
    ExitCommandModeButton->hide();
    connect(ButtonRead, &QPushButton::clicked, this, [this] { m_dialogue->ButtonReadClick(); });
    connect(ButtonReset, &QPushButton::clicked, this, [this] { m_dialogue->ButtonResetClick(); });
    connect(ButtonWrite, &QPushButton::clicked, this, [this] {
        m_dialogue->ButtonWriteParametrsClick();
        m_compare->AfterWriteClick();
    });
    connect(ExitCommandModeButton, &QPushButton::clicked, this,
            [this] { m_dialogue->ExitCommandModeButtonClick(); });

    StatusLabel = new QLineEdit(QStringLiteral("Модем не подключен"), client);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setReadOnly(true);
    StatusLabel->setToolTip(QStringLiteral("Состояние модема"));
    QFont bold = StatusLabel->font();
    bold.setBold(true);
    StatusLabel->setFont(bold);
    StatusLabel->setFocusPolicy(Qt::NoFocus);
    showStatus(StatusLabel->text(), zm::StatusColour{0, 128, 0});
    StatusLabel->hide();

    WriteProgress = new QProgressBar(client);
    WriteProgress->setObjectName(QStringLiteral("WriteProgress"));
    WriteProgress->setRange(0, 100);
    WriteProgress->setTextVisible(false);
    WriteProgress->hide();
}

// Every command without the mouse: the menu-bar entries and the buttons carry
// mnemonics (Alt and the underlined letter, each letter once in the window),
// F10 opens the first menu, Tab walks the controls in the order they are laid
// out (the radio station row, the serial interface and the modem commands
// below it, then the protocol column) and Enter presses a focused button as
// Space does. The port is picked from its menu with Alt+П and the arrows.
void TConfForm::buildKeyboard()
{
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setObjectName(QStringLiteral("MenuBarShortcut"));
    connect(f10, &QShortcut::activated, this, [this] {
        if (menuBar()->isEnabled())
            menuBar()->setActiveAction(MenuItem->menuAction());
    });
    ButtonReset->setObjectName(QStringLiteral("ButtonReset"));
    ButtonRead->setObjectName(QStringLiteral("ButtonRead"));
    ButtonWrite->setObjectName(QStringLiteral("ButtonWrite"));
    ExitCommandModeButton->setObjectName(QStringLiteral("ExitCommandModeButton"));
    for (QPushButton *button : {ButtonReset, ButtonRead, ButtonWrite, ExitCommandModeButton})
        button->setAutoDefault(true);
    // The arrows move in the address list; Tab leaves it.
    AddressStringGrid->setTabKeyNavigation(false);
    m_tabOrder = {
        VoltageInput,    VoltageOutput,    VoltageOutputSpin,     SpeedRadiochannel, StartUpTimeEdit,
        SelectUART,      SpeedUART,        ParityControl,         AutoRTSCTS,        ButtonReset,
        ButtonRead,      ButtonWrite,      ExitCommandModeButton, ExchangeMode,      FrameSizeBox,
        AddressExchange, AddressStringGrid};
}

// The radio groups get new buttons whenever a model binds them, which Qt
// would put at the end of the focus chain: Tab is therefore led by the list
// above rather than by the chain.
bool TConfForm::focusNextPrevChild(bool next)
{
    qsizetype at = -1;
    for (QWidget *w = QApplication::focusWidget(); w && at < 0; w = w->parentWidget())
        at = m_tabOrder.indexOf(w);
    if (at < 0)
        return QMainWindow::focusNextPrevChild(next);
    const qsizetype n = m_tabOrder.size();
    for (qsizetype step = 1; step < n; ++step) {
        QWidget *control = m_tabOrder[(at + (next ? step : n - step)) % n];
        if (!control->isVisibleTo(this) || !control->isEnabled())
            continue;
        QWidget *target = nullptr;
        if (control->focusPolicy() & Qt::TabFocus) {
            target = control;
        } else {
            // A radio group: its ticked button, or else the first one.
            const auto buttons = control->findChildren<QAbstractButton *>();
            for (QAbstractButton *b : buttons) {
                if (!b->isVisibleTo(this) || !b->isEnabled())
                    continue;
                if (!target || b->isChecked())
                    target = b;
                if (b->isChecked())
                    break;
            }
        }
        if (!target)
            continue;
        target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QMainWindow::focusNextPrevChild(next);
}

void TConfForm::buildStatusBar()
{
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setFixedHeight(kStatusBarHeight);
    setStatusBar(StatusBar);
    // The panel widths are fixed; a slightly smaller face keeps the labels whole in them.
    QFont small = font();
    small.setPointSizeF(7.5);
    StatusBar->setFont(small);
    static const char *const texts[9] = {"Порт:",      "Не выбран", "", "Тип модема:", "", "",
                                         "Состояние:", "",          ""};
    int x = 0;
    for (int i = 0; i < 9; ++i) {
        // Panels are placed by hand: their widths are part of the window's design.
        auto *panel = new QLabel(QString::fromUtf8(texts[i]), StatusBar);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        panel->setGeometry(x, 0, kPanelWidths[i], kStatusBarHeight);
        panel->setTextFormat(Qt::PlainText);
        if (i == 1 || i == 4)
            panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(1);
        Panels[i] = panel;
        x += kPanelWidths[i];
    }
}

void TConfForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TConfForm::FormShow()
{
    m_state.Dialogue.CommandMode = false;

    m_serial = std::make_unique<TSerialDevice>(
        CommDevice, [this](char *data, unsigned *length) { m_dialogue->ParseReply(data, length); });
    // The menu's view goes with the port manager.
    new zm::PortMenu(*m_serial, CommPorts, Terminal, Panels[1], m_serial.get());
    m_state.SerialDevice = m_serial.get();
    m_serial->SetOnPortChange([this](bool reopened) { m_dialogue->OnPortChange(reopened); });
    m_serial->SetOnPortOpened([this] { m_dialogue->OnPortOpened(); });
    m_serial->SetOnPortLost([this] { m_dialogue->OnPortLost(); });
    m_serial->SetPrompter(m_prompter);
    m_serial->SetTerminalSink(m_terminal);
    m_serial->SetIsClosing([this] { return m_state.Dialogue.Closing; });
    m_serial->SetRequestQuit([this] { requestQuit(); });
    m_dialogue->setLine(m_serial.get());
    if (m_terminal)
        m_terminal->setLine(m_serial.get());

    int left = 0;
    for (int i = 0; i < 8; ++i)
        left += kPanelWidths[i];
    const int h = StatusBar->height();
    WriteProgress->setParent(StatusBar);
    WriteProgress->setGeometry(left, 2, kPanelWidths[8], h - 2);
    WriteProgress->setVisible(true);
    StatusLabel->setParent(StatusBar);
    StatusLabel->setGeometry(left - kPanelWidths[7], 2, kPanelWidths[7], h - 2);
    StatusLabel->setVisible(true);

    VoltageOutputSpin->setGeometry(VoltageOutput->x(), VoltageOutput->y(), VoltageOutput->width() - 3,
                                   VoltageOutput->height());

    BuildZM21Params(m_state.Params);
    m_config->LoadRecentFiles();
    ModemSendTimer->setInterval(333);
    m_state.Dialogue.PendingCode = QueryNone;
    ModemSendTimer->start();

    // Opened once the window is on screen, so a failure box has a window to sit on.
    if (!m_startPort.isEmpty()) {
        QTimer::singleShot(0, this, [this] {
            if (m_serial && !m_serial->ChoosePort(m_startPort.toLocal8Bit()))
                m_prompter->message(QStringLiteral("Порт ") + m_startPort + QStringLiteral(" не найден"),
                                    QStringLiteral("Ошибка!"), zm::MsgError);
        });
    }
    // After the port, for the same reason; a file that cannot be taken gets
    // the boxes the menu's open command shows.
    if (!m_startFile.isEmpty())
        QTimer::singleShot(0, this, [this] { m_config->openPath(m_startFile); });
}

void TConfForm::closeEvent(QCloseEvent *event)
{
    if (m_quitRequested) {
        event->accept();
        return;
    }
    ConfFormClose();
    // The window stays; the application ends at the next tick, on the "OK"
    // to "ATO", or when the transmitter has sent it.
    event->ignore();
}

void TConfForm::closingSteps()
{
    m_config->SaveRecentFiles();
    m_dialogue->StartClosing();
}

void TConfForm::closeForSignal()
{
    close();
    QTimer::singleShot(kSignalEndMs, this, [this] {
        if (!m_quitRequested)
            requestQuit();
    });
}

void TConfForm::ConfFormClose()
{
    closingSteps();
}

void TConfForm::Item_ExitClick()
{
    closingSteps();
}

void TConfForm::AboutItemClick()
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("О программе"),
                    QStringLiteral(" Конфигуратор модемов серии ЗМ\n"
                                   "              (версия 1.4)\n"
                                   "\n"
                                   "Поддерживаемые модемы:\n"
                                   "ЗМ-21     (версии 1.4 и ниже)\n"
                                   "ЗМ-23     (версии 1.8)\n"
                                   "\n") +
                        QStringLiteral("zmconf ") + QStringLiteral(ZM_VERSION) + QStringLiteral("\n") +
                        QStringLiteral(ZM_HOMEPAGE),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.adjustSize();
    box.move(frameGeometry().center() - QPoint(box.width() / 2, box.height() / 2));
    box.exec();
}

// The action group has already ticked the item; the model tells whether it changed.
void TConfForm::ModemZM21Click()
{
    SwitchModel(m_state.Params, "ZM-21");
}

void TConfForm::ModemZM23Click()
{
    SwitchModel(m_state.Params, "ZM-23");
}

void TConfForm::OnModemSendTimer()
{
    m_dialogue->OnModemSendTimer();
}

void TConfForm::startSendTimer()
{
    ModemSendTimer->start();
}

void TConfForm::stopSendTimer()
{
    ModemSendTimer->stop();
}

void TConfForm::requestQuit()
{
    // exit() rather than quit(): this window refuses close events while it is
    // waiting for the end, and quit() would ask it again.
    m_quitRequested = true;
    if (m_quit)
        m_quit();
    else
        QCoreApplication::exit(0);
}

void TConfForm::setMainWindowEnabled(bool enabled)
{
    // The menu bar and every control follow; the terminal window does not.
    // Asked on every tick: nothing is touched when nothing changes.
    if (centralWidget()->isEnabledTo(this) == enabled && menuBar()->isEnabledTo(this) == enabled)
        return;
    centralWidget()->setEnabled(enabled);
    menuBar()->setEnabled(enabled);
}

void TConfForm::setModemMenuEnabled(bool enabled)
{
    Modems->setEnabled(enabled);
    Modems->menuAction()->setEnabled(enabled);
}

// The dialogue shows its status on every tick, mostly the same one: the label
// and the bar are only touched when what they show changes, so an idle window
// repaints nothing and resolves no palette.
void TConfForm::showStatus(const QString &text, zm::StatusColour colour)
{
    if (StatusLabel->text() != text)
        StatusLabel->setText(text);
    const QColor wanted(colour.red, colour.green, colour.blue);
    if (m_statusColour == wanted && StatusLabel->testAttribute(Qt::WA_SetPalette))
        return;
    m_statusColour = wanted;
    QPalette pal = StatusLabel->palette();
    pal.setColor(QPalette::Text, wanted);
    StatusLabel->setPalette(pal);
}

void TConfForm::showProgress(bool visible, int position)
{
    if (visible && WriteProgress->value() != position)
        WriteProgress->setValue(position);
    const bool shown = visible && m_shown;
    if (WriteProgress->isHidden() == shown)
        WriteProgress->setVisible(shown);
}

void TConfForm::setModelPanel(const QString &text)
{
    if (Panels[4]->text() != text)
        Panels[4]->setText(text);
}

// The window words what happened in its boxes.
int TConfForm::report(const zm::Outcome &outcome)
{
    return zm::showOutcome(*m_prompter, outcome);
}

void TConfForm::shutdown()
{
    ModemSendTimer->stop();
    if (m_dialogue)
        m_dialogue->setLine(nullptr);
    if (m_terminal)
        m_terminal->setLine(nullptr);
    m_state.SerialDevice = nullptr;
    m_serial.reset();
}
