// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "params/ModemParam.h"

#include <QPointer>
#include <QString>

// The six kinds of parameter, one per kind of control that shows them. Each
// starts at its default; ControlChanged is what the control's view calls when
// the operator changed the control, with what the control then shows. Codes
// and texts that match no table entry leave the value alone; when two entries
// match, the last one wins. No kind ever takes a code it could not send back:
// AcceptsCode tells which codes those are.

// A choice among the entries of the value table, item i standing for
// values[i]: what the combo box and radio group kinds share.
class TListParam : public TModemParam {
    Q_OBJECT
public:
    using TModemParam::TModemParam;

    // Takes the last entry with this text; the control is not touched.
    void SelectByText(const QByteArray &text) override;
    QByteArray GetValueText() const override;
    // Takes the last entry with this code and shows it.
    void SelectByCode(int code) override;
    // Takes entry `item` and shows it; an item outside the table changes nothing.
    void SelectItem(int item);
    bool AcceptsCode(int code) const override;
    QByteArray GetCommand() const override;
    int GetCode() const override;
};

// A pick-only combo box.
class TComboBoxParam : public TListParam {
    Q_OBJECT
public:
    using TListParam::TListParam;

    // shownText: the chosen item's text as the control shows it, in Windows-1251.
    virtual void ControlChanged(const QByteArray &shownText);
};

// One of two voltage combo boxes linked through their first item: choosing
// the first item here moves the partner to its first item too, and runs the
// partner's change once; other items leave the partner alone. The partner
// finds this one on its first item already, so the link stops there.
class TExpandComboBoxParam : public TComboBoxParam {
    Q_OBJECT
public:
    TExpandComboBoxParam(const char *description, const char *letters, const ParamValue *values,
                         int defaultIndex, int count, TComboBoxParam *partner = nullptr);

    void ControlChanged(const QByteArray &shownText) override;

    QPointer<TComboBoxParam> partner;
};

class TRadioGroupParam : public TListParam {
    Q_OBJECT
public:
    using TListParam::TListParam;

    // itemIndex: the item the control shows; -1 (none) changes nothing.
    virtual void ControlChanged(int itemIndex);
};

// A radio group whose value enables a dependent control only while it is
// enablingIndex. The rule is applied after every change of the value, and
// enablingChanged tells the view to apply it to the dependent control.
class TRadioGroupExpandParam : public TRadioGroupParam {
    Q_OBJECT
public:
    TRadioGroupExpandParam(const char *description, const char *letters, const ParamValue *values,
                           int defaultIndex, int count, int enablingIndex);

    void SelectByText(const QByteArray &text) override;
    void SelectByCode(int code) override;
    void ControlChanged(int itemIndex) override;

    bool DependentEnabled() const { return index == enablingIndex; }

    int enablingIndex;

Q_SIGNALS:
    void enablingChanged();
};

// values[0] is the cleared box, values[1] the ticked one.
class TCheckBoxParam : public TModemParam {
    Q_OBJECT
public:
    using TModemParam::TModemParam;

    // Takes the argument as a flag: ticked when it is not null.
    void SelectByText(const QByteArray &text) override;
    QByteArray GetValueText() const override;
    void SelectByCode(int code) override;
    bool AcceptsCode(int code) const override;
    QByteArray GetCommand() const override;
    int GetCode() const override;
    void ControlChanged(bool ticked);
};

// A number in fixed steps; `index` is the modem code, which counts steps.
// values[0] and values[1] give the lowest and highest value (decimal text)
// and their codes; values[2], when count > 2, is the special entry whose text
// is shown over the number while index equals its code (OverlayShown).
// Shown() is the number the control shows: index x step held to the range,
// except right after SelectByText, which shows the number as given.
class TSpinEditParam : public TModemParam {
    Q_OBJECT
public:
    TSpinEditParam(const char *description, const char *letters, const ParamValue *values, int defaultIndex,
                   int count);

    void SelectByText(const QByteArray &text) override;
    // The shown number (index x step), never the special text.
    QByteArray GetValueText() const override;
    // Takes a code from values[0].code to values[1].code; any other code
    // leaves the value and what is shown as they are.
    void SelectByCode(int code) override;
    bool AcceptsCode(int code) const override;
    QByteArray GetCommand() const override;
    int GetCode() const override;
    // The operator left the control, stepped it or pressed Enter: the number
    // typed (typedText; not a number counts as the lowest value) is held to
    // the range and snapped to a step, halves going up but never past the top.
    void ControlChanged(const QString &typedText);

    int Shown() const { return m_shown; }
    bool OverlayShown() const { return count > 2 && index == values[2].code; }
    // The special entry's text (UTF-8), or null when there is none.
    const char *OverlayText() const { return count > 2 ? values[2].text : nullptr; }

    int minValue() const { return m_minValue; }
    int maxValue() const { return m_maxValue; }
    int increment() const { return m_increment; }

private:
    void takeNumber(long long held);

    int m_minValue = 0;
    int m_maxValue = 0;
    int m_increment = 1;
    int m_shown = 0;
};
