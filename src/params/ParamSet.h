// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Model.h"
#include "params/AddressParam.h"
#include "params/ModemParam.h"

#include <QByteArray>
#include <QObject>
#include <array>
#include <memory>
#include <optional>

namespace zm {
class IPrompter;
}

constexpr int kParamSlots = 13;

// Where each setting stands in the set: the order the commands go to the
// modem and the lines stand in a .cfg file. A model leaves the slots of the
// settings it does not have empty.
enum class Slot {
    SerialSpeed,            // *B
    RadioSpeed,             // *R
    VoltageInput,           // *H, ZM-21
    VoltageOutput,          // *G
    FrameSize,              // *N, ZM-21
    ExchangePermission = 4, // *V, ZM-23, in the frame size's place
    ExchangeMode,           // *M
    Interface,              // *D, ZM-21
    Parity,                 // *P, ZM-21
    RtsCts,                 // *F
    ErrorControl,           // *E, ZM-21
    TransmitterTime,        // *K, ZM-21
    InterfaceTime,          // *L, ZM-21
    StartUpTime,            // *T
};
static_assert(static_cast<int>(Slot::StartUpTime) + 1 == kParamSlots);

// The current model's parameters: 13 slots (null where the model has none),
// the address list, and the model they are (none before the first build).
// It knows no window: whoever shows the parameters follows modelBuilt.
class ParamSet : public QObject {
    Q_OBJECT
public:
    ParamSet();
    ~ParamSet() override;

    // Every slot in slot order, null where the model has no setting.
    std::array<std::unique_ptr<TModemParam>, kParamSlots> ModemParams;
    // The setting in slot s; null where the model has none.
    TModemParam *param(Slot s) const { return ModemParams.at(static_cast<std::size_t>(s)).get(); }
    std::unique_ptr<TAddressList> AddressParam;
    std::optional<zm::Model> model() const { return m_model; }
    // The model's name as the modem and the files carry it; empty before the
    // first build.
    QByteArray ModemType() const { return m_model ? zm::modelName(*m_model) : QByteArray(); }

    // Where the views of the set tell the operator what an edit refused (the
    // address list's limits; none when null).
    void setPrompter(zm::IPrompter *prompter) { m_prompter = prompter; }
    zm::IPrompter *prompter() const { return m_prompter; }

Q_SIGNALS:
    // A builder has just filled the set with a model's new parameters.
    void modelBuilt();

private:
    friend void BuildZM21Params(ParamSet &set);
    friend void BuildZM23Params(ParamSet &set);

    zm::IPrompter *m_prompter = nullptr;
    std::optional<zm::Model> m_model;
};

// The one model switch: empties the set (DestroyParams), then builds the
// model with every value at its default.
void BuildModel(ParamSet &set, zm::Model model);
// The same for one model each.
void BuildZM21Params(ParamSet &set);
void BuildZM23Params(ParamSet &set);
// Deletes slots 0..12 in slot order, then the address list.
void DestroyParams(ParamSet &set);
// The " Модем " menu's items: picking the current model changes nothing
// (false); any other rebuilds the set for model.
bool SwitchModel(ParamSet &set, zm::Model model);
