// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class ParamSet;

// A modem's or a file's configuration as plain values, in the operator's
// words: every setting by its command letters, code, caption and value text,
// and the address list entry by entry. Comparing, printing and JSON work on
// this alone; snapshotOf() is the one place that looks into the parameters.
namespace zm {

struct SettingValue {
    QByteArray letters; // "*B"
    qint64 code = 0;
    QString caption; // "Скорость обмена по последовательному интерфейсу"
    QString valueText; // "9600"
};

struct AddressEntry {
    int address = 0;    // 1..254
    int speedCode = -1; // ZM-23: the exchange speed's code; -1 for ZM-21
    QString speedText;  // ZM-23: "2400"
    bool operator==(const AddressEntry &o) const { return address == o.address && speedCode == o.speedCode; }
};

struct AddressList {
    QByteArray letters; // "*A" (ZM-21) or "A" (ZM-23)
    QString caption;    // "Список разрешенных адресов"
    // ZM-21: exchange with every station (the list is kept but not used).
    // ZM-23 has that choice as a setting of its own (*V) and leaves it unset.
    std::optional<bool> allStations;
    QList<AddressEntry> entries; // ascending by address
    QByteArray command;          // as sent to the modem and kept in a .cfg
};

struct ConfigSnapshot {
    QByteArray model;             // "ZM-21", "ZM-23"
    QByteArray version;           // "V1.40"; empty for a file
    QList<SettingValue> settings; // in the order of the window and the .cfg
    AddressList addresses;

    const SettingValue *setting(const QByteArray &letters) const;
};

// The caption of the ZM-21 exchange choice and its two texts, as the
// window's radio group shows them.
QString exchangeCaption();
QString exchangeText(bool allStations);

// The parameters as they stand. Settings listed in `absent` (letters such as
// "*K": a file that lacks them) are left out, so nothing is shown for them
// that the source did not hold.
ConfigSnapshot snapshotOf(const ParamSet &params, const QList<QByteArray> &absent = {});

} // namespace zm
