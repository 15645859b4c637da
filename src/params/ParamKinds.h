// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "params/ModemParam.h"

#include <QPointer>

class QComboBox;
class QCheckBox;
class QLineEdit;
class QWidget;
namespace zm {
class RadioGroup;
class SpinEdit;
} // namespace zm

// The six kinds of parameter, one per kind of control. Each constructor fills
// its control from the value table, shows the default and attaches its
// handler to the operator's events; a null control is replaced by a hidden
// substitute parented to substituteParent. Destructors detach every handler
// and destroy what the parameter made. Controls may die before their
// parameter (the window closes first): the parameter then keeps its value.
// Codes and texts that match no table entry leave the value alone; when two
// entries match, the last one wins. No kind ever takes a code it could not
// send back: AcceptsCode tells which codes those are.

// A pick-only combo box; item i stands for values[i].
class TComboBoxParam : public TModemParam {
public:
    TComboBoxParam(const char *description, const char *letters, const ParamValue *values, int defaultIndex,
                   int count, QComboBox *control, QWidget *substituteParent = nullptr);
    ~TComboBoxParam() override;

    void SelectByText(const QByteArray &text) override;
    QByteArray GetValueText() const override;
    void SelectByCode(int code) override;
    bool AcceptsCode(int code) const override;
    QByteArray GetCommand() const override;
    void ControlChanged() override;

    QPointer<QComboBox> control;
};

// One of two voltage combo boxes linked through their first item: choosing
// the first item here moves the partner (and its parameter) to its first item
// too; other items leave the partner alone. The link never runs back.
class TExpandComboBoxParam : public TComboBoxParam {
public:
    TExpandComboBoxParam(const char *description, const char *letters, const ParamValue *values,
                         int defaultIndex, int count, QComboBox *control, QComboBox *partner,
                         QWidget *substituteParent = nullptr);

    void ControlChanged() override;

    QPointer<QComboBox> partner;
};

class TRadioGroupParam : public TModemParam {
public:
    TRadioGroupParam(const char *description, const char *letters, const ParamValue *values, int defaultIndex,
                     int count, zm::RadioGroup *control, QWidget *substituteParent = nullptr);
    ~TRadioGroupParam() override;

    void SelectByText(const QByteArray &text) override;
    QByteArray GetValueText() const override;
    void SelectByCode(int code) override;
    bool AcceptsCode(int code) const override;
    QByteArray GetCommand() const override;
    void ControlChanged() override;

    QPointer<zm::RadioGroup> control;
};

// A radio group that enables `dependent` only while the value is
// enablingIndex. Deleting the parameter leaves `dependent` enabled.
class TRadioGroupExpandParam : public TModemParam {
public:
    TRadioGroupExpandParam(const char *description, const char *letters, const ParamValue *values,
                           int defaultIndex, int count, zm::RadioGroup *control, QWidget *dependent,
                           int enablingIndex, QWidget *substituteParent = nullptr);
    ~TRadioGroupExpandParam() override;

    void SelectByText(const QByteArray &text) override;
    QByteArray GetValueText() const override;
    void SelectByCode(int code) override;
    bool AcceptsCode(int code) const override;
    QByteArray GetCommand() const override;
    void ControlChanged() override;

    QPointer<zm::RadioGroup> control;
    QPointer<QWidget> dependent;
    int enablingIndex;

private:
    void applyEnabling();
};

// values[0] is the cleared box, values[1] the ticked one. Construction drops
// any third (greyed) state the box had: afterwards it is only ticked or clear.
class TCheckBoxParam : public TModemParam {
public:
    TCheckBoxParam(const char *description, const char *letters, const ParamValue *values, int defaultIndex,
                   int count, QCheckBox *control, QWidget *substituteParent = nullptr);
    ~TCheckBoxParam() override;

    // Takes the argument as a flag: ticked when it is not null.
    void SelectByText(const QByteArray &text) override;
    QByteArray GetValueText() const override;
    void SelectByCode(int code) override;
    bool AcceptsCode(int code) const override;
    QByteArray GetCommand() const override;
    void ControlChanged() override;

    QPointer<QCheckBox> control;
};

// A number in fixed steps; `index` is the modem code, which counts steps.
// values[0] and values[1] give the lowest and highest value (decimal text)
// and their codes; values[2], when count > 2, is the special entry whose text
// is shown over the number (in `overlay`) while index equals its code.
// Typed values are snapped to a step on Enter, on leaving the control and on
// each step click: halves go up, never past the top.
class TSpinEditParam : public TModemParam {
public:
    TSpinEditParam(const char *description, const char *letters, const ParamValue *values, int defaultIndex,
                   int count, zm::SpinEdit *control, QWidget *substituteParent = nullptr);
    ~TSpinEditParam() override;

    void SelectByText(const QByteArray &text) override;
    // The shown number (index x step), never the special text.
    QByteArray GetValueText() const override;
    // Takes a code from values[0].code to values[1].code; any other code
    // leaves the value and the control as they are.
    void SelectByCode(int code) override;
    bool AcceptsCode(int code) const override;
    QByteArray GetCommand() const override;
    void ControlChanged() override;

    QPointer<zm::SpinEdit> control;
    QPointer<QLineEdit> overlay;

    int minValue() const { return minValue_; }
    int maxValue() const { return maxValue_; }
    int increment() const { return increment_; }

private:
    void snap();
    void applyOverlay();
    void placeOverlay();

    int minValue_ = 0;
    int maxValue_ = 0;
    int increment_ = 1;
};
