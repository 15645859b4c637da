// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ConfForm.h"
#include "app/ProgramState.h"
#include "support/RecordingPrompter.h"
#include "terminal/TerminalForm.h"
#include "widgets/RadioGroup.h"

#include <QAction>
#include <QColor>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <memory>

namespace zm::test {

// The main window as the operator uses it: what they do (read, write, pick
// a model, save a file …) and what they see (the status, the panels, the
// progress), in those words. A test about behaviour goes through this; a
// test about a control (layout, mnemonics, tab order, fitting) reaches the
// control itself. Every action is the control's own click or trigger, so
// the window's wiring is exercised as the operator would.
class Window {
public:
    explicit Window(TConfForm &form)
        : m_form(form)
    {
    }

    // The buttons of the settings panel.
    void read() { m_form.ButtonRead->click(); }
    void write() { m_form.ButtonWrite->click(); }
    void reset() { m_form.ButtonReset->click(); }

    // " Файл ": open, save and leave.
    void open() { m_form.Item_Open->trigger(); }
    void save() { m_form.Item_Save->trigger(); }
    void exit() { m_form.Item_Exit->trigger(); }
    // Opens " Файл " and closes it again, as a look into the menu does
    // (its items are brought up to date as it opens).
    void lookIntoFileMenu()
    {
        m_form.MenuItem->popup(m_form.mapToGlobal(QPoint(0, 0)));
        m_form.MenuItem->hide();
    }
    // The recent files listed in " Файл ", newest first.
    QStringList recentFiles() const { return texts(m_form.FilesItem); }

    // " Модем ": the model picked, and whether it may be changed now.
    void chooseZm21() { m_form._ZM21->trigger(); }
    void chooseZm23() { m_form._ZM23->trigger(); }
    bool isZm21() const { return m_form._ZM21->isChecked(); }
    bool isZm23() const { return m_form._ZM23->isChecked(); }
    bool modelChoosable() const { return m_form.Modems->menuAction()->isEnabled(); }

    // The address exchange: with every station, or with the listed ones
    // only (then the list can be edited).
    void chooseAllStations() { addressChoice(0)->click(); }
    void chooseListedStations() { addressChoice(1)->click(); }
    bool withAllStations() const { return m_form.AddressExchange->itemIndex() == 0; }
    bool addressListEditable() const { return m_form.AddressStringGrid->isEnabled(); }

    // " Терминал ".
    bool terminalAvailable() const { return m_form.Terminal->isEnabled(); }
    void openTerminal() { m_form.Terminal->trigger(); }

    // " Порт ", as the menu lists it when opened: its items, first to last.
    QList<QAction *> portItems()
    {
        Q_EMIT m_form.CommPorts->aboutToShow();
        return m_form.CommPorts->actions();
    }
    // The item of the port named `name` (its device name), or null.
    QAction *portItem(const QString &name)
    {
        for (QAction *action : portItems()) {
            if (action->property("portName").toByteArray() == QFile::encodeName(name))
                return action;
        }
        return nullptr;
    }

    // The status field: its words and their colour.
    QString status() const { return m_form.StatusLabel->text(); }
    QColor statusColour() const { return m_form.StatusLabel->palette().color(QPalette::Text); }
    // Records every status text shown from now on (each a signal's first argument).
    std::unique_ptr<QSignalSpy> watchStatus() const
    {
        return std::make_unique<QSignalSpy>(m_form.StatusLabel, &QLineEdit::textChanged);
    }
    // The port and its line settings, and the model with its version, as
    // the status bar shows them.
    QString portShown() const { return m_form.Panels[1]->text(); }
    QString modelShown() const { return m_form.Panels[4]->text(); }
    // The progress of a long operation: shown at all, how far, and the words on it.
    bool progressShown() const { return m_form.WriteProgress->isVisible(); }
    int progress() const { return m_form.WriteProgress->value(); }
    QString progressText() const { return m_form.WriteProgress->format(); }
    bool progressTextShown() const { return m_form.WriteProgress->isTextVisible(); }

private:
    QRadioButton *addressChoice(int index) const
    {
        return m_form.AddressExchange->findChildren<QRadioButton *>().at(index);
    }
    static QStringList texts(const QMenu *menu)
    {
        QStringList out;
        for (const QAction *action : menu->actions())
            out << action->text();
        return out;
    }

    TConfForm &m_form;
};

// The main window and its terminal as zmconf builds them (in the language
// installed before), shown, with a recording prompter; shut down as the
// program does.
struct WindowRig {
    ProgramState state;
    std::unique_ptr<TConfForm> form;
    std::unique_ptr<TTerminalForm> terminal;
    RecordingPrompter prompter;

    WindowRig()
    {
        form = std::make_unique<TConfForm>(state);
        terminal = std::make_unique<TTerminalForm>(form.get(), state.Terminal);
        form->setTerminal(terminal.get());
        form->setPrompter(&prompter);
        form->show();
    }
    ~WindowRig()
    {
        form->shutdown();
        terminal.reset();
        form.reset();
    }
    WindowRig(const WindowRig &) = delete;
    WindowRig &operator=(const WindowRig &) = delete;

    Window window() { return Window(*form); }
};

} // namespace zm::test
