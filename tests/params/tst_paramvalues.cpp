// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Model.h"
#include "params/AddressParam.h"
#include "params/ParamKinds.h"
#include "params/ParamSet.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using zm::AddressEdit;
using zm::AddressEditResult;
using zm::Model;

namespace {

using Operation = std::function<void(TModemParam &)>;

// ParseText reads the length through a pointer, so the size needs a named variable to point at.
// The cast narrows Qt's signed size to unsigned, which the short literals in these tests fit
// easily.
void parse(TAddressList &list, const QByteArray &text)
{
    const unsigned length = static_cast<unsigned>(text.size());
    list.ParseText(text.constData(), &length);
}

} // namespace

// These types are columns of the data tables, and addColumn and QFETCH identify a column by its
// meta-type. The declarations have to stand at global scope, outside the unnamed namespace, and
// ahead of the first addColumn that uses the type.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Slot)
Q_DECLARE_METATYPE(AddressEdit)

// The parameter model on its own, as the dialogue, the files and the CLI
// use it: no control anywhere.
class TestParamValues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest runs the slot ending in _data first and then the slot of the same name once per row.
    // The two names must stay in step: without its table the test has nothing for QFETCH to fetch.
    void changed_isRaisedOnlyWhenTheValueChanges_data();
    void changed_isRaisedOnlyWhenTheValueChanges();
    void index_isTheTablePositionAndCodeTheModemsNumber();
    void slots_holdTheModelsSettingsByName_data();
    void slots_holdTheModelsSettingsByName();
    void addressEdits_giveTypedResultsAndLeaveARefusedListAlone_data();
    void addressEdits_giveTypedResultsAndLeaveARefusedListAlone();
    void zm21List_readsItsChoiceAndMembersThroughItsInterface();
    void modelNames_areReadAndWrittenInOnePlace();
};

// Each row works on a newly built model, so it starts from the defaults BuildModel leaves: *B8,
// *P0, *E1 and *T0 on the ZM-21, *G0 on the ZM-23. A row that expects no signal therefore expects
// the default command as well.
void TestParamValues::changed_isRaisedOnlyWhenTheValueChanges_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<Slot>("slot");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("expectedSignals");
    QTest::addColumn<QByteArray>("expectedCommand");

    const int zm21 = static_cast<int>(Model::ZM21);
    const int zm23 = static_cast<int>(Model::ZM23);
    // The number is captured by value because the stored function runs later, in the test body,
    // when this lambda's own argument is gone.
    const auto code = [](int c) { return Operation([c](TModemParam &p) { p.SelectByCode(c); }); };
    // SelectItem is reached through TListParam, and the static_cast checks nothing at run time.
    // Use item() only with a slot whose parameter really is a list, as SerialSpeed is here.
    const auto item = [](int i) {
        return Operation([i](TModemParam &p) { static_cast<TListParam &>(p).SelectItem(i); });
    };
    QTest::newRow("combo box: the code it holds")
        << zm21 << Slot::SerialSpeed << code(8) << 0 << QByteArray("*B8");
    QTest::newRow("combo box: another code")
        << zm21 << Slot::SerialSpeed << code(3) << 1 << QByteArray("*B3");
    // A code without an entry changes nothing: 99 leaves *B8 in place and raises no signal.
    QTest::newRow("combo box: a code it lacks")
        << zm21 << Slot::SerialSpeed << code(99) << 0 << QByteArray("*B8");
    QTest::newRow("combo box: the item it holds")
        << zm21 << Slot::SerialSpeed << item(8) << 0 << QByteArray("*B8");
    QTest::newRow("combo box: another item")
        << zm21 << Slot::SerialSpeed << item(0) << 1 << QByteArray("*B0");
    QTest::newRow("radio group: the code it holds")
        << zm21 << Slot::Parity << code(0) << 0 << QByteArray("*P0");
    QTest::newRow("radio group: another code") << zm21 << Slot::Parity << code(2) << 1 << QByteArray("*P2");
    QTest::newRow("check box: the code it holds")
        << zm21 << Slot::ErrorControl << code(1) << 0 << QByteArray("*E1");
    QTest::newRow("check box: another code")
        << zm21 << Slot::ErrorControl << code(0) << 1 << QByteArray("*E0");
    QTest::newRow("check box: a code it lacks")
        << zm21 << Slot::ErrorControl << code(7) << 0 << QByteArray("*E1");
    QTest::newRow("spin edit: the code it holds")
        << zm21 << Slot::StartUpTime << code(0) << 0 << QByteArray("*T0");
    QTest::newRow("spin edit: another code")
        << zm21 << Slot::StartUpTime << code(30) << 1 << QByteArray("*T30");
    // 30 is taken but 64 is refused outright, not clamped: a clamped value would show up as
    // another command and one signal.
    QTest::newRow("spin edit: beyond its range")
        << zm21 << Slot::StartUpTime << code(64) << 0 << QByteArray("*T0");
    QTest::newRow("spin edit: the number it shows, as text")
        << zm23 << Slot::VoltageOutput << Operation([](TModemParam &p) { p.SelectByText("0"); }) << 0
        << QByteArray("*G0");
    // The text is the number shown, not the code. On the ZM-23 the voltage shows ten times its
    // code, so "250" selects code 25 and the command becomes *G25.
    QTest::newRow("spin edit: another number, as text")
        << zm23 << Slot::VoltageOutput << Operation([](TModemParam &p) { p.SelectByText("250"); }) << 1
        << QByteArray("*G25");
}

void TestParamValues::changed_isRaisedOnlyWhenTheValueChanges()
{
    QFETCH(int, model);
    QFETCH(Slot, slot);
    QFETCH(Operation, operation);
    QFETCH(int, expectedSignals);
    QFETCH(QByteArray, expectedCommand);

    // The set is built anew for each row, and the spy is attached only after BuildModel, so
    // signals raised while building are not counted.
    ParamSet set;
    BuildModel(set, static_cast<Model>(model));
    // param() gives null for a slot the model lacks, so the pointer is checked before the spy and
    // the operation use it.
    TModemParam *param = set.param(slot);
    QVERIFY(param);
    QSignalSpy changed(param, &TModemParam::changed);
    operation(*param);
    QCOMPARE(changed.count(), expectedSignals);
    QCOMPARE(param->GetCommand(), expectedCommand);
    // The same again is no change at all.
    operation(*param);
    // The spy counts from its creation, so the expected total stays the same: for code(3) it is
    // still 1 after the second call, not 2.
    QCOMPARE(changed.count(), expectedSignals);
}

// Position and code are separate numbers, and the ZM-23's serial speeds are where they part: code
// 4 stands at position 5. Code that passes one for the other would work on the first entries and
// pick a wrong speed on the last ones.
void TestParamValues::index_isTheTablePositionAndCodeTheModemsNumber()
{
    ParamSet set;
    BuildModel(set, Model::ZM23);
    TModemParam *speed = set.param(Slot::SerialSpeed);
    QCOMPARE(speed->Index(), 2); // "9600", code 2
    speed->SelectByCode(4);      // "57600" stands last, after "38400" (code 5)
    QCOMPARE(speed->Index(), 5);
    QCOMPARE(speed->GetCode(), 4);
    QCOMPARE(speed->GetValueText(), QByteArray("57600"));
    TModemParam *voltage = set.param(Slot::VoltageOutput);
    voltage->SelectByCode(25);
    QCOMPARE(voltage->Index(), 25); // a spin edit's value is its code
}

// Empty letters mean that the model has no such setting. The ZM-21 fills all thirteen slots, the
// ZM-23 seven of them.
void TestParamValues::slots_holdTheModelsSettingsByName_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<Slot>("slot");
    QTest::addColumn<QByteArray>("expectedLetters");

    const int zm21 = static_cast<int>(Model::ZM21);
    const int zm23 = static_cast<int>(Model::ZM23);
    // A slot names the setting's role, not its letter: FrameSize is *N on the ZM-21 but *V on the
    // ZM-23.
    const struct {
        Slot slot;
        const char *zm21;
        const char *zm23;
    } rows[] = {
        {Slot::SerialSpeed, "*B", "*B"},   {Slot::RadioSpeed, "*R", "*R"},
        {Slot::VoltageInput, "*H", ""},    {Slot::VoltageOutput, "*G", "*G"},
        {Slot::FrameSize, "*N", "*V"},     {Slot::ExchangeMode, "*M", "*M"},
        {Slot::Interface, "*D", ""},       {Slot::Parity, "*P", ""},
        {Slot::RtsCts, "*F", "*F"},        {Slot::ErrorControl, "*E", ""},
        {Slot::TransmitterTime, "*K", ""}, {Slot::InterfaceTime, "*L", ""},
        {Slot::StartUpTime, "*T", "*T"},
    };
    for (const auto &row : rows) {
        // The slot's number keeps the row names distinct within a model. newRow copies the name,
        // so it may point into a temporary.
        const QByteArray at = QByteArray::number(static_cast<int>(row.slot));
        QTest::newRow(("ZM-21 slot " + at).constData()) << zm21 << row.slot << QByteArray(row.zm21);
        QTest::newRow(("ZM-23 slot " + at).constData()) << zm23 << row.slot << QByteArray(row.zm23);
    }
}

// The names stand for the order the commands go in: the wire and the .cfg
// files follow it.
void TestParamValues::slots_holdTheModelsSettingsByName()
{
    QFETCH(int, model);
    QFETCH(Slot, slot);
    QFETCH(QByteArray, expectedLetters);

    ParamSet set;
    BuildModel(set, static_cast<Model>(model));
    const TModemParam *param = set.param(slot);
    // A slot the model lacks must give null, not a neighbouring setting. The test ends here then,
    // as there is no parameter to look into.
    if (expectedLetters.isEmpty()) {
        QVERIFY(param == nullptr);
        return;
    }
    QVERIFY(param);
    QCOMPARE(QByteArray(param->letters), expectedLetters);
    // param() must hand out the very object that ModemParams owns at the slot's number, so the
    // enum values have to follow the order of that container. at() throws if a slot lies beyond
    // its end.
    QCOMPARE(set.ModemParams.at(static_cast<std::size_t>(slot)).get(), param);
}

// Positions count from 1 in ascending order of address, and a refused edit gives position 0 and
// the command the list had before.
void TestParamValues::addressEdits_giveTypedResultsAndLeaveARefusedListAlone_data()
{
    QTest::addColumn<bool>("zm23");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("from"); // 0: an address added
    QTest::addColumn<int>("address");
    QTest::addColumn<AddressEdit>("expectedOutcome");
    QTest::addColumn<int>("expectedPosition");
    QTest::addColumn<QByteArray>("expectedCommand");

    // Builds "*A#1#2" and so on up to "#32", which is exactly the ZM-21 list's capacity.
    QByteArray full21 = "*A";
    for (int n = 1; n <= 32; ++n)
        full21 += "#" + QByteArray::number(n);
    QTest::newRow("ZM-21 add: first address")
        << false << QByteArray() << 0 << 100 << AddressEdit::Done << 1 << QByteArray("*A#100");
    QTest::newRow("ZM-21 add: 0") << false << QByteArray("*A#5") << 0 << 0 << AddressEdit::OutOfRange << 0
                                  << QByteArray("*A#5");
    QTest::newRow("ZM-21 add: 255") << false << QByteArray("*A#5") << 0 << 255 << AddressEdit::OutOfRange << 0
                                    << QByteArray("*A#5");
    // Adding an address that is there already counts as Done and points to its place, here 2.
    // Replacing by a listed address is refused instead, since it would leave two entries for one
    // address.
    QTest::newRow("ZM-21 add: listed already gives its place")
        << false << QByteArray("*A#5#17") << 0 << 17 << AddressEdit::Done << 2 << QByteArray("*A#5#17");
    QTest::newRow("ZM-21 add: a 33rd") << false << full21 << 0 << 200 << AddressEdit::ListFull << 0 << full21;
    // The new address goes to its sorted place, not to that of the old one: 17 stood second, and 3
    // comes first.
    QTest::newRow("ZM-21 replace: by a new one")
        << false << QByteArray("*A#5#17") << 17 << 3 << AddressEdit::Done << 1 << QByteArray("*A#3#5");
    QTest::newRow("ZM-21 replace: by a listed one")
        << false << QByteArray("*A#5#17") << 17 << 5 << AddressEdit::AlreadyListed << 0
        << QByteArray("*A#5#17");
    QTest::newRow("ZM-21 replace: by 300") << false << QByteArray("*A#5#17") << 5 << 300
                                           << AddressEdit::OutOfRange << 0 << QByteArray("*A#5#17");
    // A replacement leaves the count at 32, so a full list does not stand in its way. 200 sorts
    // behind 31 and takes position 32.
    QTest::newRow("ZM-21 replace: in a full list") << false << full21 << 32 << 200 << AddressEdit::Done << 32
                                                   << QByteArray(full21).replace("#32", "#200");
    // A newly added ZM-23 address gets speed code 0, and each entry in the command ends with a
    // blank.
    QTest::newRow("ZM-23 add: first address")
        << true << QByteArray() << 0 << 9 << AddressEdit::Done << 1 << QByteArray("A9:0 ");
    QTest::newRow("ZM-23 add: 255") << true << QByteArray("A5:1 ") << 0 << 255 << AddressEdit::OutOfRange << 0
                                    << QByteArray("A5:1 ");
    // The speed code moves along with the entry: A5:1 becomes A20:1 and sorts behind A17:4, which
    // makes its position 2.
    QTest::newRow("ZM-23 replace: keeps the speed") << true << QByteArray("A5:1 A17:4 ") << 5 << 20
                                                    << AddressEdit::Done << 2 << QByteArray("A17:4 A20:1 ");
    QTest::newRow("ZM-23 replace: by a listed one")
        << true << QByteArray("A5:1 A17:4 ") << 5 << 17 << AddressEdit::AlreadyListed << 0
        << QByteArray("A5:1 A17:4 ");
}

void TestParamValues::addressEdits_giveTypedResultsAndLeaveARefusedListAlone()
{
    QFETCH(bool, zm23);
    QFETCH(QByteArray, text);
    QFETCH(int, from);
    QFETCH(int, address);
    QFETCH(AddressEdit, expectedOutcome);
    QFETCH(int, expectedPosition);
    QFETCH(QByteArray, expectedCommand);

    TAddress list21;
    TZM23Address list23;
    // A new ZM-21 list is set to all stations and would answer *A#000 whatever addresses it holds.
    // The choice is switched off so that the command shows the list itself.
    if (!zm23)
        list21.ExchangeWithAll(false);
    // The cast gives both arms the base type, so the reference is bound to the chosen object and
    // later checks see the edits made to it.
    TAddressList &list = zm23 ? static_cast<TAddressList &>(list23) : list21;
    if (!text.isEmpty())
        parse(list, text);
    // The edits go through the concrete types, while parsing and the checks below go through the
    // base.
    const AddressEditResult result =
        zm23 ? (from ? list23.ReplaceAddress(from, address) : list23.AddAddress(address))
             : (from ? list21.ReplaceAddress(from, address) : list21.AddAddress(address));
    QCOMPARE(result.outcome, expectedOutcome);
    QCOMPARE(result.position, expectedPosition);
    QCOMPARE(list.GetCommand(), expectedCommand);
    // AlreadyListed is left out because the address is in the list although the edit was refused:
    // after replacing 17 by 5, 5 is still listed. With the other refusals the address must be
    // absent.
    if (expectedOutcome != AddressEdit::AlreadyListed)
        QCOMPARE(list.listed(address), expectedOutcome == AddressEdit::Done);
}

// The all-stations choice and the table of addresses are separate state: parsing addresses turns
// the choice off, and turning it on again hides the addresses without dropping them.
void TestParamValues::zm21List_readsItsChoiceAndMembersThroughItsInterface()
{
    TAddress list;
    QVERIFY(list.allStations());
    QCOMPARE(list.capacity(), 32);
    parse(list, "*A#5#17");
    QVERIFY(!list.allStations());
    QCOMPARE(list.count(), 2);
    QVERIFY(list.listed(5) && list.listed(17));
    // Numbers outside the address range, even a negative one, must simply answer false.
    QVERIFY(!list.listed(6) && !list.listed(0) && !list.listed(255) && !list.listed(-1));
    // Every station again: the list is kept, unused.
    list.ExchangeWithAll(true);
    QVERIFY(list.allStations());
    QCOMPARE(list.GetCommand(), QByteArray("*A#000"));
    QVERIFY(list.listed(5));
    // The saved table has to be a snapshot that Clear() does not touch. Restore() must bring back
    // the choice along with the addresses, which is why both are checked afterwards.
    const TAddressList::Table saved = list.saved();
    list.Clear();
    QCOMPARE(list.count(), 0);
    list.Restore(saved);
    QVERIFY(list.allStations() && list.listed(17));
    QCOMPARE(list.count(), 2);
    TZM23Address list23;
    QCOMPARE(list23.capacity(), 254);
}

void TestParamValues::modelNames_areReadAndWrittenInOnePlace()
{
    QCOMPARE(zm::modelName(Model::ZM21), QByteArray("ZM-21"));
    QCOMPARE(zm::modelName(Model::ZM23), QByteArray("ZM-23"));
    QCOMPARE(zm::modelNamed("ZM-21"), std::optional<Model>(Model::ZM21));
    QCOMPARE(zm::modelNamed("ZM-23"), std::optional<Model>(Model::ZM23));
    // modelNamed() wants the exact name: a shorter one, another case, a trailing blank or an empty
    // text gives no model.
    for (const char *other : {"ZM-2", "ZM-22", "zm-21", "ZM-21 ", ""})
        QVERIFY2(!zm::modelNamed(other), other);
    QCOMPARE(zm::modelIn("ZM-23\r\n#x\r\n"), std::optional<Model>(Model::ZM23));
    // modelIn() searches within a longer text. With both names present the ZM-21 wins although it
    // stands second, so the order in the text does not decide.
    QCOMPARE(zm::modelIn("ZM-23 ZM-21"), std::optional<Model>(Model::ZM21));
    QVERIFY(!zm::modelIn("ZM-24\r\n"));
    ParamSet set;
    QVERIFY(!set.model());
    QVERIFY(set.ModemType().isEmpty());
    BuildModel(set, Model::ZM23);
    QCOMPARE(set.model(), std::optional<Model>(Model::ZM23));
    QCOMPARE(set.ModemType(), QByteArray("ZM-23"));
    // SwitchModel() reports whether the model changed, so asking for the one already set gives
    // false.
    QVERIFY(!SwitchModel(set, Model::ZM23));
    QVERIFY(SwitchModel(set, Model::ZM21));
    QCOMPARE(set.ModemType(), QByteArray("ZM-21"));
}

// No window is needed, so the test runs on a QCoreApplication. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestParamValues)
#include "tst_paramvalues.moc"
