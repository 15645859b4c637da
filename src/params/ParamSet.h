// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "params/AddressParam.h"
#include "params/ModemParam.h"

#include <QByteArray>
#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QTableWidget;
class QWidget;
namespace zm {
class IPrompter;
class RadioGroup;
class SpinEdit;
} // namespace zm

// The main window's controls that the two models bind. Every pointer may be
// null (the command-line tool has no window): parameters then create hidden
// substitutes parented to `substituteParent`, and the builders skip shaping.
struct ParamControls {
    QWidget *substituteParent = nullptr; // must outlive the parameter set
    zm::IPrompter *prompter = nullptr;   // address-list limit messages
    QComboBox *VoltageInput = nullptr;
    QComboBox *VoltageOutput = nullptr;
    zm::SpinEdit *VoltageOutputSpin = nullptr;
    QComboBox *SpeedRadiochannel = nullptr;
    zm::SpinEdit *StartUpTimeEdit = nullptr;
    zm::RadioGroup *SelectUART = nullptr;
    QComboBox *SpeedUART = nullptr;
    QCheckBox *AutoRTSCTS = nullptr;
    zm::RadioGroup *ParityControl = nullptr;
    zm::RadioGroup *ExchangeMode = nullptr;
    QComboBox *FrameSizeBox = nullptr;
    zm::RadioGroup *AddressExchange = nullptr;
    QTableWidget *AddressStringGrid = nullptr;
    QAction *ZM21Item = nullptr; // " Модем " radio items, ticked by the builders
    QAction *ZM23Item = nullptr;
};

constexpr int kParamSlots = 13;

// The current model's parameters: 13 slots (null where the model has none),
// the address list, and the model name "ZM-21" or "ZM-23".
struct ParamSet {
    std::array<std::unique_ptr<TModemParam>, kParamSlots> ModemParams;
    std::unique_ptr<TAddress> AddressParam;
    QByteArray ModemType;
};

// Destroy first (DestroyParams), then build: a builder expects empty slots.
void BuildZM21Params(ParamSet &set, const ParamControls &controls);
void BuildZM23Params(ParamSet &set, const ParamControls &controls);
// Deletes slots 0..12 in slot order, then the address list.
void DestroyParams(ParamSet &set);
// The " Модем " menu's items: picking the current model changes nothing
// (false); any other rebuilds the set for model ("ZM-23", else ZM-21).
bool SwitchModel(ParamSet &set, const ParamControls &controls, const QByteArray &model);
