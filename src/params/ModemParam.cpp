// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/ModemParam.h"

// The base keeps the table and string pointers without copying what they point to, and answers
// neutrally: until a kind overrides these operations, selections are ignored, no code is accepted
// and the command lacks its letters.
TModemParam::TModemParam(const char *description, const char *letters, const ParamValue *values,
                         int defaultIndex, int count)
    : description(description)
    , letters(letters)
    , values(values)
    , defaultIndex(defaultIndex)
    , count(count)
    , index(defaultIndex)
{
}

TModemParam::~TModemParam() = default;

void TModemParam::SelectByText(const QByteArray &)
{
}

QByteArray TModemParam::GetValueText() const
{
    return QByteArray();
}

void TModemParam::SelectByCode(int)
{
}

bool TModemParam::AcceptsCode(int) const
{
    return false;
}

QByteArray TModemParam::GetCommand() const
{
    return QByteArrayLiteral("0");
}

int TModemParam::GetCode() const
{
    return 0;
}
