// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/ConfigSnapshot.h"

#include "core/Cp1251.h"
#include "params/ModelTables.h"
#include "params/ParamSet.h"

#include <algorithm>
#include <iterator>

namespace zm {
namespace {

// The speed of a ZM-23 list entry has the radio speed's codes and texts.
QString zm23SpeedText(int code)
{
    const auto &table = tables::ZM23SpeedRadio;
    const auto *found = std::find_if(std::begin(table), std::end(table),
                                     [code](const ParamValue &v) { return v.code == code; });
    // A code the table lacks is shown as its bare number, so an unexpected speed still gets a
    // text.
    return found == std::end(table) ? QString::number(code) : QString::fromUtf8(found->text);
}

// The list as the snapshot holds it, from its membership table.
AddressList addressListOf(const TAddressList &from)
{
    AddressList list;
    list.caption = QString::fromUtf8(from.listName);
    list.command = from.GetCommand();
    if (const auto *zm23 = qobject_cast<const TZM23Address *>(&from)) {
        list.letters = "A";
        for (int address = kLowestAddress; address <= kHighestAddress; ++address) {
            const int speed = zm23->SpeedOf(address);
            // A negative speed marks an address outside the list. Speed code 0 passes the test, so
            // it counts as a listed entry.
            if (speed >= 0)
                list.entries.append({address, speed, zm23SpeedText(speed)});
        }
    } else if (const auto *zm21 = qobject_cast<const TAddress *>(&from)) {
        list.letters = "*A";
        // Exchange with every station: the entries kept are not used.
        list.allStations = zm21->allStations();
        // With exchange open to every station entries stays empty, so two such lists hold the same
        // entries whatever addresses are kept beneath.
        if (!*list.allStations) {
            for (int address = kLowestAddress; address <= kHighestAddress; ++address) {
                if (zm21->listed(address))
                    list.entries.append({address, -1, QString()});
            }
        }
    }
    return list;
}

} // namespace

const SettingValue *ConfigSnapshot::setting(const QByteArray &letters) const
{
    // The pointer leads into settings itself, so it holds only as long as the snapshot lives and
    // that list is not changed. Null means that no setting has these letters, as happens for one
    // left out through absent.
    for (const SettingValue &s : settings) {
        if (s.letters == letters)
            return &s;
    }
    return nullptr;
}

QString exchangeCaption()
{
    return QStringLiteral("Разрешение обмена");
}

QString exchangeText(bool allStations)
{
    return QString::fromUtf8(tables::ZM23Exchange[allStations ? 0 : 1].text);
}

ConfigSnapshot snapshotOf(const ParamSet &params, const QList<QByteArray> &absent)
{
    ConfigSnapshot snapshot;
    snapshot.model = params.ModemType();
    for (const auto &param : params.ModemParams) {
        if (!param || absent.contains(QByteArray(param->letters)))
            continue;
        SettingValue value;
        value.letters = param->letters;
        value.code = param->GetCode();
        value.caption = QString::fromUtf8(param->description);
        // The value text comes as Windows-1251 bytes while the caption is UTF-8, so each needs its
        // own decoder; swapping them would garble the Cyrillic.
        value.valueText = fromCp1251(param->GetValueText());
        snapshot.settings.append(value);
    }
    // Without an address parameter snapshot.addresses keeps its defaults: no letters, no entries,
    // allStations unset.
    if (params.AddressParam)
        snapshot.addresses = addressListOf(*params.AddressParam);
    return snapshot;
}

} // namespace zm
