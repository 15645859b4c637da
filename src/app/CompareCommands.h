// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/ConfigDiff.h"

#include <QDialog>
#include <QObject>
#include <QString>

#include <functional>

class ModemDialogue;
class ParamSet;
class QAction;
class QMenu;
class QTableWidget;
class QWidget;
struct DialogueState;

namespace zm {

class IPrompter;

// What differs, setting by setting: a table with the setting, side a and
// side b, or the words "Различий нет". Shown without blocking the window and
// deleted when closed.
class CompareDialog : public QDialog {
    Q_OBJECT
public:
    CompareDialog(QWidget *parent, const QString &title, const QString &labelA, const QString &labelB,
                  const QList<Difference> &differences);
    // Side a or b of a difference as the table shows it.
    static QString sideText(const Difference &difference, const std::optional<DiffSide> &side);

    QTableWidget *table() const { return m_table; }

private:
    QTableWidget *m_table = nullptr;
};

// The window's comparisons, under " Файл ": "Сравнить с файлом..." (the
// window's settings against a .cfg, which is only read, never loaded),
// "Сравнить с модемом" (the modem's settings read into the comparison, not
// into the controls; only while the modem is in command mode) and the
// option "Проверять после записи": after "Записать" the settings are read
// back the same way and every setting the modem did not take is shown. The
// option is kept in the program's own settings file (not in ZM21conf.ini)
// and is off until the operator turns it on, so the default wire stays as it
// was.
class CompareCommands : public QObject {
    Q_OBJECT
public:
    using PathChooser = std::function<QString()>;
    using DialogueGetter = std::function<ModemDialogue &()>;
    using PrompterGetter = std::function<IPrompter *()>;

    // The items go into fileMenu before `before`.
    CompareCommands(QMenu *fileMenu, QAction *before, QWidget *window, ParamSet &params,
                    const DialogueState &state, DialogueGetter dialogue, PrompterGetter prompter);

    void setPathChooser(PathChooser chooser) { m_choosePath = std::move(chooser); }
    bool verifyAfterWrite() const;
    void setVerifyAfterWrite(bool on);

    void CompareWithFileClick();
    void CompareWithModemClick();
    // "Отличия от заводских": the window's settings against the factory
    // values of its model, in the same list.
    void FactoryDifferencesClick();
    // Called right after "Записать" queued the write: with the option on, the
    // read-back goes in behind it, compared with what the write sends.
    void AfterWriteClick();

    QAction *compareFileItem() const { return m_fileItem; }
    QAction *compareModemItem() const { return m_modemItem; }
    QAction *factoryItem() const { return m_factoryItem; }
    QAction *verifyItem() const { return m_verifyItem; }

private:
    QString runOpenDialog();
    // The modem's listing as a snapshot of the window's model.
    ConfigSnapshot modemSnapshot(const QByteArray &listing) const;
    void show(const QString &title, const QString &labelA, const QString &labelB,
              const QList<Difference> &differences);

    QWidget *m_window;
    ParamSet &m_params;
    const DialogueState &m_state;
    DialogueGetter m_dialogue;
    PrompterGetter m_prompter;
    PathChooser m_choosePath;
    QAction *m_fileItem;
    QAction *m_modemItem;
    QAction *m_verifyItem;
    QAction *m_factoryItem;
};

} // namespace zm
