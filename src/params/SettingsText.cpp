// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/SettingsText.h"

#include "core/AtolValue.h"
#include "core/Cp1251.h"
#include "params/ParamSet.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace {

// Compares bytes directly, so the result does not depend on the locale, and Windows-1251 letters,
// negative where char is signed, are simply not digits.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A value the scan reads whole: 1 to 7 digits, ended within the text.
bool wholeNumber(const char *data, const zm::ValueSpot &spot)
{
    // A number that runs into the end of the text may have been cut: "1" could be the start of
    // "12". It counts as whole only when something follows it.
    if (!spot.found || !spot.terminated)
        return false;
    const unsigned run = spot.valueEnd - spot.valueStart;
    if (run == 0 || run > unsigned(zm::kValueFieldSize))
        return false;
    for (unsigned i = spot.valueStart; i < spot.valueEnd; ++i) {
        if (!isDigit(data[i]))
            return false;
    }
    return true;
}

// The text up to its first zero byte, as the address lists read it.
unsigned textLength(const char *data, unsigned length)
{
    // Never goes past length, so a text without a zero byte is used in full.
    unsigned n = 0;
    while (n < length && data[n] != '\0')
        ++n;
    return n;
}

int lineOf(const char *data, unsigned offset)
{
    int line = 1;
    for (unsigned i = 0; i < offset; ++i) {
        if (data[i] == '\n')
            ++line;
    }
    return line;
}

// Any name but "ZM-23" is treated as a ZM-21, the same split BuildModel makes.
bool zm23(const ParamSet &params)
{
    return params.ModemType == "ZM-23";
}

// ZM-21: the list runs from the first "*A" to a "*" or the end of the text;
// it is whole when a CR or "*" comes after "*A" before the text ends.
bool zm21ListComplete(const char *data, unsigned length)
{
    const unsigned n = textLength(data, length);
    for (unsigned i = 0; i + 1 < n; ++i) {
        if (data[i] != '*' || data[i + 1] != 'A')
            continue;
        // "*A5,7\r" passes and "*A5,7" does not. The first "*A" settles the answer: a second one
        // would bring a "*" and so would already have ended this list.
        for (unsigned j = i + 2; j < n; ++j) {
            if (data[j] == '\r' || data[j] == '*')
                return true;
        }
        return false;
    }
    return false;
}

// ZM-23: the list is the line after the settings; it is whole when the
// settings' line and the list's line both end with a CR within the text and
// no "A" (which the list reads as an entry) comes after that.
bool zm23ListComplete(const char *data, unsigned length, unsigned settingsEnd)
{
    const unsigned n = textLength(data, length);
    unsigned crs = 0;
    // Starts just past the last setting's value. The first CR met ends the settings' line and the
    // second ends the list's line, so with "T0\rA5\r" the loop stops right after the final CR.
    unsigned i = settingsEnd;
    for (; i < n && crs < 2; ++i) {
        if (data[i] == '\r')
            ++crs;
    }
    if (crs < 2)
        return false;
    for (; i < n; ++i) {
        if (data[i] == 'A')
            return false;
    }
    return true;
}

// Builds the report and leaves the parameter as it is. The caption is translated here with the
// context the tables were marked with.
SettingIssue unknownValue(const TModemParam &param, const char *data, const zm::ValueSpot &spot)
{
    SettingIssue issue;
    issue.kind = SettingIssue::UnknownValue;
    issue.letters = param.letters;
    issue.caption = QCoreApplication::translate("zm::params", param.description);
    issue.value = zm::ValueAt(data, spot);
    issue.line = lineOf(data, spot.letterAt);
    return issue;
}

// Gives the caption with the letters in brackets, as in "Контроль ошибок (*E)".
QString settingName(const SettingIssue &issue)
{
    return issue.caption + QStringLiteral(" (") + zm::fromCp1251(issue.letters) + QLatin1Char(')');
}

} // namespace

// Changes nothing, so a text can be tested before ApplySettingsList touches any parameter. Null
// data or a set without an address list counts as not complete.
bool SettingsListComplete(const ParamSet &params, const char *data, unsigned length)
{
    if (data == nullptr || !params.AddressParam)
        return false;
    unsigned settingsEnd = 0;
    for (const auto &param : params.ModemParams) {
        if (!param)
            continue;
        // The list has one letter before each value, so "*B" is looked up by its second character.
        const zm::ValueSpot spot = zm::LocateValue(data, &length, param->letters[1]);
        if (!wholeNumber(data, spot))
            return false;
        // The settings may stand in another order than the slots, so the furthest value end is
        // kept; the ZM-23 check counts its line ends from there.
        settingsEnd = std::max(settingsEnd, spot.valueEnd);
    }
    return zm23(params) ? zm23ListComplete(data, length, settingsEnd) : zm21ListComplete(data, length);
}

// Expects a text that SettingsListComplete has accepted: spot.found is not consulted here, and no
// Missing issue is ever made.
SettingIssues ApplySettingsList(ParamSet &params, const char *data, unsigned length)
{
    SettingIssues issues;
    for (auto &param : params.ModemParams) {
        if (!param)
            continue;
        const zm::ValueSpot spot = zm::LocateValue(data, &length, param->letters[1]);
        const int code = zm::ValueAt(data, spot);
        // Asked first because SelectByCode ignores an unknown code without telling. Radio speed
        // code 4, for example, sets 9600 on a ZM-23, but a ZM-21 has codes 0 to 2, so there it is
        // returned as an issue.
        if (param->AcceptsCode(code))
            param->SelectByCode(code);
        else
            issues.append(unknownValue(*param, data, spot));
    }
    // The address list is read even when some values were turned down.
    if (params.AddressParam)
        params.AddressParam->ParseText(data, &length);
    return issues;
}

// Unlike ApplySettingsList, this accepts a partial text: each setting found is applied on its own,
// and the rest are reported in slot order with the address list last.
SettingIssues ApplyConfigText(ParamSet &params, const char *data, unsigned length)
{
    SettingIssues issues;
    for (auto &param : params.ModemParams) {
        if (!param)
            continue;
        const zm::ValueSpot spot = zm::LocateKeyedValue(data, length, param->letters);
        // Searches for both command letters, such as "*B", not the single letter the modem's list
        // uses.
        if (!spot.found) {
            SettingIssue missing;
            missing.kind = SettingIssue::Missing;
            missing.letters = param->letters;
            missing.caption = QCoreApplication::translate("zm::params", param->description);
            issues.append(missing);
            // There is no number to read, so the parameter is neither asked nor changed.
            continue;
        }
        const int code = zm::ValueAt(data, spot);
        if (param->AcceptsCode(code))
            param->SelectByCode(code);
        else
            issues.append(unknownValue(*param, data, spot));
    }
    if (!params.AddressParam)
        return issues;
    // A list the file does not hold at all keeps the one shown; the ZM-23
    // list would otherwise be emptied for want of an "A".
    const unsigned n = textLength(data, length);
    // The view copies nothing and stops at the first zero byte, so an "A" beyond it does not count
    // as a list.
    const QByteArrayView text(data, n);
    const bool holdsList = zm23(params) ? text.contains('A') : text.contains("*A");
    if (holdsList) {
        params.AddressParam->ParseText(data, &length);
    } else {
        SettingIssue missing;
        missing.kind = SettingIssue::Missing;
        missing.letters = params.AddressParam->letters;
        missing.caption = QCoreApplication::translate("zm::params", params.AddressParam->listName);
        issues.append(missing);
    }
    return issues;
}

// Missing settings alone give false, and so does an empty list.
bool HasUnknownValue(const SettingIssues &issues)
{
    for (const SettingIssue &issue : issues) {
        if (issue.kind == SettingIssue::UnknownValue)
            return true;
    }
    return false;
}

// Takes both kinds of issue and keeps their order.
QList<QByteArray> IssueLetters(const SettingIssues &issues)
{
    QList<QByteArray> letters;
    for (const SettingIssue &issue : issues)
        letters.append(issue.letters);
    return letters;
}

// Skips missing settings, which DescribeMissing reports. The heading and the closing sentence come
// out even when no value is unknown, so HasUnknownValue should be asked first.
QString DescribeUnknownValues(const SettingIssues &issues, const QByteArray &model, bool fromModem,
                              const QString &file)
{
    QStringList lines;
    for (const SettingIssue &issue : issues) {
        if (issue.kind != SettingIssue::UnknownValue)
            continue;
        // From a file an entry reads like "Скорость обмена по радиоканалу (*R): 4, строка 2"; from
        // the modem it ends after the number, as there is no file to look the line up in.
        QString line = settingName(issue) + QStringLiteral(": ") + QString::number(issue.value);
        if (!fromModem)
            line +=
                QCoreApplication::translate("zm::SettingsText", ", строка ") + QString::number(issue.line);
        lines << line;
    }
    // The file name is used only in the file wording; for the modem it can stay empty.
    const QString where = fromModem
                              ? QCoreApplication::translate("zm::SettingsText", "Модем сообщил значения")
                              : QCoreApplication::translate("zm::SettingsText", "В файле ") + file +
                                    QCoreApplication::translate("zm::SettingsText", " есть значения");
    return where + QCoreApplication::translate("zm::SettingsText", ", которых нет у модели ") +
           zm::fromCp1251(model) + QStringLiteral(":\n\n") + lines.join(QLatin1Char('\n')) +
           QCoreApplication::translate("zm::SettingsText", "\n\nЭти параметры сохранили прежние значения.");
}

// Speaks of a file only, because ApplyConfigText is what produces Missing issues. Unknown values
// in the same list are passed over.
QString DescribeMissing(const SettingIssues &issues, const QString &file)
{
    QStringList lines;
    for (const SettingIssue &issue : issues) {
        if (issue.kind == SettingIssue::Missing)
            lines << settingName(issue);
    }
    return QCoreApplication::translate("zm::SettingsText", "В файле ") + file +
           QCoreApplication::translate("zm::SettingsText", " нет параметров:\n\n") +
           lines.join(QLatin1Char('\n')) +
           QCoreApplication::translate("zm::SettingsText", "\n\nОни сохранили прежние значения.");
}
