// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/ConfigSnapshot.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What differs between two configurations, setting by setting, in the
// operator's words. Side a is the one the comparison starts from (the file
// in `check` and `write --verify`), side b the other (the modem).
namespace zm {

struct DiffSide {
    std::optional<qint64> code; // none for a model name or a ZM-21 list entry
    QString text;               // value text, speed text, model name
    QByteArray command;         // as the .cfg holds it: "*R2", "*A#5#17", "A5:1"; empty for a model
};

struct Difference {
    enum class Kind { Model, Setting, Exchange, Address };
    Kind kind = Kind::Setting;
    QByteArray letters; // "*B"; "*A"/"A" for the list; empty for the model
    QString caption;
    int address = 0; // Kind::Address
    // An empty side: the setting is not there, the address not listed.
    std::optional<DiffSide> a;
    std::optional<DiffSide> b;
};

// Every difference: the model, then the settings in a's order (those only b
// has after them), the ZM-21 exchange choice, then the list by address.
QList<Difference> compareSnapshots(const ConfigSnapshot &a, const ConfigSnapshot &b);

// One side of a difference: "4800 (*R2)", "listed (*A#17)", "not listed", "(not there)".
QString describeSide(const Difference &difference, const std::optional<DiffSide> &side);
// One line a difference, "*R Скорость обмена по радиоканалу: 4800 (*R2) -> 1200 (*R0)".
QString describeDifference(const Difference &difference);
// The lines of every difference, after "--- labelA" and "+++ labelB"
// headings; nothing when there is none.
QStringList describeDifferences(const QList<Difference> &differences, const QString &labelA,
                                const QString &labelB);

} // namespace zm
