// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/ModemParam.h"

#include "params/ParamBinding_p.h"

#include <QEvent>
#include <QWidget>

bool ParamBinding::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize && onResize)
        onResize();
    return false;
}

TModemParam::TModemParam(const char *description, const char *letters, const ParamValue *values,
                         int defaultIndex, int count)
    : index(defaultIndex)
    , description(description)
    , letters(letters)
    , values(values)
    , defaultIndex(defaultIndex)
    , count(count)
{
}

TModemParam::~TModemParam()
{
    detachHandlers();
    for (const QPointer<QWidget> &w : std::as_const(substitutes_))
        delete w.data();
}

void TModemParam::SelectByText(const QByteArray &)
{
}

QByteArray TModemParam::GetValueText() const
{
    return QByteArray();
}

void TModemParam::SelectByCode(int)
{
}

bool TModemParam::AcceptsCode(int) const
{
    return false;
}

QByteArray TModemParam::GetCommand() const
{
    return QByteArrayLiteral("0");
}

void TModemParam::ControlChanged()
{
}

TModemParam *TModemParam::boundTo(const QObject *control)
{
    if (control == nullptr)
        return nullptr;
    TModemParam *found = nullptr;
    for (QObject *child : control->children()) {
        if (auto *b = dynamic_cast<ParamBinding *>(child))
            found = b->param;
    }
    return found;
}

QObject *TModemParam::attachTo(QWidget *control)
{
    detachHandlers();
    auto *b = new ParamBinding(control, this);
    binding_ = b;
    return b;
}

void TModemParam::detachHandlers()
{
    delete binding_.data();
    binding_.clear();
}

void TModemParam::adoptSubstitute(QWidget *substitute)
{
    substitute->hide();
    substitutes_.append(substitute);
}
