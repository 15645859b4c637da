// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>

#include <array>

namespace zm {
class IPrompter;

// The station addresses both models' lists take.
constexpr int kLowestAddress = 1;
constexpr int kHighestAddress = 254;
constexpr bool isStationAddress(int n)
{
    return n >= kLowestAddress && n <= kHighestAddress;
}
} // namespace zm

// The address list of a model: a set of station addresses 1..254 kept as a
// membership table, so every text and every listing comes out ascending. It
// knows no grid: the window's grid editor (app/AddressGrid.h) shows it and
// edits it through the operations below. Limit messages go to the prompter
// (none when it is null).
//
// The two models' lists are types of their own that share this interface:
// the dialogue and the .cfg files reach the list only through it.
class TAddressList : public QObject {
    Q_OBJECT
public:
    explicit TAddressList(zm::IPrompter *prompter = nullptr);
    ~TAddressList() override;
    TAddressList(const TAddressList &) = delete;
    TAddressList &operator=(const TAddressList &) = delete;

    // The list as command text without "AT": "*A#000", "*A#5#17", "*A", or
    // for ZM-23 "A0 " / "A5:0 A17:2 " (Windows-1251/ASCII bytes).
    virtual QByteArray GetCommand() const = 0;
    // Replaces the list with the one found in text; never reads past *length
    // bytes and stops at a zero byte.
    virtual void ParseText(const char *text, const unsigned *length) = 0;

    const char *listName = QT_TRANSLATE_NOOP("zm::params", "Список разрешенных адресов"); // UTF-8
    const char *letters = "*A";

Q_SIGNALS:
    // The list was emptied (Clear): its grid starts over.
    void cleared();
    // ParseText has taken a text: the grid shows the list again.
    void textTaken();

protected:
    void tell(const char *text, int number, const char *caption, int type) const;
    // Whether n may replace a listed address; says why not.
    bool mayReplaceWith(int n, bool listed, const char *caption, int type) const;

    zm::IPrompter *m_prompter = nullptr;
};

// ZM-21: up to 32 addresses, and the choice between exchanging with every
// station and with the listed ones only.
class TAddress : public TAddressList {
    Q_OBJECT
public:
    explicit TAddress(zm::IPrompter *prompter = nullptr);

    QByteArray GetCommand() const override;
    void ParseText(const char *text, const unsigned *length) override;

    // Empty list, exchange with every station.
    void Clear();
    // Lists n; gives n's position in the list, or 0 (with a message) when n is
    // outside 1..254 or the list is full.
    int AddAddress(int n);
    // Removes the r-th listed address (1-based); gives the row to make
    // current afterwards, or 0 when there is no r-th address.
    int RemoveAtRow(int r);
    // The operator changed listed address `from` into n: gives n's position,
    // or 0 (with a message, the list as it was) when n is outside 1..254 or
    // is listed already. A `from` that is not listed makes this AddAddress.
    int ReplaceAddress(int from, int n);
    // Takes the list back as it was: the membership table whole, the
    // every-station flag in [0] included.
    void Restore(const std::array<unsigned char, 256> &table);
    // Exchange with every station (the list is kept, unused) or with the list.
    void ExchangeWithAll(bool all);

    int maxCount = 32;
    // [0]: 1 = exchange with every station; [1..254]: 1 = listed. [255] unused.
    std::array<unsigned char, 256> addresses{};
    int count = 0;
};

// ZM-23: up to 254 addresses, each with its own exchange speed (codes
// 0 "1200", 1 "2400", 2 "4800", 3 "300", 4 "9600").
class TZM23Address : public TAddressList {
    Q_OBJECT
public:
    static constexpr int kSpeedCount = 5;
    static const char *const kSpeedTexts[kSpeedCount];

    explicit TZM23Address(zm::IPrompter *prompter = nullptr);

    QByteArray GetCommand() const override;
    void ParseText(const char *text, const unsigned *length) override;

    void Clear();
    // Lists n at speed code 0; gives n's position, or 0 (with a message) when
    // n is outside 1..254 or the list is full.
    int AddAddress(int n);
    // The r-th listed address (1-based), or 0.
    int AddressAtRow(int r) const;
    // Position of n in the list (1-based), or 0 when it is not listed.
    int RowOfAddress(int n) const;
    // Takes n off the list; false when it was not listed.
    bool RemoveAddress(int n);
    // As TAddress::ReplaceAddress; n keeps the speed `from` had.
    int ReplaceAddress(int from, int n);
    // Takes the list back as it was (speeds as kept in `speeds`).
    void Restore(const std::array<unsigned char, 256> &table);
    // The speed code of listed address n: 0..4, or beyond for a digit read
    // from a text; -1 when n is not listed.
    int SpeedOf(int n) const;
    // Gives listed address n the speed code; false when n is not listed.
    bool SetSpeed(int n, int code);

    int maxCount = 254;
    int count = 0;
    // [n], n in 1..254: 0 = not listed, else speed code + 1. [0], [255] unused.
    std::array<unsigned char, 256> speeds{};
};
