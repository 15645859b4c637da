// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>

// One entry of a parameter's value table. Tables are static constant arrays.
// `text` is UTF-8 source text; files and the modem get its Windows-1251 form.
struct ParamValue {
    const char *text;
    int code;
};

// A modem setting: its value table, its AT command letters and its current
// value. It knows no control: a view shows it and tells it what the operator
// did (see app/ParamViews.h), and `changed` tells the view when what it shows
// has to follow the value. A parameter nobody shows still lives, is read,
// written and saved.
//
// Index() is the current value: an index into `values` for the list kinds,
// the modem code itself for the spin edit kind. Only the kinds' operations
// change it, so `changed` can tell every real change.
class TModemParam : public QObject {
    Q_OBJECT
public:
    TModemParam(const char *description, const char *letters, const ParamValue *values, int defaultIndex,
                int count);
    ~TModemParam() override;
    TModemParam(const TModemParam &) = delete;
    TModemParam &operator=(const TModemParam &) = delete;

    // text is Windows-1251 bytes, compared byte for byte.
    virtual void SelectByText(const QByteArray &text);
    // Windows-1251 display text of the current value; a null QByteArray from the base.
    virtual QByteArray GetValueText() const;
    virtual void SelectByCode(int code);
    // Whether code is one this parameter can take and send: an entry of its
    // table, or within a spin edit's range. SelectByCode ignores any other.
    virtual bool AcceptsCode(int code) const;
    // letters + decimal code, without "AT" (e.g. "*B8"); "0" from the base.
    virtual QByteArray GetCommand() const;
    // The code GetCommand sends (8 for "*B8"); 0 from the base.
    virtual int GetCode() const;

    int Index() const { return index; }

    const char *description; // UTF-8
    const char *letters;     // "*" + one capital Latin letter
    const ParamValue *values;
    int defaultIndex;
    int count;

Q_SIGNALS:
    // What the control shows has to follow the value: raised exactly where an
    // operation puts a new value on the control (never by SelectByText on the
    // list kinds, which leave the control alone, nor by the operator's own
    // change, which the control already shows, nor when the value taken is the
    // one already held). The spin edit's ControlChanged raises it always: the
    // control shows the number as typed until it is snapped.
    void changed();

protected:
    int index;
};
