// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "params/ParamSet.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QMenu;

namespace zm {

class ConfigFileCommands;
class IPrompter;

// What the window shows, as it can be put back: the model, every setting's
// code and the address list's table (for ZM-21 with the every-station flag
// and the addresses kept under it).
struct SettingsState {
    std::optional<Model> model;
    std::array<int, kParamSlots> codes{};
    std::array<bool, kParamSlots> present{};
    std::array<unsigned char, 256> list{};
    friend bool operator==(const SettingsState &, const SettingsState &) = default;
};

SettingsState stateOf(const ParamSet &set);
// Puts the state back, switching the model first when it differs.
void restoreState(ParamSet &set, const SettingsState &state);

// Keeps the operator's work from being lost by accident:
//  - every change of what the window shows (the operator's edits, loads,
//    reads, model switches) is a step that " Файл " → "Отменить" (Ctrl+Z)
//    takes back and "Повторить" (Ctrl+Shift+Z) takes again;
//  - it knows whether what is shown was neither saved, loaded, read nor
//    written since, and asks before closing throws it away;
//  - it asks before a factory reset overwrites a connected modem;
//  - it says when a modem's identification replaced a file just loaded.
// Changes are noticed after the input or the parameter signal that made
// them, once the event loop is back: one step per operator action or read.
class WorkGuard : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxSteps = 100;

    WorkGuard(ParamSet &set, ConfigFileCommands &files, std::function<bool()> modemConnected,
              std::function<IPrompter *()> prompter, QObject *parent = nullptr);
    ~WorkGuard() override;

    // Puts the two commands into menu before `before`.
    void addActions(QMenu *menu, QAction *before);
    QAction *undoAction() const { return m_undo; }
    QAction *redoAction() const { return m_redo; }

    void undo();
    void redo();
    bool canUndo() const { return !m_past.isEmpty(); }
    bool canRedo() const { return !m_future.isEmpty(); }

    // Takes any change not yet noticed as a step now.
    void settle();
    // What is shown is stored somewhere (the modem, a file) as it is.
    void markClean();
    // Changes that were neither saved, written, loaded nor read.
    bool hasUnsavedChanges();

    // Before closing: true when the window may go (nothing to lose, saved,
    // or the operator discards); false keeps it open.
    bool mayClose();
    // Before a factory reset: true to go on. Asked only with a modem connected.
    bool mayResetModem();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void schedule();
    void watchParams();
    void modelBuilt();
    void sayFileReplaced();
    void updateActions();
    void step(QList<SettingsState> &from, QList<SettingsState> &to);

    ParamSet &m_set;
    QPointer<ConfigFileCommands> m_files;
    std::function<bool()> m_modemConnected;
    std::function<IPrompter *()> m_prompter;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    QList<SettingsState> m_past;
    QList<SettingsState> m_future;
    SettingsState m_current;
    SettingsState m_clean;
    bool m_started = false;
    bool m_scheduled = false;
    bool m_restoring = false;
    // The file loaded last and its model, until something else stands for
    // what the window shows.
    QString m_loadedFile;
    std::optional<Model> m_loadedModel;
    std::optional<Model> m_replacedBy;
    QObject *m_paramHooks = nullptr;
};

} // namespace zm
