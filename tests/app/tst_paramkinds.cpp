// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ParamViews.h"
#include "core/Cp1251.h"
#include "params/ModelTables.h"
#include "params/ParamKinds.h"
#include "widgets/RadioGroup.h"
#include "widgets/SpinEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using zm::CheckBoxView;
using zm::ComboBoxView;
using zm::ParamView;
using zm::RadioGroupView;
using zm::SpinEditView;

using namespace zm::tables;

namespace {

// Two entries share code 1 and two share the text "a": the later ones win.
const ParamValue kDuplicates[3] = {{"a", 1}, {"b", 1}, {"a", 2}};

// Clicks like a user. The layout may stretch a radio button far beyond its text, and a click in
// the middle of the widget could then miss the part that reacts, so the style is asked for the
// click rectangle. Items are counted in the order in which the group holds its buttons.
void clickRadioItem(zm::RadioGroup *group, int item)
{
    QRadioButton *button = group->findChildren<QRadioButton *>().at(item);
    QStyleOptionButton opt;
    opt.initFrom(button);
    const QRect hit = button->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &opt, button);
    QTest::mouseClick(button, Qt::LeftButton, {}, hit.center());
}

// The arrows of a spin box are painted parts, not widgets, so their place has to come from the
// style. The option names both steps as enabled whatever the value is, as the arrows are also
// clicked at the ends of the range.
void clickStepButton(zm::SpinEdit *spin, QStyle::SubControl button)
{
    QStyleOptionSpinBox opt;
    opt.initFrom(spin);
    opt.frame = spin->hasFrame();
    opt.subControls = QStyle::SC_All;
    opt.buttonSymbols = spin->buttonSymbols();
    opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect r = spin->style()->subControlRect(QStyle::CC_SpinBox, &opt, button, spin);
    QTest::mouseClick(spin, Qt::LeftButton, {}, r.center());
}

} // namespace

class ParamKindsTest : public QObject {
    Q_OBJECT

private:
    // Parent of all the controls below; init() builds a fresh set for each test and data row, and
    // deleting the window deletes them.
    QWidget *window = nullptr;
    QComboBox *combo = nullptr;
    QComboBox *partnerCombo = nullptr;
    zm::RadioGroup *group = nullptr;
    QCheckBox *check = nullptr;
    zm::SpinEdit *spin = nullptr;
    QLineEdit *elsewhere = nullptr;

    // Builds a parameter with its view already bound to one of the controls. The arguments after
    // the table are the default index and the number of table entries, so the combo starts at item
    // 1 of 5. The view is not kept here: its binding ends with the parameter, which the caller
    // owns. A kind that is not named above the last block becomes a check box.
    std::unique_ptr<TModemParam> makeKind(const QByteArray &kind)
    {
        if (kind == "combo") {
            auto param = std::make_unique<TComboBoxParam>("Скорость обмена по радиоканалу", "*R",
                                                          ZM23SpeedRadio, 1, 5);
            new ComboBoxView(*param, combo);
            return param;
        }
        if (kind == "radio") {
            auto param = std::make_unique<TRadioGroupParam>("Контроль четности", "*P", ZM21Parity, 0, 3);
            new RadioGroupView(*param, group);
            return param;
        }
        if (kind == "radioExpand") {
            // The last argument is the item that enables the dependent check box, here item 1,
            // RS-232.
            auto param =
                std::make_unique<TRadioGroupExpandParam>("Активный интерфейс", "*D", ZM21Interface, 1, 2, 1);
            new RadioGroupView(*param, group, check);
            return param;
        }
        auto param = std::make_unique<TCheckBoxParam>("Управление RTS/CTS", "*F", RtsCts, 0, 2);
        new CheckBoxView(*param, check);
        return param;
    }

    // Reads the widget and not the parameter, so a control that has drifted from its value is
    // noticed. A ticked box counts as index 1, as in its two-entry table.
    int shownIndex(const QByteArray &kind) const
    {
        if (kind == "combo")
            return combo->currentIndex();
        if (kind == "check")
            return check->isChecked() ? 1 : 0;
        return group->itemIndex();
    }

    // Selecting all first makes the digits replace the old number instead of joining it. No Enter
    // is sent, so the text is typed but not yet taken; callers decide how it is committed. If
    // focus does not come, the check ends this helper alone, with the failure recorded.
    void typeIntoSpin(const QString &text)
    {
        spin->setFocus();
        QTRY_VERIFY(spin->hasFocus());
        spin->selectAll();
        QTest::keyClicks(spin, text);
    }

private Q_SLOTS:
    void init()
    {
        window = new QWidget;
        auto *layout = new QVBoxLayout(window);
        combo = new QComboBox(window);
        partnerCombo = new QComboBox(window);
        group = new zm::RadioGroup(window);
        check = new QCheckBox(window);
        spin = new zm::SpinEdit(window);
        elsewhere = new QLineEdit(window);
        // The casts give the braced list a single element type; with mixed pointer types the loop
        // would not compile. Adding the controls to the layout gives them places that can be
        // clicked.
        for (QWidget *w : {static_cast<QWidget *>(combo), static_cast<QWidget *>(partnerCombo),
                           static_cast<QWidget *>(group), static_cast<QWidget *>(check),
                           static_cast<QWidget *>(spin), static_cast<QWidget *>(elsewhere)})
            layout->addWidget(w);
        window->show();
        window->activateWindow();
        // Several tests depend on keyboard focus, and a widget gets that only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    void cleanup()
    {
        // Locals of the test, parameters among them, are already destroyed at this point, so the
        // controls outlive them unless a test deletes one itself.
        delete window;
        window = nullptr;
    }

    void selectByCode_setsValueAndControlOrLeavesBoth_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("expectedIndex");
        QTest::addColumn<QByteArray>("expectedCommand");
        QTest::addColumn<QString>("expectedText");

        // In this table codes do not follow the item order: item 0 has code 3, item 1 code 0 and
        // item 2 code 1. Mixing up code and index therefore shows in the result.
        QTest::newRow("combo: code 3 is the first item 300")
            << QByteArray("combo") << 3 << 0 << QByteArray("*R3") << "300";
        QTest::newRow("combo: code 4 is the last item 9600")
            << QByteArray("combo") << 4 << 4 << QByteArray("*R4") << "9600";
        QTest::newRow("combo: unknown code keeps default 1200")
            << QByteArray("combo") << 7 << 1 << QByteArray("*R0") << "1200";
        QTest::newRow("combo: absent letter (65535) keeps default")
            << QByteArray("combo") << 65535 << 1 << QByteArray("*R0") << "1200";
        QTest::newRow("radio: code 2 is odd parity")
            << QByteArray("radio") << 2 << 2 << QByteArray("*P2") << "Проверка нечетности";
        QTest::newRow("radio: 65535 keeps no-check default")
            << QByteArray("radio") << 65535 << 0 << QByteArray("*P0") << "Проверка отсутствует";
        QTest::newRow("radioExpand: code 0 is RS-485")
            << QByteArray("radioExpand") << 0 << 0 << QByteArray("*D0") << "RS-485";
        // A negative code must be refused like one that is too large. The default is index 1 here,
        // so falling back to the first item would be noticed.
        QTest::newRow("radioExpand: -1 keeps RS-232")
            << QByteArray("radioExpand") << -1 << 1 << QByteArray("*D1") << "RS-232";
        QTest::newRow("check: code 1 ticks")
            << QByteArray("check") << 1 << 1 << QByteArray("*F1") << "Управление RTS/CTS включено";
        QTest::newRow("check: code 2 keeps the cleared box")
            << QByteArray("check") << 2 << 0 << QByteArray("*F0") << "Управление RTS/CTS выключено";
    }

    // Checks value, control, command and text after one selection. In the row with code 7 the
    // combo stays at index 1, whose code is 0; 0 is not 7, so AcceptsCode(7) has to be false and
    // the command stays "*R0". With code 3 the expected item carries that very code, so it has to
    // be accepted.
    void selectByCode_setsValueAndControlOrLeavesBoth()
    {
        QFETCH(QByteArray, kind);
        QFETCH(int, code);
        QFETCH(int, expectedIndex);
        QFETCH(QByteArray, expectedCommand);
        QFETCH(QString, expectedText);

        auto param = makeKind(kind);
        // A code is taken exactly when the parameter accepts it.
        QCOMPARE(param->AcceptsCode(code), param->values[expectedIndex].code == code);
        param->SelectByCode(code);
        QCOMPARE(param->Index(), expectedIndex);
        QCOMPARE(shownIndex(kind), expectedIndex);
        QCOMPARE(param->GetCommand(), expectedCommand);
        // Parameters hand out their texts as Windows-1251 bytes, so the expected text is converted
        // before comparing.
        QCOMPARE(param->GetValueText(), zm::toCp1251(expectedText));
    }

    void selectByText_takesWindows1251Text_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expectedIndex");

        QTest::newRow("combo: 9600") << QByteArray("combo") << "9600" << 4;
        QTest::newRow("combo: unknown text keeps 1200") << QByteArray("combo") << "1201" << 1;
        QTest::newRow("radio: Cyrillic item") << QByteArray("radio") << "Проверка четности" << 1;
        // The null QString is a marker: the test body replaces it with the UTF-8 bytes of an
        // existing item. Those differ from the item's Windows-1251 bytes, so the default index 0
        // must stay.
        QTest::newRow("radio: UTF-8 bytes are not the item") << QByteArray("radio") << QString() << 0;
    }

    void selectByText_takesWindows1251Text()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QString, text);
        QFETCH(int, expectedIndex);

        auto param = makeKind(kind);
        // isNull() picks out the marker row. The literal is used as it stands in the source,
        // without conversion, while the other rows go through toCp1251().
        const QByteArray bytes = text.isNull() ? QByteArray("Проверка четности") // UTF-8, not 1251
                                               : zm::toCp1251(text);
        param->SelectByText(bytes);
        QCOMPARE(param->Index(), expectedIndex);
    }

    void duplicateCodesAndTexts_lastEntryWins()
    {
        TComboBoxParam c("d", "*X", kDuplicates, 0, 3);
        new ComboBoxView(c, combo);
        // Code 1 matches entries 0 and 1, and the text "a" matches 0 and 2. The parameter starts
        // at 0, so a search that stopped at its first match would not move at all and both checks
        // would fail.
        c.SelectByCode(1);
        QCOMPARE(c.Index(), 1);
        QCOMPARE(combo->currentIndex(), 1);
        c.SelectByText("a");
        QCOMPARE(c.Index(), 2);

        // The radio group has to follow the same rule as the combo, so the same table and calls
        // are repeated.
        TRadioGroupParam r("d", "*Y", kDuplicates, 0, 3);
        new RadioGroupView(r, group);
        r.SelectByCode(1);
        QCOMPARE(r.Index(), 1);
        QCOMPARE(group->itemIndex(), 1);
        r.SelectByText("a");
        QCOMPARE(r.Index(), 2);
    }

    void constructors_fillControlsFromTheTable()
    {
        // Creating the view is what fills the control: the items come from the table, the
        // selection from the default index, and the description becomes the combo's tool tip.
        TComboBoxParam c("Скорость обмена по радиоканалу", "*R", ZM23SpeedRadio, 1, 5);
        new ComboBoxView(c, combo);
        QCOMPARE(combo->count(), 5);
        QCOMPARE(combo->itemText(0), QStringLiteral("300"));
        QCOMPARE(combo->currentIndex(), 1);
        QVERIFY(!combo->isEditable());
        QCOMPARE(combo->toolTip(), QStringLiteral("Скорость обмена по радиоканалу"));

        TRadioGroupParam r("Режим обмена", "*M", ExchangeMode, 0, 2);
        // A radio group shows the description as its title instead of a tool tip. The quotation
        // marks of the first item belong to its text.
        new RadioGroupView(r, group);
        QCOMPARE(group->title(), QStringLiteral("Режим обмена"));
        QCOMPARE(group->items(),
                 QStringList({QStringLiteral("\"Прозрачный режим\""), QStringLiteral("Буферизация кадров")}));
        QCOMPARE(group->itemIndex(), 0);
    }

    void operatorPicksComboItem_valueAndCommandFollow()
    {
        TComboBoxParam c("Скорость обмена по радиоканалу", "*R", ZM23SpeedRadio, 1, 5);
        new ComboBoxView(c, combo);
        combo->setFocus();
        // Keys go through the real control, so the view has to carry the change to the parameter.
        // From item 1 Down leads to item 2 with code 1; two Ups then lead to item 0 with code 3.
        QTest::keyClick(combo, Qt::Key_Down); // 2400
        QCOMPARE(c.Index(), 2);
        QCOMPARE(c.GetCommand(), QByteArray("*R1"));
        QTest::keyClick(combo, Qt::Key_Up);
        QTest::keyClick(combo, Qt::Key_Up); // 300
        QCOMPARE(c.GetCommand(), QByteArray("*R3"));
    }

    void linkedVoltages_firstItemInOneChoosesItInTheOther_data()
    {
        QTest::addColumn<bool>("operateInput");
        QTest::newRow("chosen in the input voltage") << true;
        QTest::newRow("chosen in the output voltage") << false;
    }

    // The two voltages are coupled through their first item alone: choosing it in one chooses it
    // in the other, while any other item leaves the partner as it was. The two rows try this from
    // either side with the same steps.
    void linkedVoltages_firstItemInOneChoosesItInTheOther()
    {
        QFETCH(bool, operateInput);
        TExpandComboBoxParam in("Входное напряжение интерфейса радиостанции", "*H", ZM21VoltageInput, 0, 10);
        TExpandComboBoxParam out("Выходное напряжение интерфейса радиостанции", "*G", ZM21VoltageOutput, 0,
                                 10, &in);
        // Each parameter needs the address of the other, so the first link can be set only after
        // the second one exists.
        in.partner = &out;
        new ComboBoxView(in, combo);
        new ComboBoxView(out, partnerCombo);
        // Both start away from the first item, otherwise the jump to it below would prove nothing.
        // The commands also show that selecting by code an item that is not the first leaves the
        // partner alone.
        in.SelectByCode(3);
        out.SelectByCode(1);
        QCOMPARE(in.GetCommand(), QByteArray("*H3"));
        QCOMPARE(out.GetCommand(), QByteArray("*G1"));

        QComboBox *operated = operateInput ? combo : partnerCombo;
        QComboBox *other = operateInput ? partnerCombo : combo;
        TModemParam &otherParam = operateInput ? static_cast<TModemParam &>(out) : in;
        const int otherBefore = other->currentIndex();
        operated->setFocus();
        QTest::keyClick(operated, Qt::Key_Down); // not the first item: the other stays
        QCOMPARE(other->currentIndex(), otherBefore);
        QCOMPARE(otherParam.Index(), otherBefore);

        // Walks up with keys as an operator would. Items passed on the way are not the first, and
        // the coupling acts on arrival at index 0.
        while (operated->currentIndex() > 0)
            QTest::keyClick(operated, Qt::Key_Up);
        QCOMPARE(other->currentIndex(), 0);
        // The partner's command must change along with its control; moving just the widget would
        // still send the old voltage code.
        QCOMPARE(in.GetCommand(), QByteArray("*H0"));
        QCOMPARE(out.GetCommand(), QByteArray("*G0"));
    }

    // Item 1 enables the dependent check box and item 0 disables it. The state has to follow by
    // whichever way the item changes, so a click, a code and a text are tried in turn.
    void radioGroupExpand_enablesDependentOnlyForEnablingItem()
    {
        auto param =
            std::make_unique<TRadioGroupExpandParam>("Активный интерфейс", "*D", ZM21Interface, 1, 2, 1);
        new RadioGroupView(*param, group, check);
        QVERIFY(check->isEnabled());
        clickRadioItem(group, 0);
        QCOMPARE(param->Index(), 0);
        QVERIFY(!check->isEnabled());
        QCOMPARE(param->GetCommand(), QByteArray("*D0"));
        param->SelectByCode(1);
        QVERIFY(check->isEnabled());
        param->SelectByText(zm::cp1251("RS-485"));
        QVERIFY(!check->isEnabled());
        // The check box is disabled at this moment. Destroying the parameter must enable it again,
        // or the control would stay grey with nothing left to release it.
        param.reset();
        QVERIFY(check->isEnabled());
    }

    void checkBox_dropsDesignTimeGreyedState()
    {
        // Puts the box in the third state before the view takes it over. A parameter has two
        // values, so the view must switch this state off; otherwise the first Space on a cleared
        // box would lead to the half-ticked state instead of a tick.
        check->setTristate(true);
        check->setCheckState(Qt::PartiallyChecked);
        TCheckBoxParam param("Управление RTS/CTS", "*F", RtsCts, 0, 2);
        new CheckBoxView(param, check);
        QCOMPARE(check->checkState(), Qt::Unchecked);
        QVERIFY(!check->isTristate());
        QCOMPARE(check->text(), QStringLiteral("Управление RTS/CTS"));
        check->setFocus();
        QTest::keyClick(check, Qt::Key_Space);
        QCOMPARE(check->checkState(), Qt::Checked);
        QCOMPARE(param.GetCommand(), QByteArray("*F1"));
        QTest::keyClick(check, Qt::Key_Space);
        QCOMPARE(check->checkState(), Qt::Unchecked);
        QCOMPARE(param.GetCommand(), QByteArray("*F0"));
    }

    void checkBox_selectByText_treatsArgumentAsFlag()
    {
        TCheckBoxParam param("Контроль ошибок", "*E", ZM21ErrorControl, 1, 2);
        new CheckBoxView(param, check);
        // A check box does not look the argument up among its table texts; it asks whether there
        // is an array at all. A null one gives index 0, which differs from the default 1 and so
        // shows that the call worked, and one that is not null gives index 1.
        param.SelectByText(QByteArray());
        QCOMPARE(param.Index(), 0);
        param.SelectByText(QByteArray(""));
        QCOMPARE(param.Index(), 1);
    }

    void spinEdit_typedValueAndEnter_snapsToStep_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expectedCode");
        QTest::addColumn<int>("expectedShown");

        // The step is 20, so the code is the number divided by 20 and rounded, with halves going
        // up: 35 is 1.75 steps and gives code 2, shown as 40; 29 is 1.45 and gives 1; 1250 is 62.5
        // and gives 63. Numbers above 1260 are held to that top.
        QTest::newRow("35 rounds up to 40") << "35" << 2 << 40;
        QTest::newRow("29 rounds down to 20") << "29" << 1 << 20;
        QTest::newRow("30 is a half and goes up") << "30" << 2 << 40;
        QTest::newRow("1259 goes to the top") << "1259" << 63 << 1260;
        QTest::newRow("1250 is a half below the top") << "1250" << 63 << 1260;
        QTest::newRow("9999 is held to the top") << "9999" << 63 << 1260;
    }

    // Enter commits what was typed. The command then carries the code and the value text the
    // number on show: typing 35 gives "*T2" and "40".
    void spinEdit_typedValueAndEnter_snapsToStep()
    {
        QFETCH(QString, typed);
        QFETCH(int, expectedCode);
        QFETCH(int, expectedShown);

        // The 3 counts table entries, not values: the parameter derives from them a range of codes
        // 0 to 63 in steps of 20.
        TSpinEditParam param("Время включения радиостанции", "*T", StartUpTime, 0, 3);
        new SpinEditView(param, spin);
        QCOMPARE(param.increment(), 20);
        typeIntoSpin(typed);
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(param.Index(), expectedCode);
        QCOMPARE(spin->value(), expectedShown);
        QCOMPARE(param.GetCommand(), QByteArray("*T") + QByteArray::number(expectedCode));
        QCOMPARE(param.GetValueText(), QByteArray::number(expectedShown));
    }

    void spinEdit_leavingTheControl_snapsTypedValue()
    {
        TSpinEditParam param("Время включения радиостанции", "*T", StartUpTime, 0, 3);
        new SpinEditView(param, spin);
        typeIntoSpin(QStringLiteral("35"));
        QCOMPARE(param.Index(), 0); // typed, not yet taken
        // Losing focus is the second way to commit a typed number, and it rounds as Enter does: 35
        // becomes 40, code 2.
        elsewhere->setFocus();
        QTRY_VERIFY(elsewhere->hasFocus());
        QCOMPARE(param.Index(), 2);
        QCOMPARE(spin->value(), 40);
    }

    void spinEdit_specialTextCoversNumberAtItsCode()
    {
        TSpinEditParam param("Время включения радиостанции", "*T", StartUpTime, 0, 3);
        auto *view = new SpinEditView(param, spin);
        // The overlay is a read-only line edit that the view lays over the number. It is visible
        // exactly while the parameter is at the code with a special text, here code 0.
        QVERIFY(view->overlay);
        QCOMPARE(view->overlay->text(), QStringLiteral("Соответствует радиостанции"));
        QVERIFY(view->overlay->isReadOnly());
        QVERIFY(view->overlay->isVisible());

        // One step up leads to code 1 and uncovers the number 20; the step down below has to bring
        // the text back.
        clickStepButton(spin, QStyle::SC_SpinBoxUp);
        QCOMPARE(param.Index(), 1);
        QCOMPARE(spin->value(), 20);
        QVERIFY(!view->overlay->isVisible());

        clickStepButton(spin, QStyle::SC_SpinBoxDown);
        QCOMPARE(param.Index(), 0);
        QVERIFY(view->overlay->isVisible());
        // The special text is a matter of display; the value text stays the number.
        QCOMPARE(param.GetValueText(), QByteArray("0"));
    }

    // A click on the special text puts the cursor in the number beneath, as
    // Tab does; what is typed shows at once and replaces the hidden 0.
    void spinEdit_clickOnTheSpecialText_takesTypedDigits()
    {
        TSpinEditParam param("Время включения радиостанции", "*T", StartUpTime, 0, 3);
        auto *view = new SpinEditView(param, spin);
        QVERIFY(view->overlay->isVisible());
        // The middle of the overlay, used below as a point in the spin box.
        const QPoint onText = view->overlay->geometry().center();
        // childAt() finds the widget that a real click at this point would reach, and the point is
        // mapped into its coordinates. If no child takes the mouse there, the spin box itself gets
        // the click.
        QTest::mouseClick(spin->childAt(onText) ? spin->childAt(onText) : spin, Qt::LeftButton, {},
                          spin->childAt(onText) ? spin->childAt(onText)->mapFrom(spin, onText) : onText);
        QTRY_VERIFY(spin->hasFocus());
        QCoreApplication::processEvents();
        // Typed into whatever has the focus, since that is the point: after the click the keys
        // must arrive in the number and not in the overlay.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("40"));
        // Checked before Enter, so the overlay has to give way to the typing itself. Comparing
        // with "40" also shows that the hidden 0 was replaced and not kept as a leading or
        // trailing digit.
        QVERIFY(!view->overlay->isVisible());
        QCOMPARE(spin->cleanText(), QStringLiteral("40"));
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(param.Index(), 2);
        QVERIFY(!view->overlay->isVisible());
    }

    void spinEdit_stepAtTheEndOfTheRange_snapsTheTypedValue_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("expectedCode");
        // 1255 is 62.75 steps and rounds to 63, the code it started from. The number on show must
        // change although the code does not, which an update made only on a changed code would
        // miss.
        QTest::newRow("at the top, 9999 typed, up") << 63 << "9999" << int(QStyle::SC_SpinBoxUp) << 63;
        QTest::newRow("at the top, 1255 typed, up") << 63 << "1255" << int(QStyle::SC_SpinBoxUp) << 63;
        QTest::newRow("at the bottom, 0 typed, down") << 0 << "0" << int(QStyle::SC_SpinBoxDown) << 0;
    }

    // The greyed button of the RX spin edit still took the click and snapped.
    void spinEdit_stepAtTheEndOfTheRange_snapsTheTypedValue()
    {
        QFETCH(int, start);
        QFETCH(QString, typed);
        QFETCH(int, button);
        QFETCH(int, expectedCode);
        TSpinEditParam param("Время включения радиостанции", "*T", StartUpTime, 0, 3);
        new SpinEditView(param, spin);
        param.SelectByCode(start);
        typeIntoSpin(typed);
        // The spin box lets a number beyond its range stand while it is typed; the step then has
        // to deal with it.
        QCOMPARE(spin->text(), typed);
        clickStepButton(spin, static_cast<QStyle::SubControl>(button));
        QCOMPARE(param.Index(), expectedCode);
        // Code and number are tied by the step: 63 * 20 = 1260, and 0 gives 0.
        QCOMPARE(spin->text(), QString::number(expectedCode * 20));
    }

    void spinEdit_withoutSpecialEntry_neverShowsOverlay()
    {
        // This table has two entries and no special text. The step is 1, so code and number are
        // the same: code 200 shows 200 and sends "*K200". The overlay object exists all the same,
        // but stays hidden.
        TSpinEditParam param("Время работы передатчика радиостанции", "*K", ZM21OperatingTime, 0, 2);
        auto *view = new SpinEditView(param, spin);
        QCOMPARE(param.increment(), 1);
        QCOMPARE(spin->maximum(), 255);
        QVERIFY(view->overlay);
        QVERIFY(!view->overlay->isVisible());
        param.SelectByCode(200);
        QCOMPARE(param.GetCommand(), QByteArray("*K200"));
        QCOMPARE(spin->value(), 200);
    }

    void spinEdit_codeBeyondRange_isRefusedAndKeepsItsValue_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("65535, the mark of an absent letter") << 65535;
        QTest::newRow("one step past the top") << 64;
        QTest::newRow("below the bottom") << -1;
    }

    void spinEdit_codeBeyondRange_isRefusedAndKeepsItsValue()
    {
        QFETCH(int, code);
        TSpinEditParam param("Время включения радиостанции", "*T", StartUpTime, 0, 3);
        new SpinEditView(param, spin);
        // Starts in the middle of the range, so a refused code that fell back to 0 or was held to
        // 63 would be noticed. Code 40 shows as 40 * 20 = 800.
        param.SelectByCode(40);
        QVERIFY(!param.AcceptsCode(code));
        param.SelectByCode(code);
        QCOMPARE(param.GetCommand(), QByteArray("*T40"));
        QCOMPARE(spin->value(), 800);
        // 63 is the last valid code, next to the refused 64, which pins the limit from both sides.
        QVERIFY(param.AcceptsCode(63));
        param.SelectByCode(63);
        QCOMPARE(param.GetValueText(), QByteArray("1260"));
    }

    void spinEdit_selectByText_roundsHalvesUp()
    {
        TSpinEditParam param("Выходное напряжение интерфейса радиостанции", "*G", ZM23VoltageOutput, 0, 3);
        new SpinEditView(param, spin);
        // With a step of 10, 245 is 24.5 steps and goes up to 25, while 244 is 24.4 and goes down
        // to 24. Unlike a typed number, the one on show is not moved to the step.
        param.SelectByText("245");
        QCOMPARE(param.Index(), 25);
        QCOMPARE(spin->value(), 245); // left as set
        param.SelectByText("244");
        QCOMPARE(param.Index(), 24);
    }

    void noControl_keepsTheValueWithoutAnyWidget()
    {
        // Remembers the check boxes of the window, to show that a parameter without a view neither
        // creates one nor touches the existing one: the box stays clear although the parameter
        // starts at index 1.
        const auto boxesBefore = window->findChildren<QCheckBox *>();
        auto param = std::make_unique<TCheckBoxParam>("Контроль ошибок", "*E", ZM21ErrorControl, 1, 2);
        QCOMPARE(param->GetCommand(), QByteArray("*E1"));
        param->SelectByCode(0);
        QCOMPARE(param->GetCommand(), QByteArray("*E0"));
        QCOMPARE(param->GetValueText(), zm::cp1251("Проверка выключена"));
        QCOMPARE(window->findChildren<QCheckBox *>(), boxesBefore);
        QCOMPARE(check->checkState(), Qt::Unchecked);
    }

    void destroyedParameter_leavesNoHandlerOnItsControl()
    {
        auto first =
            std::make_unique<TComboBoxParam>("Скорость обмена по радиоканалу", "*R", ZM23SpeedRadio, 1, 5);
        new ComboBoxView(*first, combo);
        // boundTo() tells which parameter works a control, and must forget it as soon as that
        // parameter is gone.
        QCOMPARE(ParamView::boundTo(combo), first.get());
        first.reset();
        QCOMPARE(ParamView::boundTo(combo), nullptr);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down); // must not reach the deleted parameter

        // Binds the same combo again, with another table. The new view must take over both the
        // list and the key handling, so Down moves the second parameter from 0 to 1.
        TComboBoxParam second("Скорость обмена по радиоканалу", "*R", ZM21SpeedRadio, 0, 3);
        new ComboBoxView(second, combo);
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(second.Index(), 1);
        QCOMPARE(ParamView::boundTo(combo), &second);
    }

    void destroyedSpinParameter_removesItsOverlay()
    {
        auto param =
            std::make_unique<TSpinEditParam>("Время включения радиостанции", "*T", StartUpTime, 0, 3);
        // QPointer turns null when its widget is deleted, so the check after reset() is valid even
        // though the overlay no longer exists.
        QPointer<QLineEdit> overlay = (new SpinEditView(*param, spin))->overlay.data();
        QVERIFY(overlay);
        param.reset();
        QVERIFY(overlay.isNull());
        clickStepButton(spin, QStyle::SC_SpinBoxUp); // no handler left to run
        // The step of 20 set by the view stays on the spin box, so a plain click still goes from 0
        // to 20.
        QCOMPARE(spin->value(), 20);
    }

    void controlGoneBeforeParameter_valueStaysUsable()
    {
        auto param =
            std::make_unique<TComboBoxParam>("Скорость обмена по радиоканалу", "*R", ZM23SpeedRadio, 1, 5);
        new ComboBoxView(*param, combo);
        // Here the control goes first. The pointer is cleared so that it does not dangle, and the
        // window will not delete the combo again, as a destroyed child leaves its parent.
        delete combo;
        combo = nullptr;
        // Selecting must still change the value, and destroying the parameter afterwards must not
        // reach for the deleted combo.
        param->SelectByCode(4);
        QCOMPARE(param->GetCommand(), QByteArray("*R4"));
        param.reset();
    }

    void baseClass_givesNoTextAndCommandZero()
    {
        // The base class has no texts or codes to give: the value text is null, and the command is
        // a bare "0" without the "*Z" it was built with. The derived kinds supply the real ones.
        TModemParam base("d", "*Z", kDuplicates, 0, 3);
        QVERIFY(base.GetValueText().isNull());
        QCOMPARE(base.GetCommand(), QByteArray("0"));
    }
};

QTEST_MAIN(ParamKindsTest)
#include "tst_paramkinds.moc"
