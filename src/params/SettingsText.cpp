// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/SettingsText.h"

#include "core/AtolValue.h"
#include "core/Cp1251.h"
#include "core/Digits.h"
#include "params/ParamSet.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

using zm::isDigit;

// The text up to its first zero byte, as the address lists read it.
unsigned textLength(const char *data, unsigned length)
{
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

// False also before the first build, when model() is empty, so the callers then take their ZM-21
// branch.
bool zm23(const ParamSet &params)
{
    return params.model() == zm::Model::ZM23;
}

bool isSeparator(char c)
{
    return c == ' ' || c == '\r' || c == '\n';
}

// What may follow a value or an address entry.
bool endsValue(char c)
{
    return isSeparator(c) || c == '*';
}

// Cut means the text ended where more digits could still arrive, Bad means no further byte can
// mend the number, and Good means another byte already ends it.
enum class Run { Cut, Bad, Good };

// 1 to `most` digits from data[*i] on, followed by another byte within the text.
Run digitsAt(const char *data, unsigned length, unsigned *i, unsigned most)
{
    const unsigned start = *i;
    while (*i < length && isDigit(data[*i]))
        ++*i;
    const unsigned run = *i - start;
    // Tested before the end of the text, because more bytes cannot shorten a run. With most = 5,
    // "123456" at the end of the text is Bad, while "12345" there is Cut.
    if (run > most)
        return Run::Bad;
    if (*i == length)
        return Run::Cut;
    return run == 0 ? Run::Bad : Run::Good;
}

// A value or entry just read must end within the text, at a separator;
// nothing when it does and the scan goes on.
std::optional<ListingVerdict> afterToken(Run run, const char *data, unsigned length, unsigned i)
{
    // Good with i at the end happens after a ZM-23 entry such as "A12:3", whose last digit was
    // stepped over singly. This test also has to come first because the next one reads data[i].
    if (run == Run::Cut || (run == Run::Good && i == length))
        return ListingVerdict::Partial;
    if (run == Run::Bad || !endsValue(data[i]))
        return ListingVerdict::Unreadable;
    return std::nullopt;
}

// The most digits the address lists read as one number.
constexpr unsigned kAddressDigits = 5;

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

QString settingName(const SettingIssue &issue)
{
    return issue.caption + QStringLiteral(" (") + zm::fromCp1251(issue.letters) + QLatin1Char(')');
}

} // namespace

// One pass over the text that changes no parameter. It starts afresh on each call, so a reply that
// grows is judged again from its first byte.
ListingVerdict JudgeSettingsList(const ParamSet &params, const char *data, unsigned length,
                                 QByteArrayView echo)
{
    using V = ListingVerdict;
    if (data == nullptr || !params.AddressParam)
        return V::Unreadable;
    const bool secondModel = zm23(params);
    QByteArray letters;
    for (const auto &param : params.ModemParams) {
        // Only the letter is kept, without its "*", since the reply may leave the star out.
        if (param)
            letters += param->letters[1];
    }
    // Takes only letters found in `letters`, each once, so comparing the two sizes is enough to
    // tell whether every setting has come. The order in which they come is not checked.
    QByteArray seen;
    QByteArray others;
    bool listSeen = false;
    unsigned i = 0;
    auto skipSeparators = [&] {
        while (i < length && isSeparator(data[i]))
            ++i;
    };

    skipSeparators();
    if (!echo.isEmpty()) {
        // Compares only as much as both sides have. If the echo is 6 bytes and 4 matching ones
        // have arrived, m is 4 and the verdict is Partial. A text that differs is not an echo, and
        // i stays put so that it is read as the list itself.
        const unsigned m = std::min<unsigned>(length - i, static_cast<unsigned>(echo.size()));
        if (QByteArrayView(data + i, m) == echo.first(m)) {
            i += m;
            if (m < static_cast<unsigned>(echo.size()) || i == length)
                return V::Partial;
            if (!isSeparator(data[i]))
                return V::Unreadable;
        }
    }

    for (;;) {
        skipSeparators();
        if (i == length)
            break;
        const bool star = data[i] == '*';
        // The star is stepped over here, so from now on i stands on the letter whether or not
        // there was one.
        if (star && ++i == length)
            return V::Partial;
        const char c = data[i];
        Run run = Run::Good;
        if (c == 'A' && secondModel) {
            // Every "A" is read as an entry: only after the settings is one
            // part of this list rather than text before it.
            if (seen.size() < letters.size())
                return V::Unreadable;
            ++i;
            run = digitsAt(data, length, &i, kAddressDigits);
            // The part after the colon is optional and exactly one digit long. "A12 " and "A12:3 "
            // pass; in "A12:34" the 4 is left over, and afterToken finds it unreadable.
            if (run == Run::Good && data[i] == ':') {
                ++i;
                if (i == length)
                    return V::Partial;
                if (!isDigit(data[i]))
                    return V::Unreadable;
                ++i;
            }
            // For ZM-23 this also closes the settings: any setting letter after the first entry
            // makes the text unreadable.
            listSeen = true;
        } else if (c == 'A' && star) {
            if (listSeen)
                return V::Unreadable;
            listSeen = true;
            ++i;
            // The entries follow each other without blanks, as in "*A#1#22 ". A bare "*A" skips
            // the loop and is an empty list. A "#" after a blank matches no branch that accepts it
            // and ends as Unreadable.
            while (run == Run::Good && i < length && data[i] == '#') {
                ++i;
                run = digitsAt(data, length, &i, kAddressDigits);
            }
            if (run == Run::Good && i == length)
                return V::Partial;
        } else if (c == 'O' && !star) {
            // The closing "OK": nothing may follow it but line ends.
            if (i + 1 == length)
                return V::Partial;
            if (data[i + 1] != 'K')
                return V::Unreadable;
            // "OK" settles the matter, so a setting still missing here makes the text unreadable,
            // not partial. ZM-23 may lack address entries; ZM-21 must have shown its "*A".
            i += 2;
            skipSeparators();
            if (i != length || seen.size() < letters.size() || !(listSeen || secondModel))
                return V::Unreadable;
            return V::Whole;
        } else if (c >= 'B' && c <= 'Z' && c != 'O' && !letters.contains(c)) {
            // A setting this model's table does not have (a later firmware's):
            // passed over, and still counted once, so that a repeat of it
            // shows text that is not this list's own.
            if (others.contains(c) || (secondModel && listSeen))
                return V::Unreadable;
            others += c;
            ++i;
            run = digitsAt(data, length, &i, unsigned(zm::kValueFieldSize));
        } else {
            // An "A" gets here only for ZM-21 without its star.
            if (c == 'A' || !letters.contains(c) || seen.contains(c) || (secondModel && listSeen))
                return V::Unreadable;
            seen += c;
            ++i;
            run = digitsAt(data, length, &i, unsigned(zm::kValueFieldSize));
        }
        // Every branch that read a setting or an address entry ends here, so the loop goes round
        // again only with i on a separator or a "*".
        if (const std::optional<V> end = afterToken(run, data, length, i))
            return *end;
    }
    // The text ran out without "OK", so whatever is missing may still come.
    if (seen.size() < letters.size())
        return V::Partial;
    // The modem ends its lines: a ZM-23 reply that stops inside one was cut.
    if (secondModel)
        return length > 0 && (data[length - 1] == '\r' || data[length - 1] == '\n') ? V::WholeUnlessMore
                                                                                    : V::Partial;
    return listSeen ? V::Whole : V::Partial;
}

// Relies on a complete list, as JudgeSettingsList finds it: spot.found is not looked at, and no
// issue of kind Missing is made here.
SettingIssues ApplySettingsList(ParamSet &params, const char *data, unsigned length)
{
    SettingIssues issues;
    for (auto &param : params.ModemParams) {
        if (!param)
            continue;
        const zm::ValueSpot spot = zm::LocateValue(data, &length, param->letters[1]);
        const int code = zm::ValueAt(data, spot);
        // The code is tested before it is selected, so a refused one leaves the parameter's
        // present choice alone.
        if (param->AcceptsCode(code))
            param->SelectByCode(code);
        else
            issues.append(unknownValue(*param, data, spot));
    }
    if (params.AddressParam)
        params.AddressParam->ParseText(data, &length);
    return issues;
}

// Settings are applied one by one with nothing rolled back: a file with one refused value still
// changes the others. Issues come in slot order, with the address list last.
SettingIssues ApplyConfigText(ParamSet &params, const char *data, unsigned length)
{
    SettingIssues issues;
    for (auto &param : params.ModemParams) {
        if (!param)
            continue;
        const zm::ValueSpot spot = zm::LocateKeyedValue(data, length, param->letters);
        // An absent setting is told apart from a refused value here, because a .cfg file may lack
        // some.
        if (!spot.found) {
            SettingIssue missing;
            missing.kind = SettingIssue::Missing;
            missing.letters = param->letters;
            missing.caption = QCoreApplication::translate("zm::params", param->description);
            issues.append(missing);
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
    // Ends at the first zero byte, so an "A" beyond it does not count as a list.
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

// Issues that are all Missing give false.
bool HasUnknownValue(const SettingIssues &issues)
{
    for (const SettingIssue &issue : issues) {
        if (issue.kind == SettingIssue::UnknownValue)
            return true;
    }
    return false;
}

QList<QByteArray> IssueLetters(const SettingIssues &issues)
{
    QList<QByteArray> letters;
    for (const SettingIssue &issue : issues)
        letters.append(issue.letters);
    return letters;
}

// Composes the heading even when no issue is an UnknownValue, so HasUnknownValue is the test to
// make first. The file name is used only when fromModem is false.
QString DescribeUnknownValues(const SettingIssues &issues, const QByteArray &model, bool fromModem,
                              const QString &file)
{
    QStringList lines;
    for (const SettingIssue &issue : issues) {
        if (issue.kind != SettingIssue::UnknownValue)
            continue;
        // Gives, for letters "*K" and value 12, the caption followed by " (*K): 12"; for a file
        // the line number is added.
        QString line = settingName(issue) + QStringLiteral(": ") + QString::number(issue.value);
        if (!fromModem)
            line +=
                QCoreApplication::translate("zm::SettingsText", ", строка ") + QString::number(issue.line);
        lines << line;
    }
    const QString where = fromModem
                              ? QCoreApplication::translate("zm::SettingsText", "Модем сообщил значения")
                              : QCoreApplication::translate("zm::SettingsText", "В файле ") + file +
                                    QCoreApplication::translate("zm::SettingsText", " есть значения");
    return where + QCoreApplication::translate("zm::SettingsText", ", которых нет у модели ") +
           zm::fromCp1251(model) + QStringLiteral(":\n\n") + lines.join(QLatin1Char('\n')) +
           QCoreApplication::translate("zm::SettingsText", "\n\nЭти параметры сохранили прежние значения.");
}

// Names the address list too when the file held none, since ApplyConfigText reports it as Missing
// like a setting.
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
