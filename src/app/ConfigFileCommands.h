// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/RecentFiles.h"

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;
class ParamSet;
namespace zm {

class IPrompter;

// The " Файл " menu's open and save commands and the " Последние файлы "
// menu, on behalf of the main window. Owns the recent-files list and the two
// file dialogs' settings (each remembers the last chosen name for the run).
// The file choice is a replaceable function, so tests run without dialogs;
// an empty path means the operator cancelled.
class ConfigFileCommands : public QObject {
    Q_OBJECT
public:
    using PathChooser = std::function<QString()>;

    ConfigFileCommands(QMenu *recentMenu, QWidget *dialogParent, ParamSet &params,
                       std::function<bool()> commandMode, IPrompter *prompter, QObject *parent = nullptr);

    void setOpenPathChooser(PathChooser chooser) { m_chooseOpen = std::move(chooser); }
    void setSavePathChooser(PathChooser chooser) { m_chooseSave = std::move(chooser); }
    void setIniPath(const QString &iniPath) { m_iniPath = iniPath; }
    void setPrompter(IPrompter *prompter) { m_prompter = prompter; }

    RecentFiles &recentFiles() { return m_recent; }
    // The name the save dialog offers next.
    QString saveFileName() const { return m_saveName; }
    QString openFileName() const { return m_openName; }

    void Item_OpenClick();
    // Loads this file as the open command loads the one chosen: the same
    // boxes for a file that cannot be taken, and the recent-files entry.
    void openPath(const QString &path);
    void Item_SaveClick();
    void LoadRecentFiles();
    void SaveRecentFiles();
    void AddRecentFile(const QString &path);
    void RebuildRecentMenu();
    // Loads the entry the action stands for; a failed load drops the entry.
    void RecentFileClick(QAction *action);
    // The file loaded last no longer stands for what the window shows (its
    // model was replaced): the save dialog stops offering its name, and the
    // recent-files list goes back to what it was before that load.
    void forgetLoadedFile();

Q_SIGNALS:
    // A file was applied to the window / written from it.
    void fileLoaded(const QString &path);
    void fileSaved(const QString &path);

private:
    QString runOpenDialog();
    QString runSaveDialog();
    bool load(const QString &path);
    // Says why a path is not, or not for good, in the list.
    void tellAdded(RecentFiles::Added added, const QString &path);
    void loaded(const QString &path, const QList<QByteArray> &recentBefore);

    QMenu *m_menu;
    QWidget *m_dialogParent;
    ParamSet &m_params;
    std::function<bool()> m_commandMode;
    IPrompter *m_prompter;
    RecentFiles m_recent;
    QString m_iniPath;
    QString m_openName;
    QString m_saveName;
    PathChooser m_chooseOpen;
    PathChooser m_chooseSave;
    QString m_loadedPath;
    QList<QByteArray> m_recentBeforeLoad;
};

} // namespace zm
