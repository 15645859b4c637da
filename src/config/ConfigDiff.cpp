// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/ConfigDiff.h"

#include <QSet>

namespace zm {
namespace {

// Turns two configuration snapshots into a list of differences and words that list for the
// operator. compareSnapshots pairs settings by their letters and list entries by their address,
// and keeps a record only where the pair differs or one side is lacking. sideOf and entrySide fill
// the sides of a record, and an empty optional stands for a lacking side right through to the
// text. describeDifferences then prints the headings and one line a record by way of
// describeDifference and describeSide. The functions share no state and only read their arguments.
DiffSide sideOf(const SettingValue &value)
{
    return DiffSide{value.code, value.valueText, value.letters + QByteArray::number(value.code)};
}

// A null entry gives an empty side, which describeSide words as "not listed"; it can therefore
// take the result of findEntry unchecked.
std::optional<DiffSide> entrySide(const AddressList &list, const AddressEntry *entry)
{
    if (!entry)
        return std::nullopt;
    DiffSide side;
    if (entry->speedCode >= 0) {
        side.code = entry->speedCode;
        side.text = entry->speedText;
        side.command =
            list.letters + QByteArray::number(entry->address) + ':' + QByteArray::number(entry->speedCode);
    } else {
        // Without a speed, code and text stay unset and only the command is filled: letters "*A"
        // and address 17 give "*A#17". describeSide relies on the empty text to print "listed".
        side.command = list.letters + '#' + QByteArray::number(entry->address);
    }
    return side;
}

// The result points into list.entries, so it holds only while that list lives unchanged; null
// means the address is not in it.
const AddressEntry *findEntry(const AddressList &list, int address)
{
    for (const AddressEntry &e : list.entries) {
        if (e.address == address)
            return &e;
    }
    return nullptr;
}

} // namespace

QList<Difference> compareSnapshots(const ConfigSnapshot &a, const ConfigSnapshot &b)
{
    QList<Difference> out;
    if (a.model != b.model) {
        Difference d;
        d.kind = Difference::Kind::Model;
        d.caption = QStringLiteral("model");
        d.a = DiffSide{std::nullopt, QString::fromLatin1(a.model), {}};
        d.b = DiffSide{std::nullopt, QString::fromLatin1(b.model), {}};
        out.append(d);
    }

    // Within a model the code decides; between the two models the same
    // letters may mean other codes, and the value the operator sees decides.
    const bool sameModel = a.model == b.model;
    // At least one of the two pointers must be set, since letters and caption come from vb when va
    // is null.
    auto settingDifference = [&](const SettingValue *va, const SettingValue *vb) {
        if (va && vb && (sameModel ? va->code == vb->code : va->valueText == vb->valueText))
            return;
        Difference d;
        d.kind = Difference::Kind::Setting;
        d.letters = va ? va->letters : vb->letters;
        d.caption = va ? va->caption : vb->caption;
        if (va)
            d.a = sideOf(*va);
        if (vb)
            d.b = sideOf(*vb);
        out.append(d);
    };
    for (const SettingValue &va : a.settings)
        settingDifference(&va, b.setting(va.letters));
    // Only the settings a lacks are left to report; without this test each differing pair would
    // appear twice.
    for (const SettingValue &vb : b.settings) {
        if (!a.setting(vb.letters))
            settingDifference(nullptr, &vb);
    }

    const AddressList &la = a.addresses;
    const AddressList &lb = b.addresses;
    // Both sides must have made the choice: ZM-23 leaves it unset, so a ZM-21 against a ZM-23
    // yields no Exchange record.
    if (la.allStations && lb.allStations && *la.allStations != *lb.allStations) {
        Difference d;
        d.kind = Difference::Kind::Exchange;
        d.letters = la.letters;
        d.caption = exchangeCaption();
        // The code is 0 for every station and 1 for the list, the same index that exchangeText
        // uses.
        d.a = DiffSide{*la.allStations ? 0 : 1, exchangeText(*la.allStations), la.command};
        d.b = DiffSide{*lb.allStations ? 0 : 1, exchangeText(*lb.allStations), lb.command};
        out.append(d);
    }
    // A list is only compared entry by entry where both sides use one; with
    // "every station" the modem keeps no list to compare.
    const bool aList = !la.allStations.value_or(false);
    const bool bList = !lb.allStations.value_or(false);
    // An unset choice counts as a list in use, so a ZM-21 list is also compared with a ZM-23 one.
    // A shared address then still differs, as one speed code is -1 and the other is not.
    if (aList && bList) {
        QList<int> addresses;
        for (const AddressEntry &e : la.entries)
            addresses.append(e.address);
        for (const AddressEntry &e : lb.entries) {
            if (!addresses.contains(e.address))
                addresses.append(e.address);
        }
        // Addresses only b has were appended last, so the union must be sorted: 3, 9 in a and 5, 9
        // in b arrive as 3, 9, 5.
        std::sort(addresses.begin(), addresses.end());
        for (int address : addresses) {
            const AddressEntry *ea = findEntry(la, address);
            const AddressEntry *eb = findEntry(lb, address);
            if (ea && eb && *ea == *eb)
                continue;
            Difference d;
            d.kind = Difference::Kind::Address;
            d.letters = la.letters.isEmpty() ? lb.letters : la.letters;
            d.caption = la.caption.isEmpty() ? lb.caption : la.caption;
            d.address = address;
            d.a = entrySide(la, ea);
            d.b = entrySide(lb, eb);
            out.append(d);
        }
    }
    return out;
}

QString describeSide(const Difference &d, const std::optional<DiffSide> &side)
{
    if (!side) {
        switch (d.kind) {
        case Difference::Kind::Model:
            return QStringLiteral("(none)");
        case Difference::Kind::Address:
            return QStringLiteral("not listed");
        case Difference::Kind::Setting:
        case Difference::Kind::Exchange:
            break;
        }
        return QStringLiteral("(not there)");
    }
    const QString command = QString::fromLatin1(side->command);
    if (d.kind == Difference::Kind::Address && side->text.isEmpty())
        return QStringLiteral("listed (%1)").arg(command);
    if (command.isEmpty())
        return side->text;
    // Both places are filled in one arg call, so a percent sign in the value text is not taken for
    // a place marker.
    return QStringLiteral("%1 (%2)").arg(side->text, command);
}

QString describeDifference(const Difference &d)
{
    QString subject;
    switch (d.kind) {
    case Difference::Kind::Model:
        subject = QStringLiteral("model");
        break;
    case Difference::Kind::Address:
        subject =
            QStringLiteral("%1 %2, address %3").arg(QString::fromLatin1(d.letters), d.caption).arg(d.address);
        break;
    case Difference::Kind::Setting:
    case Difference::Kind::Exchange:
        subject = QString::fromLatin1(d.letters) + QLatin1Char(' ') + d.caption;
        break;
    }
    return subject + QStringLiteral(": ") + describeSide(d, d.a) + QStringLiteral(" -> ") +
           describeSide(d, d.b);
}

QStringList describeDifferences(const QList<Difference> &differences, const QString &labelA,
                                const QString &labelB)
{
    QStringList lines;
    if (differences.isEmpty())
        return lines;
    lines << QStringLiteral("--- ") + labelA << QStringLiteral("+++ ") + labelB;
    for (const Difference &d : differences)
        lines << describeDifference(d);
    return lines;
}

} // namespace zm
