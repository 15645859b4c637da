// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;
class QWidget;
class ParamSet;
class TCheckBoxParam;
class TComboBoxParam;
class TModemParam;
class TRadioGroupParam;
class TSpinEditParam;

namespace zm {

class RadioGroup;
class SpinEdit;

// The binding layer between the parameters (params/, no widgets) and the main
// window's controls. A view fills its control from the parameter's table,
// shows the value, hands the operator's changes to the parameter
// (ControlChanged) and follows the parameter's own changes. It lives as a
// child of its control and lets go of it - every handler detached, what it
// made destroyed - as soon as its parameter is destroyed; a control that dies
// first leaves the parameter with its value.
class ParamView : public QObject {
    Q_OBJECT
public:
    // The parameter whose view sits on control, or null.
    static TModemParam *boundTo(const QObject *control);
    TModemParam *param() const { return m_param; }

protected:
    ParamView(QWidget *control, TModemParam &param);
    // The context of every handler connection: it ends with the parameter.
    QObject *context() const { return m_context; }
    // The parameter is gone: undo what the view did to other controls.
    virtual void released() {}

private:
    void release();

    QPointer<TModemParam> m_param;
    QPointer<QObject> m_context;
};

class ComboBoxView : public ParamView {
    Q_OBJECT
public:
    ComboBoxView(TComboBoxParam &param, QComboBox *control);
    QPointer<QComboBox> control;
};

// For a TRadioGroupExpandParam, `dependent` (may be null) is enabled only
// while the parameter says so, and enabled again when the parameter goes.
class RadioGroupView : public ParamView {
    Q_OBJECT
public:
    RadioGroupView(TRadioGroupParam &param, RadioGroup *control, QWidget *dependent = nullptr);
    QPointer<RadioGroup> control;
    QPointer<QWidget> dependent;

protected:
    void released() override;
};

// Drops any third (greyed) state the box had: afterwards it is only ticked or clear.
class CheckBoxView : public ParamView {
    Q_OBJECT
public:
    CheckBoxView(TCheckBoxParam &param, QCheckBox *control);
    QPointer<QCheckBox> control;
};

// The number is snapped when the operator presses Enter, leaves the control
// or clicks a step button. `overlay` lies over the number (not the buttons)
// and shows the special entry's text while the value is its code.
class SpinEditView : public ParamView {
    Q_OBJECT
public:
    SpinEditView(TSpinEditParam &param, SpinEdit *control);
    QPointer<SpinEdit> control;
    QPointer<QLineEdit> overlay;

protected:
    void released() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show(TSpinEditParam &param);
    void placeOverlay();
};

// The main window's controls that the two models bind. Every pointer may be
// null: that control is then left alone, and its parameter is not shown.
struct ParamControls {
    QComboBox *VoltageInput = nullptr;
    QComboBox *VoltageOutput = nullptr;
    SpinEdit *VoltageOutputSpin = nullptr;
    QComboBox *SpeedRadiochannel = nullptr;
    SpinEdit *StartUpTimeEdit = nullptr;
    RadioGroup *SelectUART = nullptr;
    QComboBox *SpeedUART = nullptr;
    QCheckBox *AutoRTSCTS = nullptr;
    RadioGroup *ParityControl = nullptr;
    RadioGroup *ExchangeMode = nullptr;
    QComboBox *FrameSizeBox = nullptr;
    RadioGroup *AddressExchange = nullptr;
    QTableWidget *AddressStringGrid = nullptr;
    QAction *ZM21Item = nullptr; // " Модем " radio items, ticked for the model built
    QAction *ZM23Item = nullptr;
};

// Shows a parameter set in the window: after every build (and at once, when
// the set holds a model) it ticks the model's menu item, shapes the window
// for the model (which controls are shown and usable), puts a view on every
// control the model uses, and the grid editor on the address grid.
class ParamViews : public QObject {
    Q_OBJECT
public:
    ParamViews(ParamSet &set, const ParamControls &controls, QObject *parent = nullptr);
    ~ParamViews() override;

    // The current list's grid editor (AddressGrid or ZM23AddressGrid), or null.
    QObject *addressGrid() const { return m_grid.get(); }

private:
    void bind();
    void bindZM21();
    void bindZM23();

    ParamSet &m_set;
    ParamControls m_controls;
    std::unique_ptr<QObject> m_grid;
};

} // namespace zm
