// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ParamViews.h"
#include "core/Cp1251.h"
#include "params/ParamKinds.h"
#include "params/ParamSet.h"
#include "support/RecordingPrompter.h"
#include "widgets/RadioGroup.h"
#include "widgets/SpinEdit.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using zm::ParamControls;
using zm::ParamView;
using zm::ParamViews;
using zm::SpinEditView;

namespace {

// Builds the parameter sets of the ZM-21 and ZM-23 models and checks the commands, texts and
// widget states that result. init() lays real controls out in a shown window, connects them to one
// shared ParamSet through ParamViews and builds ZM-21, so a ZM-23 test starts by building or
// switching over a live ZM-21 set. Data is followed both ways: codes and texts put into the set
// must show in the widgets, and clicks and keys on the widgets must come out as commands. The
// tables below give the expected defaults, and cleanup() empties the set before it drops the views
// and the window.
struct Expected {
    Slot slot;
    // The parameter's letters followed by its code, not by the number shown: 9600 is *B8 in ZM-21
    // but *B2 in ZM-23.
    const char *command;
    // Converted to CP1251 before the comparison, because GetValueText() returns bytes in that
    // encoding.
    const char *valueText; // UTF-8
};

// Every ZM-21 default, slot by slot.
const Expected kZM21Defaults[] = {
    {Slot::SerialSpeed, "*B8", "9600"},
    {Slot::RadioSpeed, "*R0", "1200"},
    {Slot::VoltageInput, "*H0", "Соответствует радиостанции"},
    {Slot::VoltageOutput, "*G0", "Соответствует радиостанции"},
    {Slot::FrameSize, "*N4", "250"},
    {Slot::ExchangeMode, "*M0", "\"Прозрачный режим\""},
    {Slot::Interface, "*D1", "RS-232"},
    {Slot::Parity, "*P0", "Проверка отсутствует"},
    {Slot::RtsCts, "*F0", "Управление RTS/CTS выключено"},
    {Slot::ErrorControl, "*E1", "Проверка вкючена"},
    {Slot::TransmitterTime, "*K0", "0"},
    {Slot::InterfaceTime, "*L0", "0"},
    {Slot::StartUpTime, "*T0", "0"},
};

// Lists the slots that ZM-23 fills; the six left null are checked by
// zm23Build_givesEveryDefaultAndEmptySlots(). ExchangePermission is the position that ZM-21 uses
// as FrameSize, so either name reaches the same parameter.
const Expected kZM23Defaults[] = {
    {Slot::SerialSpeed, "*B2", "9600"},
    {Slot::RadioSpeed, "*R0", "1200"},
    {Slot::VoltageOutput, "*G0", "0"},
    {Slot::ExchangePermission, "*V0", "cо всеми"},
    {Slot::ExchangeMode, "*M0", "\"Прозрачный режим\""},
    {Slot::RtsCts, "*F1", "Управление RTS/CTS включено"},
    {Slot::StartUpTime, "*T0", "0"},
};

// The item number is the button's place among the group's child buttons, which findChildren()
// returns in the order they were added. The click goes to the centre of the style's click
// rectangle, since a radio button stretched by its layout doesn't react over its whole width.
void clickRadioItem(zm::RadioGroup *group, int item)
{
    QRadioButton *button = group->findChildren<QRadioButton *>().at(item);
    QStyleOptionButton opt;
    // initFrom() copies the general widget state, such as the rectangle and palette, but not the
    // button's text or icon, so the style works out the click rectangle for a button without a
    // caption.
    opt.initFrom(button);
    const QRect hit = button->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &opt, button);
    QTest::mouseClick(button, Qt::LeftButton, {}, hit.center());
}

// The operator walks the closed combo box with the arrow keys to the item.
void pickComboItem(QComboBox *combo, const QString &text)
{
    // findText() gives -1 for a missing item. The check then leaves this helper before the loops,
    // but only the helper: the failure is recorded and the calling test runs on to its next line.
    const int target = combo->findText(text);
    QVERIFY2(target >= 0, qPrintable(text));
    combo->setFocus();
    // From below the target this loop runs, from above it the next one does. When the combo
    // already stands on the item, neither sends a key.
    while (combo->currentIndex() < target)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > target)
        QTest::keyClick(combo, Qt::Key_Up);
}

// Selecting the old number first makes the typed digits replace it instead of joining it. Return
// ends the entry, so the caller can read the command straight afterwards.
void typeAndEnter(zm::SpinEdit *spin, const QString &text)
{
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Return);
}

} // namespace

// One object serves all the test functions, so its fields outlive a single test. The window, the
// actions, the views and c are made anew in init(), while set and prompter stay the same objects;
// that is why cleanup() has to empty the set.
class ParamSetTest : public QObject {
    Q_OBJECT

private:
    // Owns the controls that c points to, as the layout makes them its children.
    std::unique_ptr<QWidget> window;
    std::unique_ptr<QActionGroup> models;
    // Plain pointers without ownership, which dangle once the window is gone and until init()
    // fills them again.
    ParamControls c;
    zm::test::RecordingPrompter prompter;
    ParamSet set;
    std::unique_ptr<ParamViews> views;

    // Returns null for a slot the current model leaves empty. The set owns the parameter and a
    // build replaces it, so look it up again after building or switching.
    TModemParam *slot(Slot s) const { return set.param(s); }

    // The view of the current parameter on the start-up time's spin edit.
    SpinEditView *startUpView() const
    {
        // The view is chosen by its parameter and not simply taken as the first child, so a view
        // bound to something else is passed over. Null means that no view shows the current
        // start-up time.
        for (SpinEditView *view : c.StartUpTimeEdit->findChildren<SpinEditView *>()) {
            if (view->param() == slot(Slot::StartUpTime))
                return view;
        }
        return nullptr;
    }

    // Covers the rows it is given and no other slots. A failed check returns from this helper
    // only, so the caller still goes on to its remaining checks.
    void checkDefaults(const Expected *rows, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i) {
            TModemParam *p = slot(rows[i].slot);
            // Stops before the null pointer would be used below, and names the missing parameter
            // by its command.
            QVERIFY2(p, rows[i].command);
            QCOMPARE(p->GetCommand(), QByteArray(rows[i].command));
            QCOMPARE(p->GetValueText(), zm::cp1251(rows[i].valueText));
        }
    }

private Q_SLOTS:
    void init()
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        // Clears the pointers into the previous test's window, which has been deleted.
        c = ParamControls{};
        set.setPrompter(&prompter);
        c.VoltageInput = new QComboBox;
        c.VoltageOutput = new QComboBox;
        c.VoltageOutputSpin = new zm::SpinEdit;
        c.SpeedRadiochannel = new QComboBox;
        c.StartUpTimeEdit = new zm::SpinEdit;
        c.SelectUART = new zm::RadioGroup;
        c.SpeedUART = new QComboBox;
        c.AutoRTSCTS = new QCheckBox;
        c.ParityControl = new zm::RadioGroup;
        c.ExchangeMode = new zm::RadioGroup;
        c.FrameSizeBox = new QComboBox;
        c.AddressExchange = new zm::RadioGroup;
        // This group gets its items here, while the others are created without any.
        // zm23Build_shapesTheWindow() later expects these same two texts, so a ZM-23 build must
        // keep them.
        c.AddressExchange->setItems({QStringLiteral("cо всеми"), QStringLiteral("c адресным листом")});
        c.AddressStringGrid = new QTableWidget;
        // The controls are created without a parent; adding them to the layout hands them to the
        // window, which deletes them in cleanup().
        for (QWidget *w : std::initializer_list<QWidget *>{
                 c.VoltageInput, c.VoltageOutput, c.VoltageOutputSpin, c.SpeedRadiochannel, c.StartUpTimeEdit,
                 c.SelectUART, c.SpeedUART, c.AutoRTSCTS, c.ParityControl, c.ExchangeMode, c.FrameSizeBox,
                 c.AddressExchange, c.AddressStringGrid})
            layout->addWidget(w);
        c.AutoRTSCTS->setTristate(true);
        // Starts in a state that neither model's default uses, so a build that didn't write the
        // box would be noticed. From a fresh, unticked box the ZM-21 check for Unchecked would
        // pass without any work done.
        c.AutoRTSCTS->setCheckState(Qt::PartiallyChecked);
        models = std::make_unique<QActionGroup>(nullptr);
        c.ZM21Item = new QAction(QStringLiteral("ЗМ-21"), models.get());
        c.ZM23Item = new QAction(QStringLiteral("ЗМ-23"), models.get());
        window->show();
        window->activateWindow();
        // Keyboard focus needs an active window, and the tests that pick from lists or type
        // numbers rely on it.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The views come before the build, so the widgets have to follow parameters that appear
        // later. The build without any views is tested in
        // buildWithoutWindowControls_keepsEveryValue().
        views = std::make_unique<ParamViews>(set, c);
        BuildZM21Params(set);
    }

    void cleanup()
    {
        // Some tests have already emptied the set or dropped the views, so DestroyParams() must
        // cope with an empty set; reset() on a null pointer does nothing. The views go before the
        // actions and the window because they were given pointers to both.
        DestroyParams(set);
        views.reset();
        models.reset();
        window.reset();
    }

    void zm21Build_givesEveryDefault()
    {
        checkDefaults(kZM21Defaults, std::size(kZM21Defaults));
        // The address parameter is held apart from the numbered slots, so the table can't cover
        // it.
        QCOMPARE(set.AddressParam->GetCommand(), QByteArray("*A#000"));
        QCOMPARE(set.ModemType(), QByteArray("ZM-21"));
        // Compared with the literal's own bytes, without the CP1251 conversion that the value
        // texts need.
        QCOMPARE(QByteArray(slot(Slot::FrameSize)->description),
                 QByteArray("Длина кадра в \"прозрачном\" режиме"));
    }

    void zm21Build_shapesTheWindow()
    {
        QVERIFY(c.ZM21Item->isChecked());
        QVERIFY(!c.ZM23Item->isChecked());
        // Both models have an output voltage but show it in different widgets: ZM-21 in the combo
        // box, ZM-23 in the spin edit.
        QVERIFY(!c.VoltageOutputSpin->isVisible());
        QVERIFY(c.VoltageOutput->isVisible());
        for (QWidget *w : std::initializer_list<QWidget *>{c.VoltageInput, c.SelectUART, c.ParityControl,
                                                           c.FrameSizeBox, c.AutoRTSCTS})
            QVERIFY(w->isEnabled());
        QCOMPARE(c.AutoRTSCTS->checkState(), Qt::Unchecked);
        QCOMPARE(c.SpeedUART->currentText(), QStringLiteral("9600"));
        // Item 1 is RS-232, in line with the default command *D1.
        QCOMPARE(c.SelectUART->itemIndex(), 1);
        auto *startUp = startUpView();
        // Tests both pointers before the next line uses them. At the default of 0 the overlay has
        // to cover the spin edit.
        QVERIFY(startUp && startUp->overlay);
        QVERIFY(startUp->overlay->isVisible());
        // The range is in shown numbers, while the command carries steps of 20: 40 is sent as *T2.
        QCOMPARE(c.StartUpTimeEdit->maximum(), 1260);
        QCOMPARE(c.StartUpTimeEdit->singleStep(), 20);
        QVERIFY(!c.AddressStringGrid->isEnabled());
    }

    void zm21_settingsWithoutControl_keepTheirValuesUnseen()
    {
        // ParamControls has no widget for these three, so their values live in the parameters
        // alone and must still take a code. For ErrorControl code 1 is the default already, while
        // TransmitterTime really moves from *K0 to *K1.
        for (Slot i : {Slot::ErrorControl, Slot::TransmitterTime, Slot::InterfaceTime}) {
            TModemParam *p = slot(i);
            QVERIFY(p);
            p->SelectByCode(1);
        }
        QCOMPARE(slot(Slot::ErrorControl)->GetCommand(), QByteArray("*E1"));
        QCOMPARE(slot(Slot::TransmitterTime)->GetCommand(), QByteArray("*K1"));
        // Searches the whole window, so a tick box created for a setting without a control would
        // be found too; any such box has to stay hidden.
        const auto checks = window->findChildren<QCheckBox *>();
        for (QCheckBox *box : checks) {
            if (box != c.AutoRTSCTS)
                QVERIFY(!box->isVisible());
        }
    }

    // Frame size is open only in the transparent mode, and RTS/CTS is closed for RS-485. Going
    // back to item 0 shows that the frame size is opened again and not just closed once.
    void zm21_exchangeModeAndInterface_enableTheirDependents()
    {
        clickRadioItem(c.ExchangeMode, 1); // "Буферизация кадров"
        QVERIFY(!c.FrameSizeBox->isEnabled());
        clickRadioItem(c.ExchangeMode, 0);
        QVERIFY(c.FrameSizeBox->isEnabled());
        clickRadioItem(c.SelectUART, 0); // RS-485
        QVERIFY(!c.AutoRTSCTS->isEnabled());
        QCOMPARE(slot(Slot::Interface)->GetCommand(), QByteArray("*D0"));
    }

    void zm23Build_givesEveryDefaultAndEmptySlots()
    {
        // Builds over the ZM-21 set from init() without destroying it first, so slots that ZM-23
        // doesn't use must be cleared and not left with old parameters.
        BuildZM23Params(set);
        checkDefaults(kZM23Defaults, std::size(kZM23Defaults));
        for (Slot empty : {Slot::VoltageInput, Slot::Interface, Slot::Parity, Slot::ErrorControl,
                           Slot::TransmitterTime, Slot::InterfaceTime})
            QVERIFY(slot(empty) == nullptr);
        // The ZM-23 address command has no asterisk and ends in a space, which belongs to the
        // expected bytes.
        QCOMPARE(set.AddressParam->GetCommand(), QByteArray("A0 "));
        QCOMPARE(set.ModemType(), QByteArray("ZM-23"));
        QVERIFY(dynamic_cast<TZM23Address *>(set.AddressParam.get()));
    }

    void zm23Build_shapesTheWindow()
    {
        clickRadioItem(c.SelectUART, 0); // RS-485 disables RTS/CTS in ZM-21
        // Confirms the starting state; without it, the later check that the box is enabled
        // wouldn't prove that the ZM-23 build had opened it.
        QVERIFY(!c.AutoRTSCTS->isEnabled());
        BuildZM23Params(set);
        QVERIFY(c.ZM23Item->isChecked());
        QVERIFY(!c.ZM21Item->isChecked());
        QVERIFY(!c.VoltageOutput->isVisible());
        QVERIFY(c.VoltageOutputSpin->isVisible());
        QVERIFY(!c.VoltageInput->isEnabled());
        QVERIFY(!c.SelectUART->isEnabled());
        // ZM-23 has no interface parameter, yet the group must go back to RS-232 from the RS-485
        // item clicked above.
        QCOMPARE(c.SelectUART->itemIndex(), 1);
        QVERIFY(!c.ParityControl->isEnabled());
        QVERIFY(!c.FrameSizeBox->isEnabled());
        QVERIFY(c.AutoRTSCTS->isEnabled());
        QVERIFY(c.AutoRTSCTS->isChecked());
        QVERIFY(c.AddressStringGrid->isEnabled());
        QCOMPARE(c.AddressExchange->items(),
                 QStringList({QStringLiteral("cо всеми"), QStringLiteral("c адресным листом")}));
        QCOMPARE(c.AddressExchange->title(), QStringLiteral("Разрешение обмена"));
        // In steps of 10, a shown 500 is sent as *G50.
        QCOMPARE(c.VoltageOutputSpin->maximum(), 500);
        QCOMPARE(c.VoltageOutputSpin->singleStep(), 10);
    }

    void zm23_exchangeTextsBeginWithLatinC()
    {
        BuildZM23Params(set);
        // In ZM-23 this slot holds the exchange permission, whose code 1 is the address list.
        slot(Slot::FrameSize)->SelectByCode(1);
        const QByteArray text = slot(Slot::FrameSize)->GetValueText();
        // The Latin letter is byte 0x63, while the Cyrillic one that looks the same is 0xF1 in
        // CP1251. The next line therefore joins a plain "c " to the converted rest.
        QCOMPARE(text.at(0), 'c');
        QCOMPARE(text, QByteArray("c ") + zm::cp1251("адресным листом"));
    }

    void zm23_speedsAreWrittenWithTheirCodes_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QByteArray>("expectedCommand");

        // Codes don't grow with the speed: 38400 is 5 but 57600 is 4, so each must come from the
        // model's table and can't be derived from the number.
        QTest::newRow("serial 38400 is code 5") << true << "38400" << QByteArray("*B5");
        QTest::newRow("serial 57600 is code 4") << true << "57600" << QByteArray("*B4");
        QTest::newRow("serial 2400 is code 0") << true << "2400" << QByteArray("*B0");
        QTest::newRow("radio 300 is code 3") << false << "300" << QByteArray("*R3");
        QTest::newRow("radio 9600 is code 4") << false << "9600" << QByteArray("*R4");
        // 1200 is already the default, so no key is pressed and the row checks that picking the
        // current item leaves the command alone.
        QTest::newRow("radio 1200 is code 0") << false << "1200" << QByteArray("*R0");
    }

    void zm23_speedsAreWrittenWithTheirCodes()
    {
        QFETCH(bool, serial);
        QFETCH(QString, item);
        QFETCH(QByteArray, expectedCommand);

        BuildZM23Params(set);
        // The same flag picks the combo box here and the slot below, so the two must stay paired.
        pickComboItem(serial ? c.SpeedUART : c.SpeedRadiochannel, item);
        QCOMPARE(slot(serial ? Slot::SerialSpeed : Slot::RadioSpeed)->GetCommand(), expectedCommand);
    }

    void zm23_outputVoltageSnapsToTens_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("expectedCommand");
        QTest::addColumn<int>("expectedShown");

        // 245 is 24 tens with 5 left over, and a half goes up, giving code 25. With 244 the
        // remainder of 4 goes down to 24.
        QTest::newRow("245 goes up to 250") << "245" << QByteArray("*G25") << 250;
        QTest::newRow("244 goes down to 240") << "244" << QByteArray("*G24") << 240;
        // Held to the range before it is divided: 999 becomes 500, which is code 50.
        QTest::newRow("999 is held to 500") << "999" << QByteArray("*G50") << 500;
    }

    void zm23_outputVoltageSnapsToTens()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, expectedCommand);
        QFETCH(int, expectedShown);

        BuildZM23Params(set);
        typeAndEnter(c.VoltageOutputSpin, typed);
        QCOMPARE(slot(Slot::VoltageOutput)->GetCommand(), expectedCommand);
        // The spin edit must show the number that was sent, not the one that was typed.
        QCOMPARE(c.VoltageOutputSpin->value(), expectedShown);
    }

    void everyParameter_takesExactlyTheCodesItCanSendBack_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::newRow("ZM-21") << QByteArray("ZM-21");
        QTest::newRow("ZM-23") << QByteArray("ZM-23");
    }

    // Every setting of the model, every code from below its table to far
    // above it: a code is taken exactly when the table has it (a spin edit:
    // when it lies in its range), and a code refused leaves the command that
    // goes to the modem as it was.
    void everyParameter_takesExactlyTheCodesItCanSendBack()
    {
        QFETCH(QByteArray, model);
        // The result isn't checked because it differs by row: ZM-21 is built already, so that
        // switch returns false, while ZM-23 returns true. The model name compared next proves the
        // outcome for both.
        SwitchModel(set, *zm::modelNamed(model));
        QCOMPARE(set.ModemType(), model);
        QList<int> codes;
        for (int code = -2; code <= 300; ++code)
            codes << code;
        // A few far values stand in for the long stretch above 300.
        codes << 1000 << 65535 << 1000000;
        // Slots that the model leaves empty are skipped. The address parameter isn't in this list
        // and so isn't tested here.
        for (const auto &param : set.ModemParams) {
            if (!param)
                continue;
            const bool spin = dynamic_cast<TSpinEditParam *>(param.get()) != nullptr;
            for (const int code : codes) {
                bool inTable = false;
                if (spin) {
                    // A spin edit's first two entries are the ends of its code range, not a list
                    // of permitted codes.
                    inTable = code >= param->values[0].code && code <= param->values[1].code;
                } else {
                    for (int i = 0; i < param->count; ++i)
                        inTable = inTable || param->values[i].code == code;
                }
                const QByteArray where = QByteArray(param->letters) + " code " + QByteArray::number(code);
                // Read afresh for each code, since the last accepted one stays selected. After a
                // table's final code, for example, the higher ones must all leave that final
                // command in place.
                const QByteArray before = param->GetCommand();
                QVERIFY2(param->AcceptsCode(code) == inTable, where.constData());
                param->SelectByCode(code);
                const QByteArray expected =
                    inTable ? QByteArray(param->letters) + QByteArray::number(code) : before;
                QVERIFY2(param->GetCommand() == expected, (where + ": " + param->GetCommand()).constData());
                // The code a comparison takes is the one the command sends.
                QVERIFY2(QByteArray(param->letters) + QByteArray::number(param->GetCode()) == expected,
                         where.constData());
            }
        }
    }

    void spinEdits_numbersOffTheStepOrRange_sendTheNearestCodeInRange_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::newRow("ZM-21") << QByteArray("ZM-21");
        QTest::newRow("ZM-23") << QByteArray("ZM-23");
    }

    // Numbers from a file's comment, the modem or the operator that lie
    // between steps or beyond the range: the code sent is the nearest step
    // (halves up), held to the range, and the number shown is that step's.
    void spinEdits_numbersOffTheStepOrRange_sendTheNearestCodeInRange()
    {
        QFETCH(QByteArray, model);
        SwitchModel(set, *zm::modelNamed(model));
        int spins = 0;
        for (const auto &param : set.ModemParams) {
            auto *spin = dynamic_cast<TSpinEditParam *>(param.get());
            if (!spin)
                continue;
            ++spins;
            const int step = spin->increment();
            const int topCode = spin->values[1].code;
            // The step is used as a divisor below.
            QVERIFY(step > 0);
            // Runs from one step below zero to three steps above the maximum, one number at a
            // time. With a maximum of 1260 and a step of 20 that is -20 to 1320.
            for (int number = -step; number <= spin->maxValue() + 3 * step; ++number) {
                spin->SelectByText(QByteArray::number(number));
                const int held = qBound(spin->minValue(), number, spin->maxValue());
                // Doubling the remainder finds the half without fractions. With a step of 20, 30
                // gives 1 with 10 left over and goes up to code 2, while 29 has 9 left over and
                // stays at 1. The minimum keeps rounding from passing the top code.
                const int code = qMin(held / step + (2 * (held % step) >= step ? 1 : 0), topCode);
                const QByteArray where = QByteArray(spin->letters) + " number " + QByteArray::number(number);
                // For a spin edit Index() is the code itself, so it can be tested against the
                // range directly.
                QVERIFY2(spin->AcceptsCode(spin->Index()), where.constData());
                QVERIFY2(spin->GetCommand() == QByteArray(spin->letters) + QByteArray::number(code),
                         (where + ": " + spin->GetCommand()).constData());
                // The text is worked out from the code, so 30 at a step of 20 reads 40.
                QVERIFY2(spin->GetValueText() == QByteArray::number(code * step), where.constData());
            }
        }
        // Without this count the test would pass for a model in which no spin edit was found.
        QVERIFY(spins > 0);
    }

    void switchingToZM23AndBack_restoresEveryZM21Default()
    {
        // Each code differs from its ZM-21 default, so a value that survived the two switches
        // would show up in checkDefaults().
        const std::pair<Slot, int> changes[] = {
            {Slot::SerialSpeed, 13},  {Slot::RadioSpeed, 2},      {Slot::VoltageInput, 5},
            {Slot::VoltageOutput, 7}, {Slot::FrameSize, 1},       {Slot::ExchangeMode, 1},
            {Slot::Interface, 0},     {Slot::Parity, 2},          {Slot::RtsCts, 1},
            {Slot::ErrorControl, 0},  {Slot::TransmitterTime, 9}, {Slot::InterfaceTime, 4},
            {Slot::StartUpTime, 30}};
        for (const auto &[at, code] : changes)
            slot(at)->SelectByCode(code);
        const QByteArray list("*A#5#17");
        const unsigned length = static_cast<unsigned>(list.size());
        set.AddressParam->ParseText(list.constData(), &length);
        // Proves that the changes took effect; otherwise the restored defaults would mean nothing.
        QCOMPARE(slot(Slot::SerialSpeed)->GetCommand(), QByteArray("*B13"));

        QVERIFY(SwitchModel(set, zm::Model::ZM23));
        QVERIFY(SwitchModel(set, zm::Model::ZM21));
        checkDefaults(kZM21Defaults, std::size(kZM21Defaults));
        QCOMPARE(set.AddressParam->GetCommand(), QByteArray("*A#000"));
        // Exchange mode 1 and interface 0 had closed these two controls, so the rebuilt defaults
        // must open them again.
        QVERIFY(c.FrameSizeBox->isEnabled());
        QVERIFY(c.AutoRTSCTS->isEnabled());
        QVERIFY(!c.AutoRTSCTS->isChecked());
        QCOMPARE(c.VoltageInput->currentIndex(), 0);
        QCOMPARE(c.VoltageOutput->currentIndex(), 0);
        QCOMPARE(c.ExchangeMode->itemIndex(), 0);
        QCOMPARE(c.SelectUART->itemIndex(), 1);
        QCOMPARE(c.ParityControl->itemIndex(), 0);
        QCOMPARE(c.AddressExchange->itemIndex(), 0);
        QVERIFY(!c.AddressStringGrid->isEnabled());
        // Looked up again because the switches replaced the parameter that the view is matched by.
        auto *startUp = startUpView();
        QVERIFY(startUp->overlay->isVisible());
        QCOMPARE(c.StartUpTimeEdit->value(), 0);
        QVERIFY(c.ZM21Item->isChecked());
        QVERIFY(!c.ZM23Item->isChecked());
    }

    void pickingTheCurrentModel_changesNothing()
    {
        slot(Slot::SerialSpeed)->SelectByCode(13);
        TModemParam *before = slot(Slot::SerialSpeed);
        QVERIFY(!SwitchModel(set, zm::Model::ZM21));
        // Compares pointers: a rebuilt set would hold another object here, even if its value were
        // the same.
        QCOMPARE(slot(Slot::SerialSpeed), before);
        QCOMPARE(slot(Slot::SerialSpeed)->GetCommand(), QByteArray("*B13"));
    }

    void destroyParams_emptiesEverySlot()
    {
        DestroyParams(set);
        for (const auto &p : set.ModemParams)
            QVERIFY(p == nullptr);
        QVERIFY(set.AddressParam == nullptr);
        // The combo box still exists, but no view may remain bound to it once its parameter is
        // gone.
        QVERIFY(ParamView::boundTo(c.SpeedUART) == nullptr);
    }

    void buildWithoutWindowControls_keepsEveryValue()
    {
        // The parameters go while their views are still there, then the views. The builds below
        // work on the set alone, although the widgets remain in the window.
        DestroyParams(set);
        views.reset();
        BuildZM21Params(set);
        checkDefaults(kZM21Defaults, std::size(kZM21Defaults));
        QCOMPARE(set.AddressParam->GetCommand(), QByteArray("*A#000"));
        BuildZM23Params(set);
        checkDefaults(kZM23Defaults, std::size(kZM23Defaults));
        const QByteArray list("A9:4");
        const unsigned length = static_cast<unsigned>(list.size());
        set.AddressParam->ParseText(list.constData(), &length);
        // The list is read without the trailing space and written back with it.
        QCOMPARE(set.AddressParam->GetCommand(), QByteArray("A9:4 "));
    }
};

// Creates the QApplication that widgets need. The test class is declared in a source file, so its
// moc output has to be included below.
QTEST_MAIN(ParamSetTest)
#include "tst_paramset.moc"
