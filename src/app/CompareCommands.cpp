// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CompareCommands.h"

#include "config/ConfigFile.h"
#include "config/FactoryDiff.h"
#include "core/Cp1251.h"
#include "dialogue/DialogueState.h"
#include "dialogue/ModemDialogue.h"
#include "params/ParamSet.h"
#include "params/SettingsText.h"
#include "terminal/TerminalSettings.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zm {
namespace {

// Snapshots keep the parameters' own captions and value texts (zmconf-cli's JSON shows them);
// the window shows them in its language.
QString shownText(const QString &caption)
{
    // The caption itself is the lookup key, as UTF-8 in the "zm::params" context. With no
    // translation installed, translate gives the caption back unchanged, so a missing entry still
    // shows readable text.
    return QCoreApplication::translate("zm::params", caption.toUtf8().constData());
}

const QString kVerifyKey = QStringLiteral("main/verifyAfterWrite");

QString modemLabel(const QByteArray &model, const QByteArray &version)
{
    // With an empty version the label ends at the model, without a trailing space.
    QString text = QCoreApplication::translate("zm::CompareCommands", "Модем ") + QString::fromLatin1(model);
    if (!version.isEmpty())
        text += QLatin1Char(' ') + QString::fromLatin1(version);
    return text;
}

// A parameter set of `model` apart from the window's, for values that must
// not reach the window's controls: no view shows it.
class ScratchParams {
public:
    ScratchParams(std::optional<Model> model, IPrompter *prompter)
    {
        // The prompter may be null, as in modemSnapshot. A window with no model yet gets a ZM21
        // set, so the set handed out by set() has been built for some model.
        m_set.setPrompter(prompter);
        BuildModel(m_set, model.value_or(Model::ZM21));
    }
    ScratchParams(const ScratchParams &) = delete;
    ScratchParams &operator=(const ScratchParams &) = delete;

    ParamSet &set() { return m_set; }

private:
    ParamSet m_set;
};

} // namespace

// m_table is created only when there are differences. For an empty list it stays null, so a caller
// of table() must check it before use.
CompareDialog::CompareDialog(QWidget *parent, const QString &title, const QString &labelA,
                             const QString &labelB, const QList<Difference> &differences)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CompareDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    if (differences.isEmpty()) {
        auto *label = new QLabel(QCoreApplication::translate("zm::CompareCommands", "Различий нет."), this);
        label->setObjectName(QStringLiteral("NoDifferences"));
        layout->addWidget(label);
    } else {
        m_table = new QTableWidget(static_cast<int>(differences.size()), 3, this);
        m_table->setObjectName(QStringLiteral("Differences"));
        m_table->setHorizontalHeaderLabels(
            {QCoreApplication::translate("zm::CompareCommands", "Параметр"), labelA, labelB});
        m_table->verticalHeader()->hide();
        m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
        for (int row = 0; row < differences.size(); ++row) {
            const Difference &d = differences.at(row);
            QString setting;
            // There is no default case: a new Kind needs its own branch here, or its row would
            // have an empty first column.
            switch (d.kind) {
            case Difference::Kind::Model:
                setting = QCoreApplication::translate("zm::CompareCommands", "Модель");
                break;
            case Difference::Kind::Address:
                setting = QCoreApplication::translate("zm::CompareCommands", "%1, адрес %2")
                              .arg(shownText(d.caption))
                              .arg(d.address);
                break;
            case Difference::Kind::Setting:
            case Difference::Kind::Exchange:
                // Both texts go in through one arg call, so a percent marker inside the caption is
                // not taken for a place to fill.
                setting = QStringLiteral("%1 (%2)").arg(shownText(d.caption), QString::fromLatin1(d.letters));
                break;
            }
            const QString texts[3] = {setting, sideText(d, d.a), sideText(d, d.b)};
            for (int column = 0; column < 3; ++column) {
                // Plain text, never markup: a file could hold anything.
                auto *item = new QTableWidgetItem(texts[column]);
                m_table->setItem(row, column, item);
            }
        }
        m_table->resizeColumnsToContents();
        // The columns plus 24 pixels, but at most 900: columns 500 wide ask for 524, columns 1200
        // wide ask for 900, and at that width the rest is reached by scrolling.
        m_table->setMinimumWidth(qMin(900, m_table->horizontalHeader()->length() + 24));
        layout->addWidget(m_table);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so the box emits rejected. reject() ends in QDialog::done, which
    // honours WA_DeleteOnClose and frees the dialog.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The checks run from least to most known: no side at all, a listed address with nothing but its
// command, then a text with or without its command. For example, text "9600" with command "S3"
// reads "9600 (S3)", and with an empty command just "9600".
QString CompareDialog::sideText(const Difference &d, const std::optional<DiffSide> &side)
{
    if (!side) {
        return d.kind == Difference::Kind::Address
                   ? QCoreApplication::translate("zm::CompareCommands", "не в списке")
                   : QCoreApplication::translate("zm::CompareCommands", "нет");
    }
    // An address that does carry a text is not caught here and takes the general form below.
    if (d.kind == Difference::Kind::Address && side->text.isEmpty())
        return QCoreApplication::translate("zm::CompareCommands", "в списке (%1)")
            .arg(QString::fromLatin1(side->command));
    // The parameters' value texts are the modem's Russian ones; the list
    // shows them in the window's language.
    const QString text = shownText(side->text);
    if (side->command.isEmpty())
        return text;
    return QStringLiteral("%1 (%2)").arg(text, QString::fromLatin1(side->command));
}

// params and state are kept as references and must outlive this object. The dialogue and the
// prompter are fetched through their getters at each use, so replacing the prompter later takes
// effect without telling this class.
CompareCommands::CompareCommands(QMenu *fileMenu, QAction *before, QWidget *window, ParamSet &params,
                                 const DialogueState &state, DialogueGetter dialogue, PrompterGetter prompter)
    : QObject(window)
    , m_window(window)
    , m_params(params)
    , m_state(state)
    , m_dialogue(std::move(dialogue))
    , m_prompter(std::move(prompter))
    , m_choosePath([this] { return runOpenDialog(); })
{
    fileMenu->insertSeparator(before);
    m_fileItem =
        new QAction(QCoreApplication::translate("zm::CompareCommands", "Сравнить с &файлом..."), fileMenu);
    m_modemItem =
        new QAction(QCoreApplication::translate("zm::CompareCommands", "Сравнить с &модемом"), fileMenu);
    m_verifyItem =
        new QAction(QCoreApplication::translate("zm::CompareCommands", "Проверять &после записи"), fileMenu);
    m_verifyItem->setCheckable(true);
    // Set before toggled is connected below, so restoring the stored tick does not call
    // setVerifyAfterWrite.
    m_verifyItem->setChecked(verifyAfterWrite());
    m_factoryItem =
        new QAction(QCoreApplication::translate("zm::CompareCommands", "Отличия от &заводских"), fileMenu);
    // Each item goes directly before the same action, so the list order is the menu order: file,
    // modem, factory, verify.
    for (QAction *item : {m_fileItem, m_modemItem, m_factoryItem, m_verifyItem})
        fileMenu->insertAction(before, item);
    fileMenu->insertSeparator(before);
    connect(m_fileItem, &QAction::triggered, this, &CompareCommands::CompareWithFileClick);
    connect(m_modemItem, &QAction::triggered, this, &CompareCommands::CompareWithModemClick);
    connect(m_factoryItem, &QAction::triggered, this, &CompareCommands::FactoryDifferencesClick);
    // toggled, unlike triggered, also fires when code changes the tick.
    connect(m_verifyItem, &QAction::toggled, this, &CompareCommands::setVerifyAfterWrite);
    // Reading the modem needs it in command mode.
    connect(fileMenu, &QMenu::aboutToShow, this, [this] { m_modemItem->setEnabled(m_state.CommandMode); });
}

// The file is read afresh on every call, nothing is cached. An unreadable file or a missing key
// counts as off.
bool CompareCommands::verifyAfterWrite() const
{
    const QString path = zm::terminal::settingsFilePath();
    return zm::terminal::settingsFileReadable(path) &&
           QSettings(path, QSettings::IniFormat).value(kVerifyKey, false).toBool();
}

void CompareCommands::setVerifyAfterWrite(bool on)
{
    // This also ends the round trip through the menu item: called from code with true, the value
    // is stored, setChecked emits toggled, and the nested call finds the stored value equal and
    // returns.
    if (on == verifyAfterWrite())
        return;
    const QString path = zm::terminal::settingsFilePath();
    // The temporary QSettings writes its change out when it is destroyed at the end of this
    // statement, so the next verifyAfterWrite() can read it. If the file cannot be written, only
    // the tick changes.
    if (zm::terminal::settingsFileWritable(path))
        QSettings(path, QSettings::IniFormat).setValue(kVerifyKey, on);
    m_verifyItem->setChecked(on);
}

// The default path chooser, replaceable through setPathChooser. It blocks until the operator
// answers, and an empty string means cancelled.
QString CompareCommands::runOpenDialog()
{
    QFileDialog dialog(
        m_window, QCoreApplication::translate("zm::CompareCommands", "Сравнить с файлом"), QDir::homePath(),
        QCoreApplication::translate("zm::CompareCommands", "Файлы конфигурации (*.cfg);;Все файлы (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

void CompareCommands::CompareWithFileClick()
{
    // An empty path ends the command quietly, before anything is read.
    const QString path = m_choosePath();
    if (path.isEmpty())
        return;
    // Read, not loaded: the window keeps its values and its model. What the
    // file lacks or holds out of range was named in the loader's box and is
    // shown as not there.
    ScratchParams scratch(m_params.model(), m_prompter());
    ConfigLoad load;
    if (!LoadConfigFile(path, scratch.set(), false, m_prompter(), &load))
        return;
    ConfigSnapshot window = snapshotOf(m_params);
    // The letters of the settings that had issues go along with the snapshot, since the scratch
    // set alone cannot tell a value the file gave from one it was built with.
    const ConfigSnapshot file = snapshotOf(scratch.set(), IssueLetters(load.issues));
    show(QCoreApplication::translate("zm::CompareCommands", "Сравнение с файлом"),
         QCoreApplication::translate("zm::CompareCommands", "Окно"), QFileInfo(path).fileName(),
         compareSnapshots(window, file));
}

// The listing is applied to a scratch set of the window's model, so both snapshots describe the
// same parameters. Settings the set refused are passed on by letter, as for a file.
ConfigSnapshot CompareCommands::modemSnapshot(const QByteArray &listing) const
{
    ScratchParams scratch(m_params.model(), nullptr);
    const SettingIssues refused =
        ApplySettingsList(scratch.set(), listing.constData(), static_cast<unsigned>(listing.size()));
    ConfigSnapshot modem = snapshotOf(scratch.set(), IssueLetters(refused));
    // The version comes from the dialogue's state, not from the listing.
    modem.version = m_state.ModemVersion;
    return modem;
}

void CompareCommands::CompareWithModemClick()
{
    // The menu item's enabled state is refreshed only when the menu opens, so the mode is checked
    // again here.
    if (!m_state.CommandMode)
        return;
    // The window's snapshot is taken inside the callback, so the comparison uses the values the
    // window holds when the listing is handed over, not those at the click.
    m_dialogue().ReadForComparison([this](const QByteArray &listing) {
        show(QCoreApplication::translate("zm::CompareCommands", "Сравнение с модемом"),
             QCoreApplication::translate("zm::CompareCommands", "Окно"),
             modemLabel(m_params.ModemType(), m_state.ModemVersion),
             compareSnapshots(snapshotOf(m_params), modemSnapshot(listing)));
    });
}

// Needs no modem and no command mode: both sides come from the window's parameter set.
void CompareCommands::FactoryDifferencesClick()
{
    show(QCoreApplication::translate("zm::CompareCommands", "Отличия от заводских"),
         QCoreApplication::translate("zm::CompareCommands", "Окно"),
         QCoreApplication::translate("zm::CompareCommands", "Заводские"), differencesFromFactory(m_params));
}

void CompareCommands::AfterWriteClick()
{
    // The tick decides, not the settings file, so the option also works for this run when it could
    // not be saved.
    if (!m_verifyItem->isChecked())
        return;
    // What the write sends is what the window holds now.
    const ConfigSnapshot written = snapshotOf(m_params);
    // written is captured by value: edits the operator makes while the read-back is pending must
    // not show up as settings the modem refused.
    m_dialogue().ReadForComparison([this, written](const QByteArray &listing) {
        const QList<Difference> differences = compareSnapshots(written, modemSnapshot(listing));
        // The status says so either way; the list only when there is one.
        m_dialogue().NoteWriteVerified(differences.isEmpty());
        if (!differences.isEmpty())
            show(QCoreApplication::translate("zm::CompareCommands", "Модем не принял параметры"),
                 QCoreApplication::translate("zm::CompareCommands", "Записано"),
                 modemLabel(m_params.ModemType(), m_state.ModemVersion), differences);
    });
}

void CompareCommands::show(const QString &title, const QString &labelA, const QString &labelB,
                           const QList<Difference> &differences)
{
    // The window is the parent and each call makes a new dialog, so several comparisons can be
    // open side by side.
    auto *dialog = new CompareDialog(m_window, title, labelA, labelB, differences);
    dialog->show();
}

} // namespace zm
