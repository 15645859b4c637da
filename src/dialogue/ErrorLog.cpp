// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogue/ErrorLog.h"

#include "core/Cp1251.h"
#include "core/SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace zm {
namespace {

// Builds one error record as CP1251 bytes, stamps it with local time and appends it to a log file.
// The entry is assembled with bare line feeds and converted in a single final pass.
const QByteArray kRule(51, '-');

QByteArray makerLine()
{
    return QByteArray("zmconf ") + ZM_VERSION + ", " + ZM_HOMEPAGE;
}

QByteArray contactLine()
{
    return cp1251("Сообщения об ошибках: ") + ZM_HOMEPAGE + "/issues";
}

} // namespace

QByteArray errorLogEntry(const QByteArray &timestamp, const QByteArray &modemInfo, const QByteArray &command,
                         const QByteArray &reply)
{
    QByteArray text;
    text += kRule + '\n';
    text += timestamp + '\n';
    text += cp1251("Информация о модеме:\n");
    text += modemInfo;
    text += cp1251("\nОшибка выполнения команды:\n");
    // No line feed is added here: the next label starts a new line only if the command ends with
    // its own, as "AT...\r\n" does.
    text += command;
    text += cp1251("Ответ:\n");
    text += reply;
    text += '\n' + makerLine();
    text += '\n' + contactLine() + '\n';
    text += kRule + '\n';

    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

QByteArray errorLogTimestamp()
{
    const QLocale locale = QLocale::system();
    // Read once, so date and time cannot fall on different sides of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    return toCp1251(locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral("  ") +
                    locale.toString(now.time(), QLocale::LongFormat));
}

bool appendToErrorLog(const QString &path, const QByteArray &entry)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeFileSafely(path, entry, FileWriter::Mode::Append);
}

QString defaultErrorLogPath()
{
    // Qt builds this folder from the application's names, so they must be set before
    // ModemDialogue's constructor stores the path.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/ConfigZM.err");
}

} // namespace zm
