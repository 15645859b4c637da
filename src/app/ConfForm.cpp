// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ConfForm.h"

#include "app/CompareCommands.h"
#include "app/ConfigFileCommands.h"
#include "app/FindModem.h"
#include "app/OperationView.h"
#include "app/ParamViews.h"
#include "app/SettingMarks.h"
#include "app/StatusLook.h"
#include "app/WorkGuard.h"
#include "comm/CommDevice.h"
#include "comm/PortMenu.h"
#include "comm/SerialDevice.h"
#include "core/Cp1251.h"
#include "core/TerminalMessage.h"
#include "dialogue/DialogueStatus.h"
#include "dialogue/OutcomeText.h"
#include "dialogue/Protocol.h"
#include "terminal/TerminalForm.h"
#include "widgets/BoxCaption.h"
#include "widgets/RadioGroup.h"
#include "widgets/SpinEdit.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace {

QLabel *makeLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QComboBox *makeCombo(QWidget *parent, const char *name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(false);
    // As wide as the longest item, whichever is chosen.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

// A status-bar panel: at least its design width, and wider when its text or
// the control it carries needs more.
class StatusPanel : public QLabel {
public:
    StatusPanel(const QString &text, int designWidth, QWidget *parent)
        : QLabel(text, parent)
        , m_designWidth(designWidth)
    {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return fitted(QLabel::sizeHint()); }
    QSize minimumSizeHint() const override { return fitted(QLabel::minimumSizeHint()); }

private:
    QSize fitted(QSize hint) const
    {
        // The text whole, beside the frame, the indent and the margins.
        const int text = fontMetrics().horizontalAdvance(this->text()) + 2 * frameWidth() +
                         std::max(0, indent()) + 2 * margin() + 1;
        hint.setWidth(std::max({hint.width(), m_designWidth, text}));
        if (layout())
            hint = hint.expandedTo(layout()->minimumSize());
        return hint;
    }
    int m_designWidth;
};

// Puts a control into a status panel, filling it.
void carry(QLabel *panel, QWidget *control)
{
    auto *fill = new QHBoxLayout(panel);
    fill->setContentsMargins(0, 2, 0, 0);
    control->setParent(panel);
    fill->addWidget(control);
    panel->updateGeometry();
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
    setWindowTitle(QCoreApplication::translate("TConfForm", "Конфигуратор модемов ТАРН серии ЗМ"));

    buildMenus();
    buildControls();
    buildStatusBar();
    buildKeyboard();

    m_session = new zm::ModemSession(m_state.Dialogue, m_state.Params, *this, *m_prompter, this);
    // A port that goes away is waited for while the window is open.
    m_session->setWaitForLostPort(true);
    ModemSendTimer = m_session->sendTimer();
    CommDevice = m_session->device();
    connect(m_session, &zm::ModemSession::statusChanged, this, &TConfForm::showStatus);
    connect(m_session, &zm::ModemSession::progressChanged, this, &TConfForm::showProgress);
    connect(m_session, &zm::ModemSession::modelChanged, this, &TConfForm::setModelPanel);
    connect(m_session, &zm::ModemSession::operationChanged, this, &TConfForm::showOperation);
    connect(m_session, &zm::ModemSession::settingsMatchedModem, this, &TConfForm::settingsMatchModem);
    connect(m_session, &zm::ModemSession::mainWindowEnabled, this, &TConfForm::setMainWindowEnabled);
    connect(m_session, &zm::ModemSession::modemMenuEnabled, this, &TConfForm::setModemMenuEnabled);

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
    new zm::SettingMarks(m_state.Params, m_controls, this);

    m_config = new zm::ConfigFileCommands(
        FilesItem, this, m_state.Params, [this] { return m_state.Dialogue.CommandMode; }, m_prompter, this);
    connect(Item_Open, &QAction::triggered, m_config, &zm::ConfigFileCommands::Item_OpenClick);
    connect(Item_Save, &QAction::triggered, m_config, &zm::ConfigFileCommands::Item_SaveClick);
    m_compare = new zm::CompareCommands(
        MenuItem, Item_Exit, this, m_state.Params, m_state.Dialogue,
        [this]() -> ModemDialogue & { return m_session->dialogue(); }, [this] { return m_prompter; });
    m_guard = new zm::WorkGuard(
        m_state.Params, *m_config, [this] { return m_state.Dialogue.CommandMode; },
        [this] { return m_prompter; }, this);
    m_guard->addActions(MenuItem, Item_Exit);
    m_findModem = new zm::FindModemCommand(
        CommPorts, this, [this] { return m_session->portManager(); }, [this] { return m_prompter; });

    // The window is as large as its content needs, no larger and no smaller:
    // it grows with a larger font or a longer text and offers no maximising.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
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
    m_session->setPrompter(*m_prompter);
    if (m_config)
        m_config->setPrompter(m_prompter);
}

void TConfForm::setTerminal(TTerminalForm *terminal)
{
    m_terminal = terminal;
}

void TConfForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    MenuItem = bar->addMenu(QCoreApplication::translate("TConfForm", " &Файл "));
    Item_Open = MenuItem->addAction(QCoreApplication::translate("TConfForm", "&Открыть конфигурацию"));
    Item_Save = MenuItem->addAction(QCoreApplication::translate("TConfForm", "&Сохранить конфигурацию"));
    Item_Exit = MenuItem->addAction(QCoreApplication::translate("TConfForm", "&Выход"));
    connect(Item_Exit, &QAction::triggered, this, &TConfForm::Item_ExitClick);

    FilesItem = bar->addMenu(QCoreApplication::translate("TConfForm", " По&следние файлы "));
    // Enabled (menu and entry together) once the recent-files list is loaded.
    FilesItem->setEnabled(false);
    FilesItem->menuAction()->setEnabled(false);
    CommPorts = bar->addMenu(QCoreApplication::translate("TConfForm", " &Порт "));

    Modems = bar->addMenu(QCoreApplication::translate("TConfForm", " &Модем "));
    auto *models = new QActionGroup(this);
    models->setExclusive(true);
    _ZM21 = Modems->addAction(QCoreApplication::translate("TConfForm", "ЗМ-2&1"));
    _ZM23 = Modems->addAction(QCoreApplication::translate("TConfForm", "ЗМ-2&3"));
    for (QAction *a : {_ZM21, _ZM23}) {
        a->setCheckable(true);
        models->addAction(a);
    }
    _ZM21->setChecked(true);
    // triggered fires for the operator's choice only, not for setChecked.
    connect(_ZM21, &QAction::triggered, this, &TConfForm::ModemZM21Click);
    connect(_ZM23, &QAction::triggered, this, &TConfForm::ModemZM23Click);

    Terminal = bar->addAction(QCoreApplication::translate("TConfForm", " &Терминал "));
    AboutItem = bar->addAction(QCoreApplication::translate("TConfForm", " О п&рограмме "));
    connect(AboutItem, &QAction::triggered, this, &TConfForm::AboutItemClick);
}

void TConfForm::buildControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    // Radio station interface: the two voltages on the left, the channel
    // speed and the switch-on time beside them.
    GroupBox_Analog =
        new QGroupBox(QCoreApplication::translate("TConfForm", "Интерфейс радиостанции"), client);
    GroupBox_Analog->setObjectName(QStringLiteral("GroupBox_Analog"));
    auto *analog = new QGridLayout(GroupBox_Analog);
    analog->setVerticalSpacing(2);
    analog->addWidget(
        makeLabel(QCoreApplication::translate("TConfForm", "Входное напряжение, мВ"), GroupBox_Analog), 0, 0);
    VoltageInput = makeCombo(GroupBox_Analog, "VoltageInput");
    analog->addWidget(VoltageInput, 1, 0);
    analog->addWidget(
        makeLabel(QCoreApplication::translate("TConfForm", "Выходное напряжение, мВ"), GroupBox_Analog), 2,
        0);
    VoltageOutput = makeCombo(GroupBox_Analog, "VoltageOutput");
    analog->addWidget(VoltageOutput, 3, 0);
    // The ZM-23 spin edit takes the combo box's place: each model shows one of them.
    VoltageOutputSpin = new zm::SpinEdit(GroupBox_Analog);
    VoltageOutputSpin->setObjectName(QStringLiteral("VoltageOutputSpin"));
    VoltageOutputSpin->hide();
    analog->addWidget(VoltageOutputSpin, 3, 0);
    analog->addWidget(
        makeLabel(QCoreApplication::translate("TConfForm", "Скорость обмена, бит/с"), GroupBox_Analog), 0, 1);
    SpeedRadiochannel = makeCombo(GroupBox_Analog, "SpeedRadiochannel");
    analog->addWidget(SpeedRadiochannel, 1, 1);
    analog->addWidget(
        makeLabel(QCoreApplication::translate("TConfForm", "Время включения, мсек"), GroupBox_Analog), 0, 2);
    StartUpTimeEdit = new zm::SpinEdit(GroupBox_Analog);
    StartUpTimeEdit->setObjectName(QStringLiteral("StartUpTimeEdit"));
    analog->addWidget(StartUpTimeEdit, 1, 2);
    analog->setColumnStretch(0, 3);
    analog->setColumnStretch(1, 2);
    analog->setColumnStretch(2, 3);

    // Serial interface: the active interface beside the speed, the parity
    // below them, the RTS/CTS box at the bottom.
    GroupBox_Speed =
        new QGroupBox(QCoreApplication::translate("TConfForm", "Последовательный интерфейс"), client);
    GroupBox_Speed->setObjectName(QStringLiteral("GroupBox_Speed"));
    auto *serial = new QGridLayout(GroupBox_Speed);
    SelectUART = new zm::RadioGroup(GroupBox_Speed);
    SelectUART->setObjectName(QStringLiteral("SelectUART"));
    serial->addWidget(SelectUART, 0, 0, 2, 1);
    auto *uartSpeed = new QVBoxLayout;
    uartSpeed->setSpacing(2);
    uartSpeed->addWidget(
        makeLabel(QCoreApplication::translate("TConfForm", "Скорость обмена, бит/с"), GroupBox_Speed));
    SpeedUART = makeCombo(GroupBox_Speed, "SpeedUART");
    uartSpeed->addWidget(SpeedUART);
    uartSpeed->addStretch(1);
    serial->addLayout(uartSpeed, 0, 1, 2, 1);
    ParityControl = new zm::RadioGroup(GroupBox_Speed);
    ParityControl->setObjectName(QStringLiteral("ParityControl"));
    serial->addWidget(ParityControl, 2, 0, 1, 2);
    AutoRTSCTS = new QCheckBox(GroupBox_Speed);
    AutoRTSCTS->setObjectName(QStringLiteral("AutoRTSCTS"));
    AutoRTSCTS->setTristate(true);
    AutoRTSCTS->setCheckState(Qt::PartiallyChecked);
    serial->addWidget(AutoRTSCTS, 3, 0, 1, 2);

    // Protocol: exchange mode, frame length and exchange permission on the
    // left, the address list on the right.
    GroupBox1 = new QGroupBox(QCoreApplication::translate("TConfForm", "Протокол"), client);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *protocol = new QHBoxLayout(GroupBox1);
    auto *choices = new QVBoxLayout;
    ExchangeMode = new zm::RadioGroup(GroupBox1);
    ExchangeMode->setObjectName(QStringLiteral("ExchangeMode"));
    choices->addWidget(ExchangeMode);
    auto *frame = new QVBoxLayout;
    frame->setSpacing(2);
    frame->addWidget(makeLabel(QCoreApplication::translate("TConfForm", "Длина кадра, байт"), GroupBox1));
    FrameSizeBox = makeCombo(GroupBox1, "FrameSizeBox");
    frame->addWidget(FrameSizeBox);
    choices->addLayout(frame);
    AddressExchange = new zm::RadioGroup(GroupBox1);
    AddressExchange->setObjectName(QStringLiteral("AddressExchange"));
    // Until a model binds it, the permission group shows the two choices it
    // always stands for (the ZM-23 model later fills it with the same texts).
    AddressExchange->setTitle(QCoreApplication::translate("TConfForm", "Разрешение обмена"));
    AddressExchange->setItems({QCoreApplication::translate("TConfForm", "cо всеми"),
                               QCoreApplication::translate("TConfForm", "c адресным листом")});
    AddressExchange->setItemIndex(0);
    choices->addWidget(AddressExchange);
    choices->addStretch(1);
    protocol->addLayout(choices);
    AddressStringGrid = new QTableWidget(10, 1, GroupBox1);
    AddressStringGrid->setObjectName(QStringLiteral("AddressStringGrid"));
    AddressStringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AddressStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AddressStringGrid->verticalHeader()->hide();
    AddressStringGrid->verticalHeader()->setMinimumSectionSize(10);
    // Rows of the design height, or taller when the font needs it.
    AddressStringGrid->verticalHeader()->setDefaultSectionSize(
        std::max(19, AddressStringGrid->fontMetrics().height() + 4));
    AddressStringGrid->setColumnWidth(0, 124);
    AddressStringGrid->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Every column stays in view: the grid is as wide as its columns.
    QHeaderView *columns = AddressStringGrid->horizontalHeader();
    connect(columns, &QHeaderView::sectionResized, this, &TConfForm::fitAddressGrid);
    connect(columns, &QHeaderView::sectionCountChanged, this, &TConfForm::fitAddressGrid);
    fitAddressGrid();
    protocol->addWidget(AddressStringGrid);

    // Modem configuration commands.
    GroupBox_config = new QGroupBox(QCoreApplication::translate("TConfForm", "Конфигурация модема"), client);
    GroupBox_config->setObjectName(QStringLiteral("GroupBox_config"));
    auto *commands = new QVBoxLayout(GroupBox_config);
    commands->setSpacing(3);
    commands->setContentsMargins(28, 6, 28, 6);
    ButtonReset =
        new QPushButton(QCoreApplication::translate("TConfForm", "&Установить заводскую"), GroupBox_config);
    ButtonRead = new QPushButton(QCoreApplication::translate("TConfForm", "Про&читать"), GroupBox_config);
    ButtonWrite = new QPushButton(QCoreApplication::translate("TConfForm", "&Записать"), GroupBox_config);
    ExitCommandModeButton =
        new QPushButton(QCoreApplication::translate("TConfForm", "&Отключить модем"), GroupBox_config);
    ExitCommandModeButton->hide();
    for (QPushButton *b : {ButtonReset, ButtonRead, ButtonWrite, ExitCommandModeButton})
        commands->addWidget(b);
    connect(ButtonRead, &QPushButton::clicked, this, [this] { m_session->dialogue().ButtonReadClick(); });
    connect(ButtonReset, &QPushButton::clicked, this, [this] {
        if (!m_guard || m_guard->mayResetModem())
            m_session->dialogue().ButtonResetClick();
    });
    connect(ButtonWrite, &QPushButton::clicked, this, [this] {
        m_session->dialogue().ButtonWriteParametrsClick();
        m_compare->AfterWriteClick();
    });
    connect(ExitCommandModeButton, &QPushButton::clicked, this,
            [this] { m_session->dialogue().ExitCommandModeButtonClick(); });

    auto *window = new QGridLayout(client);
    window->setContentsMargins(6, 4, 6, 4);
    window->setSpacing(4);
    window->addWidget(GroupBox_Analog, 0, 0, 1, 2);
    window->addWidget(GroupBox_Speed, 1, 0);
    window->addWidget(GroupBox_config, 2, 0);
    window->addWidget(GroupBox1, 1, 1, 2, 1);
    window->setRowStretch(1, 1);

    StatusLabel = new QLineEdit(QCoreApplication::translate("TConfForm", "Модем не подключен"), client);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setReadOnly(true);
    StatusLabel->setToolTip(QCoreApplication::translate("TConfForm", "Состояние модема"));
    QFont bold = StatusLabel->font();
    bold.setBold(true);
    StatusLabel->setFont(bold);
    StatusLabel->setFocusPolicy(Qt::NoFocus);
    StatusLabel->setAutoFillBackground(true);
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
    setStatusBar(StatusBar);
    static const char *const texts[9] = {QT_TRANSLATE_NOOP("TConfForm", "Порт:"),
                                         QT_TRANSLATE_NOOP("TConfForm", "Не выбран"),
                                         "",
                                         QT_TRANSLATE_NOOP("TConfForm", "Тип модема:"),
                                         "",
                                         "",
                                         QT_TRANSLATE_NOOP("TConfForm", "Состояние:"),
                                         "",
                                         ""};
    // Left to right in design order, each at least its design width; the
    // last one takes what the window has to spare.
    auto *row = new QWidget(StatusBar);
    row->setObjectName(QStringLiteral("StatusPanels"));
    auto *panels = new QHBoxLayout(row);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(0);
    for (int i = 0; i < 9; ++i) {
        auto *panel = new StatusPanel(
            *texts[i] ? QCoreApplication::translate("TConfForm", texts[i]) : QString(), kPanelWidths[i], row);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        if (i == 1 || i == 4)
            panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(1);
        panels->addWidget(panel);
        Panels[i] = panel;
    }
    panels->addStretch(1);
    StatusBar->addWidget(row, 1);
    // The status bar does not widen the window for its panels: the client
    // area is kept at least as wide as they are.
    m_panelRow = row;
    row->installEventFilter(this);

    m_operation = new zm::OperationView(
        WriteProgress, row, [this] { m_session->dialogue().StopOperation(); }, this);

    // Room for the widest status the dialogue shows.
    const QFontMetrics bold(StatusLabel->font());
    int widest = 0;
    for (const QString &status : statusTexts())
        widest = std::max(widest, bold.horizontalAdvance(status));
    const int frame = StatusLabel->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, StatusLabel);
    const QMargins text = StatusLabel->textMargins();
    // A line edit keeps two pixels on each side of its text, and one for the cursor.
    StatusLabel->setMinimumWidth(widest + 2 * frame + text.left() + text.right() + 2 * 2 + 1);
}

QStringList TConfForm::statusTexts()
{
    // The dialogue's own words and the window's before any, in the language
    // chosen now: the field is sized for the widest of them as shown.
    return QStringList{QCoreApplication::translate("TConfForm", "Модем не подключен")} + zm::statusTexts();
}

void TConfForm::fitPanels()
{
    if (!m_panelRow || !centralWidget())
        return;
    // The bar keeps a margin of its own around the row.
    int margins = 0;
    if (QLayout *bar = StatusBar->layout()) {
        bar->invalidate();
        margins = StatusBar->sizeHint().width() - m_panelRow->sizeHint().width();
    }
    centralWidget()->setMinimumWidth(m_panelRow->sizeHint().width() + std::max(0, margins));
}

bool TConfForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panelRow && event->type() == QEvent::LayoutRequest)
        fitPanels();
    return QMainWindow::eventFilter(watched, event);
}

void TConfForm::fitAddressGrid()
{
    QTableWidget *grid = AddressStringGrid;
    const int scrollBar = grid->verticalScrollBar()->sizeHint().width();
    grid->setFixedWidth(grid->horizontalHeader()->length() + scrollBar + 2 * grid->frameWidth());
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

    m_session->setTerminalSink(m_terminal);
    m_session->startPorts();
    TSerialDevice *ports = m_session->portManager();
    // The menu's view goes with the port manager.
    new zm::PortMenu(*ports, CommPorts, Terminal, Panels[1], ports);
    m_findModem->followPorts(ports);
    m_state.SerialDevice = ports;
    if (m_terminal)
        m_terminal->setLine(ports);

    carry(Panels[8], WriteProgress);
    WriteProgress->setVisible(true);
    carry(Panels[7], StatusLabel);
    StatusLabel->setVisible(true);
    fitPanels();

    BuildZM21Params(m_state.Params);
    m_config->LoadRecentFiles();
    ModemSendTimer->setInterval(zm::proto::kTickMs);
    m_state.Dialogue.PendingCode = QueryNone;
    ModemSendTimer->start();

    // Opened once the window is on screen, so a failure box has a window to sit on.
    if (m_startPort == QLatin1String("auto")) {
        QTimer::singleShot(0, m_findModem, &zm::FindModemCommand::FindModemClick);
    } else if (!m_startPort.isEmpty()) {
        QTimer::singleShot(0, this, [this] { m_session->choosePort(m_startPort.toLocal8Bit()); });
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
    if (!mayClose()) {
        event->ignore();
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
    m_session->dialogue().StartClosing();
}

bool TConfForm::mayClose()
{
    // Asked once, and never for a signal's closing.
    if (m_closingForSignal || m_state.Dialogue.Closing || !m_guard)
        return true;
    return m_guard->mayClose();
}

void TConfForm::closeForSignal()
{
    m_closingForSignal = true;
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
    if (mayClose())
        closingSteps();
}

void TConfForm::AboutItemClick()
{
    QMessageBox box(QMessageBox::Information, QCoreApplication::translate("TConfForm", "О программе"),
                    QCoreApplication::translate("TConfForm", " Конфигуратор модемов серии ЗМ\n"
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
    zm::makeRoomForCaption(box);
    box.adjustSize();
    box.move(frameGeometry().center() - QPoint(box.width() / 2, box.height() / 2));
    box.exec();
}

// The action group has already ticked the item; the model tells whether it changed.
void TConfForm::ModemZM21Click()
{
    SwitchModel(m_state.Params, zm::Model::ZM21);
}

void TConfForm::ModemZM23Click()
{
    SwitchModel(m_state.Params, zm::Model::ZM23);
}

void TConfForm::OnModemSendTimer()
{
    m_session->tick();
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
    if (m_statusHue == colour && m_statusLookSet)
        return;
    m_statusHue = colour;
    m_statusLookSet = true;
    applyStatusLook();
}

// The dialogue names the hue; the panel shows it readable on the desktop's palette.
void TConfForm::applyStatusLook()
{
    const zm::StatusLook look = zm::statusLook(m_statusHue, QApplication::palette(StatusLabel));
    QPalette pal = StatusLabel->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Text, look.text);
        pal.setColor(group, QPalette::Base, look.field);
    }
    StatusLabel->setPalette(pal);
}

void TConfForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A desktop switching to a dark (or light) palette gets the status redone for it.
    const bool palette =
        event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange;
    if (palette && m_statusLookSet)
        applyStatusLook();
}

void TConfForm::showProgress(bool visible, int position)
{
    if (visible && WriteProgress->value() != position)
        WriteProgress->setValue(position);
    const bool shown = visible && m_shown;
    if (WriteProgress->isHidden() == shown)
        WriteProgress->setVisible(shown);
}

void TConfForm::settingsMatchModem()
{
    if (m_guard)
        m_guard->markClean();
}

void TConfForm::setModelPanel(const QString &text)
{
    if (Panels[4]->text() != text)
        Panels[4]->setText(text);
}

void TConfForm::showOperation(const QString &text, bool stoppable)
{
    m_operation->show(text, stoppable);
}

// The window words what happened in its boxes.
int TConfForm::report(const zm::Outcome &outcome)
{
    if (outcome.kind == zm::OutcomeKind::NoPortChosen) {
        // Where the window chooses a port, on a line of its own.
        const zm::OutcomeBox box = zm::outcomeBox(outcome);
        return m_prompter->message(box.text + QStringLiteral("\n\n") + zm::FindModemCommand::whereToChoose(),
                                   box.caption, box.type);
    }
    return zm::showOutcome(*m_prompter, outcome);
}

void TConfForm::shutdown()
{
    ModemSendTimer->stop();
    if (m_terminal)
        m_terminal->setLine(nullptr);
    m_state.SerialDevice = nullptr;
    m_session->shutdown();
}
