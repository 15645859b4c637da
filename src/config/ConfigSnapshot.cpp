// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/ConfigSnapshot.h"

#include "core/Cp1251.h"
#include "params/ModelTables.h"
#include "params/ParamSet.h"

#include <QByteArrayView>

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
    return found == std::end(table) ? QString::number(code) : QString::fromUtf8(found->text);
}

qint64 codeOf(const QByteArray &command, const char *letters)
{
    return command.mid(qstrlen(letters)).toLongLong();
}

// The runs of digits after each `marker` of `text`, with the digits after a
// following colon (or -1): "#5#17" -> (5,-1) (17,-1); "A5:1 A17:2" -> (5,1) (17,2).
QList<std::pair<int, int>> numbersAfter(QByteArrayView text, char marker)
{
    QList<std::pair<int, int>> out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != marker)
            continue;
        qsizetype j = i + 1;
        int number = 0;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9' && number < 100000)
            number = number * 10 + (text[j++] - '0');
        if (j == i + 1)
            continue;
        int second = -1;
        if (j + 1 < text.size() && text[j] == ':' && text[j + 1] >= '0' && text[j + 1] <= '9')
            second = text[j + 1] - '0';
        out.append({number, second});
        i = j - 1;
    }
    return out;
}

} // namespace

const SettingValue *ConfigSnapshot::setting(const QByteArray &letters) const
{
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

AddressList addressListOf(const QByteArray &model, const QByteArray &command)
{
    AddressList list;
    list.caption = QStringLiteral("Список разрешенных адресов");
    list.command = command;
    if (model == "ZM-23") {
        list.letters = "A";
        for (const auto &[address, speed] : numbersAfter(command, 'A')) {
            if (address >= 1 && address <= 254)
                list.entries.append({address, speed, zm23SpeedText(speed)});
        }
    } else {
        list.letters = "*A";
        const QByteArray body = command.startsWith("*A") ? command.mid(2) : command;
        list.allStations = body == "#000";
        if (!*list.allStations) {
            for (const auto &[address, speed] : numbersAfter(body, '#')) {
                Q_UNUSED(speed);
                if (address >= 1 && address <= 254)
                    list.entries.append({address, -1, QString()});
            }
        }
    }
    std::sort(list.entries.begin(), list.entries.end(),
              [](const AddressEntry &a, const AddressEntry &b) { return a.address < b.address; });
    return list;
}

ConfigSnapshot snapshotOf(const ParamSet &params, const QList<QByteArray> &absent)
{
    ConfigSnapshot snapshot;
    snapshot.model = params.ModemType;
    for (const auto &param : params.ModemParams) {
        if (!param || absent.contains(QByteArray(param->letters)))
            continue;
        SettingValue value;
        value.letters = param->letters;
        value.code = codeOf(param->GetCommand(), param->letters);
        value.caption = QString::fromUtf8(param->description);
        value.valueText = fromCp1251(param->GetValueText());
        snapshot.settings.append(value);
    }
    if (params.AddressParam)
        snapshot.addresses = addressListOf(params.ModemType, params.AddressParam->GetCommand());
    return snapshot;
}

} // namespace zm
