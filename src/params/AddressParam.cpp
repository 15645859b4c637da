// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/AddressParam.h"

#include "core/Digits.h"
#include "core/Prompter.h"

#include <QCoreApplication>
#include <QString>

namespace {

constexpr int kLowest = zm::kLowestAddress;
constexpr int kHighest = zm::kHighestAddress;
constexpr int kDigitsPerNumber = 5;

const char *const kRangeMessage = QT_TRANSLATE_NOOP("zm::AddressParam", "Диапазон адресов 1-254");
const char *const kLimitMessage = QT_TRANSLATE_NOOP("zm::AddressParam", "Максимальное количество адресов: ");
const char *const kListedMessage = QT_TRANSLATE_NOOP("zm::AddressParam", "Адрес уже есть в списке: ");
const char *const kZM21Caption = QT_TRANSLATE_NOOP("zm::AddressParam", "Неверный параметр");
const char *const kZM23Caption = QT_TRANSLATE_NOOP("zm::AddressParam", "Ошибка!");

using zm::isDigit;

QByteArray number(int n)
{
    return QByteArray::number(n);
}

} // namespace

const char *const TZM23Address::kSpeedTexts[kSpeedCount] = {"1200", "2400", "4800", "300", "9600"};

TAddressList::TAddressList(zm::IPrompter *prompter)
    : m_prompter(prompter)
{
}

TAddressList::~TAddressList() = default;

// number < 0: the text alone.
void TAddressList::tell(const char *text, int number, const char *caption, int type) const
{
    if (!m_prompter)
        return;
    QString shown = QCoreApplication::translate("zm::AddressParam", text);
    if (number >= 0)
        shown += QString::number(number);
    m_prompter->message(shown, QCoreApplication::translate("zm::AddressParam", caption), type);
}

bool TAddressList::mayReplaceWith(int n, bool listed, const char *caption, int type) const
{
    if (n < kLowest || n > kHighest) {
        tell(kRangeMessage, -1, caption, type);
        return false;
    }
    if (listed) {
        tell(kListedMessage, n, caption, type);
        return false;
    }
    return true;
}

TAddress::TAddress(zm::IPrompter *prompter)
    : TAddressList(prompter)
{
    Clear();
}

void TAddress::Clear()
{
    addresses.fill(0);
    addresses[0] = 1;
    count = 0;
    Q_EMIT cleared();
}

int TAddress::AddAddress(int n)
{
    if (n < kLowest || n > kHighest) {
        tell(kRangeMessage, -1, kZM21Caption, zm::MsgPlain);
        return 0;
    }
    if (!addresses[n]) {
        if (count == maxCount) {
            tell(kLimitMessage, maxCount, kZM21Caption, zm::MsgPlain);
            return 0;
        }
        addresses[n] = 1;
        ++count;
    }
    int position = 0;
    for (int i = kLowest; i <= n; ++i)
        position += addresses[i];
    return position;
}

int TAddress::RemoveAtRow(int r)
{
    if (r < 1 || r > count)
        return 0;
    int seen = 0;
    for (int n = kLowest; n <= kHighest; ++n) {
        if (addresses[n] && ++seen == r) {
            addresses[n] = 0;
            --count;
            break;
        }
    }
    return r <= count ? r : r - 1;
}

int TAddress::ReplaceAddress(int from, int n)
{
    if (from < kLowest || from > kHighest || !addresses[from])
        return AddAddress(n);
    if (n != from) {
        if (!mayReplaceWith(n, n >= kLowest && n <= kHighest && addresses[n], kZM21Caption, zm::MsgPlain))
            return 0;
        addresses[from] = 0;
        addresses[n] = 1;
    }
    int position = 0;
    for (int i = kLowest; i <= n; ++i)
        position += addresses[i];
    return position;
}

void TAddress::Restore(const std::array<unsigned char, 256> &table)
{
    Clear();
    addresses = table;
    addresses[255] = 0;
    count = 0;
    for (int n = kLowest; n <= kHighest; ++n)
        count += addresses[n] ? 1 : 0;
    Q_EMIT textTaken();
}

void TAddress::ExchangeWithAll(bool all)
{
    addresses[0] = all ? 1 : 0;
}

QByteArray TAddress::GetCommand() const
{
    QByteArray out(letters);
    if (addresses[0] == 1)
        return out + "#000";
    for (int n = kLowest; n <= kHighest; ++n) {
        if (addresses[n])
            out += '#' + number(n);
    }
    return out;
}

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
        addresses[0] = 0;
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
            if (digits > 0 && value >= kLowest && value <= kHighest && !addresses[value] &&
                count < maxCount) {
                addresses[value] = 1;
                ++count;
            }
        }
        // Nothing listed: back to every station.
        if (count == 0)
            addresses[0] = 1;
    }
    Q_EMIT textTaken();
}

TZM23Address::TZM23Address(zm::IPrompter *prompter)
    : TAddressList(prompter)
{
    Clear();
}

void TZM23Address::Clear()
{
    speeds.fill(0);
    count = 0;
    Q_EMIT cleared();
}

int TZM23Address::AddAddress(int n)
{
    if (n < kLowest || n > kHighest) {
        tell(kRangeMessage, -1, kZM23Caption, zm::MsgError);
        return 0;
    }
    if (!speeds[n]) {
        if (count == maxCount) {
            tell(kLimitMessage, maxCount, kZM23Caption, zm::MsgError);
            return 0;
        }
        speeds[n] = 1;
        ++count;
    }
    return RowOfAddress(n);
}

int TZM23Address::AddressAtRow(int r) const
{
    if (r < 1 || r > count)
        return 0;
    int seen = 0;
    for (int n = kLowest; n <= kHighest; ++n) {
        if (speeds[n] && ++seen == r)
            return n;
    }
    return 0;
}

int TZM23Address::RowOfAddress(int n) const
{
    if (n < kLowest || n > kHighest || !speeds[n])
        return 0;
    int position = 0;
    for (int i = kLowest; i <= n; ++i)
        position += speeds[i] != 0 ? 1 : 0;
    return position;
}

bool TZM23Address::RemoveAddress(int n)
{
    if (n < kLowest || n > kHighest || !speeds[n])
        return false;
    speeds[n] = 0;
    --count;
    return true;
}

int TZM23Address::ReplaceAddress(int from, int n)
{
    if (from < kLowest || from > kHighest || !speeds[from])
        return AddAddress(n);
    if (n != from) {
        if (!mayReplaceWith(n, n >= kLowest && n <= kHighest && speeds[n], kZM23Caption, zm::MsgError))
            return 0;
        speeds[n] = speeds[from];
        speeds[from] = 0;
    }
    return RowOfAddress(n);
}

void TZM23Address::Restore(const std::array<unsigned char, 256> &table)
{
    Clear();
    speeds = table;
    speeds[0] = speeds[255] = 0;
    count = 0;
    for (int n = kLowest; n <= kHighest; ++n)
        count += speeds[n] ? 1 : 0;
    Q_EMIT textTaken();
}

int TZM23Address::SpeedOf(int n) const
{
    if (n < kLowest || n > kHighest || !speeds[n])
        return -1;
    return speeds[n] - 1;
}

bool TZM23Address::SetSpeed(int n, int code)
{
    if (n < kLowest || n > kHighest || !speeds[n])
        return false;
    speeds[n] = static_cast<unsigned char>(code + 1);
    return true;
}

QByteArray TZM23Address::GetCommand() const
{
    if (count == 0)
        return QByteArrayLiteral("A0 ");
    QByteArray out;
    for (int n = kLowest; n <= kHighest; ++n) {
        if (speeds[n])
            out += 'A' + number(n) + ':' + number(speeds[n] - 1) + ' ';
    }
    return out;
}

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
        if (digits == 0)
            continue;
        const bool inRange = value >= kLowest && value <= kHighest;
        if (inRange && !speeds[value] && count < maxCount) {
            speeds[value] = 1;
            ++count;
        }
        if (i + 1 < len && text[i] == ':' && isDigit(text[i + 1])) {
            if (inRange && speeds[value])
                speeds[value] = static_cast<unsigned char>(text[i + 1] - '0' + 1);
            i += 2;
        }
    }
    Q_EMIT textTaken();
}
