// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Model.h"

namespace zm {
namespace {

// Both name lookups walk this array in order, so modelIn() on a text holding "ZM-23" and later
// "ZM-21" still returns ZM21. A model left out here would be found by neither lookup.
constexpr Model kModels[] = {Model::ZM21, Model::ZM23};

} // namespace

QByteArray modelName(Model model)
{
    return model == Model::ZM23 ? QByteArrayLiteral("ZM-23") : QByteArrayLiteral("ZM-21");
}

std::optional<Model> modelNamed(QByteArrayView name)
{
    for (Model m : kModels) {
        if (name == modelName(m))
            return m;
    }
    return std::nullopt;
}

std::optional<Model> modelIn(QByteArrayView text)
{
    for (Model m : kModels) {
        if (namesModel(text, m))
            return m;
    }
    return std::nullopt;
}

bool namesModel(QByteArrayView text, Model model)
{
    return text.contains(modelName(model));
}

} // namespace zm
