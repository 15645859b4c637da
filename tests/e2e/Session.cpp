// SPDX-License-Identifier: GPL-3.0-or-later
#include "Session.h"

#include "SimProcess.h"
#include "comm/SerialDevice.h"
#include "core/Cp1251.h"
#include "widgets/RadioGroup.h"
#include "widgets/SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace zm::e2e {

namespace {

// An unset variable and one set to an empty string are treated alike, so a value given by the
// caller wins and a blank one is replaced.
void setIfEmpty(const char *name, const QString &value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, QFile::encodeName(value));
}

// Cells of a row are joined by a blank and rows by "; ", so rows 5, 1200 and 120, 9600 give "5
// 1200; 120 9600". Empty cells and rows leave no trace, so a gap between rows can't be seen in the
// result.
QString gridText(const QTableWidget *grid)
{
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c) {
            // item() is null for a cell that was never given an item.
            const QTableWidgetItem *item = grid->item(r, c);
            if (item && !item->text().isEmpty())
                cells << item->text();
        }
        if (!cells.isEmpty())
            rows << cells.join(QLatin1Char(' '));
    }
    return rows.join(QStringLiteral("; "));
}

// A special value is shown by an edit box laid over the number.
QString spinText(const zm::SpinEdit *spin)
{
    const auto edits = spin->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly);
    for (const QLineEdit *edit : edits) {
        // Qt gives the spin box's own editor this object name, so any other visible one is the
        // overlay. isVisibleTo() ignores whether the window itself is shown.
        if (edit->objectName() != QStringLiteral("qt_spinbox_lineedit") && edit->isVisibleTo(spin))
            return edit->text();
    }
    return spin->text();
}

} // namespace

void prepareEnvironment()
{
    // Qt picks its platform plugin while the application object is constructed, so setting this
    // later would have no effect.
    setIfEmpty("QT_QPA_PLATFORM", QStringLiteral("offscreen"));
    // Run by hand, outside CTest: never touch the operator's own folders.
    static QTemporaryDir fallback;
    // The temporary folder is static because a local one would be deleted on return, while these
    // paths are needed until the process ends.
    setIfEmpty("XDG_CONFIG_HOME", fallback.filePath(QStringLiteral("config")));
    setIfEmpty("XDG_DATA_HOME", fallback.filePath(QStringLiteral("data")));
    setIfEmpty("XDG_RUNTIME_DIR", fallback.filePath(QStringLiteral("run")));

    // Read back instead of taken from the fallback, since the caller's own value may have been
    // kept.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir ports(runtime + QStringLiteral("/zmconf/ports"));
    // QDir::System is needed to list links whose target is a device or no longer exists.
    const auto links = ports.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &link : links) {
        if (link.isSymLink())
            QFile::remove(link.absoluteFilePath());
    }
}

Session::Session()
{
    form = std::make_unique<TConfForm>(state);
    terminal = std::make_unique<TTerminalForm>(form.get(), state.Terminal);
    form->setTerminal(terminal.get());
    form->setPrompter(&prompter);
}

// shutdown() runs while both windows exist. A test may have called it already, so it has to bear a
// second call.
Session::~Session()
{
    form->shutdown();
    terminal.reset();
    form.reset();
}

bool Session::show()
{
    form->show();
    return QTest::qWaitForWindowExposed(form.get()) && form->serialDevice() != nullptr;
}

bool Session::choosePort(const SimProcess &sim)
{
    return form->serialDevice() && form->serialDevice()->ChoosePort(QFile::encodeName(sim.portName()));
}

bool Session::waitReady(int ms)
{
    // qWaitFor() keeps processing events between checks, which lets the dialogue's timer and
    // replies advance.
    return QTest::qWaitFor(
        [this] {
            const DialogueState &d = state.Dialogue;
            // An empty queue is not enough: the last command may have left it and still await its
            // reply, which PendingCode shows.
            return d.CommandMode && d.PendingCode == QueryNone && d.ModemQueries.empty() &&
                   window().status() == QStringLiteral("Модем готов");
        },
        ms);
}

// Unlike waitReady(), this also requires ErrorCount to be 0.
bool Session::waitIdle(int ms)
{
    return QTest::qWaitFor(
        [this] {
            const DialogueState &d = state.Dialogue;
            const QString status = window().status();
            return d.CommandMode && d.PendingCode == QueryNone && d.ModemQueries.empty() &&
                   d.ErrorCount == 0 &&
                   (status == QStringLiteral("Модем готов") ||
                    status == QStringLiteral("Запись не завершена") ||
                    status == QStringLiteral("Параметры не приняты") ||
                    status == QStringLiteral("Сброс не завершен"));
        },
        ms);
}

QString Session::describe(const QString &name) const
{
    if (name.startsWith(QLatin1Char('#'))) {
        const int slot = name.mid(1).toInt();
        const auto &param = state.Params.ModemParams.at(static_cast<size_t>(slot));
        return name + QLatin1Char('=') + (param ? fromCp1251(param->GetCommand()) : QStringLiteral("(none)"));
    }
    // An unknown name yields text instead of a failure, so a comparison of lists shows which
    // control is missing.
    const QWidget *w = form->findChild<QWidget *>(name);
    if (!w)
        return name + QStringLiteral("=(no such control)");
    QString text;
    if (const auto *combo = qobject_cast<const QComboBox *>(w))
        text = combo->currentText();
    else if (const auto *group = qobject_cast<const zm::RadioGroup *>(w))
        text = group->items().value(group->itemIndex());
    else if (const auto *box = qobject_cast<const QCheckBox *>(w))
        text = box->checkState() == Qt::Checked     ? QStringLiteral("ticked")
               : box->checkState() == Qt::Unchecked ? QStringLiteral("cleared")
                                                    : QStringLiteral("partly");
    else if (const auto *spin = qobject_cast<const zm::SpinEdit *>(w))
        text = spinText(spin);
    else if (const auto *grid = qobject_cast<const QTableWidget *>(w))
        text = gridText(grid);
    else if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        text = edit->text();
    // A control inside a disabled parent counts as disabled too. An empty disabled grid gives
    // "AddressStringGrid= (disabled)".
    if (!w->isEnabled())
        text += QStringLiteral(" (disabled)");
    return name + QLatin1Char('=') + text;
}

// Only the part before the first "=" is used, so "VoltageOutput=200 (400)" asks for VoltageOutput.
// Controls absent from the expected list go unchecked.
QStringList Session::describeLike(const QStringList &expected) const
{
    QStringList actual;
    for (const QString &entry : expected)
        actual << describe(entry.section(QLatin1Char('='), 0, 0));
    return actual;
}

void Session::takeSettings(const QByteArray &text)
{
    const unsigned length = static_cast<unsigned>(text.size());
    form->dialogue().ExtractValues(text.constData(), &length);
}

} // namespace zm::e2e
