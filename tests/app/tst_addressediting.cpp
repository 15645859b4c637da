// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AddressGrid.h"
#include "params/AddressParam.h"
#include "support/RecordingPrompter.h"
#include "widgets/RadioGroup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using zm::AddressGrid;
using zm::ZM23AddressGrid;

namespace {

// Plays the operator at both address grids: clicks and keys go to the real widgets, and the list's
// command, the focus, the visible editor and the recorded boxes are compared afterwards. Keys go
// to whichever widget has the focus at that moment, so init() must first get the window active. A
// test builds its list, then the view on it, and then acts; the view is destroyed before the list,
// and both before the window. Helpers that check something are called through CHECKED, because a
// failed QVERIFY leaves only the helper.
QWidget *focused()
{
    return QApplication::focusWidget();
}

// A key as the operator strikes it: pressed where the focus is, released
// where the focus is afterwards (a press may move it).
void strike(Qt::Key key)
{
    QWidget *target = focused();
    QVERIFY(target);
    // The press may open or close an editor, so the focus is asked for again before the release.
    // Down on the row above the empty one is pressed in the grid and released in the editor it
    // opened.
    QTest::keyPress(target, key);
    QWidget *after = focused();
    QVERIFY(after);
    QTest::keyRelease(after, key);
}

// Every character goes to the widget focused at the start, so this suits text typed into one
// editor. Where the first key moves the focus, strike() is used for each key.
void type(const QString &text)
{
    QWidget *target = focused();
    QVERIFY(target);
    QTest::keyClicks(target, text);
}

void clickRadioItem(zm::RadioGroup *group, int item)
{
    QRadioButton *button = group->findChildren<QRadioButton *>().at(item);
    QStyleOptionButton opt;
    opt.initFrom(button);
    // The button may be wider than the part that reacts to the mouse, so the click goes to the
    // centre of that part.
    const QRect hit = button->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &opt, button);
    QTest::mouseClick(button, Qt::LeftButton, {}, hit.center());
}

// 1 to 3 gives "*A#1#2#3". The numbers ascend, so the same text serves as input and as the command
// expected back.
QByteArray manyAddresses(int from, int to)
{
    QByteArray text("*A");
    for (int n = from; n <= to; ++n)
        text += '#' + QByteArray::number(n);
    return text;
}

} // namespace

// Helpers check with QVERIFY/QCOMPARE; a failure there must end the test too.
#define CHECKED(call)                                                                                        \
    do {                                                                                                     \
        call;                                                                                                \
        if (QTest::currentTestFailed())                                                                      \
            return;                                                                                          \
    } while (false)

// The window is built anew for each test and each data row. Rows in the helpers count from the
// header as 0, as the lists count them, while Qt's own calls count from the first address; hence
// the row - 1 throughout.
class AddressEditingTest : public QObject {
    Q_OBJECT

private:
    // Owns the group, the grid and the line edit; the plain pointers below are valid until
    // cleanup().
    std::unique_ptr<QWidget> window;
    zm::RadioGroup *mode = nullptr;
    QTableWidget *grid = nullptr;
    // Somewhere outside the grid for the focus to go when the operator leaves an editor.
    QLineEdit *elsewhere = nullptr;
    zm::test::RecordingPrompter prompter;

    // Grid rows count from the header row 0.
    void clickCell(int row, int column)
    {
        // visualRect() is in the viewport's coordinates, so the click must be sent to the
        // viewport, not to the grid.
        const QRect r = grid->visualRect(grid->model()->index(row - 1, column));
        // A row or column that doesn't exist gives an invalid rectangle; a click at its centre
        // would land somewhere arbitrary.
        QVERIFY(r.isValid());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Gives 0, the header row, when the grid has no current cell.
    int gridRow() const { return grid->currentRow() + 1; }

    QStringList column(int col) const
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QTableWidgetItem *item = grid->item(r, col);
            out.append(item ? item->text() : QString());
        }
        return out;
    }

    // The editor lies over the address cell of row.
    void checkEditorOver(QWidget *editor, int row)
    {
        QVERIFY(editor->isVisible());
        QCOMPARE(focused(), editor);
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
        // The editor's position is compared in the window's coordinates, so the cell's corner is
        // carried over from the viewport first.
        const QPoint cellTopLeft = grid->viewport()->mapTo(window.get(), cell.topLeft());
        QCOMPARE(editor->geometry().topLeft(), cellTopLeft);
    }

    void parse(TAddressList &list, const QByteArray &text)
    {
        const unsigned length = static_cast<unsigned>(text.size());
        list.ParseText(text.constData(), &length);
    }

private Q_SLOTS:
    void init()
    {
        // The prompter outlives the single test, and boxes left from an earlier one would upset
        // the counts.
        prompter.boxes.clear();
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        mode = new zm::RadioGroup(window.get());
        mode->setItems({QStringLiteral("cо всеми"), QStringLiteral("c адресным листом")});
        grid = new QTableWidget(window.get());
        elsewhere = new QLineEdit(window.get());
        layout->addWidget(mode);
        layout->addWidget(grid);
        layout->addWidget(elsewhere);
        window->resize(300, 600);
        window->show();
        window->activateWindow();
        // focusWidget() is null until the window is active, and then each strike() and type()
        // would fail.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanup() { window.reset(); }

    // One Enter stores an address and opens the editor on the next empty row, so a whole list is
    // typed without touching the mouse. The editor's row therefore goes up by one after each
    // address: 1, 2, 3, 4.
    void zm21_typingAddressesOneAfterAnother_buildsTheList()
    {
        TAddress list;
        AddressGrid editing(list, grid, mode, &prompter);
        clickRadioItem(mode, 1);
        QVERIFY(grid->isEnabled());
        QCOMPARE(list.GetCommand(), QByteArray("*A"));

        CHECKED(clickCell(1, 0));
        CHECKED(checkEditorOver(editing.editor, 1));
        CHECKED(type(QStringLiteral("5")));
        CHECKED(strike(Qt::Key_Return));
        QCOMPARE(list.GetCommand(), QByteArray("*A#5"));
        CHECKED(checkEditorOver(editing.editor, 2)); // straight on to the next address

        CHECKED(type(QStringLiteral("17")));
        CHECKED(strike(Qt::Key_Return));
        CHECKED(checkEditorOver(editing.editor, 3));
        CHECKED(type(QStringLiteral("200")));
        CHECKED(strike(Qt::Key_Return));
        CHECKED(checkEditorOver(editing.editor, 4));
        QCOMPARE(list.GetCommand(), QByteArray("*A#5#17#200"));

        CHECKED(strike(Qt::Key_Return)); // Enter on the empty editor ends the run
        QVERIFY(!editing.editor->isVisible());
        QCOMPARE(focused(), grid);
        QCOMPARE(column(0), QStringList({"5", "17", "200", ""}));
        QVERIFY(prompter.boxes.isEmpty());
    }

    void zm21_addressTypedOutOfOrder_typingGoesOnOnTheEmptyRow()
    {
        TAddress list;
        AddressGrid editing(list, grid, mode, &prompter);
        parse(list, "*A#5#17");
        // With 5 and 17 listed, row 3 is the empty one. The 9 typed there is sorted into row 2,
        // and the empty row becomes row 4, where the editor must open again.
        CHECKED(clickCell(3, 0));
        CHECKED(type(QStringLiteral("9")));
        CHECKED(strike(Qt::Key_Return));
        QCOMPARE(list.GetCommand(), QByteArray("*A#5#9#17"));
        // The next address is typed where the first one was, not into the
        // grid's type-to-find.
        CHECKED(checkEditorOver(editing.editor, 4));
        CHECKED(type(QStringLiteral("3")));
        CHECKED(strike(Qt::Key_Return));
        QCOMPARE(list.GetCommand(), QByteArray("*A#3#5#9#17"));
        CHECKED(strike(Qt::Key_Return));
        QVERIFY(!editing.editor->isVisible());
        QCOMPARE(focused(), grid);
        QVERIFY(prompter.boxes.isEmpty());
    }

    // `row` counts from the header, so 2 is the second address. An empty message means that the
    // change is taken without a box; otherwise exactly one box is expected and the list stays as
    // it was.
    void editingAListedAddress_data()
    {
        QTest::addColumn<bool>("zm23");
        QTest::addColumn<QByteArray>("listed");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("expectedMessage");

        QTest::newRow("ZM-21: 17 becomes 18")
            << false << QByteArray("*A#5#17") << 2 << "18" << QByteArray("*A#5#18") << QString();
        // The 17 is replaced, not joined by the 3: two addresses remain, and the new one is sorted
        // to the front.
        QTest::newRow("ZM-21: 17 becomes 3, moving up")
            << false << QByteArray("*A#5#17") << 2 << "3" << QByteArray("*A#3#5") << QString();
        QTest::newRow("ZM-21: 17 into the listed 5") << false << QByteArray("*A#5#17") << 2 << "5"
                                                     << QByteArray("*A#5#17") << "Адрес уже есть в списке: 5";
        QTest::newRow("ZM-21: 17 into 255") << false << QByteArray("*A#5#17") << 2 << "255"
                                            << QByteArray("*A#5#17") << "Диапазон адресов 1-254";
        // Changing an address adds none, so a full list must not refuse it with the message about
        // 32 addresses.
        QTest::newRow("ZM-21 full: 32 becomes 200")
            << false << manyAddresses(1, 32) << 32 << "200" << manyAddresses(1, 31) + "#200" << QString();
        // The speed digit 4 belongs to the row and must go with it to the new address.
        QTest::newRow("ZM-23: 17 becomes 18 at its speed")
            << true << QByteArray("A5:1 A17:4 ") << 2 << "18" << QByteArray("A5:1 A18:4 ") << QString();
        QTest::newRow("ZM-23: 17 into the listed 5")
            << true << QByteArray("A5:1 A17:4 ") << 2 << "5" << QByteArray("A5:1 A17:4 ")
            << "Адрес уже есть в списке: 5";
    }

    // Enter on the row, the new number, Enter: the row's address changes.
    void editingAListedAddress()
    {
        QFETCH(bool, zm23);
        QFETCH(QByteArray, listed);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QByteArray, expected);
        QFETCH(QString, expectedMessage);

        // Declared before the view so that it is destroyed after it; the view holds on to this
        // list.
        std::unique_ptr<TAddressList> list;
        std::unique_ptr<QObject> editing;
        // Borrowed from the view, which comes in two unrelated types here; the rest of the test
        // needs only this pointer and the list.
        QLineEdit *editor = nullptr;
        if (zm23) {
            auto *l = new TZM23Address;
            list.reset(l);
            auto *e = new ZM23AddressGrid(*l, grid, &prompter);
            editing.reset(e);
            editor = e->editor;
        } else {
            auto *l = new TAddress;
            list.reset(l);
            auto *e = new AddressGrid(*l, grid, mode, &prompter);
            editing.reset(e);
            editor = e->editor;
        }
        parse(*list, listed);
        grid->setFocus();
        grid->setCurrentCell(row - 1, 0);
        // Enter puts the editor over a listed row, and what is typed next must replace its number:
        // 18, not 1718.
        CHECKED(strike(Qt::Key_Return));
        CHECKED(checkEditorOver(editor, row));
        CHECKED(type(typed));
        CHECKED(strike(Qt::Key_Return));
        QCOMPARE(list->GetCommand(), expected);
        if (expectedMessage.isEmpty()) {
            QVERIFY(prompter.boxes.isEmpty());
        } else {
            QCOMPARE(prompter.boxes.size(), 1);
            QCOMPARE(prompter.boxes.at(0).text, expectedMessage);
        }
        // Changing a listed address ends here, taken or refused. Only a newly added address leads
        // on to the next row.
        QVERIFY(!editor->isVisible());
    }

    void digitTypedOnTheGrid_startsANewAddress_data()
    {
        QTest::addColumn<bool>("zm23");
        QTest::addColumn<QByteArray>("listed");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("expectedMessage");

        QTest::newRow("ZM-21") << false << QByteArray("*A#5#17") << QByteArray("*A#5#17#42") << QString();
        // The list is full, yet the editor still opens and takes the digits; the refusal comes
        // with Enter, and the list keeps its 32.
        QTest::newRow("ZM-21, a 33rd address is said")
            << false << manyAddresses(1, 32) << manyAddresses(1, 32) << "Максимальное количество адресов: 32";
        // The new address starts at speed digit 0, while the listed one keeps its 1.
        QTest::newRow("ZM-23") << true << QByteArray("A5:1 ") << QByteArray("A5:1 A42:0 ") << QString();
    }

    // With a listed row current, typing digits adds an address; it neither
    // goes to the view's type-to-find nor overwrites the row.
    void digitTypedOnTheGrid_startsANewAddress()
    {
        QFETCH(bool, zm23);
        QFETCH(QByteArray, listed);
        QFETCH(QByteArray, expected);
        QFETCH(QString, expectedMessage);

        std::unique_ptr<TAddressList> list;
        std::unique_ptr<QObject> editing;
        QLineEdit *editor = nullptr;
        if (zm23) {
            auto *l = new TZM23Address;
            list.reset(l);
            auto *e = new ZM23AddressGrid(*l, grid, &prompter);
            editing.reset(e);
            editor = e->editor;
        } else {
            auto *l = new TAddress;
            list.reset(l);
            auto *e = new AddressGrid(*l, grid, mode, &prompter);
            editing.reset(e);
            editor = e->editor;
        }
        parse(*list, listed);
        grid->setFocus();
        // A listed row is made current on purpose: the digits must not end up in its address.
        grid->setCurrentCell(0, 0);
        // Struck one at a time because the focus changes in between: the 4 is pressed on the grid,
        // which opens the editor with it, and the 2 goes to the editor.
        CHECKED(strike(Qt::Key_4));
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text().trimmed(), QStringLiteral("4"));
        CHECKED(strike(Qt::Key_2));
        // The second digit must follow the first. If the 4 were left selected in the editor, the 2
        // would replace it.
        QCOMPARE(editor->text().trimmed(), QStringLiteral("42"));
        CHECKED(strike(Qt::Key_Return));
        QCOMPARE(list->GetCommand(), expected);
        if (expectedMessage.isEmpty()) {
            QVERIFY(prompter.boxes.isEmpty());
        } else {
            QCOMPARE(prompter.boxes.size(), 1);
            QCOMPARE(prompter.boxes.at(0).text, expectedMessage);
        }
    }

    void zm21_blankEditorLeavesTheFocusWhereTheOperatorPutIt()
    {
        TAddress list;
        AddressGrid editing(list, grid, mode, &prompter);
        parse(list, "*A#5");
        // Row 2 is the empty row below the only address, so the editor opens blank.
        CHECKED(clickCell(2, 0));
        CHECKED(checkEditorOver(editing.editor, 2));
        QTest::mouseClick(elsewhere, Qt::LeftButton);
        QVERIFY(!editing.editor->isVisible());
        // Closing the editor must not pull the focus back to the grid, as Enter or Escape does;
        // nothing is added either.
        QCOMPARE(focused(), elsewhere);
        QCOMPARE(list.GetCommand(), QByteArray("*A#5"));
    }

    void zm21_listSwitchedOff_closesTheEditor()
    {
        TAddress list;
        AddressGrid editing(list, grid, mode, &prompter);
        parse(list, "*A#5");
        CHECKED(clickCell(2, 0));
        CHECKED(type(QStringLiteral("9")));
        // setItemIndex() raises no itemClicked, so the signal is sent by hand. A real click would
        // take the focus out of the editor first and so test a different path.
        mode->setItemIndex(0);
        Q_EMIT mode->itemClicked(0); // as a shortcut would, the focus staying in the editor
        QVERIFY(!editing.editor->isVisible());
        QCOMPARE(list.GetCommand(), QByteArray("*A#000"));
        // The editor closes with a 9 still typed in it, and that must not bring up a message.
        QVERIFY(prompter.boxes.isEmpty());
    }

    void zm21_enterOnListedRow_editsAndEscapeAbandons()
    {
        TAddress list;
        AddressGrid editing(list, grid, mode, &prompter);
        parse(list, "*A#5#17");
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        CHECKED(strike(Qt::Key_Return));
        CHECKED(checkEditorOver(editing.editor, 1));
        // The editor starts with the row's address; trimmed() drops any blanks the editor keeps
        // around it.
        QCOMPARE(editing.editor->text().trimmed(), QStringLiteral("5"));
        // Escape closes the editor without touching the list and, unlike a click elsewhere, gives
        // the focus back to the grid.
        CHECKED(strike(Qt::Key_Escape));
        QVERIFY(!editing.editor->isVisible());
        QCOMPARE(focused(), grid);
        QCOMPARE(list.GetCommand(), QByteArray("*A#5#17"));
    }

    void zm21_deleteKey_removesTheCurrentAddress()
    {
        TAddress list;
        AddressGrid editing(list, grid, mode, &prompter);
        parse(list, "*A#5#17#200");
        grid->setFocus();
        // Cell 1 is grid row 2, the address 17.
        grid->setCurrentCell(1, 0);
        CHECKED(strike(Qt::Key_Delete));
        QCOMPARE(list.GetCommand(), QByteArray("*A#5#200"));
        // 200 has moved up into the freed row, so the current row stays at 2.
        QCOMPARE(gridRow(), 2);
        grid->setCurrentCell(1, 0);
        CHECKED(strike(Qt::Key_Delete));
        QCOMPARE(list.GetCommand(), QByteArray("*A#5"));
        // This time the last address was removed and row 2 is the empty one; the current row steps
        // back to the 5.
        QCOMPARE(gridRow(), 1);
        QCOMPARE(column(0), QStringList({"5", ""}));
    }

    void zm21_arrowDownToEmptyRow_opensEditorThatFirstKeyOnlyArms()
    {
        TAddress list;
        AddressGrid editing(list, grid, mode, &prompter);
        parse(list, "*A#5");
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        CHECKED(strike(Qt::Key_Down)); // released in the editor it opened: arms only
        CHECKED(checkEditorOver(editing.editor, 2));
        // The release of Down arrived in the editor. It sets the flag but must not count as a key
        // meant for the editor, or the editor would act on the very stroke that opened it.
        QCOMPARE(editing.keyFlag, 1);
        CHECKED(strike(Qt::Key_Return));
        QVERIFY(!editing.editor->isVisible());
        QCOMPARE(list.GetCommand(), QByteArray("*A#5"));
    }

    // Tab does nothing in an editor that was only just opened. Once the digits have been typed it
    // works like Enter: the address is stored and the editor moves to the next empty row.
    void zm21_tabInEditor_staysUntilArmedThenFinishes()
    {
        TAddress list;
        AddressGrid editing(list, grid, mode, &prompter);
        // A new list starts with every station, which leaves the grid disabled; the list has to be
        // chosen before keys can work there.
        clickRadioItem(mode, 1);
        grid->setFocus();
        CHECKED(strike(Qt::Key_Insert));
        CHECKED(checkEditorOver(editing.editor, 1));
        CHECKED(strike(Qt::Key_Tab)); // not armed yet: the focus stays in the editor
        QCOMPARE(focused(), editing.editor.data());
        CHECKED(type(QStringLiteral("42")));
        CHECKED(strike(Qt::Key_Tab));
        QCOMPARE(list.GetCommand(), QByteArray("*A#42"));
        CHECKED(checkEditorOver(editing.editor, 2));
    }

    void zm21_refusedAndZeroAddresses_data()
    {
        QTest::addColumn<QByteArray>("listed");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expectedMessage");

        QTest::newRow("255 is out of range") << QByteArray("*A#5") << 2 << "255"
                                             << "Диапазон адресов 1-254";
        // Typed as an address, 000 is refused, although the same digits in a parsed ZM-21 text
        // stand for every station.
        QTest::newRow("000 is out of range too") << QByteArray("*A#5") << 2 << "000"
                                                 << "Диапазон адресов 1-254";
    }

    void zm21_refusedAndZeroAddresses()
    {
        QFETCH(QByteArray, listed);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, expectedMessage);

        TAddress list;
        AddressGrid editing(list, grid, mode, &prompter);
        parse(list, listed);
        // Taken from the list after parsing, so the comparison shows that the refused address
        // changed nothing.
        const QByteArray before = list.GetCommand();
        grid->setFocus();
        grid->setCurrentCell(row - 1, 0);
        CHECKED(strike(Qt::Key_Return));
        CHECKED(checkEditorOver(editing.editor, row));
        // Makes the typed number replace whatever the editor holds, whichever row the data name.
        editing.editor->selectAll();
        CHECKED(type(typed));
        CHECKED(strike(Qt::Key_Return));
        QVERIFY(!editing.editor->isVisible());
        QCOMPARE(list.GetCommand(), before);
        QCOMPARE(focused(), grid);
        if (expectedMessage.isEmpty()) {
            QVERIFY(prompter.boxes.isEmpty());
            return;
        }
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(prompter.boxes.at(0).text, expectedMessage);
        QCOMPARE(prompter.boxes.at(0).caption, QStringLiteral("Неверный параметр"));
        QCOMPARE(prompter.boxes.at(0).type, 0);
    }

    // A new list stands at every station, so the grid is disabled and a click on its first cell
    // must open nothing.
    void zm21_disabledList_opensNoEditor()
    {
        TAddress list;
        AddressGrid editing(list, grid, mode, &prompter);
        QVERIFY(!grid->isEnabled());
        CHECKED(clickCell(1, 0));
        QVERIFY(!editing.editor->isVisible());
    }

    void zm23_typeAddressPickSpeedTypeNext_buildsTheList()
    {
        TZM23Address list;
        ZM23AddressGrid editing(list, grid, &prompter);
        CHECKED(clickCell(1, 0));
        CHECKED(checkEditorOver(editing.editor, 1));
        CHECKED(type(QStringLiteral("5")));
        CHECKED(strike(Qt::Key_Return));
        // Enter has already stored the address at speed 0. The speed box that opens next only
        // changes it, so leaving the box untouched would still keep the address at 1200.
        QCOMPARE(list.GetCommand(), QByteArray("A5:0 "));

        // The speed editor opens on the new address's row, showing 1200.
        QComboBox *speed = editing.speedBox;
        QVERIFY(speed->isVisible());
        QCOMPARE(focused(), speed);
        QCOMPARE(speed->currentText(), QStringLiteral("1200"));

        // Pick 4800 with the mouse from the opened list.
        CHECKED(strike(Qt::Key_F4));
        QAbstractItemView *view = speed->view();
        // The popup may need some turns of the event loop to appear or close, hence the waiting
        // checks here and after the click.
        QTRY_VERIFY(view->isVisible());
        // Item 2 is 4800, and the same 2 is the speed digit expected in the command.
        const QRect item = view->visualRect(view->model()->index(2, 0));
        // The pointer moves onto the item before the click, as a real one would; the popup's
        // current item follows the pointer.
        QTest::mouseMove(view->viewport(), item.center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        QTRY_VERIFY(!view->isVisible());
        QVERIFY(speed->isVisible()); // the popup closing is no leaving
        // The pick goes into the list at once, before Enter closes the speed box.
        QCOMPARE(list.GetCommand(), QByteArray("A5:2 "));
        QCOMPARE(column(1).at(0), QStringLiteral("4800"));

        CHECKED(strike(Qt::Key_Return)); // on to the next address
        QVERIFY(!speed->isVisible());
        CHECKED(checkEditorOver(editing.editor, 2));

        CHECKED(type(QStringLiteral("17")));
        CHECKED(strike(Qt::Key_Return));
        QCOMPARE(focused(), speed);
        // Four steps from the 1200 of a new address: 2400, 4800, 300, 9600.
        for (int i = 0; i < 4; ++i)
            CHECKED(strike(Qt::Key_Down)); // walks to 9600
        QCOMPARE(speed->currentText(), QStringLiteral("9600"));
        CHECKED(strike(Qt::Key_Return));
        CHECKED(checkEditorOver(editing.editor, 3));

        CHECKED(strike(Qt::Key_Return)); // Enter on the empty editor ends the run
        QVERIFY(!editing.editor->isVisible());
        QVERIFY(!speed->isVisible());
        QCOMPARE(focused(), grid);
        // Enter on the blank editor ended the run without adding a third address.
        QCOMPARE(list.GetCommand(), QByteArray("A5:2 A17:4 "));
        QCOMPARE(column(0), QStringList({"5", "17", ""}));
        QCOMPARE(column(1), QStringList({"4800", "9600", ""}));
        QVERIFY(prompter.boxes.isEmpty());
    }

    void zm23_deleteKey_removesAddressesDownToTheEmptyRow()
    {
        TZM23Address list;
        ZM23AddressGrid editing(list, grid, &prompter);
        parse(list, "A5:2 A17:4");
        grid->setFocus();
        grid->setCurrentCell(1, 0);
        CHECKED(strike(Qt::Key_Delete));
        QCOMPARE(list.GetCommand(), QByteArray("A5:2 "));
        QCOMPARE(gridRow(), 1);
        // No cell is chosen in between: the second Delete works on the row that the first one left
        // current.
        CHECKED(strike(Qt::Key_Delete));
        QCOMPARE(list.GetCommand(), QByteArray("A0 "));
        QCOMPARE(gridRow(), 1); // the empty row
        // Deleting down to the empty row must not leave the flag set, as if an editor there were
        // already armed.
        QCOMPARE(editing.keyFlag, 0);
        QCOMPARE(column(0), QStringList({""}));
    }

    void zm23_rightKeyOnAddress_opensSpeedEditor()
    {
        TZM23Address list;
        ZM23AddressGrid editing(list, grid, &prompter);
        parse(list, "A5:1");
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        CHECKED(strike(Qt::Key_Right));
        // Right moves to the speed column and opens its box over the cell, which then has the
        // focus instead of the grid.
        QCOMPARE(focused(), editing.speedBox.data());
        QCOMPARE(editing.speedBox->currentText(), QStringLiteral("2400"));
        QCOMPARE(grid->currentColumn(), 1);
    }

    // The empty row has no address that a speed could belong to, so Right neither changes the
    // column nor opens the box.
    void zm23_rightKeyOnEmptyRow_staysInAddressColumn()
    {
        TZM23Address list;
        ZM23AddressGrid editing(list, grid, &prompter);
        grid->setFocus();
        // Relies on the view having made the empty row current when it was built; no cell is set
        // here.
        QCOMPARE(gridRow(), 1);
        CHECKED(strike(Qt::Key_Right));
        QCOMPARE(grid->currentColumn(), 0);
        QVERIFY(!editing.speedBox->isVisible());
        QCOMPARE(focused(), grid);
    }

    void zm23_tabInGrid_opensEditorWithoutLeavingTheGrid()
    {
        TZM23Address list;
        ZM23AddressGrid editing(list, grid, &prompter);
        parse(list, "A5:1");
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        // Tab would normally move on to another cell or widget. Here it opens the editor on the
        // current row, with that row's address in it.
        CHECKED(strike(Qt::Key_Tab));
        CHECKED(checkEditorOver(editing.editor, 1));
        QCOMPARE(editing.editor->text().trimmed(), QStringLiteral("5"));
    }

    void zm23_outOfRangeAddress_isRefusedWithErrorBox()
    {
        TZM23Address list;
        ZM23AddressGrid editing(list, grid, &prompter);
        parse(list, "A5:1");
        CHECKED(clickCell(2, 0));
        CHECKED(checkEditorOver(editing.editor, 2));
        CHECKED(type(QStringLiteral("255")));
        CHECKED(strike(Qt::Key_Return));
        QCOMPARE(list.GetCommand(), QByteArray("A5:1 "));
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(prompter.boxes.at(0).text, QStringLiteral("Диапазон адресов 1-254"));
        QCOMPARE(prompter.boxes.at(0).caption, QStringLiteral("Ошибка!"));
        // Caption and type differ from those of the ZM-21 list, which uses type 0; the text is the
        // same for both.
        QCOMPARE(prompter.boxes.at(0).type, 0x4000);
        QVERIFY(!editing.editor->isVisible());
        // No address was stored, so the speed box that follows an accepted one must stay closed.
        QVERIFY(!editing.speedBox->isVisible());
        QCOMPARE(focused(), grid);
    }

    // Leaving by mouse stores a typed address just as Enter does, at speed 0, but the run ends
    // there: opening the speed box would take the focus away from the control that was clicked.
    void zm23_leavingForAnotherControl_takesAddressWithoutSpeedEditor()
    {
        TZM23Address list;
        ZM23AddressGrid editing(list, grid, &prompter);
        CHECKED(clickCell(1, 0));
        CHECKED(type(QStringLiteral("8")));
        QTest::mouseClick(elsewhere, Qt::LeftButton);
        QCOMPARE(list.GetCommand(), QByteArray("A8:0 "));
        QVERIFY(!editing.speedBox->isVisible());
        QVERIFY(!editing.editor->isVisible());
        QCOMPARE(focused(), elsewhere); // where the operator clicked
    }
};

QTEST_MAIN(AddressEditingTest)
#include "tst_addressediting.moc"
