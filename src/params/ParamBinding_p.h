// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

class TModemParam;

// Lives as a child of a bound control: it names the parameter bound there and
// is the context of that parameter's handler connections, so deleting it
// detaches them all (and the control's death takes it along).
class ParamBinding : public QObject {
public:
    ParamBinding(QObject *control, TModemParam *param)
        : QObject(control)
        , param(param)
    {
    }

    TModemParam *param;
    std::function<void()> onResize; // run when the control is resized

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
