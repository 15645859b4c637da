// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WorkGuard.h"

#include "app/ConfigFileCommands.h"
#include "core/Prompter.h"
#include "params/AddressParam.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>

namespace zm {

// Reduces the parameter set to plain snapshots and builds undo, redo, unsaved-change detection and
// the questions before closing or resetting on them. Input events and parameter signals only
// schedule settle(), which compares the set with m_current and, on a difference, pushes the old
// state onto m_past. Undo and redo both go through step(), which moves states between m_past and
// m_future and writes the target back with restoreState(). m_clean is the snapshot that counts as
// saved; markClean() and hasUnsavedChanges() settle first, so a change not yet noticed still
// counts.
SettingsState stateOf(const ParamSet &set)
{
    SettingsState state;
    state.model = set.model();
    for (int i = 0; i < kParamSlots; ++i) {
        const auto &param = set.ModemParams.at(static_cast<std::size_t>(i));
        state.present.at(static_cast<std::size_t>(i)) = param != nullptr;
        state.codes.at(static_cast<std::size_t>(i)) = param ? param->GetCode() : 0;
    }
    if (set.AddressParam)
        state.list = set.AddressParam->saved();
    return state;
}

void restoreState(ParamSet &set, const SettingsState &state)
{
    // The model comes first, because the codes and the address list below belong to the slots of
    // the state's model.
    if (set.model() != state.model)
        BuildModel(set, state.model.value_or(Model::ZM21));
    for (int i = 0; i < kParamSlots; ++i) {
        const auto &param = set.ModemParams.at(static_cast<std::size_t>(i));
        // A slot missing on either side is skipped, so the 0 that stateOf() stores for an absent
        // parameter is never selected.
        if (param && state.present.at(static_cast<std::size_t>(i)))
            param->SelectByCode(state.codes.at(static_cast<std::size_t>(i)));
    }
    // With no address list both casts give null and nothing is restored.
    if (auto *zm23 = qobject_cast<TZM23Address *>(set.AddressParam.get()))
        zm23->Restore(state.list);
    else if (auto *zm21 = qobject_cast<TAddress *>(set.AddressParam.get()))
        zm21->Restore(state.list);
}

WorkGuard::WorkGuard(ParamSet &set, ConfigFileCommands &files, std::function<bool()> modemConnected,
                     std::function<IPrompter *()> prompter, QObject *parent)
    : QObject(parent)
    , m_set(set)
    , m_files(&files)
    , m_modemConnected(std::move(modemConnected))
    , m_prompter(std::move(prompter))
{
    m_undo = new QAction(QCoreApplication::translate("zm::WorkGuard", "О&тменить"), this);
    m_undo->setObjectName(QStringLiteral("Item_Undo"));
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redo = new QAction(QCoreApplication::translate("zm::WorkGuard", "Повто&рить"), this);
    m_redo->setObjectName(QStringLiteral("Item_Redo"));
    m_redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    connect(m_undo, &QAction::triggered, this, &WorkGuard::undo);
    connect(m_redo, &QAction::triggered, this, &WorkGuard::redo);

    connect(&set, &ParamSet::modelBuilt, this, &WorkGuard::modelBuilt);
    connect(&files, &ConfigFileCommands::fileSaved, this, [this] { markClean(); });
    connect(&files, &ConfigFileCommands::fileLoaded, this, [this](const QString &path) {
        // Settled while the previous file's path and model are still paired: settle() compares the
        // two with the model shown, and must not see the new path beside the old model.
        settle();
        m_loadedFile = path;
        m_loadedModel = m_set.model();
        markClean();
    });
    // Input anywhere (the window, its lists' popups) may have changed a setting.
    qApp->installEventFilter(this);
    // A model built before this object existed raised its signal unheard, so its baseline is taken
    // here.
    if (!set.ModemType().isEmpty())
        modelBuilt();
}

WorkGuard::~WorkGuard()
{
    // qApp is null once the application object is gone.
    if (qApp)
        qApp->removeEventFilter(this);
}

void WorkGuard::addActions(QMenu *menu, QAction *before)
{
    menu->insertAction(before, m_undo);
    menu->insertAction(before, m_redo);
    menu->insertSeparator(before);
    // The menu shows whether there is a step to take; the keys always work,
    // since the change they follow may not have been noticed yet.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        settle();
        updateActions();
    });
    // A disabled action ignores its shortcut, so both are enabled again when the menu closes; with
    // nothing to step to, step() just returns.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        m_undo->setEnabled(true);
        m_redo->setEnabled(true);
    });
}

bool WorkGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::FocusOut:
        // The filter runs before the watched object handles the event, so a snapshot taken here
        // would still show the old value.
        schedule();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WorkGuard::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before settling, so a change signalled from then on schedules a new pass. Until
        // then, a burst of events shares one pass.
        m_scheduled = false;
        settle();
    });
}

void WorkGuard::watchParams()
{
    // Deleting the context object drops the earlier connections, so repeated calls never hook a
    // parameter twice.
    delete m_paramHooks;
    m_paramHooks = new QObject(this);
    for (const auto &param : m_set.ModemParams) {
        if (param)
            connect(param.get(), &TModemParam::changed, m_paramHooks, [this] { schedule(); });
    }
    if (TAddressList *list = m_set.AddressParam.get()) {
        connect(list, &TAddressList::cleared, m_paramHooks, [this] { schedule(); });
        connect(list, &TAddressList::textTaken, m_paramHooks, [this] { schedule(); });
    }
}

void WorkGuard::modelBuilt()
{
    watchParams();
    // step() is still writing values at this point and takes the finished state itself.
    if (m_restoring)
        return;
    if (!m_started) {
        m_started = true;
        // The first model is the baseline: it counts as clean and leaves no undo step.
        m_current = m_clean = stateOf(m_set);
        return;
    }
    // The snapshot waits for the event loop, so values set right after the build join it in one
    // undo step.
    schedule();
    if (!m_modemConnected || !m_modemConnected())
        return;
    // A modem identified as another model: nothing the operator had shown
    // is left to lose, and a file just loaded is not what the window shows.
    const bool replaced = !m_loadedFile.isEmpty() && m_loadedModel != m_set.model();
    // Must be set before settle(), which otherwise forgets a loaded file whose model is no longer
    // shown, leaving sayFileReplaced() no name to report.
    if (replaced)
        m_replacedBy = m_set.model();
    settle();
    m_clean = m_current;
    // Said once the reply that identified the modem has been handled.
    if (replaced)
        QTimer::singleShot(0, this, &WorkGuard::sayFileReplaced);
}

void WorkGuard::sayFileReplaced()
{
    const QString file = m_loadedFile;
    const QByteArray fileModel = m_loadedModel ? modelName(*m_loadedModel) : QByteArray();
    const QByteArray modemModel = m_replacedBy ? modelName(*m_replacedBy) : QByteArray();
    // Reset before the prompt, so the pending replacement ends even when there is no prompter to
    // report it.
    m_loadedFile.clear();
    m_loadedModel.reset();
    m_replacedBy.reset();
    if (m_files)
        m_files->forgetLoadedFile();
    IPrompter *prompter = m_prompter ? m_prompter() : nullptr;
    if (!prompter || file.isEmpty())
        return;
    prompter->message(
        QCoreApplication::translate("zm::WorkGuard", "Файл конфигурации другого модема") +
            QStringLiteral("\n\n") + QCoreApplication::translate("zm::WorkGuard", "Файл: ") +
            QDir::toNativeSeparators(file) + QStringLiteral(" (") + QString::fromLatin1(fileModel) +
            QStringLiteral(")\n") + QCoreApplication::translate("zm::WorkGuard", "Подключен модем: ") +
            QString::fromLatin1(modemModel) + QStringLiteral("\n\n") +
            QCoreApplication::translate("zm::WorkGuard",
                                        "Окно показывает настройки модема; значения из файла не применены."),
        QCoreApplication::translate("zm::WorkGuard", "Ошибка!"), MsgError);
}

void WorkGuard::settle()
{
    // A half-restored set must not become a step, and before the first model there is no baseline
    // to compare with.
    if (m_restoring || !m_started || m_set.ModemType().isEmpty())
        return;
    const SettingsState now = stateOf(m_set);
    if (now == m_current)
        return;
    m_past.append(m_current);
    if (m_past.size() > kMaxSteps)
        m_past.removeFirst();
    // A new change ends the redo branch. From A, change to B and undo: m_future holds B. Changing
    // to C then leaves m_past with A and m_future empty.
    m_future.clear();
    m_current = now;
    // Another model built by hand or by a load: the file is no longer shown.
    if (!m_loadedFile.isEmpty() && m_loadedModel != now.model && !m_replacedBy) {
        m_loadedFile.clear();
        m_loadedModel.reset();
    }
}

void WorkGuard::undo()
{
    step(m_past, m_future);
}

void WorkGuard::redo()
{
    step(m_future, m_past);
}

// Undo and redo alike: the newest state of `from` is restored, and the one
// shown now goes onto `to`.
void WorkGuard::step(QList<SettingsState> &from, QList<SettingsState> &to)
{
    // A change not yet noticed becomes a step first: undo then reverts that change, while redo
    // finds m_future emptied and does nothing.
    settle();
    if (from.isEmpty())
        return;
    const SettingsState target = from.last();
    // Checked before anything is removed, so a refused step stays in the history.
    if (target.model != m_set.model() && m_modemConnected && m_modemConnected()) {
        if (IPrompter *prompter = m_prompter ? m_prompter() : nullptr)
            prompter->message(
                QCoreApplication::translate("zm::WorkGuard", "Модем подключен: смена модели не отменяется"),
                QCoreApplication::translate("zm::WorkGuard", "Ошибка!"), MsgError);
        return;
    }
    from.removeLast();
    to.append(m_current);
    m_restoring = true;
    restoreState(m_set, target);
    m_restoring = false;
    // Read back rather than copied from target, so the settle() scheduled by the restore's own
    // signals finds no difference and adds no step.
    m_current = stateOf(m_set);
    watchParams();
}

void WorkGuard::markClean()
{
    settle();
    m_clean = m_current;
}

bool WorkGuard::hasUnsavedChanges()
{
    settle();
    // Compared by value: changing a saved setting gives true, and undoing that change gives false
    // again.
    return m_started && m_current != m_clean;
}

bool WorkGuard::mayClose()
{
    if (!hasUnsavedChanges())
        return true;
    IPrompter *prompter = m_prompter ? m_prompter() : nullptr;
    // With nobody to ask, closing goes ahead.
    if (!prompter)
        return true;
    const int answer =
        prompter->message(QCoreApplication::translate(
                              "zm::WorkGuard", "Настройки изменены и не сохранены, не записаны в модем.\n"
                                               "Сохранить их в файл перед выходом?"),
                          QCoreApplication::translate("zm::WorkGuard", "Выход"), MsgSaveDiscardCancel);
    if (answer == MrCancel)
        return false;
    if (answer != MrYes)
        return true;
    // A successful save reaches markClean() through fileSaved; the check below relies on that
    // happening before Item_SaveClick() returns.
    if (m_files)
        m_files->Item_SaveClick();
    // A cancelled or failed save keeps the window.
    return !hasUnsavedChanges();
}

bool WorkGuard::mayResetModem()
{
    // The question concerns settings stored in the modem, so without a connected one it is not
    // asked.
    if (!m_modemConnected || !m_modemConnected())
        return true;
    IPrompter *prompter = m_prompter ? m_prompter() : nullptr;
    if (!prompter)
        return true;
    return prompter->message(
               QCoreApplication::translate("zm::WorkGuard",
                                           "Установить заводские настройки модема?\n"
                                           "Настройки, записанные в модеме, будут заменены заводскими."),
               QCoreApplication::translate("zm::WorkGuard", "Установить заводскую"),
               MsgWarningYesNo | MsgDefaultNo) == MrYes;
}

void WorkGuard::updateActions()
{
    m_undo->setEnabled(canUndo());
    m_redo->setEnabled(canRedo());
}

} // namespace zm
