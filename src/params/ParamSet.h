// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "params/AddressParam.h"
#include "params/Model.h"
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

// The current model's parameters: 13 slots (null where the model has none),
// the address list, and the model they are (none before the first build).
// It knows no window: whoever shows the parameters follows modelBuilt.
class ParamSet : public QObject {
    Q_OBJECT
public:
    ParamSet();
    ~ParamSet() override;

    std::array<std::unique_ptr<TModemParam>, kParamSlots> ModemParams;
    std::unique_ptr<TAddressList> AddressParam;
    std::optional<zm::Model> model() const { return m_model; }
    // The model's name as the modem and the files carry it; empty before the
    // first build.
    QByteArray ModemType() const { return m_model ? zm::modelName(*m_model) : QByteArray(); }

    // Where the address list tells its limits (none when null); the lists
    // built from now on use it.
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
