// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/ParamSet.h"

#include "params/ModelTables.h"
#include "params/ParamKinds.h"

namespace zm::tables {

// The builders below pass defaults as positions in these arrays (8 here is "9600"), so inserting
// or reordering entries means adjusting those numbers too.
const ParamValue ZM21SpeedUART[15] = {
    {"50", 0},     {"100", 1},    {"200", 2},    {"300", 3},    {"600", 4},
    {"1200", 5},   {"2400", 6},   {"4800", 7},   {"9600", 8},   {"10472", 9},
    {"14400", 10}, {"19200", 11}, {"28800", 12}, {"38400", 13}, {"57600", 14},
};
const ParamValue ZM21SpeedRadio[3] = {{"1200", 0}, {"2400", 1}, {"4800", 2}};
// The first entry must stay first here and in ZM21VoltageOutput: TExpandComboBoxParam links the
// two boxes through index 0, whatever its text or code.
const ParamValue ZM21VoltageInput[10] = {
    {QT_TRANSLATE_NOOP("zm::params", "Соответствует радиостанции"), 0},
    {"40", 1},
    {"250", 2},
    {"400", 3},
    {"600", 4},
    {"775", 5},
    {"1000", 6},
    {"1250", 7},
    {"1500", 8},
    {"2000", 9},
};
// SelectByText compares the full text, so "850 (1700)" is matched only with its bracketed part.
const ParamValue ZM21VoltageOutput[10] = {
    {QT_TRANSLATE_NOOP("zm::params", "Соответствует радиостанции"), 0},
    {"850 (1700)", 1},
    {"450 (900)", 2},
    {"325 (650)", 3},
    {"250 (600)", 4},
    {"200 (400)", 5},
    {"175 (350)", 6},
    {"150 (300)", 7},
    {"130 (260)", 8},
    {"100 (200)", 9},
};
const ParamValue ZM21FrameSize[5] = {{"16", 0}, {"32", 1}, {"64", 2}, {"128", 3}, {"250", 4}};
// The ZM-21 builder names index 0 as the one that enables the dependent control, so the order
// matters beyond display.
const ParamValue ExchangeMode[2] = {{QT_TRANSLATE_NOOP("zm::params", "\"Прозрачный режим\""), 0},
                                    {QT_TRANSLATE_NOOP("zm::params", "Буферизация кадров"), 1}};
const ParamValue ZM21Interface[2] = {{"RS-485", 0}, {"RS-232", 1}};
const ParamValue ZM21Parity[3] = {{QT_TRANSLATE_NOOP("zm::params", "Проверка отсутствует"), 0},
                                  {QT_TRANSLATE_NOOP("zm::params", "Проверка четности"), 1},
                                  {QT_TRANSLATE_NOOP("zm::params", "Проверка нечетности"), 2}};
// Shown by a check box, which reads entry 0 as cleared and entry 1 as ticked.
const ParamValue RtsCts[2] = {{QT_TRANSLATE_NOOP("zm::params", "Управление RTS/CTS выключено"), 0},
                              {QT_TRANSLATE_NOOP("zm::params", "Управление RTS/CTS включено"), 1}};
// "вкючена" is the text the modem's users know; it stays as it is.
const ParamValue ZM21ErrorControl[2] = {{QT_TRANSLATE_NOOP("zm::params", "Проверка выключена"), 0},
                                        {QT_TRANSLATE_NOOP("zm::params", "Проверка вкючена"), 1}};
// These are the two ends of a spin edit's range, not choices. The step is 255 / 255 = 1, so the
// code equals the number shown.
const ParamValue ZM21OperatingTime[2] = {{"0", 0}, {"255", 255}};
// The step is 1260 / 63 = 20, so code 5 stands for 100. The third entry is the overlay text; it
// has code 0 like the first, so it covers the number whenever the index is 0.
const ParamValue StartUpTime[3] = {
    {"0", 0}, {"1260", 63}, {QT_TRANSLATE_NOOP("zm::params", "Соответствует радиостанции"), 0}};

// Codes and positions part at the end: code 4 is "57600" at index 5. A code must therefore be
// looked up, never used as an index.
const ParamValue ZM23SpeedUART[6] = {{"2400", 0},  {"4800", 1},  {"9600", 2},
                                     {"19200", 3}, {"38400", 5}, {"57600", 4}};
const ParamValue ZM23SpeedRadio[5] = {{"300", 3}, {"1200", 0}, {"2400", 1}, {"4800", 2}, {"9600", 4}};
// The step is 500 / 50 = 10, so code 12 stands for 120. Code 0 brings up the overlay text.
const ParamValue ZM23VoltageOutput[3] = {
    {"0", 0}, {"500", 50}, {QT_TRANSLATE_NOOP("zm::params", "Соответствует радиостанции"), 0}};
// Both texts begin with the Latin letter c (0x63), not the Cyrillic one.
const ParamValue ZM23Exchange[2] = {{QT_TRANSLATE_NOOP("zm::params", "cо всеми"), 0},
                                    {QT_TRANSLATE_NOOP("zm::params", "c адресным листом"), 1}};

} // namespace zm::tables

namespace {

using namespace zm::tables;

// QT_TRANSLATE_NOOP only marks a literal for translation and leaves it as it is. The literals live
// as long as the program, so the parameters can hold bare pointers to them.
const char *const kSerialSpeed =
    QT_TRANSLATE_NOOP("zm::params", "Скорость обмена по последовательному интерфейсу");
const char *const kRadioSpeed = QT_TRANSLATE_NOOP("zm::params", "Скорость обмена по радиоканалу");
const char *const kVoltageIn = QT_TRANSLATE_NOOP("zm::params", "Входное напряжение интерфейса радиостанции");
const char *const kVoltageOut =
    QT_TRANSLATE_NOOP("zm::params", "Выходное напряжение интерфейса радиостанции");
const char *const kFrameSize = QT_TRANSLATE_NOOP("zm::params", "Длина кадра в \"прозрачном\" режиме");
const char *const kExchangeMode = QT_TRANSLATE_NOOP("zm::params", "Режим обмена");
const char *const kInterface = QT_TRANSLATE_NOOP("zm::params", "Активный интерфейс");
const char *const kParity = QT_TRANSLATE_NOOP("zm::params", "Контроль четности");
const char *const kRtsCts = QT_TRANSLATE_NOOP("zm::params", "Управление RTS/CTS");
const char *const kErrorControl = QT_TRANSLATE_NOOP("zm::params", "Контроль ошибок");
const char *const kTxTime = QT_TRANSLATE_NOOP("zm::params", "Время работы передатчика радиостанции");
const char *const kUartTime = QT_TRANSLATE_NOOP("zm::params", "Время работы последовательного интерфейса");
const char *const kStartUp = QT_TRANSLATE_NOOP("zm::params", "Время включения радиостанции");
const char *const kExchangePermission = QT_TRANSLATE_NOOP("zm::params", "Разрешение обмена");

// Takes the array by reference, so the count follows the table's declared size and a plain pointer
// does not compile.
template <std::size_t N> constexpr int countOf(const ParamValue (&)[N])
{
    return static_cast<int>(N);
}

constexpr std::size_t at(Slot s)
{
    return static_cast<std::size_t>(s);
}

} // namespace

ParamSet::ParamSet() = default;

ParamSet::~ParamSet()
{
    // Run in the destructor's body, the parameters go while the set's own members are still alive.
    DestroyParams(*this);
}

void BuildZM21Params(ParamSet &set)
{
    // Emptying every slot first leaves null those this model does not fill, such as
    // ExchangePermission. Pointers to the former parameters are dead from here on.
    DestroyParams(set);
    set.m_model = zm::Model::ZM21;

    auto &p = set.ModemParams;
    // The 8 is an index, "9600"; its code happens to be 8 as well, so the initial command is
    // "*B8".
    p[at(Slot::SerialSpeed)] =
        std::make_unique<TComboBoxParam>(kSerialSpeed, "*B", ZM21SpeedUART, 8, countOf(ZM21SpeedUART));
    p[at(Slot::RadioSpeed)] =
        std::make_unique<TComboBoxParam>(kRadioSpeed, "*R", ZM21SpeedRadio, 0, countOf(ZM21SpeedRadio));
    // The two boxes refer to each other, so one link has to be set after both exist. That must
    // happen before the moves below, which leave these locals null; the objects themselves stay at
    // the same address, so the links hold.
    auto voltageIn = std::make_unique<TExpandComboBoxParam>(kVoltageIn, "*H", ZM21VoltageInput, 0,
                                                            countOf(ZM21VoltageInput));
    auto voltageOut = std::make_unique<TExpandComboBoxParam>(kVoltageOut, "*G", ZM21VoltageOutput, 0,
                                                             countOf(ZM21VoltageOutput), voltageIn.get());
    voltageIn->partner = voltageOut.get();
    p[at(Slot::VoltageInput)] = std::move(voltageIn);
    p[at(Slot::VoltageOutput)] = std::move(voltageOut);
    p[at(Slot::FrameSize)] =
        std::make_unique<TComboBoxParam>(kFrameSize, "*N", ZM21FrameSize, 4, countOf(ZM21FrameSize));
    // Frames are counted only in the transparent mode; RTS/CTS exists only on RS-232.
    p[at(Slot::ExchangeMode)] = std::make_unique<TRadioGroupExpandParam>(kExchangeMode, "*M", ExchangeMode, 0,
                                                                         countOf(ExchangeMode), 0);
    p[at(Slot::Interface)] = std::make_unique<TRadioGroupExpandParam>(kInterface, "*D", ZM21Interface, 1,
                                                                      countOf(ZM21Interface), 1);
    p[at(Slot::Parity)] =
        std::make_unique<TRadioGroupParam>(kParity, "*P", ZM21Parity, 0, countOf(ZM21Parity));
    // Starts cleared, unlike the same slot on ZM-23.
    p[at(Slot::RtsCts)] = std::make_unique<TCheckBoxParam>(kRtsCts, "*F", RtsCts, 0, countOf(RtsCts));
    p[at(Slot::ErrorControl)] =
        std::make_unique<TCheckBoxParam>(kErrorControl, "*E", ZM21ErrorControl, 1, countOf(ZM21ErrorControl));
    p[at(Slot::TransmitterTime)] =
        std::make_unique<TSpinEditParam>(kTxTime, "*K", ZM21OperatingTime, 0, countOf(ZM21OperatingTime));
    p[at(Slot::InterfaceTime)] =
        std::make_unique<TSpinEditParam>(kUartTime, "*L", ZM21OperatingTime, 0, countOf(ZM21OperatingTime));
    p[at(Slot::StartUpTime)] =
        std::make_unique<TSpinEditParam>(kStartUp, "*T", StartUpTime, 0, countOf(StartUpTime));

    set.AddressParam = std::make_unique<TAddress>();
    // Raised last, so a listener finds the model, the parameters and the address list all in
    // place.
    Q_EMIT set.modelBuilt();
}

void BuildZM23Params(ParamSet &set)
{
    // ZM-23 leaves VoltageInput, FrameSize, Interface, Parity, ErrorControl, TransmitterTime and
    // InterfaceTime null, so code that walks the slots has to check each one.
    DestroyParams(set);
    set.m_model = zm::Model::ZM23;

    auto &p = set.ModemParams;
    p[at(Slot::SerialSpeed)] =
        std::make_unique<TComboBoxParam>(kSerialSpeed, "*B", ZM23SpeedUART, 2, countOf(ZM23SpeedUART));
    // Index 1 is "1200", whose code is 0, so the initial command is "*R0".
    p[at(Slot::RadioSpeed)] =
        std::make_unique<TComboBoxParam>(kRadioSpeed, "*R", ZM23SpeedRadio, 1, countOf(ZM23SpeedRadio));
    // The same slot holds a combo box parameter on ZM-21 and a spin edit one here, so its kind
    // cannot be assumed from the slot alone.
    p[at(Slot::VoltageOutput)] =
        std::make_unique<TSpinEditParam>(kVoltageOut, "*G", ZM23VoltageOutput, 0, countOf(ZM23VoltageOutput));
    p[at(Slot::ExchangePermission)] =
        std::make_unique<TRadioGroupParam>(kExchangePermission, "*V", ZM23Exchange, 0, countOf(ZM23Exchange));
    // A plain radio group is enough: this model has no frame size parameter to enable or disable.
    p[at(Slot::ExchangeMode)] =
        std::make_unique<TRadioGroupParam>(kExchangeMode, "*M", ExchangeMode, 0, countOf(ExchangeMode));
    p[at(Slot::RtsCts)] = std::make_unique<TCheckBoxParam>(kRtsCts, "*F", RtsCts, 1, countOf(RtsCts));
    p[at(Slot::StartUpTime)] =
        std::make_unique<TSpinEditParam>(kStartUp, "*T", StartUpTime, 0, countOf(StartUpTime));

    set.AddressParam = std::make_unique<TZM23Address>();
    Q_EMIT set.modelBuilt();
}

void BuildModel(ParamSet &set, zm::Model model)
{
    // Any value other than ZM23 builds the ZM-21 set.
    if (model == zm::Model::ZM23)
        BuildZM23Params(set);
    else
        BuildZM21Params(set);
}

void DestroyParams(ParamSet &set)
{
    // The slots stay and only their contents go, so a second call does nothing. Whichever voltage
    // box goes first, the other's QPointer to it becomes null.
    for (auto &slot : set.ModemParams)
        slot.reset();
    set.AddressParam.reset();
}

bool SwitchModel(ParamSet &set, zm::Model model)
{
    // Choosing the current model again keeps the parameters and their values. BuildModel has no
    // such test: it always rebuilds and so returns everything to defaults.
    if (set.model() == model)
        return false;
    BuildModel(set, model);
    return true;
}
