// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigTestWindow.h"
#include "app/ConfigFileCommands.h"
#include "config/ConfigFile.h"
#include "support/ActAsNobody.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Compared for equality by the rows that use it: a file that is simply missing must give these
// words alone, with no reason after them.
const QString kOpenError = QStringLiteral("Ошибка открытия файла конфигурации");

// A main window's worth of configuration commands on a temporary folder.
struct Bench {
    // The mode callback captures this and reads commandMode at the moment it is called, so a test
    // may change the member after construction, even after the list is loaded. For the same reason
    // a Bench has to stay at the address where it was built.
    explicit Bench(const QByteArray &model = "ZM-21")
        : window(model)
    {
        // Created in the body because it takes pointers to the menu, the parent and the prompter,
        // which are members and are fully built by now.
        commands = std::make_unique<zm::ConfigFileCommands>(
            &menu, &parent, window.set, [this] { return commandMode; }, &window.prompter);
        // The ini does not exist at this point. A test that needs content writes it later and then
        // calls LoadRecentFiles itself.
        commands->setIniPath(iniPath());
    }

    // The config subfolder is not created with the Bench. Tests that call SaveRecentFiles without
    // a writeIni before it therefore also expect the save to create the folder.
    QString iniPath() const { return dir.filePath("config/ZM21conf.ini"); }
    QString path(const QString &name) const { return dir.filePath(name); }

    // Writes a loadable file of the given model and returns its path.
    QString cfg(const QString &name, const QByteArray &model = "ZM-21") const
    {
        // The folder part of the name must already exist, since only the file is written here. A
        // test that wants a subfolder makes it first.
        const QString p = path(name);
        // A whole file of the model: every setting and the address list.
        const QByteArray settings =
            model == "ZM-23"
                ? QByteArray("*B3\r\n*R0\r\n*G0\r\n*V0\r\n*M0\r\n*F1\r\n*T0\r\nA0 ")
                : QByteArray(
                      "*B3\r\n*R0\r\n*H0\r\n*G0\r\n*N4\r\n*M0\r\n*D1\r\n*P0\r\n*F0\r\n*E1\r\n*K0\r\n*L0\r\n"
                      "*T0\r\n*A#000");
        // The file has to be complete, because a load tells of lacking settings in a box and many
        // tests here require that there is none. For the default model the bytes begin with
        // "ZM-21", CR LF, "*B3" and end with "*A#000".
        writeFileBytes(p, model + "\r\n" + settings);
        return p;
    }

    // Puts one path on each line in the file system's encoding, each closed by CR LF. The paths
    // need not exist, and the commands notice nothing until LoadRecentFiles is called.
    void writeIni(const QStringList &paths) const
    {
        QByteArray bytes;
        for (const QString &p : paths)
            bytes += QFile::encodeName(p) + "\r\n";
        // Without this the first write would have no folder to go to.
        QDir().mkpath(QFileInfo(iniPath()).absolutePath());
        writeFileBytes(iniPath(), bytes);
    }

    // Takes the path from element 1 of the action's data and not from its text, since the text has
    // ampersands doubled. An action without data gives an empty string, so it shows up as a
    // mismatch in the comparison.
    QStringList menuPaths() const
    {
        QStringList result;
        for (QAction *action : menu.actions())
            result.append(QFile::decodeName(action->data().toList().value(1).toByteArray()));
        return result;
    }

    // This is the list the commands hold, while menuPaths is what the menu offers. Tests that
    // compare both prove that the two are kept in step.
    QStringList entries() const
    {
        QStringList result;
        for (const QByteArray &entry : commands->recentFiles().entries())
            result.append(QFile::decodeName(entry));
        return result;
    }

    // Triggers the action as a user's click would. A failed check in here returns from click only:
    // the test is marked as failed, but its function goes on with the next statement.
    void click(int index)
    {
        // An index outside the menu gives a null pointer here instead of an assertion, and the
        // check below reports it.
        QAction *action = menu.actions().value(index);
        QVERIFY(action);
        action->trigger();
        // Objects released with deleteLater go away only when an event loop handles their event,
        // and the test function runs none. Delivering those events by hand lets replaced actions
        // disappear before the menu is looked at again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Declared first and so destroyed last: the folder and all that was written into it are
    // removed after the other members are gone.
    QTemporaryDir dir;
    ConfigTestWindow window;
    QWidget parent; // the main window the file dialogs belong to
    QMenu menu{QStringLiteral(" Последние файлы ")};
    // Plays the part of a connected modem. With false a file of the other model switches the
    // window to that model, with true such a file is refused.
    bool commandMode = false;
    // Declared last and so destroyed first, while the menu, the parent and the window it points to
    // still exist. Keep it below them.
    std::unique_ptr<zm::ConfigFileCommands> commands;
};

} // namespace

// Every test builds its own Bench, so no list, menu or file passes from one test to the next and
// the order of the slots does not matter. Qt Test pairs a slot with its rows by name: a slot and
// its _data function must be renamed together. Most tests replace the file dialogs by a chooser
// callback; the last one runs the real dialogs.
class TestConfigCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noIni_menuDisabledUntilFirstSuccessfulSave();
    void unreadableIni_windowStartsWithAnEmptyList_data();
    void unreadableIni_windowStartsWithAnEmptyList();
    void openClick_pathWithALineEnd_isLoadedSaidAndNotListed();
    void openClick_pathTooLongForTheIni_isListedAndSaid();
    void openClick_addsOnlyLoadedFiles_data();
    void openClick_addsOnlyLoadedFiles();
    void saveClick_failedSave_namesFileAndReasonAndKeepsTheList_data();
    void saveClick_failedSave_namesFileAndReasonAndKeepsTheList();
    void recentClick_success_movesEntryToTopAndPresetsSaveName();
    void recentClick_failure_removesTheEntry_data();
    void recentClick_failure_removesTheEntry();
    void menu_ampersandInPath_isShownLiterallyAndReopened();
    void menu_actionsCarryIndexAndPath();
    void menu_showsFiveOfSevenIniLines();
    void menu_blankIniLine_endsTheShownList_data();
    void menu_blankIniLine_endsTheShownList();
    void menu_pathsDifferingInCase_areTwoEntries();
    void menu_longIniLine_isShownWhole();
    void sixthFile_pushesTheOldestOut();
    void allEntriesRemoved_iniKeepsItsContentForNextStart();
    void defaultDialogs_haveTheirTitlesFilterAndRememberTheName();
};

// Follows the list from nothing to one entry: a missing ini is not an error and gives a disabled,
// empty menu, and the first save that succeeds enters its file and enables the menu.
void TestConfigCommands::noIni_menuDisabledUntilFirstSuccessfulSave()
{
    Bench bench;
    bench.commands->LoadRecentFiles();
    QVERIFY(!bench.menu.menuAction()->isEnabled());
    QVERIFY(bench.menu.actions().isEmpty());

    const QString target = bench.path("saved.cfg");
    // The callback takes the place of the save dialog and returns the chosen path. It refers to
    // the local target, which has to live as long as the callback may run.
    bench.commands->setSavePathChooser([&] { return target; });
    bench.commands->Item_SaveClick();
    QVERIFY(bench.menu.menuAction()->isEnabled());
    QCOMPARE(bench.menuPaths(), QStringList{target});
    // The file must hold the very bytes ConfigFileText gives for the window, which also shows that
    // the path was really written and not just listed.
    QCOMPARE(readFileBytes(target), ConfigFileText(bench.window.set));
    QVERIFY(bench.window.prompter.boxes.isEmpty());
}

void TestConfigCommands::unreadableIni_windowStartsWithAnEmptyList_data()
{
    QTest::addColumn<QString>("kind");
    // Opening a FIFO for reading normally blocks until some process opens it for writing, which
    // never happens here.
    QTest::newRow("FIFO nobody writes") << QStringLiteral("fifo");
    // The device delivers zero bytes without end and never a line end, so a reader that waits for
    // either one would not come back.
    QTest::newRow("link to /dev/zero") << QStringLiteral("zero");
}

// A path that is no regular file must cost the user the list only: the start goes on without a
// box, and the exit leaves the file alone.
void TestConfigCommands::unreadableIni_windowStartsWithAnEmptyList()
{
    QFETCH(QString, kind);
    Bench bench;
    QVERIFY(QDir().mkpath(QFileInfo(bench.iniPath()).absolutePath()));
    const QByteArray ini = QFile::encodeName(bench.iniPath());
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(ini.constData(), 0600), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), bench.iniPath()));
    // lstat describes the link itself. With stat the second row would look at the device, and a
    // link replaced by a file could go unnoticed.
    struct stat before {};
    QCOMPARE(::lstat(ini.constData(), &before), 0);

    ::alarm(60); // a start that blocks or spins is killed, and fails
    // Besides keeping the log quiet, this demands the warning: Qt Test fails the test if the
    // announced message does not appear. It has to be set up before the call that prints it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not reading .*ZM21conf.ini")));
    bench.commands->LoadRecentFiles();
    ::alarm(0);
    QVERIFY(bench.commands->recentFiles().isEmpty());
    QVERIFY(!bench.menu.menuAction()->isEnabled());
    QVERIFY(bench.window.prompter.boxes.isEmpty());

    // An empty list writes nothing at exit: the odd file stays as it was.
    bench.commands->SaveRecentFiles();
    struct stat after {};
    QCOMPARE(::lstat(ini.constData(), &after), 0);
    // A file written anew and renamed into place would have another inode even under the same
    // name.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
}

// The file itself is good, so it is loaded, but its name cannot be held by a format with one path
// per line. The user is told, and neither the menu nor the ini takes the entry.
void TestConfigCommands::openClick_pathWithALineEnd_isLoadedSaidAndNotListed()
{
    Bench bench;
    const QString older = bench.cfg("older.cfg");
    bench.writeIni({older});
    bench.commands->LoadRecentFiles();
    // As an entry it would split into "…/two" and "/etc/passwd.cfg".
    QVERIFY(QDir(bench.dir.path()).mkpath("two\n/etc"));
    // A real, complete file is written under this name, so the one box expected below can only be
    // about the list and not about the load.
    const QString chosen = bench.cfg("two\n/etc/passwd.cfg");
    bench.commands->setOpenPathChooser([&] { return chosen; });

    bench.commands->Item_OpenClick();
    QCOMPARE(bench.window.prompter.boxes.size(), 1);
    QCOMPARE(bench.window.prompter.boxes[0].text,
             QStringLiteral("Имя файла содержит перевод строки, поэтому файл не добавлен в список последних "
                            "файлов:\n\n") +
                 chosen);
    QCOMPARE(bench.menuPaths(), QStringList{older});
    bench.commands->SaveRecentFiles();
    // The saved ini holds the older path and nothing else: no half of the split name got in.
    QCOMPARE(readFileBytes(bench.iniPath()), QFile::encodeName(older) + "\r\n");
}

// An entry over the limit stays usable in the running program but is left out of the ini, and the
// user hears of it when it is added.
void TestConfigCommands::openClick_pathTooLongForTheIni_isListedAndSaid()
{
    Bench bench;
    // No such file can be opened: the entry comes from the list's own side.
    const QString tooLong = QStringLiteral("/") + QString(RecentFiles::kLineChars, QLatin1Char('p'));
    const QString kept = bench.cfg("kept.cfg");
    bench.commands->AddRecentFile(kept);
    // Calls the list directly, because Item_OpenClick would first try to load the file and fail.
    bench.commands->AddRecentFile(tooLong);
    QCOMPARE(bench.window.prompter.boxes.size(), 1);
    QVERIFY2(bench.window.prompter.boxes[0].text.startsWith(
                 QStringLiteral("Путь к файлу длиннее 4095 байт: он остаётся в списке последних файлов")),
             qPrintable(bench.window.prompter.boxes[0].text));
    // The newest entry is on top, so the long path comes before the one added earlier.
    QCOMPARE(bench.menuPaths(), (QStringList{tooLong, kept}));
    bench.commands->SaveRecentFiles();
    QCOMPARE(readFileBytes(bench.iniPath()), QFile::encodeName(kept) + "\r\n");
}

void TestConfigCommands::openClick_addsOnlyLoadedFiles_data()
{
    // An empty choice stands for a cancelled dialog; other values are file names inside the
    // temporary folder.
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("entered");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("cancelled dialog does nothing") << QString() << false << QStringList{};
    QTest::newRow("loaded file enters the list") << QStringLiteral("good.cfg") << true << QStringList{};
    // No step creates missing.cfg, so the load fails at the opening.
    QTest::newRow("file that cannot be opened stays out")
        << QStringLiteral("missing.cfg") << false << QStringList{kOpenError};
}

// Ties three results to one choice: the boxes, the menu and the model of the window. A file gets
// into the list only after its load succeeded.
void TestConfigCommands::openClick_addsOnlyLoadedFiles()
{
    QFETCH(QString, choice);
    QFETCH(bool, entered);
    QFETCH(QStringList, messages);
    Bench bench;
    const QString older = bench.cfg("older.cfg");
    bench.writeIni({older});
    bench.commands->LoadRecentFiles();
    // The window starts as ZM-21 and this file is a ZM-23 one, so the model at the end tells
    // whether a load took place.
    bench.cfg("good.cfg", "ZM-23");
    const QString chosen = choice.isEmpty() ? QString() : bench.path(choice);
    bench.commands->setOpenPathChooser([&] { return chosen; });

    bench.commands->Item_OpenClick();
    QStringList shown;
    for (const auto &box : bench.window.prompter.boxes)
        shown.append(box.text);
    QCOMPARE(shown, messages);
    QCOMPARE(bench.menuPaths(), (entered ? QStringList{chosen, older} : QStringList{older}));
    QCOMPARE(bench.window.set.ModemType(), QByteArray(entered ? "ZM-23" : "ZM-21"));
}

void TestConfigCommands::saveClick_failedSave_namesFileAndReasonAndKeepsTheList_data()
{
    QTest::addColumn<QString>("kind");
    // Where this is empty the test still requires some text after the file name, but does not
    // compare its words.
    QTest::addColumn<QString>("reason"); // empty: the system's words, whatever they are

    QTest::newRow("folder does not exist")
        << QStringLiteral("nofolder") << QStringLiteral("Папка не существует.");
    QTest::newRow("read-only folder")
        << QStringLiteral("readonly")
        << QStringLiteral("Папка доступна только для чтения: в ней нельзя создать файл.");
    // The kernel allows no new files here, not even for root. The wording of the error belongs to
    // the system, so the row does not fix it.
    QTest::newRow("/proc") << QStringLiteral("proc") << QString();
    QTest::newRow("target is a FIFO")
        << QStringLiteral("fifo") << QStringLiteral("Это именованный канал (FIFO), а не файл.");
    QTest::newRow("target is a folder")
        << QStringLiteral("folder") << QStringLiteral("Это папка, а не файл.");
}

// Brings about one kind of failure for each row, saves, and then takes the box apart: the fixed
// first sentence, the target path and the reason, with a blank line between them. The list must
// come out as it was before.
void TestConfigCommands::saveClick_failedSave_namesFileAndReasonAndKeepsTheList()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    Bench bench;
    const QString older = bench.cfg("older.cfg");
    bench.writeIni({older});
    bench.commands->LoadRecentFiles();
    QString target = bench.path("x.cfg");
    if (kind == "nofolder") {
        target = bench.path("no/such/folder/x.cfg");
    } else if (kind == "readonly") {
        QVERIFY(QDir(bench.dir.path()).mkdir("locked"));
        target = bench.path("locked/x.cfg");
        // Read and enter for all three classes, write for none, which is mode 0555.
        const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                              QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        QVERIFY(QFile::setPermissions(bench.path("locked"), readOnly));
        // A temporary folder is open to its owner alone, so another user could not even reach the
        // locked folder inside. This makes it 0755: others may pass through, and the owner can
        // still remove the content at the end.
        QVERIFY(QFile::setPermissions(bench.dir.path(), readOnly | QFileDevice::WriteOwner));
    } else if (kind == "proc") {
        // The process number makes the name differ from one run to the next.
        target = QStringLiteral("/proc/zmconf-%1.cfg").arg(QCoreApplication::applicationPid());
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    } else {
        QVERIFY(QDir(bench.dir.path()).mkdir("x.cfg"));
    }
    bench.commands->setSavePathChooser([&] { return target; });

    {
        // Root writes into any folder: the read-only one is tried as nobody.
        std::optional<zm::test::ActAsNobody> nobody;
        // The other kinds fail for root as well, so only this one needs the change of user. The
        // enclosing block ends the object's life right after the save, before the results are
        // checked.
        if (kind == "readonly") {
            nobody.emplace();
            QVERIFY(nobody->ok());
            // If the process still had root's rights, the save would succeed in the read-only
            // folder and the row would say nothing about it.
            QVERIFY(nobody->unprivileged());
        }
        bench.commands->Item_SaveClick();
    }
    QCOMPARE(bench.window.prompter.boxes.size(), 1);
    const auto &box = bench.window.prompter.boxes[0];
    QCOMPARE(box.caption, QStringLiteral("Ошибка!"));
    QCOMPARE(box.type, int(zm::MsgError));
    const QString head =
        QStringLiteral("Не удалось сохранить файл конфигурации\n\n") + target + QStringLiteral("\n\n");
    QVERIFY2(box.text.startsWith(head), qPrintable(box.text));
    // What follows the head is the reason alone, so it can be compared exactly where the row knows
    // it.
    const QString shownReason = box.text.mid(head.size());
    QVERIFY2(!shownReason.trimmed().isEmpty(), qPrintable(box.text));
    if (!reason.isEmpty())
        QCOMPARE(shownReason, reason);
    QCOMPARE(bench.entries(), QStringList{older});
    QCOMPARE(bench.menuPaths(), QStringList{older});
    // isFile is false for a folder, a FIFO and a missing path alike, so one check covers all the
    // rows: no regular file came into being at the target.
    QVERIFY(!QFileInfo(target).isFile());
}

// Opening the third of a, b, c gives c, a, b: the entry moves up and the others keep their order.
// The loaded path also becomes the name that the next save proposes.
void TestConfigCommands::recentClick_success_movesEntryToTopAndPresetsSaveName()
{
    Bench bench;
    const QString a = bench.cfg("a.cfg");
    const QString b = bench.cfg("b.cfg");
    // The only ZM-23 file of the three, so the model check after the click proves that this one
    // was loaded.
    const QString c = bench.cfg("c.cfg", "ZM-23");
    bench.writeIni({a, b, c});
    bench.commands->LoadRecentFiles();
    QCOMPARE(bench.menuPaths(), (QStringList{a, b, c}));

    bench.click(2);
    QVERIFY(bench.window.prompter.boxes.isEmpty());
    QCOMPARE(bench.window.set.ModemType(), QByteArray("ZM-23"));
    QCOMPARE(bench.menuPaths(), (QStringList{c, a, b}));
    QCOMPARE(bench.commands->saveFileName(), c);

    // The next save offers the file just loaded.
    QString offered;
    // Asks for the name while the save is running, when the dialog would ask for it, and accepts
    // it. The save thus overwrites c.cfg.
    bench.commands->setSavePathChooser([&] {
        offered = bench.commands->saveFileName();
        return offered;
    });
    bench.commands->Item_SaveClick();
    QCOMPARE(offered, c);
    QCOMPARE(readFileBytes(c), ConfigFileText(bench.window.set));
}

void TestConfigCommands::recentClick_failure_removesTheEntry_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QByteArray>("content");
    // Passed on to commandMode. It matters in the last row only, where the file is of the other
    // model.
    QTest::addColumn<bool>("modemConnected");
    QTest::addColumn<QString>("message");

    // The content column has no meaning here, because the file is removed and not written.
    QTest::newRow("deleted file") << true << QByteArray() << false << kOpenError;
    QTest::newRow("empty file") << false << QByteArray() << false << QStringLiteral("Файл пустой");
    QTest::newRow("file naming no model")
        << false << QByteArray("*B3\r\n") << false << QStringLiteral("Неизвестный файл конфигурации");
    QTest::newRow("other model while a modem is connected")
        << false << QByteArray("ZM-23\r\n*B3\r\n") << true
        << QStringLiteral("Файл конфигурации другого модема\n\nФайл: ZM-23, модем: ZM-21");
}

// Whatever the reason of the failure, the result is the same: one box, the entry gone from the
// list and the menu, and no file name set for the next save. With a, bad, c and a click on index
// 1, a and c remain.
void TestConfigCommands::recentClick_failure_removesTheEntry()
{
    QFETCH(bool, deleted);
    QFETCH(QByteArray, content);
    QFETCH(bool, modemConnected);
    QFETCH(QString, message);
    Bench bench;
    const QString a = bench.cfg("a.cfg");
    const QString bad = bench.cfg("bad.cfg");
    const QString c = bench.cfg("c.cfg");
    if (deleted)
        QVERIFY(QFile::remove(bad));
    else
        QVERIFY(writeFileBytes(bad, content));
    bench.writeIni({a, bad, c});
    bench.commands->LoadRecentFiles();
    // May be set this late because the commands ask for the mode through the callback.
    bench.commandMode = modemConnected;

    bench.click(1);
    QCOMPARE(bench.window.prompter.boxes.size(), 1);
    QCOMPARE(bench.window.prompter.boxes[0].text, message);
    QCOMPARE(bench.menuPaths(), (QStringList{a, c}));
    QCOMPARE(bench.entries(), (QStringList{a, c}));
    QVERIFY(bench.commands->saveFileName().isEmpty());
    QCOMPARE(QFileInfo(bad).isFile(), !deleted); // an empty file is kept
}

// In the text of an action a single ampersand marks the shortcut letter and a double one shows as
// one character. The path is therefore doubled for display, while opening has to use the path as
// it is.
void TestConfigCommands::menu_ampersandInPath_isShownLiterallyAndReopened()
{
    Bench bench;
    const QString amp = bench.cfg("R&D && more.cfg", "ZM-23");
    const QString other = bench.cfg("other.cfg");
    bench.writeIni({other, amp});
    bench.commands->LoadRecentFiles();

    QAction *action = bench.menu.actions().value(1);
    QVERIFY(action);
    QString escaped = amp;
    // "R&D && more.cfg" becomes "R&&D &&&& more.cfg": each ampersand is doubled, those that
    // already stand in pairs too.
    escaped.replace(QStringLiteral("&"), QStringLiteral("&&"));
    QCOMPARE(action->text(), escaped);

    bench.click(1);
    QVERIFY(bench.window.prompter.boxes.isEmpty());
    // Only the file with the ampersands is a ZM-23 one. Had the click used the doubled text as a
    // path, no such file would have been found.
    QCOMPARE(bench.window.set.ModemType(), QByteArray("ZM-23"));
    QCOMPARE(bench.menuPaths(), (QStringList{amp, other}));
    // The entry has moved to the top, and its text must be escaped once more from the raw path and
    // not from the text shown before.
    QCOMPARE(bench.menu.actions().value(0)->text(), escaped);
}

// Fixes the layout of the action data that menuPaths relies on: element 0 is the position from 0
// upwards, element 1 the encoded path. The files are never created, so showing an entry must not
// depend on its file being there.
void TestConfigCommands::menu_actionsCarryIndexAndPath()
{
    Bench bench;
    const QStringList paths{bench.path("0.cfg"), bench.path("1.cfg"), bench.path("2.cfg")};
    bench.writeIni(paths);
    bench.commands->LoadRecentFiles();
    const QList<QAction *> actions = bench.menu.actions();
    QCOMPARE(actions.size(), paths.size());
    for (int i = 0; i < actions.size(); ++i) {
        const QVariantList data = actions[i]->data().toList();
        QCOMPARE(data.value(0).toInt(), i);
        QCOMPARE(data.value(1).toByteArray(), QFile::encodeName(paths[i]));
        QVERIFY(actions[i]->isEnabled());
        QVERIFY(actions[i]->isVisible());
    }
}

// The first five lines of the ini count, 1.cfg to 5.cfg; 6.cfg and 7.cfg appear neither in the
// menu nor in the list.
void TestConfigCommands::menu_showsFiveOfSevenIniLines()
{
    Bench bench;
    QStringList paths;
    for (int i = 1; i <= 7; ++i)
        paths.append(bench.path(QStringLiteral("%1.cfg").arg(i)));
    bench.writeIni(paths);
    bench.commands->LoadRecentFiles();
    QCOMPARE(bench.menuPaths(), paths.mid(0, 5));
    QCOMPARE(bench.entries(), paths.mid(0, 5));
}

void TestConfigCommands::menu_blankIniLine_endsTheShownList_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("shown");
    // What the ini holds after a load and a save with no click between them.
    QTest::addColumn<QByteArray>("savedIni");

    QTest::newRow("blank line between two paths") << QByteArray("/x/a.cfg\r\n\r\n/x/b.cfg\r\n")
                                                  << QStringList{"/x/a.cfg"} << QByteArray("/x/a.cfg\r\n");
    // With the blank line on top nothing is shown, and the save leaves an empty file.
    QTest::newRow("blank first line") << QByteArray("\r\n/x/a.cfg\r\n") << QStringList{} << QByteArray();
}

// The list ends at the first blank line, and what stood behind it is gone after the next save:
// from a, blank, b only a is written back.
void TestConfigCommands::menu_blankIniLine_endsTheShownList()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, shown);
    QFETCH(QByteArray, savedIni);
    Bench bench;
    QDir().mkpath(QFileInfo(bench.iniPath()).absolutePath());
    QVERIFY(writeFileBytes(bench.iniPath(), ini));
    bench.commands->LoadRecentFiles();
    QCOMPARE(bench.menuPaths(), shown);
    // The menu stays enabled in both rows, even when it shows no entry. A list emptied by failed
    // clicks behaves differently: there the menu is disabled and the ini keeps its content.
    QVERIFY(bench.menu.menuAction()->isEnabled());
    bench.commands->SaveRecentFiles();
    QCOMPARE(readFileBytes(bench.iniPath()), savedIni);
}

// Paths are compared with regard to case. If they were not, opening conf.cfg would only move the
// entry of Conf.cfg instead of adding a second one.
void TestConfigCommands::menu_pathsDifferingInCase_areTwoEntries()
{
    Bench bench;
    const QString upper = bench.cfg("Conf.cfg");
    const QString lower = bench.cfg("conf.cfg");
    bench.commands->setOpenPathChooser([&] { return upper; });
    bench.commands->Item_OpenClick();
    bench.commands->setOpenPathChooser([&] { return lower; });
    bench.commands->Item_OpenClick();
    QCOMPARE(bench.menuPaths(), (QStringList{lower, upper}));
}

void TestConfigCommands::menu_longIniLine_isShownWhole()
{
    Bench bench;
    // 300 Cyrillic letters: 600 bytes, far beyond the old 254-byte lines.
    const QString longPath = QStringLiteral("/") + QString(300, QChar(0x0416));
    const QString next = bench.cfg("next.cfg");
    bench.writeIni({longPath, next});
    bench.commands->LoadRecentFiles();
    QCOMPARE(bench.menuPaths(), (QStringList{longPath, next}));
    bench.commands->SaveRecentFiles();
    // The long line must also survive the way back: neither cut at saving nor broken into two
    // entries.
    QCOMPARE(readFileBytes(bench.iniPath()),
             QFile::encodeName(longPath) + "\r\n" + QFile::encodeName(next) + "\r\n");
}

// Opens 1.cfg to 6.cfg in turn. The expected list is 6, 5, 4, 3, 2, and it has to be the same
// after a restart that reads the saved ini.
void TestConfigCommands::sixthFile_pushesTheOldestOut()
{
    Bench bench;
    QStringList used;
    for (int i = 1; i <= 6; ++i) {
        const QString p = bench.cfg(QStringLiteral("%1.cfg").arg(i));
        // Prepending keeps the newest first, as the menu does, so the first five elements are the
        // expected menu.
        used.prepend(p);
        // Captured by value, because p ends with each pass of the loop while the commands still
        // hold the callback.
        bench.commands->setOpenPathChooser([p] { return p; });
        bench.commands->Item_OpenClick();
    }
    QCOMPARE(bench.menuPaths(), used.mid(0, 5));
    bench.commands->SaveRecentFiles();

    // A second Bench stands for the next start of the program. It has a folder of its own, so its
    // ini path is pointed at the first one, which must still be alive.
    Bench restarted;
    restarted.commands->setIniPath(bench.iniPath());
    restarted.commands->LoadRecentFiles();
    QCOMPARE(restarted.menuPaths(), used.mid(0, 5));
}

// Neither file exists, so each click fails and removes its entry. Saving the list after that
// writes nothing, and the next start offers both paths again, for instance when their drive is
// back.
void TestConfigCommands::allEntriesRemoved_iniKeepsItsContentForNextStart()
{
    Bench bench;
    const QString gone1 = bench.path("gone1.cfg");
    const QString gone2 = bench.path("gone2.cfg");
    bench.writeIni({gone1, gone2});
    const QByteArray iniBefore = readFileBytes(bench.iniPath());
    bench.commands->LoadRecentFiles();
    bench.click(0);
    // Index 0 once more, because the removal of the first entry has moved the second one up.
    bench.click(0);
    QVERIFY(bench.menu.actions().isEmpty());
    QVERIFY(!bench.menu.menuAction()->isEnabled());
    bench.commands->SaveRecentFiles();
    QCOMPARE(readFileBytes(bench.iniPath()), iniBefore);

    Bench restarted;
    restarted.commands->setIniPath(bench.iniPath());
    restarted.commands->LoadRecentFiles();
    QCOMPARE(restarted.menuPaths(), (QStringList{gone1, gone2}));
}

// Sets no choosers, so the real dialogs run. Four of them are opened in turn, and what each shows
// depends on what was chosen in those before it.
void TestConfigCommands::defaultDialogs_haveTheirTitlesFilterAndRememberTheName()
{
    Bench bench;
    const QString existing = bench.cfg("chosen.cfg");
    const QString fresh = bench.path("fresh.cfg");

    // What was read from one dialog. The defaults are those of an open dialog that does not ask
    // before overwriting, so for the save dialog the test sees values that must have been read.
    struct Seen {
        QString title;
        QStringList filters;
        QString suffix;
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        bool confirmOverwrite = false;
        QString folder;
        QStringList selected;
    };
    // Looks at the open dialog once it runs, then picks `choose` or cancels.
    auto inspect = [](Seen &seen, const QString &choose) {
        // The timer fires only when the dialog runs its own event loop, so inspect has to be
        // called before the click that opens the dialog. The result is held by reference and must
        // outlive the dialog; the choice is copied.
        QTimer::singleShot(0, qApp, [&seen, choose] {
            // Null if no file dialog is active. The result then keeps its defaults, and the
            // comparison of the title fails.
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen.title = dialog->windowTitle();
            seen.filters = dialog->nameFilters();
            seen.suffix = dialog->defaultSuffix();
            seen.mode = dialog->acceptMode();
            // The option is a negative one, so it is turned round here.
            seen.confirmOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            seen.folder = dialog->directory().absolutePath();
            seen.selected = dialog->selectedFiles();
            if (choose.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(choose);
                // QFileDialog declares accept as protected, while it is public in QDialog. Through
                // the cast the call is allowed, and being virtual it still runs the file dialog's
                // own version.
                static_cast<QDialog *>(dialog)->accept();
            }
        });
    };

    Seen open1;
    inspect(open1, existing);
    bench.commands->Item_OpenClick();
    QCOMPARE(open1.title, QStringLiteral("Открыть файл с конфигурацией"));
    QCOMPARE(open1.filters, QStringList{QStringLiteral("Conguration files (*.cfg)")});
    QCOMPARE(open1.suffix, QStringLiteral("cfg"));
    QCOMPARE(open1.mode, QFileDialog::AcceptOpen);
    QCOMPARE(open1.folder, QDir::currentPath());
    QCOMPARE(bench.menuPaths(), QStringList{existing});

    Seen open2;
    // Opened only to look and then cancelled: the file chosen last time must already be selected.
    inspect(open2, QString());
    bench.commands->Item_OpenClick();
    QCOMPARE(open2.selected.value(0), existing);

    Seen save1;
    inspect(save1, fresh);
    bench.commands->Item_SaveClick();
    QCOMPARE(save1.title, QStringLiteral("Сохранить конфигурацию в файл"));
    QCOMPARE(save1.filters, QStringList{QStringLiteral("Conguration files (*.cfg)")});
    QCOMPARE(save1.suffix, QStringLiteral("cfg"));
    QCOMPARE(save1.mode, QFileDialog::AcceptSave);
    // Still the current folder, although a file from the temporary folder was opened before.
    QCOMPARE(save1.folder, QDir::currentPath());
    QVERIFY(save1.confirmOverwrite);
    QCOMPARE(readFileBytes(fresh), ConfigFileText(bench.window.set));

    Seen save2;
    inspect(save2, QString());
    bench.commands->Item_SaveClick();
    QCOMPARE(save2.selected.value(0), fresh);
    // The two cancelled dialogs have left no trace: only the opened and the saved file are listed,
    // the newer one first.
    QCOMPARE(bench.menuPaths(), (QStringList{fresh, existing}));
}

int main(int argc, char **argv)
{
    // The menu and the dialogs are widgets, which need a QApplication to exist before they are
    // created.
    QApplication app(argc, argv);
    TestConfigCommands test;
    // Returns the number of failed tests, so the exit code is 0 only when there were none.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_configcommands.moc"
