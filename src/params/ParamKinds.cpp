// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/ParamKinds.h"

#include "core/AtolValue.h"
#include "core/Cp1251.h"

#include <cmath>
#include <cstring>

namespace {

// Last match wins; -1 when nothing matches.
int lastIndexOfText(const ParamValue *values, int count, const QByteArray &text)
{
    int found = -1;
    for (int i = 0; i < count; ++i) {
        // Table texts are UTF-8 while the argument is Windows-1251, so each entry is converted
        // before the byte comparison.
        if (zm::cp1251(values[i].text) == text)
            found = i;
    }
    return found;
}

int lastIndexOfCode(const ParamValue *values, int count, int code)
{
    int found = -1;
    for (int i = 0; i < count; ++i) {
        // The result is a position, not a code: in ZM23SpeedUART code 5 gives index 4, because
        // "38400" stands before "57600".
        if (values[i].code == code)
            found = i;
    }
    return found;
}

QByteArray commandText(const char *letters, long long code)
{
    return QByteArray(letters) + QByteArray::number(code);
}

long long boundLL(long long low, long long v, long long high)
{
    // The int limits widen to long long here, so a huge number is clamped before the callers
    // narrow it to int.
    return qBound(low, v, high);
}

// The leading decimal number of a value-table text (as atol reads it).
int leadingNumber(const char *text)
{
    return static_cast<int>(zm::atolBytes(text, static_cast<int>(std::strlen(text))));
}

} // namespace

void TListParam::SelectByText(const QByteArray &text)
{
    const int i = lastIndexOfText(values, count, text);
    if (i >= 0)
        index = i;
}

QByteArray TListParam::GetValueText() const
{
    return zm::cp1251(values[index].text);
}

void TListParam::SelectByCode(int code)
{
    const int i = lastIndexOfCode(values, count, code);
    // An unknown code and the entry already held both end here, without a signal.
    if (i < 0 || i == index)
        return;
    // The value is stored before the signal, so a slot that reads Index() gets the new one.
    index = i;
    Q_EMIT changed();
}

void TListParam::SelectItem(int item)
{
    if (item < 0 || item >= count || item == index)
        return;
    index = item;
    Q_EMIT changed();
}

bool TListParam::AcceptsCode(int code) const
{
    return lastIndexOfCode(values, count, code) >= 0;
}

QByteArray TListParam::GetCommand() const
{
    return commandText(letters, GetCode());
}

int TListParam::GetCode() const
{
    return values[index].code;
}

void TComboBoxParam::ControlChanged(const QByteArray &shownText)
{
    SelectByText(shownText);
}

TExpandComboBoxParam::TExpandComboBoxParam(const char *description, const char *letters,
                                           const ParamValue *values, int defaultIndex, int count,
                                           TComboBoxParam *partner)
    : TComboBoxParam(description, letters, values, defaultIndex, count)
    , partner(partner)
{
}

void TExpandComboBoxParam::ControlChanged(const QByteArray &shownText)
{
    // The base call comes first: the test below needs the index of the item just chosen.
    TComboBoxParam::ControlChanged(shownText);
    // The last condition ends the mutual call between two linked boxes. The partner is a QPointer,
    // so one that has been destroyed reads as null here.
    if (index != 0 || !partner || partner->Index() == 0)
        return;
    // The partner's control goes to its first item, then its own change runs
    // once as the operator's would; it finds this one on its first item.
    TComboBoxParam *other = partner;
    other->SelectItem(0);
    other->ControlChanged(zm::cp1251(other->values[0].text));
}

void TRadioGroupParam::ControlChanged(int itemIndex)
{
    // There is no upper check, so the caller must pass an item below count; values[index] is read
    // with it later.
    if (itemIndex >= 0)
        index = itemIndex;
}

TRadioGroupExpandParam::TRadioGroupExpandParam(const char *description, const char *letters,
                                               const ParamValue *values, int defaultIndex, int count,
                                               int enablingIndex)
    : TRadioGroupParam(description, letters, values, defaultIndex, count)
    , enablingIndex(enablingIndex)
{
}

void TRadioGroupExpandParam::SelectByText(const QByteArray &text)
{
    TRadioGroupParam::SelectByText(text);
    // Raised even when the text matched no entry and the value stayed; a listener gets the outcome
    // from DependentEnabled().
    Q_EMIT enablingChanged();
}

void TRadioGroupExpandParam::SelectByCode(int code)
{
    TRadioGroupParam::SelectByCode(code);
    Q_EMIT enablingChanged();
}

void TRadioGroupExpandParam::ControlChanged(int itemIndex)
{
    TRadioGroupParam::ControlChanged(itemIndex);
    Q_EMIT enablingChanged();
}

void TCheckBoxParam::SelectByText(const QByteArray &text)
{
    // The content is not looked at: an empty but non-null array still ticks the box.
    index = text.isNull() ? 0 : 1;
}

QByteArray TCheckBoxParam::GetValueText() const
{
    return zm::cp1251(values[index].text);
}

void TCheckBoxParam::SelectByCode(int code)
{
    const int before = index;
    if (code == values[0].code)
        index = 0;
    // Not an else: if both entries had the same code, the ticked one would win, in line with the
    // last-match rule.
    if (code == values[1].code)
        index = 1;
    if (index != before)
        Q_EMIT changed();
}

bool TCheckBoxParam::AcceptsCode(int code) const
{
    return code == values[0].code || code == values[1].code;
}

QByteArray TCheckBoxParam::GetCommand() const
{
    return commandText(letters, GetCode());
}

int TCheckBoxParam::GetCode() const
{
    return values[index].code;
}

void TCheckBoxParam::ControlChanged(bool ticked)
{
    index = ticked ? 1 : 0;
}

TSpinEditParam::TSpinEditParam(const char *description, const char *letters, const ParamValue *values,
                               int defaultIndex, int count)
    : TModemParam(description, letters, values, defaultIndex, count)
    , m_minValue(leadingNumber(values[0].text))
    , m_maxValue(leadingNumber(values[1].text))
    , m_shown(defaultIndex)
{
    // Value span over code span: StartUpTime gives (1260 - 0) / (63 - 0) = 20 per code. The two
    // codes must differ, or this divides by zero.
    m_increment = static_cast<int>((m_maxValue - m_minValue) / (values[1].code - values[0].code));
}

// index from a number already held to the range: the steps it holds, plus
// one when the rest is half a step or more and the top is not reached.
void TSpinEditParam::takeNumber(long long held)
{
    // With step 20, held 29 gives index 1 (rest 9), while held 30 gives 1 and then 2, since the
    // rest of 10 is half a step. Steps are counted from zero, not from the lowest value, which
    // suits tables that start at "0" with code 0.
    const double step = m_increment;
    index = static_cast<int>(std::trunc(static_cast<double>(held) / step));
    if (std::fmod(static_cast<double>(held), step) >= step * 0.5 && index < m_maxValue / step)
        ++index;
}

void TSpinEditParam::ControlChanged(const QString &typedText)
{
    bool ok = false;
    // The whole trimmed text has to be a number: "12x" fails, and so does one too large for long
    // long, so both fall to the lowest value rather than the nearest limit.
    long long v = typedText.trimmed().toLongLong(&ok);
    if (!ok)
        v = m_minValue;
    takeNumber(boundLL(m_minValue, v, m_maxValue));
    // Built from the snapped index, so 30 typed at step 20 is shown as 40.
    m_shown = static_cast<int>(boundLL(m_minValue, static_cast<long long>(index) * m_increment, m_maxValue));
    Q_EMIT changed();
}

void TSpinEditParam::SelectByText(const QByteArray &text)
{
    const long v = zm::atolBytes(text.constData(), static_cast<int>(text.size()));
    const long long held = boundLL(m_minValue, v, m_maxValue);
    const int indexBefore = index;
    const int shownBefore = m_shown;
    // The number is shown as given, though the index is rounded: text "30" at step 20 shows 30,
    // while GetCode gives 2 and GetValueText gives "40".
    m_shown = static_cast<int>(held);
    takeNumber(held);
    // Both are compared because different numbers can share an index: 30 and 40 at step 20 are
    // both index 2, yet the control has to be redrawn.
    if (index != indexBefore || m_shown != shownBefore)
        Q_EMIT changed();
}

QByteArray TSpinEditParam::GetValueText() const
{
    return QByteArray::number(static_cast<long long>(index) * m_increment);
}

bool TSpinEditParam::AcceptsCode(int code) const
{
    return code >= values[0].code && code <= values[1].code;
}

void TSpinEditParam::SelectByCode(int code)
{
    // A code beyond the range would be sent back as it came (the control can
    // only show the limit): it is refused instead.
    if (!AcceptsCode(code))
        return;
    // The product is formed in long long, so it cannot overflow int before it is clamped.
    const int shown =
        static_cast<int>(boundLL(m_minValue, static_cast<long long>(code) * m_increment, m_maxValue));
    // An equal code alone is not enough to stop: after text "30" the index is 2 with 30 shown, and
    // taking code 2 must still bring the control to 40.
    if (code == index && shown == m_shown)
        return;
    index = code;
    m_shown = shown;
    Q_EMIT changed();
}

QByteArray TSpinEditParam::GetCommand() const
{
    return commandText(letters, GetCode());
}

int TSpinEditParam::GetCode() const
{
    return index;
}
