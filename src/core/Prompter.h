// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// Every modal box of the program goes through this seam: the GUI shows
// QMessageBoxes (always plain text, never markup), tests script the answers
// and record what was asked, the CLI prints to stderr and answers by option.
namespace zm {

enum MessageType : int {
    MsgPlain = 0,
    MsgOkCancel = 1,
    // Save (MrYes), discard (MrNo) or go back (MrCancel).
    MsgSaveDiscardCancel = 3,
    MsgWarningYesNo = 4,
    // Added to MsgWarningYesNo: No is the default answer (Enter, and a
    // prompter that answers by itself).
    MsgDefaultNo = 0x100,
    MsgError = 0x4000
};
enum ModalResult : int { MrNone = 0, MrOk = 1, MrCancel = 2, MrYes = 6, MrNo = 7, MrModemFound = 255 };

class IPrompter {
public:
    virtual ~IPrompter() = default;

    // MyMessage: type 0 plain/OK, 1 plain/OK+Cancel, 4 warning/Yes+No,
    // 0x4000 error/OK, anything else plain/OK. Returns 1, 2, 6 or 7.
    // details, when given, is offered as the box's detailed text.
    virtual int message(const QString &text, const QString &caption, int type,
                        const QString &details = QString()) = 0;

    // The waiting dialog ("Ожидание подключения модема"): window-modal but
    // non-blocking, so the send timer and reply parsing go on while it is
    // open. `finished` runs once with its modal result: 1 or 2 when the
    // operator gave up, otherwise whatever setWaitDialogResult closed it with.
    virtual void openWaitDialog(const QString &text, const QString &caption,
                                std::function<void(int result)> finished) = 0;
    virtual bool waitDialogOpen() const = 0;
    // Sets the open dialog's modal result; 0 keeps it open, anything else closes it.
    virtual void setWaitDialogResult(int result) = 0;
    virtual void raiseWaitDialog() = 0;
};

} // namespace zm
