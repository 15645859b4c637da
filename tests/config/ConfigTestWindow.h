// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "params/ParamSet.h"
#include "support/RecordingPrompter.h"

#include <QByteArrayList>
#include <QFile>

// A parameter set as the main window holds it, without the window, plus
// stand-ins for the two " Модем " menu items, which the window ticks for the
// model built.
class ConfigTestWindow {
public:
    struct ModelItem {
        bool checked = false;
        bool isChecked() const { return checked; }
    };

    explicit ConfigTestWindow(const QByteArray &model)
    {
        set.setPrompter(&prompter);
        QObject::connect(&set, &ParamSet::modelBuilt, &set, [this] {
            zm21.checked = set.model() == zm::Model::ZM21;
            zm23.checked = set.model() == zm::Model::ZM23;
        });
        BuildModel(set, *zm::modelNamed(model));
    }
    ConfigTestWindow(const ConfigTestWindow &) = delete;
    ConfigTestWindow &operator=(const ConfigTestWindow &) = delete;

    TModemParam *param(const QByteArray &letters) const
    {
        for (const auto &p : set.ModemParams) {
            if (p && letters == p->letters)
                return p.get();
        }
        return nullptr;
    }

    // Applies commands such as "*B5" through SelectByCode, "*A..."/"A..."
    // through the address list.
    void apply(const QByteArrayList &commands)
    {
        for (const QByteArray &command : commands) {
            if (command.startsWith("*A") || command.startsWith('A')) {
                const unsigned length = static_cast<unsigned>(command.size());
                set.AddressParam->ParseText(command.constData(), &length);
            } else if (TModemParam *p = param(command.left(2))) {
                p->SelectByCode(command.mid(2).toInt());
            }
        }
    }

    // The command of every present parameter, then the address list's.
    QByteArrayList commands() const
    {
        QByteArrayList result;
        for (const auto &p : set.ModemParams) {
            if (p)
                result.append(p->GetCommand());
        }
        result.append(set.AddressParam->GetCommand());
        return result;
    }

    ModelItem zm21;
    ModelItem zm23;
    zm::test::RecordingPrompter prompter;
    ParamSet set;
};

inline QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

inline bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
