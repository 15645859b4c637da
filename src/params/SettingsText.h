// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

class ParamSet;

// Settings taken from a text: the modem's settings list (one letter before
// each value) or a .cfg file (the two command letters before each value).
// Whatever the text holds, no parameter is given a code it could not send
// back: a value the model does not have is left out and reported, and the
// parameter keeps what it had.

// One setting that a text could not give.
struct SettingIssue {
    enum Kind { UnknownValue, Missing };
    Kind kind = UnknownValue;
    QByteArray letters;  // "*K"
    QString caption;     // the setting's name as the operator knows it
    long long value = 0; // UnknownValue: the number the text holds
    int line = 0;        // UnknownValue: the text's line (1-based) it stands on
};
using SettingIssues = QList<SettingIssue>;

// How far a reply to the settings question has come as one settings list.
// The list holds each setting of the current model once, its letter (with or
// without a "*" before it) directly followed by 1 to 7 digits that a blank,
// "*", CR or LF ends; then the address list: ZM-21 "*A" and its "#" entries
// (anywhere among the settings, once), ZM-23 the "A" entries after every
// setting (none at all for an empty list); at the end, maybe, "OK". A
// setting the model's table does not have (another capital letter with its
// digits) is passed over, once and among the settings. Blanks
// and line ends may stand anywhere between, and the modem may repeat the
// command first. Nothing else is read as part of a list: a setting or an
// address list given twice, or anything before the list that is not the
// command's echo, means the text is not one list and cannot be taken.
enum class ListingVerdict {
    Partial,         // a list so far; the rest is still to come
    Whole,           // a whole list, and nothing more can belong to it
    WholeUnlessMore, // ZM-23 without "OK", up to a line end: whole, unless more entries follow
    Unreadable,      // not one list, and no more bytes can make it one
};
// `echo` is the command as sent, without its line ends.
ListingVerdict JudgeSettingsList(const ParamSet &params, const char *data, unsigned length,
                                 QByteArrayView echo = {});

// A complete settings list into the parameters and the address list.
// Values the model does not have are left out and returned.
SettingIssues ApplySettingsList(ParamSet &params, const char *data, unsigned length);

// A .cfg text into the parameters and the address list. Values the model
// does not have are left out and returned, and so are the settings whose
// command letters the text lacks; both keep their previous value.
SettingIssues ApplyConfigText(ParamSet &params, const char *data, unsigned length);

bool HasUnknownValue(const SettingIssues &issues);
// The command letters of every setting an issue names: the settings a
// comparison shows as not there.
QList<QByteArray> IssueLetters(const SettingIssues &issues);

// What the operator is told: every setting by its caption and letters, with
// the value (and, from a file, the line) the model does not have, and where
// it came from: the modem, or the file named.
QString DescribeUnknownValues(const SettingIssues &issues, const QByteArray &model, bool fromModem,
                              const QString &file = QString());
// The settings a file lacked.
QString DescribeMissing(const SettingIssues &issues, const QString &file);
