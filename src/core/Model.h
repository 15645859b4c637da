// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace zm {

// The two modems the program knows. Their names are bytes the modem, the
// .cfg files, the status panel and the JSON output all carry; the functions
// below are the one place that writes or reads them, so everything else
// decides on the enum.
enum class Model { ZM21, ZM23 };

// "ZM-21" or "ZM-23".
QByteArray modelName(Model model);
// The model named exactly `name`; none for any other bytes.
std::optional<Model> modelNamed(QByteArrayView name);
// The model whose name stands anywhere in `text` (ZM-21 looked for first),
// as a .cfg file's text is read.
std::optional<Model> modelIn(QByteArrayView text);
// Whether `text` (a modem's reply) holds the model's name.
bool namesModel(QByteArrayView text, Model model);

} // namespace zm
