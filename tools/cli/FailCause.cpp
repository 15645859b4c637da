// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailCause.h"

#include "CliSession.h"
#include "CliText.h"
#include "ExitCodes.h"

#include "core/Cp1251.h"

namespace zmcli {
namespace {

// Reduces a failed run to one JSON cause and later words that cause for people. failCause tests
// from the most specific evidence to the bare exit code, and the first match wins. causeText works
// from the JSON object alone, so the kind strings and key names must agree between the two
// functions.
QString commandText(const QByteArray &command)
{
    // "AT*R2\r\n" as the operator would type it.
    return zm::fromCp1251(command).trimmed();
}

// Gives an empty string for a key that is absent or does not hold a string, so callers test for
// emptiness. The numbers, count and seconds, have to be read from the cause directly.
QString field(const QJsonObject &cause, const char *name)
{
    return cause.value(QLatin1String(name)).toString();
}

// "*R Скорость обмена по радиоканалу", or the letters alone.
QString settingText(const QJsonObject &cause)
{
    const QString letters = field(cause, "setting");
    const QString caption = field(cause, "caption");
    return caption.isEmpty() ? letters : letters + QLatin1Char(' ') + caption;
}

} // namespace

QJsonObject plainCause(const QString &kind)
{
    QJsonObject o;
    o.insert(QStringLiteral("kind"), kind);
    return o;
}

// The session may be null, so each test on it checks the pointer first; then only the differences
// and the exit code decide. The order matters: a run with a command given up is named by that
// command even if differences were found as well.
QJsonObject failCause(int exitCode, const CliSession *session, const QList<zm::Difference> &differences)
{
    if (exitCode == ExitDone)
        return QJsonObject();
    if (session && session->givenUp()) {
        const zm::Outcome &o = *session->givenUp();
        // An empty reply, or exactly this text in Windows-1251, counts as no answer. Any other
        // reply is taken as the modem's refusal and is quoted in the cause.
        const bool unanswered = o.reply == zm::cp1251("Модем не отвечает на команду") || o.reply.isEmpty();
        QJsonObject c =
            plainCause(unanswered ? QStringLiteral("command-unanswered") : QStringLiteral("command-refused"));
        c.insert(QStringLiteral("command"), commandText(o.command));
        // Line breaks around and inside the reply collapse to single spaces: "\r\nERROR\r\n"
        // becomes "ERROR".
        if (!unanswered)
            c.insert(QStringLiteral("reply"), zm::fromCp1251(o.reply).simplified());
        if (!o.setting.isEmpty()) {
            c.insert(QStringLiteral("setting"), QString::fromLatin1(o.setting));
            c.insert(QStringLiteral("caption"), session->tableCaption(o.setting));
        }
        return c;
    }
    if (session && !session->unsupportedModel().isEmpty()) {
        QJsonObject c = plainCause(QStringLiteral("unsupported-model"));
        c.insert(QStringLiteral("model"), zm::fromCp1251(session->unsupportedModel()));
        return c;
    }
    if (session && session->otherModel()) {
        QJsonObject c = plainCause(QStringLiteral("other-model"));
        c.insert(QStringLiteral("model"), QString::fromLatin1(session->identity().model));
        c.insert(QStringLiteral("expected"), zm::fromCp1251(session->fileModel()));
        return c;
    }
    if (session && !session->refusedValues().isEmpty()) {
        // Only the first refused value is named, however many there are.
        const SettingIssue &issue = session->refusedValues().constFirst();
        QJsonObject c = plainCause(QStringLiteral("unknown-value"));
        c.insert(QStringLiteral("setting"), QString::fromLatin1(issue.letters));
        c.insert(QStringLiteral("caption"), session->tableCaption(issue.letters));
        c.insert(QStringLiteral("value"), QString::number(issue.value));
        c.insert(QStringLiteral("model"), QString::fromLatin1(session->identity().model));
        return c;
    }
    if (!differences.isEmpty()) {
        const zm::Difference &d = differences.constFirst();
        QJsonObject c = plainCause(QStringLiteral("different"));
        if (!d.letters.isEmpty())
            c.insert(QStringLiteral("setting"), QString::fromLatin1(d.letters));
        c.insert(QStringLiteral("caption"), d.caption);
        // Side b is given as the value found and side a as the one expected, so the differences
        // must have been made with the expected settings first. A side that is absent or has no
        // text leaves its key out.
        if (d.b && !d.b->text.isEmpty())
            c.insert(QStringLiteral("value"), d.b->text);
        if (d.a && !d.a->text.isEmpty())
            c.insert(QStringLiteral("expected"), d.a->text);
        c.insert(QStringLiteral("difference"), zm::describeDifference(d));
        // Counts the first difference too, which is why causeText subtracts one.
        c.insert(QStringLiteral("count"), differences.size());
        return c;
    }
    // Nothing more specific is known here, so the exit code picks the kind, and the session's
    // flags only tell a modem or port lost on the way from one that was never reached.
    switch (exitCode) {
    case ExitNoModem:
        return plainCause(session && session->modemLost() ? QStringLiteral("modem-lost")
                                                          : QStringLiteral("no-answer"));
    case ExitPortError:
        return plainCause(session && session->portLost() ? QStringLiteral("port-lost")
                                                         : QStringLiteral("port-error"));
    case ExitFileError:
        return plainCause(QStringLiteral("file-error"));
    case ExitInterrupted:
        return plainCause(QStringLiteral("interrupted"));
    // Takes ExitCommandFailed with no details. The cause then has no command key, and causeText
    // words it as "a command was given up".
    default:
        return plainCause(QStringLiteral("command-unanswered"));
    }
}

QString causeText(const QJsonObject &cause)
{
    const QString kind = field(cause, "kind");
    QString what = field(cause, "command");
    // The setting is added only behind a known command, as in "AT*R2 (*R caption)". Kinds without
    // a command leave this text empty and word the setting themselves.
    if (const QString setting = settingText(cause); !setting.isEmpty() && !what.isEmpty())
        what += QStringLiteral(" (%1)").arg(setting);
    if (kind == QStringLiteral("command-refused"))
        return Cli::tr("%1 refused three times, reply \"%2\"").arg(what, field(cause, "reply"));
    if (kind == QStringLiteral("command-unanswered"))
        return what.isEmpty() ? Cli::tr("a command was given up")
                              : Cli::tr("%1 unanswered three times").arg(what);
    if (kind == QStringLiteral("different")) {
        const int count = cause.value(QStringLiteral("count")).toInt();
        // With a count of 3 this reads as the first difference "(and 2 more)".
        return count > 1 ? Cli::tr("%1 (and %2 more)").arg(field(cause, "difference")).arg(count - 1)
                         : field(cause, "difference");
    }
    if (kind == QStringLiteral("unknown-value"))
        return Cli::tr("%1: value %2 unknown to the %3")
            .arg(settingText(cause), field(cause, "value"), field(cause, "model"));
    if (kind == QStringLiteral("other-model"))
        return Cli::tr("model %1 found, the file is for %2")
            .arg(field(cause, "model"), field(cause, "expected"));
    if (kind == QStringLiteral("unsupported-model"))
        return Cli::tr("unsupported model %1 found").arg(field(cause, "model"));
    // failCause does not yield this kind; a cause that has it needs the version found in value,
    // where empty shows as "(none)", and the required one in expected.
    if (kind == QStringLiteral("version"))
        return Cli::tr("firmware %1 found, %2 required")
            .arg(field(cause, "value").isEmpty() ? Cli::tr("(none)") : field(cause, "value"),
                 field(cause, "expected"));
    // failCause does not set seconds either, so its own causes get the general wording unless the
    // caller inserts the number.
    if (kind == QStringLiteral("no-answer"))
        return cause.contains(QStringLiteral("seconds"))
                   ? Cli::tr("no answer within %1 s").arg(cause.value(QStringLiteral("seconds")).toDouble())
                   : Cli::tr("no modem answered");
    if (kind == QStringLiteral("modem-lost"))
        return Cli::tr("the modem stopped answering");
    if (kind == QStringLiteral("port-lost"))
        return Cli::tr("the port was lost");
    if (kind == QStringLiteral("port-error"))
        return Cli::tr("the port could not be used");
    if (kind == QStringLiteral("file-error"))
        return Cli::tr("the file could not be used");
    if (kind == QStringLiteral("interrupted"))
        return Cli::tr("interrupted by a signal");
    // Reached by every kind not named above, and by the empty object failCause returns for
    // ExitDone, so a successful run's cause must not be worded here.
    return Cli::tr("zmconf-cli for this port ended abnormally");
}

} // namespace zmcli
