// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Prompter.h"

#include <QList>
#include <QString>
#include <deque>
#include <functional>

namespace zm::test {

// Records every box and answers from a script (default: OK for OK boxes,
// Yes for Yes/No questions). The waiting dialog stays "open" until the test
// or the code under test sets a result.
class RecordingPrompter : public IPrompter {
public:
    struct Box {
        QString text;
        QString caption;
        int type = 0;
        QString details;
    };

    QList<Box> boxes;
    std::deque<int> answers;                // consumed in order; empty → default answer
    std::function<void(const Box &)> onBox; // runs while the "modal" box is up

    int waitDialogsOpened = 0;
    int waitDialogRaised = 0;
    QString waitText, waitCaption;
    std::function<void(int)> waitFinished;
    bool waitOpen = false;
    int lastWaitResult = -1;

    int message(const QString &text, const QString &caption, int type,
                const QString &details = QString()) override
    {
        boxes.append({text, caption, type, details});
        if (onBox)
            onBox(boxes.last());
        if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            return a;
        }
        if (type == MsgWarningYesNo)
            return MrYes;
        if (type == (MsgWarningYesNo | MsgDefaultNo))
            return MrNo;
        if (type == MsgSaveDiscardCancel)
            return MrNo;
        return MrOk;
    }

    void openWaitDialog(const QString &text, const QString &caption,
                        std::function<void(int)> finished) override
    {
        ++waitDialogsOpened;
        waitText = text;
        waitCaption = caption;
        waitFinished = std::move(finished);
        waitOpen = true;
    }
    bool waitDialogOpen() const override { return waitOpen; }
    void setWaitDialogResult(int result) override
    {
        if (!waitOpen || result == MrNone)
            return;
        finishWait(result);
    }
    void raiseWaitDialog() override { ++waitDialogRaised; }

    // The operator presses OK (1) or closes the box (2).
    void finishWait(int result)
    {
        waitOpen = false;
        lastWaitResult = result;
        auto f = std::move(waitFinished);
        waitFinished = nullptr;
        if (f)
            f(result);
    }
};

} // namespace zm::test
