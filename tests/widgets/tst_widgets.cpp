// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/RadioGroup.h"
#include "widgets/SpinEdit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Clicks the spin edit's up or down button where the style draws it.
void clickStepButton(zm::SpinEdit *spin, QStyle::SubControl button)
{
    // The option is filled by hand because the widget's own initStyleOption is protected. Frame
    // and button symbols are copied from the widget, since the style works out the button
    // rectangles from them and a mismatch could put the click beside the button.
    QStyleOptionSpinBox opt;
    opt.initFrom(spin);
    opt.frame = spin->hasFrame();
    opt.subControls =
        QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
    opt.buttonSymbols = spin->buttonSymbols();
    opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    // The rectangle is in the widget's own coordinates, which is also what mouseClick expects for
    // its position.
    const QRect r = spin->style()->subControlRect(QStyle::CC_SpinBox, &opt, button, spin);
    QTest::mouseClick(spin, Qt::LeftButton, {}, r.center());
}

} // namespace

// Drives RadioGroup and SpinEdit through simulated mouse, key and focus events and counts their
// signals with spies. Qt Test calls init before each test and cleanup after it, so a test starts
// with new widgets and can't inherit a range, value or choice.
class WidgetsTest : public QObject {
    Q_OBJECT

private:
    // Owns the three widgets below as their parent. Deleting it deletes them too, so they must not
    // be deleted separately or used after cleanup.
    QWidget *window = nullptr;
    zm::RadioGroup *group = nullptr;
    zm::SpinEdit *spin = nullptr;
    QLineEdit *other = nullptr;

private Q_SLOTS:
    void init()
    {
        window = new QWidget;
        auto *layout = new QVBoxLayout(window);
        group = new zm::RadioGroup(QStringLiteral("Режим обмена"), window);
        spin = new zm::SpinEdit(window);
        other = new QLineEdit(window);
        layout->addWidget(group);
        layout->addWidget(spin);
        layout->addWidget(other);
        group->setItems({QStringLiteral("RS-485"), QStringLiteral("RS-232")});
        window->show();
        window->activateWindow();
        // A widget has keyboard focus only in an active window, so the focus tests depend on this
        // wait. If it fails, Qt Test skips the test itself.
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    void cleanup()
    {
        delete window;
        window = nullptr;
    }

    void radioGroup_setItemIndexFromCode_raisesNoClick()
    {
        QSignalSpy clicks(group, &zm::RadioGroup::itemClicked);
        group->setItemIndex(1);
        QCOMPARE(group->itemIndex(), 1);
        group->setItemIndex(0);
        QCOMPARE(group->itemIndex(), 0);
        QCOMPARE(clicks.count(), 0);
    }

    void radioGroup_operatorClick_raisesClickWithItsIndex()
    {
        // Start on item 0 so that clicking item 1 is a real change, and do it before the spy
        // exists.
        group->setItemIndex(0);
        QSignalSpy clicks(group, &zm::RadioGroup::itemClicked);
        auto buttons = group->findChildren<QRadioButton *>();
        QCOMPARE(buttons.size(), 2);
        QRadioButton *rs232 = buttons.at(1);
        QStyleOptionButton opt;
        opt.initFrom(rs232);
        // A radio button reacts only inside the area the style reports. The widget can be wider
        // than that, so its own centre might miss.
        const QRect hit = rs232->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &opt, rs232);
        QTest::mouseClick(rs232, Qt::LeftButton, {}, hit.center());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toInt(), 1);
        QCOMPARE(group->itemIndex(), 1);
    }

    void radioGroup_indexOutOfRange_leavesNoItemChosen()
    {
        group->setItemIndex(1);
        // Only indexes 0 and 1 exist. Starting from item 1 shows that 5 clears the choice instead
        // of leaving the old one.
        group->setItemIndex(5);
        QCOMPARE(group->itemIndex(), -1);
    }

    void radioGroup_setItems_replacesItemsAndChoosesNone()
    {
        group->setItemIndex(1);
        const QStringList items{QStringLiteral("Проверка отсутствует"), QStringLiteral("Проверка четности"),
                                QStringLiteral("Проверка нечетности")};
        group->setItems(items);
        QCOMPARE(group->items(), items);
        QCOMPARE(group->count(), 3);
        QCOMPARE(group->itemIndex(), -1);
    }

    void spinEdit_stepButtons_reportTopAndBottomClicks()
    {
        spin->setRange(0, 1260);
        spin->setSingleStep(20);
        // With a step of 20 the value goes from 40 to 60 on the up button and back to 40 on the
        // down button.
        spin->setValue(40);
        QSignalSpy top(spin, &zm::SpinEdit::topClick);
        QSignalSpy bottom(spin, &zm::SpinEdit::bottomClick);
        clickStepButton(spin, QStyle::SC_SpinBoxUp);
        QCOMPARE(top.count(), 1);
        QCOMPARE(bottom.count(), 0);
        QCOMPARE(spin->value(), 60);
        clickStepButton(spin, QStyle::SC_SpinBoxDown);
        QCOMPARE(bottom.count(), 1);
        QCOMPARE(spin->value(), 40);
    }

    void spinEdit_valueSetFromCode_reportsNoClick()
    {
        QSignalSpy top(spin, &zm::SpinEdit::topClick);
        QSignalSpy bottom(spin, &zm::SpinEdit::bottomClick);
        spin->setValue(spin->value() + 1);
        QCOMPARE(top.count() + bottom.count(), 0);
    }

    void spinEdit_leavingTheControl_reportsExit()
    {
        spin->setFocus();
        // Focus may arrive only after events are processed, so wait for it before the spy starts
        // counting.
        QTRY_VERIFY(spin->hasFocus());
        QSignalSpy exited(spin, &zm::SpinEdit::exited);
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(exited.count(), 1);
    }

    void spinEdit_keyRelease_reportsTheKey()
    {
        spin->setFocus();
        QSignalSpy released(spin, &zm::SpinEdit::keyReleased);
        // keyClick sends a press and a release, so a count of one shows that the press isn't
        // reported.
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(released.count(), 1);
        QCOMPARE(released.at(0).at(0).toInt(), int(Qt::Key_Return));
    }

    void spinEdit_typing_takesAtMostFourCharacters()
    {
        spin->setRange(0, 9999);
        spin->setFocus();
        // Selecting the old text makes the first digit replace it. Otherwise its digits would
        // count towards the four-character limit.
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("123456"));
        QCOMPARE(spin->cleanText(), QStringLiteral("1234"));
    }

    void spinEdit_typedNumberBeyondRange_isHeldToRangeOnEnter()
    {
        spin->setRange(0, 1260);
        spin->setValue(0);
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("9999"));
        // Typing may go past the maximum of 1260. The number is pulled back only when Enter is
        // pressed, in both value and text.
        QCOMPARE(spin->cleanText(), QStringLiteral("9999"));
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(spin->value(), 1260);
        QCOMPARE(spin->cleanText(), QStringLiteral("1260"));
    }

    void spinEdit_lettersTyped_areRefused()
    {
        spin->setRange(0, 1260);
        spin->setValue(0);
        spin->setFocus();
        spin->selectAll();
        // Refused letters are dropped one by one without ending the input, so only the digit
        // between them remains.
        QTest::keyClicks(spin, QStringLiteral("a1b"));
        QCOMPARE(spin->cleanText(), QStringLiteral("1"));
    }
};

QTEST_MAIN(WidgetsTest)
#include "tst_widgets.moc"
