// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ConfigFileCommands.h"

#include "config/ConfigFile.h"
#include "core/Prompter.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMenu>
#include <QVariant>

namespace zm {

namespace {

// Runs opening and saving of configuration files and keeps the menu of recent ones in step with
// them. A path comes from a chooser dialog, from a recent entry or straight into openPath, and
// goes through load or SaveConfigFile. Success puts it into m_recent, rebuilds the menu and emits
// fileLoaded or fileSaved. Each load also keeps a snapshot of the list from before it, so that
// forgetLoadedFile can undo the load's trace. LoadRecentFiles has to run before the menu shows
// stored entries, and SaveRecentFiles writes the list back.
Q_LOGGING_CATEGORY(lcConfig, "zmconf.config")

// The design's own filter text, misspelt as it is; the English window spells it right.
QString fileFilter()
{
    // Translated on each call rather than held as a constant like kSuffix, so the text follows the
    // translator installed at that moment.
    return QCoreApplication::translate("zm::ConfigFileCommands", "Conguration files (*.cfg)");
}
const QString kSuffix = QStringLiteral("cfg");
const QString kInitialFolder = QStringLiteral(".");

// An action's data: the entry's index (the tag) and its path bytes.
QVariant entryData(int index, const QByteArray &path)
{
    // RecentFileClick reads these two elements back by position and ignores an action whose list
    // has any other size.
    return QVariantList{index, path};
}

} // namespace

// Neither reads the ini file nor fills the menu. The two choosers are function objects holding the
// real dialogs, and the click handlers go through them.
ConfigFileCommands::ConfigFileCommands(QMenu *recentMenu, QWidget *dialogParent, ParamSet &params,
                                       std::function<bool()> commandMode, IPrompter *prompter,
                                       QObject *parent)
    : QObject(parent)
    , m_menu(recentMenu)
    , m_dialogParent(dialogParent)
    , m_params(params)
    , m_commandMode(std::move(commandMode))
    , m_prompter(prompter)
    , m_iniPath(RecentFiles::defaultIniPath())
    , m_chooseOpen([this] { return runOpenDialog(); })
    , m_chooseSave([this] { return runSaveDialog(); })
{
}

QString ConfigFileCommands::runOpenDialog()
{
    QFileDialog dialog(m_dialogParent,
                       QCoreApplication::translate("zm::ConfigFileCommands", "Открыть файл с конфигурацией"),
                       kInitialFolder, fileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A name typed without a suffix gets this one: "modem1" becomes "modem1.cfg".
    dialog.setDefaultSuffix(kSuffix);
    if (!m_openName.isEmpty())
        dialog.selectFile(m_openName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string for an empty list, which callers treat like a cancelled
    // dialog.
    return dialog.selectedFiles().value(0);
}

QString ConfigFileCommands::runSaveDialog()
{
    QFileDialog dialog(m_dialogParent,
                       QCoreApplication::translate("zm::ConfigFileCommands", "Сохранить конфигурацию в файл"),
                       kInitialFolder, fileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The question about replacing an existing file is asked inside the dialog; Item_SaveClick
    // writes without asking again.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setDefaultSuffix(kSuffix);
    if (!m_saveName.isEmpty())
        dialog.selectFile(m_saveName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

bool ConfigFileCommands::load(const QString &path)
{
    // Asked anew at each load, since the mode can change between loads; without a callback it
    // counts as false.
    const bool commandMode = m_commandMode ? m_commandMode() : false;
    return LoadConfigFile(path, m_params, commandMode, m_prompter);
}

void ConfigFileCommands::Item_OpenClick()
{
    const QString path = m_chooseOpen ? m_chooseOpen() : QString();
    if (path.isEmpty())
        return;
    openPath(path);
}

void ConfigFileCommands::openPath(const QString &path)
{
    // Set before the load, so even a file that failed to load is preselected in the next open
    // dialog.
    m_openName = path;
    // Must be taken before AddRecentFile, or the snapshot would already hold the new path and
    // forgetLoadedFile could not take it out.
    const QList<QByteArray> before = m_recent.entries();
    if (load(path)) {
        AddRecentFile(path);
        loaded(path, before);
    }
}

// Both fields are set before the signal, so a slot may call forgetLoadedFile at once. Callers add
// to m_recent first for the same reason: an add after the signal would survive that undo.
void ConfigFileCommands::loaded(const QString &path, const QList<QByteArray> &recentBefore)
{
    m_loadedPath = path;
    m_recentBeforeLoad = recentBefore;
    Q_EMIT fileLoaded(path);
}

// Does nothing unless a load is still remembered, so a second call, or one after a successful
// save, leaves the list alone.
void ConfigFileCommands::forgetLoadedFile()
{
    if (m_loadedPath.isEmpty())
        return;
    // A recent entry that was clicked also became the save name; it goes too, so the save dialog
    // no longer suggests the forgotten file.
    if (m_saveName == m_loadedPath)
        m_saveName.clear();
    RecentFiles restored;
    // Walks the snapshot backwards so that its first entry is added last: for a snapshot of A, B
    // the calls are add(B), add(A).
    for (auto it = m_recentBeforeLoad.crbegin(); it != m_recentBeforeLoad.crend(); ++it)
        restored.add(*it);
    m_recent = restored;
    m_loadedPath.clear();
    m_recentBeforeLoad.clear();
    RebuildRecentMenu();
}

void ConfigFileCommands::Item_SaveClick()
{
    const QString path = m_chooseSave ? m_chooseSave() : QString();
    if (path.isEmpty())
        return;
    m_saveName = path;
    FileFailure failure;
    if (SaveConfigFile(path, m_params, &failure)) {
        AddRecentFile(path);
        // The window now stands for this file, not for one loaded before.
        m_loadedPath.clear();
        m_recentBeforeLoad.clear();
        Q_EMIT fileSaved(path);
        return;
    }
    // The list keeps what it had: only a file that exists is offered again.
    if (m_prompter)
        m_prompter->message(QCoreApplication::translate("zm::ConfigFileCommands",
                                                        "Не удалось сохранить файл конфигурации\n\n") +
                                QDir::toNativeSeparators(path) + QStringLiteral("\n\n") +
                                fileFailureText(failure),
                            QCoreApplication::translate("zm::ConfigFileCommands", "Ошибка!"), zm::MsgError);
}

void ConfigFileCommands::LoadRecentFiles()
{
    // The window starts all the same: a list it cannot read starts empty.
    FileFailure failure;
    // A missing ini file is a normal start without a list and is not logged; other failures are.
    if (!m_recent.load(m_iniPath, &failure) && failure.kind != FileFailure::Kind::Missing)
        qCWarning(lcConfig).noquote() << "not reading" << m_iniPath << '-' << fileFailureText(failure);
    RebuildRecentMenu();
}

void ConfigFileCommands::SaveRecentFiles()
{
    FileFailure failure;
    if (!m_recent.save(m_iniPath, &failure) && failure.failed())
        qCWarning(lcConfig).noquote() << "not writing" << m_iniPath << '-' << fileFailureText(failure);
}

void ConfigFileCommands::AddRecentFile(const QString &path)
{
    // Whole paths only: "f1.cfg" opened from one folder must not open
    // another folder's f1.cfg from the menu later.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    tellAdded(m_recent.add(QFile::encodeName(absolute)), absolute);
    RebuildRecentMenu();
}

void ConfigFileCommands::tellAdded(RecentFiles::Added added, const QString &path)
{
    if (added == RecentFiles::Added::Yes || !m_prompter)
        return;
    // Reached with a line end in the name or, in the other branch, a path too long to be stored.
    const QString shown = QDir::toNativeSeparators(path);
    // Both values go into one arg call, which replaces the markers in a single pass. With chained
    // calls a file named "a%2.cfg" would have its own "%2" replaced by the number.
    const QString text =
        added == RecentFiles::Added::LineEnd
            ? QCoreApplication::translate("zm::ConfigFileCommands",
                                          "Имя файла содержит перевод строки, поэтому файл не добавлен в "
                                          "список последних файлов:\n\n%1")
                  .arg(shown)
            : QCoreApplication::translate("zm::ConfigFileCommands",
                                          "Путь к файлу длиннее %2 байт: он остаётся в списке последних "
                                          "файлов до выхода из программы, но сохранить его в списке "
                                          "нельзя:\n\n%1")
                  .arg(shown, QString::number(RecentFiles::kLineChars));
    m_prompter->message(text, QCoreApplication::translate("zm::ConfigFileCommands", "Внимание!"),
                        zm::MsgPlain);
}

void ConfigFileCommands::RebuildRecentMenu()
{
    if (!m_menu)
        return;
    // The clicked action may be the one being replaced: it must outlive its
    // own triggered signal, hence deleteLater rather than QMenu::clear.
    const QList<QAction *> old = m_menu->actions();
    for (QAction *action : old) {
        m_menu->removeAction(action);
        action->deleteLater();
    }
    const QList<QByteArray> shown = m_recent.shown();
    for (int i = 0; i < shown.size(); ++i) {
        QString caption = QFile::decodeName(shown[i]);
        // A single & marks a shortcut letter in a menu, so "R&D.cfg" is written "R&&D.cfg" to show
        // as is. The action's data keeps the unchanged bytes.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto *action = new QAction(caption, m_menu);
        action->setData(entryData(i, shown[i]));
        connect(action, &QAction::triggered, this, [this, action] { RecentFileClick(action); });
        m_menu->addAction(action);
    }
    // Both the menu and its menu-bar entry: a disabled QMenu never pops up,
    // whatever its entry in the bar says.
    const bool any = !m_recent.isEmpty();
    m_menu->setEnabled(any);
    m_menu->menuAction()->setEnabled(any);
}

void ConfigFileCommands::RecentFileClick(QAction *action)
{
    const QVariantList data = action->data().toList();
    if (data.size() != 2)
        return;
    const int index = data[0].toInt();
    const QByteArray path = data[1].toByteArray();
    const QString name = QFile::decodeName(path);
    const QList<QByteArray> before = m_recent.entries();
    if (load(name)) {
        // The stored bytes go back as they are, without AddRecentFile's conversion to an absolute
        // path.
        tellAdded(m_recent.add(path), name);
        m_saveName = name;
        loaded(name, before);
    } else {
        // An entry that fails to load is dropped from the list. Its index still fits because each
        // change to m_recent is followed by a rebuild that numbers the actions afresh.
        m_recent.removeAt(index);
    }
    RebuildRecentMenu();
}

} // namespace zm
