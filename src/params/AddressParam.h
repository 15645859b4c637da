// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>

#include <array>

namespace zm {

// The station addresses both models' lists take.
constexpr int kLowestAddress = 1;
constexpr int kHighestAddress = 254;
constexpr bool isStationAddress(int n)
{
    return n >= kLowestAddress && n <= kHighestAddress;
}

// What an edit of a list came to. The list opens no box: whoever edits it
// (the window's grid) words a refusal for the operator.
enum class AddressEdit {
    Done,          // the address is listed
    OutOfRange,    // outside 1..254; the list is as it was
    ListFull,      // the list holds as many as it can; as it was
    AlreadyListed, // the new address is listed already; as it was
};
struct AddressEditResult {
    AddressEdit outcome = AddressEdit::Done;
    int position = 0; // Done: the address's position in the list (1-based); else 0
    friend bool operator==(const AddressEditResult &, const AddressEditResult &) = default;
};

} // namespace zm

// The address list of a model: a set of station addresses 1..254 kept as a
// membership table, so every text and every listing comes out ascending. It
// knows no grid: the window's grid editor (app/AddressGrid.h) shows it, edits
// it through the operations below and words what they refuse.
//
// The two models' lists are types of their own that share this interface:
// the dialogue and the .cfg files reach the list only through it.
class TAddressList : public QObject {
    Q_OBJECT
public:
    ~TAddressList() override;
    TAddressList(const TAddressList &) = delete;
    TAddressList &operator=(const TAddressList &) = delete;

    // The list as command text without "AT": "*A#000", "*A#5#17", "*A", or
    // for ZM-23 "A0 " / "A5:0 A17:2 " (Windows-1251/ASCII bytes).
    virtual QByteArray GetCommand() const = 0;
    // Replaces the list with the one found in text; never reads past *length
    // bytes and stops at a zero byte.
    virtual void ParseText(const char *text, const unsigned *length) = 0;

    // How many addresses are listed, and how many the list can hold.
    int count() const { return m_count; }
    int capacity() const { return m_capacity; }
    // Whether address n is listed (false outside 1..254).
    bool listed(int n) const { return zm::isStationAddress(n) && m_table[static_cast<std::size_t>(n)] != 0; }

    // The list's whole state as Restore takes it back (undo).
    using Table = std::array<unsigned char, 256>;
    const Table &saved() const { return m_table; }

    const char *listName = QT_TRANSLATE_NOOP("zm::params", "Список разрешенных адресов"); // UTF-8
    const char *letters = "*A";

Q_SIGNALS:
    // The list was emptied (Clear): its grid starts over.
    void cleared();
    // ParseText has taken a text: the grid shows the list again.
    void textTaken();

protected:
    explicit TAddressList(int capacity);
    // The position of listed address n (1-based).
    int positionOf(int n) const;
    // n listed already, or the list full: the refusal; else none (Done).
    zm::AddressEditResult mayAdd(int n) const;
    // Whether n may replace a listed address other than n, and why not.
    zm::AddressEditResult mayReplaceWith(int n) const;

    // [1..254]: 0 = not listed, else listed (ZM-23: speed code + 1). [0] is
    // the model's own (ZM-21: 1 = exchange with every station); [255] unused.
    Table m_table{};
    int m_count = 0;
    const int m_capacity;
};

// ZM-21: up to 32 addresses, and the choice between exchanging with every
// station and with the listed ones only.
class TAddress : public TAddressList {
    Q_OBJECT
public:
    TAddress();

    QByteArray GetCommand() const override;
    void ParseText(const char *text, const unsigned *length) override;

    // Empty list, exchange with every station.
    void Clear();
    // Lists n: its position, or why not (outside 1..254, the list full).
    zm::AddressEditResult AddAddress(int n);
    // Removes the r-th listed address (1-based); gives the row to make
    // current afterwards, or 0 when there is no r-th address.
    int RemoveAtRow(int r);
    // The operator changed listed address `from` into n: n's position, or why
    // not (outside 1..254, listed already), the list as it was. A `from` that
    // is not listed makes this AddAddress.
    zm::AddressEditResult ReplaceAddress(int from, int n);
    // Takes the list back as it was: the membership table whole, the
    // every-station flag included.
    void Restore(const Table &table);
    // Exchange with every station (the list is kept, unused) or with the list.
    void ExchangeWithAll(bool all);
    // Whether the modem exchanges with every station (the list kept unused).
    bool allStations() const { return m_table[0] == 1; }
};

// ZM-23: up to 254 addresses, each with its own exchange speed (codes
// 0 "1200", 1 "2400", 2 "4800", 3 "300", 4 "9600").
class TZM23Address : public TAddressList {
    Q_OBJECT
public:
    static constexpr int kSpeedCount = 5;
    static const char *const kSpeedTexts[kSpeedCount];

    TZM23Address();

    QByteArray GetCommand() const override;
    void ParseText(const char *text, const unsigned *length) override;

    void Clear();
    // Lists n at speed code 0: its position, or why not.
    zm::AddressEditResult AddAddress(int n);
    // The r-th listed address (1-based), or 0.
    int AddressAtRow(int r) const;
    // Position of n in the list (1-based), or 0 when it is not listed.
    int RowOfAddress(int n) const;
    // Takes n off the list; false when it was not listed.
    bool RemoveAddress(int n);
    // As TAddress::ReplaceAddress; n keeps the speed `from` had.
    zm::AddressEditResult ReplaceAddress(int from, int n);
    // Takes the list back as it was (speeds as kept in the table).
    void Restore(const Table &table);
    // The speed code of listed address n: 0..4, or beyond for a digit read
    // from a text; -1 when n is not listed.
    int SpeedOf(int n) const;
    // Gives listed address n the speed code; false when n is not listed.
    bool SetSpeed(int n, int code);
};
