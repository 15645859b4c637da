// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/AddressParam.h"

#include "core/Digits.h"

namespace {

// Keeps two kinds of station address list in a table indexed by address, where a non-zero slot
// means listed and m_count holds the number of such slots. TAddress stores 1 per address and uses
// slot 0 as its flag for all stations; TZM23Address stores the speed code plus one. Additions and
// replacements pass mayAdd or mayReplaceWith before touching the table, and answer with the
// address's row, counted from 1 in ascending address order. ParseText fills a list from text in
// the notation that GetCommand writes. Clear, Restore and ParseText emit signals; the single edits
// do not.
constexpr int kLowest = zm::kLowestAddress;
constexpr int kHighest = zm::kHighestAddress;
// Bounds value at 99999, so it cannot overflow; the parsers skip further digits as stray text.
constexpr int kDigitsPerNumber = 5;

using zm::isDigit;

QByteArray number(int n)
{
    return QByteArray::number(n);
}

} // namespace

const char *const TZM23Address::kSpeedTexts[kSpeedCount] = {"1200", "2400", "4800", "300", "9600"};

TAddressList::TAddressList(int capacity)
    : m_capacity(capacity)
{
}

TAddressList::~TAddressList() = default;

// Counts the listed addresses up to and including n: with 3, 7 and 9 listed, 7 gives 2. n is not
// range-checked here, so callers check it first.
int TAddressList::positionOf(int n) const
{
    int position = 0;
    for (int i = kLowest; i <= n; ++i)
        position += m_table[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
    return position;
}

zm::AddressEditResult TAddressList::mayAdd(int n) const
{
    if (!zm::isStationAddress(n))
        return {zm::AddressEdit::OutOfRange, 0};
    // An address already listed passes even when the list is full, since adding it again takes no
    // new slot.
    if (!listed(n) && m_count == m_capacity)
        return {zm::AddressEdit::ListFull, 0};
    return {};
}

zm::AddressEditResult TAddressList::mayReplaceWith(int n) const
{
    if (!zm::isStationAddress(n))
        return {zm::AddressEdit::OutOfRange, 0};
    // A duplicate would merge two rows into one while m_count stayed the same. Capacity needs no
    // check, as a replacement keeps the count.
    if (listed(n))
        return {zm::AddressEdit::AlreadyListed, 0};
    return {};
}

TAddress::TAddress()
    : TAddressList(32)
{
    Clear();
}

void TAddress::Clear()
{
    m_table.fill(0);
    m_table[0] = 1;
    m_count = 0;
    Q_EMIT cleared();
}

// Leaves slot 0 alone: while that flag is set, GetCommand still gives "#000" whatever is listed.
zm::AddressEditResult TAddress::AddAddress(int n)
{
    if (const zm::AddressEditResult refused = mayAdd(n); refused.outcome != zm::AddressEdit::Done)
        return refused;
    if (!m_table[n]) {
        m_table[n] = 1;
        ++m_count;
    }
    return {zm::AddressEdit::Done, positionOf(n)};
}

int TAddress::RemoveAtRow(int r)
{
    if (r < 1 || r > m_count)
        return 0;
    int seen = 0;
    for (int n = kLowest; n <= kHighest; ++n) {
        if (m_table[n] && ++seen == r) {
            m_table[n] = 0;
            --m_count;
            break;
        }
    }
    // The row to select next: with three rows, removing row 2 gives 2 (the old third), removing
    // row 3 gives 2, and removing a sole row gives 0.
    return r <= m_count ? r : r - 1;
}

zm::AddressEditResult TAddress::ReplaceAddress(int from, int n)
{
    if (!listed(from))
        return AddAddress(n);
    if (n != from) {
        if (const zm::AddressEditResult refused = mayReplaceWith(n); refused.outcome != zm::AddressEdit::Done)
            return refused;
        m_table[from] = 0;
        m_table[n] = 1;
    }
    return {zm::AddressEdit::Done, positionOf(n)};
}

// The table must not be this object's own, because Clear wipes that before the copy. Slot 0 is
// taken over as the all-stations flag, and the count is rebuilt from the slots.
void TAddress::Restore(const Table &table)
{
    Clear();
    m_table = table;
    m_table[255] = 0;
    m_count = 0;
    for (int n = kLowest; n <= kHighest; ++n)
        m_count += m_table[n] ? 1 : 0;
    Q_EMIT textTaken();
}

void TAddress::ExchangeWithAll(bool all)
{
    m_table[0] = all ? 1 : 0;
}

QByteArray TAddress::GetCommand() const
{
    QByteArray out(letters);
    if (m_table[0] == 1)
        return out + "#000";
    for (int n = kLowest; n <= kHighest; ++n) {
        if (m_table[n])
            out += '#' + number(n);
    }
    return out;
}

// Without "*A" in the text, or with a null argument, the list stays as it was, yet textTaken is
// still emitted.
void TAddress::ParseText(const char *text, const unsigned *length)
{
    const unsigned len = (text && length) ? *length : 0;
    unsigned i = 0;
    bool found = false;
    for (; i + 1 < len && text[i] != '\0'; ++i) {
        if (text[i] == '*' && text[i + 1] == 'A') {
            found = true;
            break;
        }
    }
    if (found) {
        i += 2;
        Clear();
        m_table[0] = 0;
        // The next '*' ends the list, as it begins another command.
        while (i < len && text[i] != '\0' && text[i] != '*') {
            if (text[i] != '#') {
                ++i;
                continue;
            }
            ++i;
            int digits = 0;
            int value = 0;
            while (i < len && digits < kDigitsPerNumber && isDigit(text[i])) {
                value = value * 10 + (text[i] - '0');
                ++digits;
                ++i;
            }
            // Duplicates, numbers out of range and those beyond the capacity are dropped silently.
            // "#000" therefore lists nothing and ends up setting the flag below.
            if (digits > 0 && value >= kLowest && value <= kHighest && !m_table[value] &&
                m_count < m_capacity) {
                m_table[value] = 1;
                ++m_count;
            }
        }
        // Nothing listed: back to every station.
        if (m_count == 0)
            m_table[0] = 1;
    }
    Q_EMIT textTaken();
}

// With a capacity equal to the highest address, the list cannot fill up before every address is in
// it.
TZM23Address::TZM23Address()
    : TAddressList(zm::kHighestAddress)
{
    Clear();
}

void TZM23Address::Clear()
{
    m_table.fill(0);
    m_count = 0;
    Q_EMIT cleared();
}

zm::AddressEditResult TZM23Address::AddAddress(int n)
{
    if (const zm::AddressEditResult refused = mayAdd(n); refused.outcome != zm::AddressEdit::Done)
        return refused;
    // A new address starts with speed code 0, stored as 1; one already listed keeps its speed.
    if (!m_table[n]) {
        m_table[n] = 1;
        ++m_count;
    }
    return {zm::AddressEdit::Done, RowOfAddress(n)};
}

int TZM23Address::AddressAtRow(int r) const
{
    if (r < 1 || r > m_count)
        return 0;
    int seen = 0;
    for (int n = kLowest; n <= kHighest; ++n) {
        if (m_table[n] && ++seen == r)
            return n;
    }
    return 0;
}

int TZM23Address::RowOfAddress(int n) const
{
    if (n < kLowest || n > kHighest || !m_table[n])
        return 0;
    int position = 0;
    for (int i = kLowest; i <= n; ++i)
        position += m_table[i] != 0 ? 1 : 0;
    return position;
}

bool TZM23Address::RemoveAddress(int n)
{
    if (n < kLowest || n > kHighest || !m_table[n])
        return false;
    m_table[n] = 0;
    --m_count;
    return true;
}

zm::AddressEditResult TZM23Address::ReplaceAddress(int from, int n)
{
    if (!listed(from))
        return AddAddress(n);
    if (n != from) {
        if (const zm::AddressEditResult refused = mayReplaceWith(n); refused.outcome != zm::AddressEdit::Done)
            return refused;
        // The speed moves to the new address, so it must be copied before the old slot is zeroed.
        m_table[n] = m_table[from];
        m_table[from] = 0;
    }
    return {zm::AddressEdit::Done, RowOfAddress(n)};
}

void TZM23Address::Restore(const Table &table)
{
    Clear();
    m_table = table;
    // Slot 0 is no flag in this list and stays zero.
    m_table[0] = m_table[255] = 0;
    m_count = 0;
    for (int n = kLowest; n <= kHighest; ++n)
        m_count += m_table[n] ? 1 : 0;
    Q_EMIT textTaken();
}

// Gives -1 for an unlisted address, which keeps it apart from speed code 0.
int TZM23Address::SpeedOf(int n) const
{
    if (n < kLowest || n > kHighest || !m_table[n])
        return -1;
    return m_table[n] - 1;
}

bool TZM23Address::SetSpeed(int n, int code)
{
    if (n < kLowest || n > kHighest || !m_table[n])
        return false;
    m_table[n] = static_cast<unsigned char>(code + 1);
    return true;
}

// Addresses 5 and 17 with codes 0 and 4 give "A5:0 A17:4 ", each entry ending in a space; an empty
// list is written as "A0 ".
QByteArray TZM23Address::GetCommand() const
{
    if (m_count == 0)
        return QByteArrayLiteral("A0 ");
    QByteArray out;
    for (int n = kLowest; n <= kHighest; ++n) {
        if (m_table[n])
            out += 'A' + number(n) + ':' + number(m_table[n] - 1) + ' ';
    }
    return out;
}

// Unlike TAddress, empties the list first, so text without entries leaves it empty.
void TZM23Address::ParseText(const char *text, const unsigned *length)
{
    Clear();
    const unsigned len = (text && length) ? *length : 0;
    unsigned i = 0;
    bool found = false;
    for (; i + 1 < len && text[i] != '\0'; ++i) {
        if (text[i] == 'A') {
            found = true;
            break;
        }
    }
    while (found && i < len && text[i] != '\0') {
        if (text[i] != 'A') {
            ++i;
            continue;
        }
        ++i;
        int digits = 0;
        int value = 0;
        while (i < len && digits < kDigitsPerNumber && isDigit(text[i])) {
            value = value * 10 + (text[i] - '0');
            ++digits;
            ++i;
        }
        // An 'A' with no number after it, as in "AT", is passed over.
        if (digits == 0)
            continue;
        const bool inRange = value >= kLowest && value <= kHighest;
        if (inRange && !m_table[value] && m_count < m_capacity) {
            m_table[value] = 1;
            ++m_count;
        }
        // The speed is a single digit: "A17:4" stores 5 in slot 17. Without it a new address keeps
        // code 0, and when an address is repeated its last speed wins.
        if (i + 1 < len && text[i] == ':' && isDigit(text[i + 1])) {
            if (inRange && m_table[value])
                m_table[value] = static_cast<unsigned char>(text[i + 1] - '0' + 1);
            i += 2;
        }
    }
    Q_EMIT textTaken();
}
