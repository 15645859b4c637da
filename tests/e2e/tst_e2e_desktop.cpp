// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a desktop program: started with a configuration file (what
// the file manager's "open with" does), and worked from the keyboard alone.
#include "ModelSettings.h"
#include "Session.h"
#include "SimProcess.h"

#include "app/ConfigFileCommands.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using zm::e2e::kWaitMs;
using zm::e2e::Session;
using zm::e2e::SimProcess;

namespace {

// A Cyrillic letter, as the keyboard sends it: with Alt for a mnemonic of
// the window, alone for an item of an open menu.
void letterKey(QWidget *target, char16_t letter, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QChar key = QChar(letter).toUpper();
    QTest::sendKeyEvent(QTest::Click, target, static_cast<Qt::Key>(key.unicode()), QString(QChar(letter)),
                        modifiers);
}

void altKey(QWidget *target, char16_t letter)
{
    letterKey(target, letter, Qt::AltModifier);
}

// Every setting as the window would send it.
QByteArrayList settingCommands(const ParamSet &params)
{
    QByteArrayList commands;
    for (const auto &param : params.ModemParams) {
        if (param)
            commands << param->GetCommand();
    }
    return commands;
}

QMenu *openPopup()
{
    QMenu *menu = nullptr;
    const bool open = QTest::qWaitFor(
        [&menu] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; },
        kWaitMs);
    return open ? menu : nullptr;
}

// Moves through the open menu with the arrow keys until the item `wanted`
// accepts is highlighted, then presses Enter on it.
bool pickWithArrows(QMenu *menu, const std::function<bool(QAction *)> &wanted)
{
    for (int i = 0; i < 2 * menu->actions().size() + 2; ++i) {
        if (menu->activeAction() && wanted(menu->activeAction())) {
            QTest::keyClick(menu, Qt::Key_Return);
            return true;
        }
        QTest::keyClick(menu, Qt::Key_Down);
    }
    return false;
}

// Once a menu has closed the window has the keyboard again; the offscreen
// platform does not hand it back by itself.
bool backToWindow(QWidget *window)
{
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, kWaitMs))
        return false;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace

class E2eDesktop : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startFile_opensAsTheMenuDoes_data();
    void startFile_opensAsTheMenuDoes();
    void keyboardOnly_pickPortReadWriteAndSave_data();
    void keyboardOnly_pickPortReadWriteAndSave();
};

void E2eDesktop::startFile_opensAsTheMenuDoes_data()
{
    QTest::addColumn<bool>("good");
    QTest::addColumn<bool>("bareName"); // `zmconf f1.cfg` from the file's folder
    QTest::addColumn<QString>("box");

    QTest::newRow("a ZM-23 file: its settings shown") << true << false << QString();
    QTest::newRow("a bare name from its folder: listed by its whole path") << true << true << QString();
    QTest::newRow("an empty file: the menu's box, the file kept")
        << false << false << QStringLiteral("Файл пустой");
}

void E2eDesktop::startFile_opensAsTheMenuDoes()
{
    QFETCH(bool, good);
    QFETCH(bool, bareName);
    QFETCH(QString, box);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("from the file manager.cfg"));
    if (good) {
        // Saved by one run of the window...
        Session writer;
        QVERIFY(writer.show());
        writer.form->configCommands()->setSavePathChooser([&path] { return path; });
        writer.window().chooseZm23();
        writer.takeSettings(zm::e2e::kZm23List);
        writer.window().save();
        QVERIFY(QFile(path).size() > 0);
    } else {
        QFile empty(path);
        QVERIFY(empty.open(QIODevice::WriteOnly));
    }

    // ...and given to the next on its command line.
    const QString before = QDir::currentPath();
    if (bareName)
        QVERIFY(QDir::setCurrent(dir.path()));
    Session s;
    s.form->setStartFile(bareName ? QFileInfo(path).fileName() : path);
    QVERIFY(s.show());
    if (good) {
        QTRY_COMPARE_WITH_TIMEOUT(s.state.Params.ModemType(), QByteArray("ZM-23"), kWaitMs);
        QCOMPARE(s.describeLike(zm::e2e::kZm23Shown), zm::e2e::kZm23Shown);
        QVERIFY(s.prompter.boxes.isEmpty());
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(s.form->configCommands()->recentFiles().shown().value(0), QFile::encodeName(path));
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(s.prompter.boxes.size(), 1, kWaitMs);
    QCOMPARE(s.prompter.boxes[0].text, box);
    QCOMPARE(s.state.Params.ModemType(), QByteArray("ZM-21"));
    QCOMPARE(s.describeLike(zm::e2e::kZm21Factory), zm::e2e::kZm21Factory);
    // Another program may be writing it this very moment: it stays.
    QVERIFY(QFileInfo(path).isFile());
}

void E2eDesktop::keyboardOnly_pickPortReadWriteAndSave_data()
{
    // How the focused or named "Прочитать" is pressed.
    QTest::addColumn<int>("readKey");
    QTest::newRow("Alt and its letter") << int(Qt::Key_unknown);
    QTest::newRow("Space on the focused button") << int(Qt::Key_Space);
    QTest::newRow("Enter on the focused button") << int(Qt::Key_Return);
}

void E2eDesktop::keyboardOnly_pickPortReadWriteAndSave()
{
    QFETCH(int, readKey);

    SimProcess sim;
    QVERIFY(sim.writeState(zm::e2e::kZm21State));
    QVERIFY2(sim.start({QStringLiteral("--state"), sim.statePath()}), qPrintable(sim.error()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keyboard.cfg"));
    Session s;
    QVERIFY(s.show());
    s.form->configCommands()->setSavePathChooser([&path] { return path; });
    s.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.form.get()));

    // F10 opens the first menu; Escape leaves it.
    QTest::keyClick(s.form.get(), Qt::Key_F10);
    QMenu *menu = openPopup();
    QCOMPARE(menu, s.form->MenuItem);
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(backToWindow(s.form.get()));

    // The port: Alt+П, the arrows to the simulator's port, Enter.
    altKey(s.form.get(), u'п');
    menu = openPopup();
    QCOMPARE(menu, s.form->CommPorts);
    const QByteArray port = QFile::encodeName(sim.portName());
    QVERIFY(
        pickWithArrows(menu, [&port](QAction *a) { return a->property("portName").toByteArray() == port; }));
    QVERIFY(backToWindow(s.form.get()));
    QVERIFY(s.waitReady());

    // Everything a read brings is shown once it is pressed from the keyboard.
    QVERIFY(!sim.received().contains("ati4"));
    if (readKey == Qt::Key_unknown) {
        altKey(s.form.get(), u'ч');
    } else {
        s.form->ButtonRead->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(s.form->ButtonRead->hasFocus());
        QTest::keyClick(s.form->ButtonRead, static_cast<Qt::Key>(readKey));
    }
    QTRY_VERIFY_WITH_TIMEOUT(sim.received().contains("ati4"), kWaitMs);
    QVERIFY(s.waitReady());
    QCOMPARE(s.describeLike(zm::e2e::kZm21Shown), zm::e2e::kZm21Shown);

    // A setting changed from the keyboard: Tab to the first list, Down to
    // its next value; then written with Alt+З.
    QWidget *field = nullptr;
    for (int i = 0; i < 40 && !qobject_cast<QComboBox *>(field); ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : s.form.get(),
                        Qt::Key_Tab);
        field = QApplication::focusWidget();
    }
    QVERIFY(qobject_cast<QComboBox *>(field));
    const QByteArrayList before = settingCommands(s.state.Params);
    QTest::keyClick(field, Qt::Key_Down);
    const QByteArrayList after = settingCommands(s.state.Params);
    QByteArray changed;
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (after[i] != before.value(i))
            changed = "AT" + after[i] + "\r\n";
    }
    QVERIFY2(!changed.isEmpty(), "Down changed no setting");
    QVERIFY(!sim.received().contains(changed));
    altKey(s.form.get(), u'з');
    QTRY_VERIFY_WITH_TIMEOUT(sim.received().contains("AT&W\r"), 2 * kWaitMs);
    QVERIFY(sim.received().contains(changed));
    QVERIFY(s.waitReady());

    // Saved through " Файл ": Alt+Ф, then the save command's own letter.
    altKey(s.form.get(), u'ф');
    menu = openPopup();
    QCOMPARE(menu, s.form->MenuItem);
    letterKey(menu, u'с');
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), kWaitMs);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    QVERIFY(text.startsWith("ZM-21\r\n"));
    QVERIFY(text.contains("\r\n" + changed.mid(2).chopped(2) + "\r\n"));
    QVERIFY(s.prompter.boxes.isEmpty());
}

ZM_E2E_MAIN(E2eDesktop)
#include "tst_e2e_desktop.moc"
