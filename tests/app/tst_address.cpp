// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AddressGrid.h"
#include "params/AddressParam.h"
#include "support/RecordingPrompter.h"
#include "widgets/RadioGroup.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <cstring>
#include <memory>

using zm::AddressGrid;
using zm::ZM23AddressGrid;

namespace {

// Checks the two address lists and the grids that show them, mostly by calling the lists directly:
// text goes in through ParseText() or an address through AddAddress(), and the command, the grid's
// cells and the chosen radio item are compared with what is expected. The list is built first and
// its view second, on widgets that init() makes anew for each run. Both are normally locals of the
// test, so they are gone before cleanup() deletes the widgets. Refusals are expected as returned
// outcomes, and the recording prompter shows that no box was opened.
void parse(TAddressList &list, const QByteArray &text)
{
    const unsigned length = static_cast<unsigned>(text.size());
    list.ParseText(text.constData(), &length);
}

// Parses from a heap block of exactly the text's bytes: no terminator after
// it, so a read past the length is a read past the block.
void parseUnterminated(TAddressList &list, const QByteArray &text)
{
    const unsigned length = static_cast<unsigned>(text.size());
    auto block = std::make_unique<char[]>(length);
    std::memcpy(block.get(), text.constData(), length);
    list.ParseText(block.get(), &length);
}

QStringList column(const QTableWidget *grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        // A cell that was never filled has no item; it is listed as an empty string so that the
        // result keeps one entry for each row.
        const QTableWidgetItem *item = grid->item(r, col);
        out.append(item ? item->text() : QString());
    }
    return out;
}

void clickRadioItem(zm::RadioGroup *group, int item)
{
    // Relies on the buttons being found in item order; at() needs an index that exists.
    QRadioButton *button = group->findChildren<QRadioButton *>().at(item);
    QStyleOptionButton opt;
    opt.initFrom(button);
    // A layout can stretch the button far beyond its indicator and caption, and a click out there
    // does nothing. The centre of the style's click rectangle is sure to hit.
    const QRect hit = button->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &opt, button);
    QTest::mouseClick(button, Qt::LeftButton, {}, hit.center());
}

// The prefix goes before each number: 1 to 3 with "#" gives "#1#2#3". The caller adds the leading
// letters where the format has them.
QByteArray manyAddresses(int from, int to, const char *prefix)
{
    QByteArray text;
    for (int n = from; n <= to; ++n)
        text += prefix + QByteArray::number(n);
    return text;
}

} // namespace

// QTest runs init() and cleanup() around each test, and around each row of a test that has a _data
// slot, so no widget state passes from one row to the next.
class AddressTest : public QObject {
    Q_OBJECT

private:
    // Owns the grid and the group as child widgets; those two pointers are valid only between
    // init() and cleanup().
    QWidget *window = nullptr;
    QTableWidget *grid = nullptr;
    zm::RadioGroup *mode = nullptr;
    // Lives as long as the test object, so it outlasts the views that are given its address.
    zm::test::RecordingPrompter prompter;

private Q_SLOTS:
    void init()
    {
        // Boxes recorded by an earlier row would otherwise fail the isEmpty() checks of this one.
        prompter.boxes.clear();
        window = new QWidget;
        auto *layout = new QVBoxLayout(window);
        mode = new zm::RadioGroup(window);
        // The tests address these by position: 0 is exchange with every station, 1 is exchange by
        // the address list.
        mode->setItems({QStringLiteral("cо всеми"), QStringLiteral("c адресным листом")});
        grid = new QTableWidget(window);
        layout->addWidget(mode);
        layout->addWidget(grid);
        // A child of a hidden window is never visible, so without this the checks that an editor
        // is hidden would prove nothing.
        window->show();
    }

    void cleanup()
    {
        delete window;
        window = nullptr;
    }

    // Nothing is parsed here: the header, the hints, the one empty row and the disabled state must
    // all come from building the view on a new list.
    void zm21_newList_exchangesWithAllOnDisabledGrid()
    {
        TAddress list;
        AddressGrid editing(list, grid, mode, &prompter);
        QCOMPARE(list.GetCommand(), QByteArray("*A#000"));
        QCOMPARE(list.capacity(), 32);
        QCOMPARE(mode->itemIndex(), 0);
        QVERIFY(!grid->isEnabled());
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->columnCount(), 1);
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("  Адрес"));
        QCOMPARE(grid->horizontalHeader()->height(), 19);
        QCOMPARE(grid->toolTip(), QStringLiteral("Не более 32 адресов, диапазон адресов 1-254"));
        QCOMPARE(mode->toolTip(), QStringLiteral("Разрешение сетевого обмена"));
        QVERIFY(editing.editor);
        QVERIFY(!editing.editor->isVisible());
    }

    void zm21_parseText_replacesListAndMode_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expectedCommand");
        QTest::addColumn<int>("expectedMode");
        QTest::addColumn<QStringList>("expectedRows");

        QTest::newRow("#000 means every station")
            << QByteArray("*A#000") << QByteArray("*A#000") << 0 << QStringList{""};
        QTest::newRow("repeats listed once, ascending")
            << QByteArray("*A#12#3#12") << QByteArray("*A#3#12") << 1 << QStringList{"3", "12", ""};
        // The list starts at *A in the middle of the text and stops at *R0, so the #9 after it is
        // not an address.
        QTest::newRow("list ends at the next command")
            << QByteArray("ati4\r\n*B8*A#5#17#200*R0 #9\r\nOK") << QByteArray("*A#5#17#200") << 1
            << QStringList{"5", "17", "200", ""};
        // Next to a valid number, #0 is dropped like 255 and 300; it does not switch the list to
        // every station.
        QTest::newRow("numbers outside 1-254 ignored")
            << QByteArray("*A#0#255#300#7") << QByteArray("*A#7") << 1 << QStringList{"7", ""};
        // Five digits make a number: 00001 is read as 1, and the 2 after it is dropped.
        QTest::newRow("a sixth digit starts no new number")
            << QByteArray("*A#000012") << QByteArray("*A#1") << 1 << QStringList{"1", ""};
        QTest::newRow("letters alone mean every station")
            << QByteArray("*A") << QByteArray("*A#000") << 0 << QStringList{""};
        // The explicit size of 8 keeps the bytes after the zero; without it the array would end
        // there and the row would test nothing.
        QTest::newRow("zero byte ends the list")
            << QByteArray("*A#5\0#17", 8) << QByteArray("*A#5") << 1 << QStringList{"5", ""};
        // The empty list of rows is a marker: the test then checks for 32 rows instead of
        // comparing the cells.
        QTest::newRow("33rd address ignored silently")
            << QByteArray("*A" + manyAddresses(1, 33, "#")) << QByteArray("*A" + manyAddresses(1, 32, "#"))
            << 1 << QStringList{};
    }

    void zm21_parseText_replacesListAndMode()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expectedCommand);
        QFETCH(int, expectedMode);
        QFETCH(QStringList, expectedRows);

        TAddress list;
        AddressGrid editing(list, grid, mode, &prompter);
        parse(list, "*A#250#251"); // something to replace
        parseUnterminated(list, text);
        QCOMPARE(list.GetCommand(), expectedCommand);
        QCOMPARE(mode->itemIndex(), expectedMode);
        QCOMPARE(grid->isEnabled(), expectedMode == 1);
        QCOMPARE(list.allStations(), expectedMode != 1);
        if (!expectedRows.isEmpty())
            QCOMPARE(column(grid, 0), expectedRows);
        else
            QCOMPARE(grid->rowCount(), 32); // full: no empty row
        QVERIFY(prompter.boxes.isEmpty());
    }

    void zm21_textWithoutLetters_leavesListAlone_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<unsigned>("length");

        QTest::newRow("other commands only") << QByteArray("*B8*R0*N4") << 9u;
        // Three bytes are "xx*", so the length ends just before the A.
        QTest::newRow("letters beyond the length") << QByteArray("xx*A#9") << 3u;
        QTest::newRow("letters after a zero byte") << QByteArray("xx\0*A#9", 7) << 7u;
        QTest::newRow("empty text") << QByteArray() << 0u;
    }

    void zm21_textWithoutLetters_leavesListAlone()
    {
        QFETCH(QByteArray, text);
        QFETCH(unsigned, length);

        TAddress list;
        AddressGrid editing(list, grid, mode, &prompter);
        parse(list, "*A#5#17");
        // One byte more than the length, so the empty text gets a block too. make_unique sets that
        // byte to zero.
        auto block = std::make_unique<char[]>(length + 1);
        // Only the bytes within the length are copied; for "xx*A#9" with length 3 the letter A is
        // not in the block at all.
        std::memcpy(block.get(), text.constData(), length);
        list.ParseText(block.get(), &length);
        QCOMPARE(list.GetCommand(), QByteArray("*A#5#17"));
        QCOMPARE(mode->itemIndex(), 1);
    }

    void zm21_lengthCutsTheList()
    {
        TAddress list;
        AddressGrid editing(list, grid, mode, &prompter);
        const QByteArray text("*A#5#17#200");
        // The cut falls inside 17, which is read as 1 and therefore sorted before 5.
        const unsigned length = 6; // "*A#5#1"
        list.ParseText(text.constData(), &length);
        QCOMPARE(list.GetCommand(), QByteArray("*A#1#5"));
    }

    void zm21_nullTextOrLength_changesNothing()
    {
        TAddress list;
        AddressGrid editing(list, grid, mode, &prompter);
        parse(list, "*A#5");
        const unsigned length = 4;
        // Each pointer is null once while the other is valid, and the 5 parsed before shows that
        // neither call emptied or replaced the list.
        list.ParseText(nullptr, &length);
        list.ParseText("*A#9", nullptr);
        QCOMPARE(list.GetCommand(), QByteArray("*A#5"));
    }

    // Choosing every station changes the command and disables the grid but keeps the addresses, so
    // switching back brings 5 and 17 back without parsing again.
    void zm21_modeSwitch_keepsTheList()
    {
        TAddress list;
        AddressGrid editing(list, grid, mode, &prompter);
        parse(list, "*A#5#17");
        clickRadioItem(mode, 0);
        QCOMPARE(list.GetCommand(), QByteArray("*A#000"));
        QVERIFY(!grid->isEnabled());
        clickRadioItem(mode, 1);
        QCOMPARE(list.GetCommand(), QByteArray("*A#5#17"));
        QVERIFY(grid->isEnabled());
        QCOMPARE(column(grid, 0), QStringList({"5", "17", ""}));
    }

    void zm21_modeSwitchOnEmptyList_givesLettersAlone()
    {
        TAddress list;
        AddressGrid editing(list, grid, mode, &prompter);
        clickRadioItem(mode, 1);
        // An empty list has two commands, and the mode decides which: "*A#000" for every station,
        // "*A" alone when the list is chosen.
        QCOMPARE(list.GetCommand(), QByteArray("*A"));
        QCOMPARE(grid->currentRow(), 0);
    }

    // The list first gets the addresses 1 to `listed`, so with 10 listed, address 4 stands at
    // place 4. Places count from 1, and 0 means refused. An empty message marks the rows where the
    // address is taken or already there.
    void zm21_addAddress_refusesWithMessages_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("expectedPosition");
        QTest::addColumn<QString>("expectedMessage");

        QTest::newRow("0 is out of range") << 0 << 0 << 0 << "Диапазон адресов 1-254";
        QTest::newRow("255 is out of range") << 0 << 255 << 0 << "Диапазон адресов 1-254";
        QTest::newRow("first address") << 0 << 100 << 1 << QString();
        QTest::newRow("already listed gives its place") << 10 << 4 << 4 << QString();
        QTest::newRow("33rd address refused") << 32 << 200 << 0 << "Максимальное количество адресов: 32";
        // Address 32 is already in the full list, so its place is given and the limit of 32 does
        // not come into it.
        QTest::newRow("listed one in a full list") << 32 << 32 << 32 << QString();
    }

    void zm21_addAddress_refusesWithMessages()
    {
        QFETCH(int, listed);
        QFETCH(int, address);
        QFETCH(int, expectedPosition);
        QFETCH(QString, expectedMessage);

        TAddress list;
        AddressGrid editing(list, grid, mode, &prompter);
        if (listed > 0)
            parse(list, "*A" + manyAddresses(1, listed, "#"));
        const zm::AddressEditResult result = list.AddAddress(address);
        QCOMPARE(result.position, expectedPosition);
        // The list opens no box itself; the grid words what it refused.
        QVERIFY(prompter.boxes.isEmpty());
        const zm::AddressRefusal said = zm::refusalOf(list, result.outcome, address);
        if (expectedMessage.isEmpty()) {
            QVERIFY(result.outcome == zm::AddressEdit::Done);
            QVERIFY(said.text.isEmpty());
            return;
        }
        QCOMPARE(said.text, expectedMessage);
        QCOMPARE(said.caption, QStringLiteral("Неверный параметр"));
        QCOMPARE(said.type, 0);
        // Reached only by the refused rows: the list must be as long as before.
        QCOMPARE(list.count(), listed);
    }

    // A refused address gives place 0 in either list: 255 is above the range for the first, 0
    // below it for the second.
    void addAddress_withoutPrompter_refusesSilently()
    {
        TAddress list;
        AddressGrid editing(list, grid, mode, &prompter);
        QCOMPARE(list.AddAddress(255).position, 0);
        TZM23Address list23;
        ZM23AddressGrid view23(list23, grid, &prompter);
        QCOMPARE(list23.AddAddress(0).position, 0);
        QCOMPARE(list23.count(), 0);
    }

    // Rows count from the header as 0, so row 1 is the first address. The result is the row to
    // show next: removing row 1 of 3 stays on 1, removing the last steps back from 3 to 2, and 0
    // means that nothing was removed.
    void zm21_removeAtRow_givesRowToShow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("expectedRow");
        QTest::addColumn<QByteArray>("expectedCommand");

        QTest::newRow("first of three") << 1 << 1 << QByteArray("*A#17#200");
        QTest::newRow("last of three") << 3 << 2 << QByteArray("*A#5#17");
        QTest::newRow("the empty row") << 4 << 0 << QByteArray("*A#5#17#200");
        QTest::newRow("header row") << 0 << 0 << QByteArray("*A#5#17#200");
    }

    void zm21_removeAtRow_givesRowToShow()
    {
        QFETCH(int, row);
        QFETCH(int, expectedRow);
        QFETCH(QByteArray, expectedCommand);

        TAddress list;
        AddressGrid editing(list, grid, mode, &prompter);
        parse(list, "*A#5#17#200");
        QCOMPARE(list.RemoveAtRow(row), expectedRow);
        QCOMPARE(list.GetCommand(), expectedCommand);
    }

    void zm23_newList_isEmptyOnEnabledGrid()
    {
        TZM23Address list;
        ZM23AddressGrid editing(list, grid, &prompter);
        QCOMPARE(list.GetCommand(), QByteArray("A0 "));
        QVERIFY(grid->isEnabled());
        QCOMPARE(grid->columnCount(), 2);
        // The design widths at least, and room for each header.
        QVERIFY(grid->columnWidth(0) >= 50);
        QVERIFY(grid->columnWidth(1) >= 70);
        for (int column : {0, 1})
            QVERIFY(grid->columnWidth(column) >= grid->horizontalHeader()->sectionSizeHint(column));
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("   Скорость"));
        QCOMPARE(grid->toolTip(), QStringLiteral("Установка индивидуальной скорости обмена"));
        QCOMPARE(QByteArray(list.listName), QByteArray("Список разрешенных адресов"));
        QVERIFY(editing.speedBox);
        QCOMPARE(editing.speedBox->count(), 5);
    }

    // The digit after the colon picks the speed: 0 is 1200, 1 is 2400, 2 is 4800, 3 is 300 and 4
    // is 9600. An address without one gets 0.
    void zm23_parseText_replacesListAndSpeeds_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expectedCommand");
        QTest::addColumn<QStringList>("expectedSpeeds");

        // The second A7 names no speed and so leaves 9600 in place; the :1 belongs to the ignored
        // 300 and must not pass to 7.
        QTest::newRow("repeat keeps first speed, 300 ignored")
            << QByteArray("A7:4 A7 A300:1") << QByteArray("A7:4 ") << QStringList{"9600", ""};
        QTest::newRow("saved list reads back")
            << QByteArray("A5:0 A17:2 ") << QByteArray("A5:0 A17:2 ") << QStringList{"1200", "4800", ""};
        QTest::newRow("later speed of a listed address wins")
            << QByteArray("A9 A9:3") << QByteArray("A9:3 ") << QStringList{"300", ""};
        // A digit with no speed of its own survives in the command, so reading and writing a list
        // does not change it.
        QTest::newRow("speed digit 7 kept, cell empty")
            << QByteArray("A5:7") << QByteArray("A5:7 ") << QStringList{"", ""};
        QTest::newRow("A without digits: its speed belongs to nobody")
            << QByteArray("A:3 A9") << QByteArray("A9:0 ") << QStringList{"1200", ""};
        // 00001 is read as 1 and the 2 is dropped; the colon then no longer follows the number, so
        // its 1 is not taken as a speed.
        QTest::newRow("sixth digit is no speed separator")
            << QByteArray("A000012:1") << QByteArray("A1:0 ") << QStringList{"1200", ""};
        // Unlike the ZM-21 list, which stays as it was when its letters are missing, this one is
        // emptied.
        QTest::newRow("no A empties the list")
            << QByteArray("*B8 OK") << QByteArray("A0 ") << QStringList{""};
        QTest::newRow("A0 empties the list") << QByteArray("A0 ") << QByteArray("A0 ") << QStringList{""};
        QTest::newRow("zero byte ends the list")
            << QByteArray("A5:1\0A6", 7) << QByteArray("A5:1 ") << QStringList{"2400", ""};
        QTest::newRow("ends inside a number")
            << QByteArray("A5:1 A12") << QByteArray("A5:1 A12:0 ") << QStringList{"2400", "1200", ""};
        QTest::newRow("ends at the separator")
            << QByteArray("A12:") << QByteArray("A12:0 ") << QStringList{"1200", ""};
    }

    void zm23_parseText_replacesListAndSpeeds()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expectedCommand);
        QFETCH(QStringList, expectedSpeeds);

        TZM23Address list;
        ZM23AddressGrid editing(list, grid, &prompter);
        parse(list, "A250:2 A251:3"); // something to replace
        parseUnterminated(list, text);
        QCOMPARE(list.GetCommand(), expectedCommand);
        QCOMPARE(column(grid, 1), expectedSpeeds);
        QCOMPARE(grid->currentRow(), 0);
        QVERIFY(prompter.boxes.isEmpty());
    }

    void zm23_lengthCutsTheList()
    {
        TZM23Address list;
        ZM23AddressGrid editing(list, grid, &prompter);
        const QByteArray text("A5:1 A17:2");
        // The cut comes right after 17, so its speed is lost and it gets 0.
        const unsigned length = 8; // "A5:1 A17"
        list.ParseText(text.constData(), &length);
        QCOMPARE(list.GetCommand(), QByteArray("A5:1 A17:0 "));
    }

    void zm23_fullList_hasNoEmptyRow()
    {
        TZM23Address list;
        ZM23AddressGrid editing(list, grid, &prompter);
        // 254 addresses are the whole range, so no valid address is left to add and the grid needs
        // no empty row.
        parse(list, manyAddresses(1, 254, " A"));
        QCOMPARE(list.count(), 254);
        QCOMPARE(grid->rowCount(), 254);
        QCOMPARE(list.AddAddress(254).position, 254);
        QVERIFY(prompter.boxes.isEmpty());
    }

    void zm23_addAddress_refusesOutOfRangeWithErrorBox()
    {
        TZM23Address list;
        ZM23AddressGrid editing(list, grid, &prompter);
        const zm::AddressEditResult result = list.AddAddress(255);
        QCOMPARE(result, (zm::AddressEditResult{zm::AddressEdit::OutOfRange, 0}));
        QVERIFY(prompter.boxes.isEmpty());
        const zm::AddressRefusal said = zm::refusalOf(list, result.outcome, 255);
        QCOMPARE(said.text, QStringLiteral("Диапазон адресов 1-254"));
        QCOMPARE(said.caption, QStringLiteral("Ошибка!"));
        QCOMPARE(said.type, 0x4000);
        QCOMPARE(list.AddAddress(30).position, 1);
        // 7 sorts before 30, so it takes place 1 as well and moves 30 to place 2.
        QCOMPARE(list.AddAddress(7).position, 1);
        QCOMPARE(list.GetCommand(), QByteArray("A7:0 A30:0 "));
    }

    void destroyedList_leavesGridAndGroupWithoutHandlers()
    {
        auto list = std::make_unique<TAddress>();
        AddressGrid editing(*list, grid, mode);
        QPointer<QLineEdit> editor = editing.editor.data();
        // Here the list goes first while its view still exists, the reverse of the other tests.
        // The view must then drop its editor and its handlers, since any of them would reach a
        // list that is gone.
        list.reset();
        QVERIFY(editor.isNull());
        // The radio button itself still reacts to the click; enabling the grid is the handler's
        // part, so the grid stays disabled.
        clickRadioItem(mode, 1); // no handler left to run
        QVERIFY(!grid->isEnabled());

        auto list23 = std::make_unique<TZM23Address>();
        ZM23AddressGrid view23(*list23, grid);
        QPointer<QComboBox> box = view23.speedBox.data();
        list23.reset();
        QVERIFY(box.isNull());
        grid->setFocus();
        // Nothing is compared afterwards: the check is that Enter on the grid runs no handler on
        // the destroyed list.
        QTest::keyClick(grid, Qt::Key_Return);
    }
};

// Q_OBJECT in a source file needs the generated .moc included below, after the class.
QTEST_MAIN(AddressTest)
#include "tst_address.moc"
