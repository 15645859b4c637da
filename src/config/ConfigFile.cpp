// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/ConfigFile.h"

#include "core/AtolValue.h"
#include "core/Cp1251.h"
#include "core/Prompter.h"
#include "params/ParamSet.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace {

// A null prompter makes this a no-op, so a silent caller learns of a failure only from the
// loader's false. The caption is the error one whatever the type.
void tell(zm::IPrompter *prompter, const QString &text, int type)
{
    if (prompter)
        prompter->message(text, QCoreApplication::translate("zm::ConfigFile", "Ошибка!"), type);
}

} // namespace

QByteArray ConfigFileText(const ParamSet &params)
{
    QByteArray text = params.ModemType() + "\r\n";
    // ModemParams may hold null entries; they are skipped and leave no line in the file.
    for (const auto &param : params.ModemParams) {
        if (!param)
            continue;
        text += '#' + zm::cp1251(param->description) + ": " + param->GetValueText() + "\r\n";
        text += param->GetCommand() + "\r\n";
    }
    if (params.AddressParam) {
        text += zm::cp1251(params.AddressParam->listName) + ":\r\n";
        // The list goes last, and no CR LF is added after its command text.
        text += params.AddressParam->GetCommand();
    }
    return text;
}

bool SaveConfigFile(const QString &path, const ParamSet &params, zm::FileFailure *failure,
                    zm::FileWriter::Mode mode)
{
    return zm::writeFileSafely(path, ConfigFileText(params), mode, failure);
}

bool LoadConfigFile(const QString &path, ParamSet &params, bool commandMode, zm::IPrompter *prompter,
                    ConfigLoad *load)
{
    QByteArray data;
    zm::FileFailure failure;
    if (!zm::readFileSafely(path, kMaxConfigFileSize, &data, &failure)) {
        // A file that is simply not there needs no more words; anything else
        // (a FIFO, a device, a folder, a huge file, no permission) says why.
        QString text = QCoreApplication::translate("zm::ConfigFile", "Ошибка открытия файла конфигурации");
        if (failure.kind != zm::FileFailure::Kind::Missing &&
            failure.kind != zm::FileFailure::Kind::MissingFolder)
            text += QStringLiteral("\n\n") + zm::fileFailureText(failure);
        tell(prompter, text, zm::MsgError);
        return false;
    }
    // Reported, never deleted: another program may be rewriting it just now.
    if (data.isEmpty()) {
        tell(prompter, QCoreApplication::translate("zm::ConfigFile", "Файл пустой"), zm::MsgPlain);
        return false;
    }

    const std::optional<zm::Model> fileModel = zm::modelIn(data);

    // fileModel is empty when the data names no model. In command mode that case ends here too,
    // with its own wording in place of a model name.
    if (commandMode && fileModel != params.model()) {
        // Both models, on a line of their own.
        const QString fileSide = !fileModel
                                     ? QCoreApplication::translate("zm::ConfigFile", "модель не указана")
                                     : QString::fromLatin1(zm::modelName(*fileModel));
        tell(prompter,
             QCoreApplication::translate("zm::ConfigFile", "Файл конфигурации другого модема") +
                 QStringLiteral("\n\n") +
                 QCoreApplication::translate("zm::ConfigFile", "Файл: %1, модем: %2")
                     .arg(fileSide, QString::fromLatin1(params.ModemType())),
             zm::MsgError);
        return false;
    }
    // Command mode has already returned on a mismatch, so only a load that may switch models gets
    // here. The empty case must leave before fileModel is dereferenced below.
    if (fileModel != params.model()) {
        if (!fileModel) {
            tell(prompter, QCoreApplication::translate("zm::ConfigFile", "Неизвестный файл конфигурации"),
                 zm::MsgPlain);
            return false;
        }
        // First change to params: every return of false lies above this call. It has to precede
        // ApplyConfigText, so that the text is applied to the parameter set of the file's own
        // model.
        BuildModel(params, *fileModel);
    }

    // From here on the load succeeds, and issues are only reported. The cast loses nothing, as the
    // read was limited to 1024 * 1024 bytes.
    const SettingIssues issues =
        ApplyConfigText(params, data.constData(), static_cast<unsigned>(data.size()));
    const QString shownPath = QDir::toNativeSeparators(path);
    if (HasUnknownValue(issues)) {
        QString text = DescribeUnknownValues(issues, params.ModemType(), false, shownPath);
        // One issue is already known to be an unknown value, so a missing setting needs a second
        // entry. With one of each, size is 2, the scan finds the missing one and both texts share
        // a single box.
        if (issues.size() > 1 && std::any_of(issues.begin(), issues.end(), [](const SettingIssue &issue) {
                return issue.kind == SettingIssue::Missing;
            }))
            text += QStringLiteral("\n\n") + DescribeMissing(issues, shownPath);
        tell(prompter, text, zm::MsgError);
    } else if (!issues.isEmpty() && prompter) {
        // Missing settings alone are a notice under a milder caption, so this bypasses tell and
        // needs its own null check.
        prompter->message(DescribeMissing(issues, shownPath),
                          QCoreApplication::translate("zm::ConfigFile", "Внимание!"), zm::MsgPlain);
    }
    // Filled only on success; after a false return the caller's ConfigLoad is as it was.
    if (load)
        load->issues = issues;
    return true;
}
