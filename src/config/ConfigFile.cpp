// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/ConfigFile.h"

#include "core/AtolValue.h"
#include "core/Cp1251.h"
#include "core/Prompter.h"
#include "params/ParamSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kZM21 = QByteArrayLiteral("ZM-21");
const QByteArray kZM23 = QByteArrayLiteral("ZM-23");

class FdCloser {
public:
    explicit FdCloser(int fd)
        : m_fd(fd)
    {
    }
    ~FdCloser() { ::close(m_fd); }
    FdCloser(const FdCloser &) = delete;
    FdCloser &operator=(const FdCloser &) = delete;

private:
    int m_fd;
};

void tell(zm::IPrompter *prompter, const QString &text, int type)
{
    if (prompter)
        prompter->message(text, QCoreApplication::translate("zm::ConfigFile", "Ошибка!"), type);
}

void tellOpenError(zm::IPrompter *prompter)
{
    tell(prompter, QCoreApplication::translate("zm::ConfigFile", "Ошибка открытия файла конфигурации"),
         zm::MsgError);
}

// Reads up to size bytes; false on a read error.
bool readUpTo(int fd, qint64 size, QByteArray &data)
{
    data.resize(size);
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data.data() + got, static_cast<size_t>(size - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += n;
    }
    data.truncate(got);
    return true;
}

// Deletes the empty file only if the name still leads to the file we measured.
void removeIfSame(const QByteArray &nativePath, const struct stat &measured)
{
    struct stat now {};
    if (::lstat(nativePath.constData(), &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == measured.st_dev &&
        now.st_ino == measured.st_ino)
        ::unlink(nativePath.constData());
}

zm::SaveFailure::Kind notAFile(mode_t mode)
{
    using Kind = zm::SaveFailure::Kind;
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISFIFO(mode))
        return Kind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Kind::Device;
    if (S_ISSOCK(mode))
        return Kind::Socket;
    return Kind::NotRegular;
}

} // namespace

QByteArray ConfigFileText(const ParamSet &params)
{
    QByteArray text = params.ModemType + "\r\n";
    for (const auto &param : params.ModemParams) {
        if (!param)
            continue;
        text += '#' + zm::cp1251(param->description) + ": " + param->GetValueText() + "\r\n";
        text += param->GetCommand() + "\r\n";
    }
    if (params.AddressParam) {
        text += zm::cp1251(params.AddressParam->listName) + ":\r\n";
        text += params.AddressParam->GetCommand();
    }
    return text;
}

namespace zm {

QString saveFailureText(const SaveFailure &failure)
{
    switch (failure.kind) {
    case SaveFailure::Kind::Folder:
        return QCoreApplication::translate("zm::ConfigFile", "Это папка, а не файл.");
    case SaveFailure::Kind::Fifo:
        return QCoreApplication::translate("zm::ConfigFile", "Это именованный канал (FIFO), а не файл.");
    case SaveFailure::Kind::Device:
        return QCoreApplication::translate("zm::ConfigFile", "Это файл устройства, а не обычный файл.");
    case SaveFailure::Kind::Socket:
        return QCoreApplication::translate("zm::ConfigFile", "Это сокет, а не файл.");
    case SaveFailure::Kind::NotRegular:
        return QCoreApplication::translate("zm::ConfigFile", "Это не обычный файл.");
    case SaveFailure::Kind::System:
        return failure.systemError;
    case SaveFailure::Kind::None:
        break;
    }
    return QString();
}

} // namespace zm

bool SaveConfigFile(const QString &path, const ParamSet &params, zm::SaveFailure *failure)
{
    auto fail = [failure](zm::SaveFailure::Kind kind, const QString &systemError = QString()) {
        if (failure)
            *failure = {kind, systemError};
        return false;
    };
    using Kind = zm::SaveFailure::Kind;
    // QSaveFile would rename its temporary file over a device node or FIFO,
    // replacing it; a configuration never belongs there.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return fail(notAFile(info.st_mode));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(Kind::System, file.errorString());
    // A short write (disk full) in the final flush goes unnoticed by commit();
    // without this check the truncated text would replace the old file.
    const QByteArray text = ConfigFileText(params);
    if (file.write(text) != text.size() || !file.flush()) {
        const QString why = file.errorString();
        file.cancelWriting();
        file.commit();
        return fail(Kind::System, why);
    }
    if (!file.commit())
        return fail(Kind::System, file.errorString());
    return true;
}

bool LoadConfigFile(const QString &path, ParamSet &params, bool commandMode, zm::IPrompter *prompter,
                    ConfigLoad *load)
{
    const QByteArray nativePath = QFile::encodeName(path);
    // Non-blocking, so that a FIFO without a writer cannot stall the window.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        tellOpenError(prompter);
        return false;
    }
    QByteArray data;
    {
        FdCloser closer(fd);
        struct stat info {};
        if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || info.st_size > kMaxConfigFileSize) {
            tellOpenError(prompter);
            return false;
        }
        // Devices and FIFOs report size 0 as well: never read them, never delete them.
        if (info.st_size == 0) {
            tell(prompter, QCoreApplication::translate("zm::ConfigFile", "Файл пустой"), zm::MsgPlain);
            if (S_ISREG(info.st_mode) && !(load && load->keepEmptyFile))
                removeIfSame(nativePath, info);
            return false;
        }
        if (!readUpTo(fd, info.st_size, data)) {
            tellOpenError(prompter);
            return false;
        }
    }

    QByteArray fileModel;
    if (data.contains(kZM21))
        fileModel = kZM21;
    else if (data.contains(kZM23))
        fileModel = kZM23;

    if (commandMode && fileModel != params.ModemType) {
        // Both models, on a line of their own.
        const QString fileSide = fileModel.isEmpty()
                                     ? QCoreApplication::translate("zm::ConfigFile", "модель не указана")
                                     : QString::fromLatin1(fileModel);
        tell(prompter,
             QCoreApplication::translate("zm::ConfigFile", "Файл конфигурации другого модема") +
                 QStringLiteral("\n\n") +
                 QCoreApplication::translate("zm::ConfigFile", "Файл: %1, модем: %2")
                     .arg(fileSide, QString::fromLatin1(params.ModemType)),
             zm::MsgError);
        return false;
    }
    if (fileModel != params.ModemType) {
        if (fileModel.isEmpty()) {
            tell(prompter, QCoreApplication::translate("zm::ConfigFile", "Неизвестный файл конфигурации"),
                 zm::MsgPlain);
            return false;
        }
        BuildModel(params, fileModel);
    }

    const SettingIssues issues =
        ApplyConfigText(params, data.constData(), static_cast<unsigned>(data.size()));
    const QString shownPath = QDir::toNativeSeparators(path);
    if (HasUnknownValue(issues)) {
        QString text = DescribeUnknownValues(issues, params.ModemType, false, shownPath);
        if (issues.size() > 1 && std::any_of(issues.begin(), issues.end(), [](const SettingIssue &issue) {
                return issue.kind == SettingIssue::Missing;
            }))
            text += QStringLiteral("\n\n") + DescribeMissing(issues, shownPath);
        tell(prompter, text, zm::MsgError);
    } else if (!issues.isEmpty() && prompter) {
        prompter->message(DescribeMissing(issues, shownPath),
                          QCoreApplication::translate("zm::ConfigFile", "Внимание!"), zm::MsgPlain);
    }
    if (load)
        load->issues = issues;
    return true;
}
