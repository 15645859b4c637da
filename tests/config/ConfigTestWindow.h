// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "params/ParamSet.h"
#include "support/RecordingPrompter.h"

#include <QAction>
#include <QActionGroup>
#include <QByteArrayList>
#include <QFile>
#include <QWidget>

// A parameter set as the main window holds it, without the window's controls
// (the parameters live on hidden substitutes), plus the two model menu items.
class ConfigTestWindow {
public:
    explicit ConfigTestWindow(const QByteArray &model)
    {
        zm21.setCheckable(true);
        zm23.setCheckable(true);
        group.addAction(&zm21);
        group.addAction(&zm23);
        controls.substituteParent = &parent;
        controls.prompter = &prompter;
        controls.ZM21Item = &zm21;
        controls.ZM23Item = &zm23;
        if (model == "ZM-23")
            BuildZM23Params(set, controls);
        else
            BuildZM21Params(set, controls);
    }
    ~ConfigTestWindow() { DestroyParams(set); }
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

    QWidget parent;
    QActionGroup group{nullptr};
    QAction zm21{QStringLiteral("ЗМ-21")};
    QAction zm23{QStringLiteral("ЗМ-23")};
    zm::test::RecordingPrompter prompter;
    ParamControls controls;
    ParamSet set; // declared last: its parameters go before their substitutes' parent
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
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(bytes) == bytes.size();
}
