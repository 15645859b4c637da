// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/GuiPrompter.h"
#include "app/ParamViews.h"
#include "app/ProgramState.h"
#include "dialogue/DialogueHost.h"
#include "dialogue/ModemDialogue.h"
#include "params/ParamSet.h"
#include "session/ModemSession.h"

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTimer;
class TCommDevice;
class TSerialDevice;
namespace zm {
class CompareCommands;
class ConfigFileCommands;
class WorkGuard;
class OperationView;
class FindModemCommand;
} // namespace zm
class TTerminalForm;
namespace zm {
class RadioGroup;
class SpinEdit;
} // namespace zm

// The main window: every control the two models bind, the dialogue buttons,
// the menus and the nine-panel status bar, laid out to fit their texts.
// It is the view of the modem session (the serial component, the port
// manager from the first show on, the dialogue and the send timer) and
// answers what the session asks.
class TConfForm : public QMainWindow, public zm::ISessionHost {
    Q_OBJECT
public:
    explicit TConfForm(ProgramState &state, QWidget *parent = nullptr);
    ~TConfForm() override;

    // The terminal window is created right after this one.
    void setTerminal(TTerminalForm *terminal);
    // Opens this port at the first show, as if picked in " Порт ".
    void setStartPort(const QString &name) { m_startPort = name; }
    // Opens this configuration file once the window is shown, as
    // "Открыть конфигурацию" would once it was chosen (the file manager's "open with").
    void setStartFile(const QString &path) { m_startFile = path; }
    // How the application is ended (tests end their own event loop instead).
    void setQuitFunction(std::function<void()> quit) { m_quit = std::move(quit); }
    // A termination signal: closes as the close button does, and ends the
    // program within kSignalEndMs even while a box waiting for the operator
    // holds the send timer (and with it the end) up.
    static constexpr int kSignalEndMs = 2000;
    void closeForSignal();
    // Closes the port and drops the port manager; called once the event loop has ended.
    void shutdown();

    ModemDialogue &dialogue() { return m_session->dialogue(); }
    zm::ModemSession &session() { return *m_session; }
    ProgramState &state() { return m_state; }
    zm::IPrompter &prompter() { return *m_prompter; }
    void setPrompter(zm::IPrompter *prompter); // tests script the boxes
    const zm::ParamControls &paramControls() const { return m_controls; }
    TSerialDevice *serialDevice() const { return m_session->portManager(); }
    zm::ConfigFileCommands *configCommands() const { return m_config; }
    zm::CompareCommands *compareCommands() const { return m_compare; }
    zm::WorkGuard *workGuard() const { return m_guard; }
    QTimer *sendTimer() const { return ModemSendTimer; }
    zm::OperationView *operationView() const { return m_operation; }
    zm::FindModemCommand *findModem() const { return m_findModem; }

    // Handlers with their design names.
    void FormShow();
    void ConfFormClose();
    void Item_ExitClick();
    void AboutItemClick();
    void ModemZM21Click();
    void ModemZM23Click();
    void OnModemSendTimer();
    void stopSendTimer() { m_session->stopSendTimer(); }

    // zm::ISessionHost
    void requestQuit() override;
    int report(const zm::Outcome &outcome) override;

    // What the session shows.
    void setMainWindowEnabled(bool enabled);
    void setModemMenuEnabled(bool enabled);
    void showStatus(const QString &text, zm::StatusColour colour);
    void showProgress(bool visible, int position);
    void setModelPanel(const QString &text);
    void settingsMatchModem();
    void showOperation(const QString &text, bool stoppable);

    // Controls bound to modem parameters.
    QGroupBox *GroupBox_Analog;
    QComboBox *VoltageInput;
    QComboBox *VoltageOutput;
    zm::SpinEdit *VoltageOutputSpin;
    QComboBox *SpeedRadiochannel;
    zm::SpinEdit *StartUpTimeEdit;
    QGroupBox *GroupBox_Speed;
    zm::RadioGroup *SelectUART;
    QComboBox *SpeedUART;
    QCheckBox *AutoRTSCTS;
    zm::RadioGroup *ParityControl;
    QGroupBox *GroupBox1;
    zm::RadioGroup *ExchangeMode;
    QComboBox *FrameSizeBox;
    zm::RadioGroup *AddressExchange;
    QTableWidget *AddressStringGrid;
    // Dialogue controls.
    QGroupBox *GroupBox_config;
    QPushButton *ButtonReset;
    QPushButton *ButtonRead;
    QPushButton *ButtonWrite;
    QPushButton *ExitCommandModeButton;
    QLineEdit *StatusLabel;
    QProgressBar *WriteProgress;
    QStatusBar *StatusBar;
    QLabel *Panels[9];
    // Menus.
    QMenu *MenuItem;
    QAction *Item_Open;
    QAction *Item_Save;
    QAction *Item_Exit;
    QMenu *FilesItem;
    QMenu *CommPorts;
    QMenu *Modems;
    QAction *_ZM21;
    QAction *_ZM23;
    QAction *Terminal;
    QAction *AboutItem;
    QTimer *ModemSendTimer;
    TCommDevice *CommDevice;

    // The panels' design widths, the least each one gets.
    static constexpr int kPanelWidths[9] = {30, 90, 5, 65, 75, 5, 65, 150, 100};
    // Every text the status panel shows.
    static QStringList statusTexts();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void buildControls();
    void buildMenus();
    void buildStatusBar();
    void buildKeyboard();
    void closingSteps();
    // Whether closing may go on: a question when changes would be lost.
    bool mayClose();
    void fitAddressGrid();
    void applyStatusLook();
    void fitPanels();

    ProgramState &m_state;
    std::unique_ptr<zm::GuiPrompter> m_guiPrompter;
    zm::IPrompter *m_prompter;
    zm::ParamControls m_controls;
    zm::ParamViews *m_views = nullptr;
    zm::ModemSession *m_session;
    zm::ConfigFileCommands *m_config = nullptr;
    zm::CompareCommands *m_compare = nullptr;
    zm::WorkGuard *m_guard = nullptr;
    // A termination signal closes with nobody there to answer a question.
    bool m_closingForSignal = false;
    zm::OperationView *m_operation = nullptr;
    zm::FindModemCommand *m_findModem = nullptr;
    // The terminal window is destroyed before this window (main.cpp), whose
    // destructor still shuts down: a guarded pointer forgets it in time.
    QPointer<TTerminalForm> m_terminal;
    QString m_startPort;
    QWidget *m_panelRow = nullptr;
    zm::StatusColour m_statusHue;
    bool m_statusLookSet = false;
    QString m_startFile;
    // The controls in the order Tab walks them (the layout's reading order).
    QList<QWidget *> m_tabOrder;
    bool m_shown = false;
    bool m_quitRequested = false;
    std::function<void()> m_quit;
};
