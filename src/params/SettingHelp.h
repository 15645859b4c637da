// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Model.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <span>

// What every setting of the two models does and what its values mean, for
// the window's tooltips and What's This. The texts are written in Russian
// (UTF-8) and translated in the context "zm::SettingHelp"; they are for
// people only and never reach a file or the modem.
namespace zm {

struct SettingHelpEntry {
    Model model;
    const char *letters; // "*B"; "*A" for the address list (with, for ZM-21, its exchange choice)
    const char *text;    // UTF-8 source text
};

// Every entry, both models.
std::span<const SettingHelpEntry> settingHelpTable();

// The help of the model's setting with these letters, in the language
// installed now; empty when the model has no such setting.
QString settingHelp(std::optional<Model> model, const QByteArray &letters);

// The note a control gets while the current model binds nothing to it.
QString notInModelHelp(std::optional<Model> model);

} // namespace zm
