// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GuiPrompter.h"

#include "widgets/BoxCaption.h"

#include <QMessageBox>
#include <QWidget>

namespace zm {

namespace {

// Shows the program's message boxes in two ways: a blocking one that returns the operator's
// answer, and a single non-blocking wait box that reports through a callback. Both are sized
// before being centred on the owner window. The wait box can be closed by the operator or by the
// program, and both ways end in the same handler, which clears the stored state before calling
// back.
void centreOn(QWidget *box, QWidget *owner)
{
    if (!owner)
        return;
    // A box not yet shown has no final size, so it is computed first. With the owner's centre at
    // (500, 400) and a box of 300 by 120, the corner goes to (350, 340).
    box->adjustSize();
    const QRect frame = owner->frameGeometry();
    box->move(frame.center() - QPoint(box->width() / 2, box->height() / 2));
}

} // namespace

GuiPrompter::GuiPrompter(QWidget *owner)
    : m_owner(owner)
{
}

GuiPrompter::~GuiPrompter()
{
    // Dropped first, so that nothing happening during the deletion can call back into the caller.
    m_waitFinished = nullptr;
    delete m_wait.data();
}

int GuiPrompter::message(const QString &text, const QString &caption, int type, const QString &details)
{
    QMessageBox box(m_owner);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowTitle(caption);
    if (!details.isEmpty())
        box.setDetailedText(details);
    // The default-No flag counts only together with MsgWarningYesNo; it is stripped here so that
    // the switch matches the plain type.
    const bool defaultNo = (type & MsgDefaultNo) != 0 && (type & ~MsgDefaultNo) == MsgWarningYesNo;
    if (defaultNo)
        type = MsgWarningYesNo;
    switch (type) {
    case MsgSaveDiscardCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MsgOkCancel:
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MsgWarningYesNo:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        if (defaultNo)
            box.setDefaultButton(QMessageBox::No);
        break;
    case MsgError:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    makeRoomForCaption(box);
    centreOn(&box, m_owner);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MrOk;
    case QMessageBox::Yes:
    case QMessageBox::Save:
        return MrYes;
    case QMessageBox::No:
    case QMessageBox::Discard:
        return MrNo;
    default:
        return MrCancel;
    }
}

void GuiPrompter::openWaitDialog(const QString &text, const QString &caption,
                                 std::function<void(int)> finished)
{
    // While one wait box is open, a further request is ignored and its callback is never called.
    if (m_wait)
        return;
    auto *box = new QMessageBox(m_owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setIcon(QMessageBox::Warning);
    box->setText(text);
    box->setWindowTitle(caption);
    box->setStandardButtons(QMessageBox::Ok);
    box->setWindowModality(Qt::WindowModal);
    m_wait = box;
    m_waitFinished = std::move(finished);
    QObject::connect(box, &QDialog::finished, box, [this](int result) {
        // QMessageBox reports its button; the operator's OK or closing is "gave up".
        const int mr = (result == QMessageBox::Ok || result == QDialog::Rejected) ? MrOk : result;
        // State is cleared and the callback moved out before the call, so the callback may itself
        // open a new wait box.
        m_wait = nullptr;
        auto done = std::move(m_waitFinished);
        m_waitFinished = nullptr;
        if (done)
            done(mr);
    });
    makeRoomForCaption(*box);
    centreOn(box, m_owner);
    box->open();
}

bool GuiPrompter::waitDialogOpen() const
{
    return !m_wait.isNull();
}

void GuiPrompter::setWaitDialogResult(int result)
{
    // done() emits finished, so the callback runs from here with this result; MrNone leaves the
    // box open.
    if (m_wait && result != MrNone)
        m_wait->done(result);
}

void GuiPrompter::raiseWaitDialog()
{
    if (m_wait) {
        m_wait->raise();
        m_wait->activateWindow();
    }
}

} // namespace zm
