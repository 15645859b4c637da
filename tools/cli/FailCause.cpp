// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailCause.h"

#include "CliSession.h"
#include "CliText.h"
#include "ExitCodes.h"

#include "core/Cp1251.h"

namespace zmcli {
namespace {

QString commandText(const QByteArray &command)
{
    // "AT*R2\r\n" as the operator would type it.
    return zm::fromCp1251(command).trimmed();
}

QString settingText(const QByteArray &letters, const QString &caption)
{
    if (letters.isEmpty())
        return QString();
    return caption.isEmpty() ? QString::fromLatin1(letters)
                             : QString::fromLatin1(letters) + QLatin1Char(' ') + caption;
}

} // namespace

QJsonObject plainCause(const QString &kind, const QString &text)
{
    QJsonObject o;
    o.insert(QStringLiteral("kind"), kind);
    o.insert(QStringLiteral("text"), text);
    return o;
}

QJsonObject failCause(int exitCode, const CliSession *session, const QList<zm::Difference> &differences)
{
    if (exitCode == ExitDone)
        return QJsonObject();
    if (session && session->givenUp()) {
        const zm::Outcome &o = *session->givenUp();
        const bool unanswered = o.reply == zm::cp1251("Модем не отвечает на команду") || o.reply.isEmpty();
        QJsonObject c;
        c.insert(QStringLiteral("kind"),
                 unanswered ? QStringLiteral("command-unanswered") : QStringLiteral("command-refused"));
        c.insert(QStringLiteral("command"), commandText(o.command));
        if (!unanswered)
            c.insert(QStringLiteral("reply"), zm::fromCp1251(o.reply).trimmed());
        if (!o.setting.isEmpty()) {
            c.insert(QStringLiteral("setting"), QString::fromLatin1(o.setting));
            c.insert(QStringLiteral("caption"), o.settingCaption);
        }
        QString what = commandText(o.command);
        if (const QString setting = settingText(o.setting, o.settingCaption); !setting.isEmpty())
            what += QStringLiteral(" (%1)").arg(setting);
        c.insert(QStringLiteral("text"), unanswered ? Cli::tr("%1 unanswered three times").arg(what)
                                                    : Cli::tr("%1 refused three times, reply \"%2\"")
                                                          .arg(what, zm::fromCp1251(o.reply).simplified()));
        return c;
    }
    if (session && !session->unsupportedModel().isEmpty()) {
        QJsonObject c = plainCause(
            QStringLiteral("unsupported-model"),
            Cli::tr("unsupported model %1 found").arg(zm::fromCp1251(session->unsupportedModel())));
        c.insert(QStringLiteral("model"), zm::fromCp1251(session->unsupportedModel()));
        return c;
    }
    if (session && session->otherModel()) {
        const QString modem = QString::fromLatin1(session->identity().model);
        QJsonObject c = plainCause(
            QStringLiteral("other-model"),
            Cli::tr("model %1 found, the file is for %2").arg(modem, zm::fromCp1251(session->fileModel())));
        c.insert(QStringLiteral("model"), modem);
        c.insert(QStringLiteral("expected"), zm::fromCp1251(session->fileModel()));
        return c;
    }
    if (session && !session->refusedValues().isEmpty()) {
        const SettingIssue &issue = session->refusedValues().constFirst();
        QJsonObject c = plainCause(QStringLiteral("unknown-value"),
                                   Cli::tr("%1: value %2 unknown to the %3")
                                       .arg(settingText(issue.letters, issue.caption))
                                       .arg(issue.value)
                                       .arg(QString::fromLatin1(session->identity().model)));
        c.insert(QStringLiteral("setting"), QString::fromLatin1(issue.letters));
        c.insert(QStringLiteral("caption"), issue.caption);
        c.insert(QStringLiteral("value"), QString::number(issue.value));
        return c;
    }
    if (!differences.isEmpty()) {
        const zm::Difference &d = differences.constFirst();
        QJsonObject c = plainCause(
            QStringLiteral("different"),
            differences.size() == 1
                ? zm::describeDifference(d)
                : Cli::tr("%1 (and %2 more)").arg(zm::describeDifference(d)).arg(differences.size() - 1));
        if (!d.letters.isEmpty())
            c.insert(QStringLiteral("setting"), QString::fromLatin1(d.letters));
        c.insert(QStringLiteral("caption"), d.caption);
        if (d.b && !d.b->text.isEmpty())
            c.insert(QStringLiteral("value"), d.b->text);
        if (d.a && !d.a->text.isEmpty())
            c.insert(QStringLiteral("expected"), d.a->text);
        return c;
    }
    switch (exitCode) {
    case ExitNoModem:
        if (session && session->modemLost())
            return plainCause(QStringLiteral("modem-lost"), Cli::tr("the modem stopped answering"));
        return plainCause(QStringLiteral("no-answer"), Cli::tr("no modem answered"));
    case ExitPortError:
        if (session && session->portLost())
            return plainCause(QStringLiteral("port-lost"), Cli::tr("the port was lost"));
        return plainCause(QStringLiteral("port-error"), Cli::tr("the port could not be used"));
    case ExitFileError:
        return plainCause(QStringLiteral("file-error"), Cli::tr("the file could not be used"));
    case ExitInterrupted:
        return plainCause(QStringLiteral("interrupted"), Cli::tr("interrupted by a signal"));
    default:
        return plainCause(QStringLiteral("command-unanswered"), Cli::tr("a command was given up"));
    }
}

} // namespace zmcli
