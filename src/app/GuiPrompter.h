// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Prompter.h"

#include <QPointer>

class QMessageBox;
class QWidget;

namespace zm {

// Message boxes of the GUI: always plain text (a port name or modem text is
// never rendered as markup), centred on the main window.
class GuiPrompter : public IPrompter {
public:
    explicit GuiPrompter(QWidget *owner);
    ~GuiPrompter() override;

    int message(const QString &text, const QString &caption, int type,
                const QString &details = QString()) override;
    void openWaitDialog(const QString &text, const QString &caption,
                        std::function<void(int)> finished) override;
    bool waitDialogOpen() const override;
    void setWaitDialogResult(int result) override;
    void raiseWaitDialog() override;

private:
    QWidget *m_owner;
    QPointer<QMessageBox> m_wait;
    std::function<void(int)> m_waitFinished;
};

} // namespace zm
