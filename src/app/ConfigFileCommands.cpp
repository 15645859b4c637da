// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ConfigFileCommands.h"

#include "config/ConfigFile.h"
#include "core/Prompter.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QVariant>

namespace zm {

namespace {

// The design's own filter text, misspelt as it is; the English window spells it right.
QString fileFilter()
{
    return QCoreApplication::translate("zm::ConfigFileCommands", "Conguration files (*.cfg)");
}
const QString kSuffix = QStringLiteral("cfg");
const QString kInitialFolder = QStringLiteral(".");

// An action's data: the entry's index (the tag) and its path bytes.
QVariant entryData(int index, const QByteArray &path)
{
    return QVariantList{index, path};
}

} // namespace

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
    dialog.setDefaultSuffix(kSuffix);
    if (!m_openName.isEmpty())
        dialog.selectFile(m_openName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString ConfigFileCommands::runSaveDialog()
{
    QFileDialog dialog(m_dialogParent,
                       QCoreApplication::translate("zm::ConfigFileCommands", "Сохранить конфигурацию в файл"),
                       kInitialFolder, fileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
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
    m_openName = path;
    if (load(path))
        AddRecentFile(path);
}

void ConfigFileCommands::Item_SaveClick()
{
    const QString path = m_chooseSave ? m_chooseSave() : QString();
    if (path.isEmpty())
        return;
    m_saveName = path;
    SaveFailure failure;
    if (SaveConfigFile(path, m_params, &failure)) {
        AddRecentFile(path);
        return;
    }
    // The list keeps what it had: only a file that exists is offered again.
    if (m_prompter)
        m_prompter->message(QCoreApplication::translate("zm::ConfigFileCommands",
                                                        "Не удалось сохранить файл конфигурации\n\n") +
                                QDir::toNativeSeparators(path) + QStringLiteral("\n\n") +
                                saveFailureText(failure),
                            QCoreApplication::translate("zm::ConfigFileCommands", "Ошибка!"), zm::MsgError);
}

void ConfigFileCommands::LoadRecentFiles()
{
    m_recent.load(m_iniPath);
    RebuildRecentMenu();
}

void ConfigFileCommands::SaveRecentFiles()
{
    m_recent.save(m_iniPath);
}

void ConfigFileCommands::AddRecentFile(const QString &path)
{
    m_recent.add(QFile::encodeName(path));
    RebuildRecentMenu();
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
    if (load(name)) {
        m_recent.add(path);
        m_saveName = name;
    } else {
        m_recent.removeAt(index);
    }
    RebuildRecentMenu();
}

} // namespace zm
