// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ParamViews.h"

#include "app/AddressGrid.h"
#include "core/Cp1251.h"
#include "params/ParamKinds.h"
#include "params/ParamSet.h"
#include "widgets/RadioGroup.h"
#include "widgets/SpinEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTableWidget>
#include <QTimer>

namespace zm {

namespace {

// Captions and value texts as the window shows them, in the chosen language.
// Files and the modem take the parameters' own (Russian) texts instead.
QString uiText(const char *utf8)
{
    // Ties the window's controls to the parameters of the current modem model. Each time the set
    // reports a built model, ParamViews adjusts which controls are shown and enabled, then creates
    // one view per bound slot. A view fills its control from the parameter, passes the operator's
    // input on through ControlChanged and follows the parameter's changed signal back to the
    // control. Views belong to their controls but end with their parameters, so the same controls
    // can be bound again to the next set. Address lists are handled by a separate grid object.
    return QCoreApplication::translate("zm::params", utf8);
}

QStringList itemTexts(const TModemParam &param)
{
    QStringList out;
    // Keeps the order of param.values, so an item's position in the control equals the parameter's
    // index.
    for (int i = 0; i < param.count; ++i)
        out.append(uiText(param.values[i].text));
    return out;
}

void setShown(QWidget *w, bool shown)
{
    if (w)
        w->setVisible(shown);
}

void setEnabled(QWidget *w, bool enabled)
{
    if (w)
        w->setEnabled(enabled);
}

// The model built ticks its item; the other one is cleared even when the two
// actions are not in an exclusive group.
void tickModel(QAction *on, QAction *off)
{
    if (on) {
        on->setCheckable(true);
        // setChecked does not emit triggered, so ticking the item here does not act like a click
        // on it.
        on->setChecked(true);
    }
    if (off) {
        off->setCheckable(true);
        off->setChecked(false);
    }
}

template <typename Kind> Kind *slot(ParamSet &set, Slot s)
{
    return dynamic_cast<Kind *>(set.param(s));
}

template <typename View, typename Kind, typename Control, typename... Extra>
void bindSlot(ParamSet &set, Slot i, Control *control, Extra... extra)
{
    Kind *param = slot<Kind>(set, i);
    if (param && control)
        new View(*param, control, extra...);
}

} // namespace

ParamView::ParamView(QWidget *control, TModemParam &param)
    : QObject(control)
    , m_param(&param)
    , m_context(new QObject(this))
{
    // The view has two ends: it dies with the control as its child, or through release() when the
    // parameter goes first.
    connect(&param, &QObject::destroyed, this, &ParamView::release);
}

TModemParam *ParamView::boundTo(const QObject *control)
{
    if (control == nullptr)
        return nullptr;
    TModemParam *found = nullptr;
    for (QObject *child : control->children()) {
        if (auto *view = qobject_cast<ParamView *>(child); view && view->m_param)
            found = view->m_param;
    }
    return found;
}

// Runs from the parameter's destroyed signal, when its derived part is already gone: neither this
// nor released() may touch the parameter.
void ParamView::release()
{
    // Every handler of the view has the context as its context: they all end here.
    delete m_context.data();
    released();
    deleteLater();
}

ComboBoxView::ComboBoxView(TComboBoxParam &param, QComboBox *control)
    : ParamView(control, param)
    , control(control)
{
    control->clear();
    control->addItems(itemTexts(param));
    control->setToolTip(uiText(param.description));
    control->setEditable(false);
    control->setCurrentIndex(param.Index());
    // activated follows the operator's choices only.
    connect(control, &QComboBox::activated, context(), [&param, control] {
        // The parameter's own text, not the shown one: it may be a translation.
        const int i = control->currentIndex();
        if (i >= 0 && i < param.count)
            param.ControlChanged(cp1251(param.values[i].text));
    });
    connect(&param, &TModemParam::changed, context(),
            [&param, control] { control->setCurrentIndex(param.Index()); });
}

RadioGroupView::RadioGroupView(TRadioGroupParam &param, RadioGroup *control, QWidget *dependent)
    : ParamView(control, param)
    , control(control)
{
    connect(control, &RadioGroup::itemClicked, context(),
            [&param, control] { param.ControlChanged(control->itemIndex()); });
    connect(&param, &TModemParam::changed, context(),
            [&param, control] { control->setItemIndex(param.Index()); });
    control->setItems(itemTexts(param));
    control->setTitle(uiText(param.description));
    control->setItemIndex(param.Index());
    auto *expand = qobject_cast<TRadioGroupExpandParam *>(&param);
    if (expand && dependent) {
        this->dependent = dependent;
        QPointer<QWidget> target(dependent);
        auto apply = [expand, target] {
            if (target)
                target->setEnabled(expand->DependentEnabled());
        };
        connect(expand, &TRadioGroupExpandParam::enablingChanged, context(), apply);
        apply();
    }
}

void RadioGroupView::released()
{
    // A later parameter set finds the dependent control enabled.
    if (dependent)
        dependent->setEnabled(true);
}

CheckBoxView::CheckBoxView(TCheckBoxParam &param, QCheckBox *control)
    : ParamView(control, param)
    , control(control)
{
    control->setText(uiText(param.description));
    control->setTristate(false);
    control->setCheckState(param.Index() != 0 ? Qt::Checked : Qt::Unchecked);
    connect(control, &QCheckBox::clicked, context(),
            [&param, control] { param.ControlChanged(control->isChecked()); });
    connect(&param, &TModemParam::changed, context(),
            [&param, control] { control->setChecked(param.Index() == 1); });
}

SpinEditView::SpinEditView(TSpinEditParam &param, SpinEdit *control)
    : ParamView(control, param)
    , control(control)
{
    control->setRange(param.minValue(), param.maxValue());
    control->setValue(param.Shown());
    control->setToolTip(uiText(param.description));

    auto snap = [&param, control] { param.ControlChanged(control->cleanText()); };
    connect(control, &SpinEdit::exited, context(), snap);
    connect(control, &SpinEdit::topClick, context(), snap);
    connect(control, &SpinEdit::bottomClick, context(), snap);
    connect(control, &SpinEdit::keyReleased, context(), [snap](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            snap();
    });
    connect(&param, &TModemParam::changed, context(), [this, &param] { show(param); });

    // The overlay lives on the spin edit itself so it follows it wherever the
    // window's layout puts it; it covers the number and leaves the buttons free.
    auto *ov = new QLineEdit(control);
    overlay = ov;
    ov->hide();
    ov->setEnabled(true);
    ov->setReadOnly(true);
    ov->setFrame(false);
    // Clicks and the focus go to the number beneath, as Tab's do, and the
    // digits typed there are shown at once: the text gives way to them.
    ov->setFocusPolicy(Qt::NoFocus);
    ov->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(control, &SpinEdit::typed, context(), [this] {
        if (overlay)
            overlay->hide();
    });
    placeOverlay();
    ov->raise();
    control->installEventFilter(this);

    control->setSingleStep(param.increment());

    if (const char *text = param.OverlayText()) {
        ov->setText(uiText(text));
        // The box makes room for it; should it still be cut, its beginning shows.
        control->setReservedText(ov->text());
        ov->setCursorPosition(0);
        show(param);
    }
}

void SpinEditView::released()
{
    if (control)
        control->setReservedText(QString());
    // Deleted at once, not with the view: the next view may be created on this control before the
    // deferred deletion and brings its own overlay.
    delete overlay.data();
}

bool SpinEditView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == control && event->type() == QEvent::Resize)
        placeOverlay();
    // Under the text lies a number the operator does not see: what is typed
    // replaces it, wherever the click put the cursor.
    if (watched == control && event->type() == QEvent::FocusIn && overlay && overlay->isVisible()) {
        QPointer<SpinEdit> spin(control);
        QTimer::singleShot(0, control, [spin] {
            if (spin)
                spin->selectAll();
        });
    }
    return false;
}

void SpinEditView::placeOverlay()
{
    if (control && overlay)
        overlay->setGeometry(control->textArea());
}

// The number, and the special text over it while the value is its code.
void SpinEditView::show(TSpinEditParam &param)
{
    control->setValue(param.Shown());
    if (!overlay)
        return;
    // Hidden first, so leaving the special value uncovers the number again.
    overlay->hide();
    if (param.OverlayShown()) {
        placeOverlay();
        overlay->show();
        overlay->raise();
    }
}

ParamViews::ParamViews(ParamSet &set, const ParamControls &controls, QObject *parent)
    : QObject(parent)
    , m_set(set)
    , m_controls(controls)
{
    connect(&set, &ParamSet::modelBuilt, this, &ParamViews::bind);
    if (!set.ModemType().isEmpty())
        bind();
}

ParamViews::~ParamViews() = default;

void ParamViews::bind()
{
    m_grid.reset();
    if (m_set.model() == Model::ZM23)
        bindZM23();
    else
        bindZM21();
}

void ParamViews::bindZM21()
{
    const ParamControls &c = m_controls;
    tickModel(c.ZM21Item, c.ZM23Item);
    setShown(c.VoltageOutputSpin, false);
    setShown(c.VoltageOutput, true);
    setEnabled(c.VoltageInput, true);
    setEnabled(c.SelectUART, true);
    setEnabled(c.ParityControl, true);
    setEnabled(c.FrameSizeBox, true);

    ParamSet &s = m_set;
    bindSlot<ComboBoxView, TComboBoxParam>(s, Slot::SerialSpeed, c.SpeedUART);
    bindSlot<ComboBoxView, TComboBoxParam>(s, Slot::RadioSpeed, c.SpeedRadiochannel);
    bindSlot<ComboBoxView, TComboBoxParam>(s, Slot::VoltageInput, c.VoltageInput);
    bindSlot<ComboBoxView, TComboBoxParam>(s, Slot::VoltageOutput, c.VoltageOutput);
    bindSlot<ComboBoxView, TComboBoxParam>(s, Slot::FrameSize, c.FrameSizeBox);
    bindSlot<RadioGroupView, TRadioGroupParam>(s, Slot::ExchangeMode, c.ExchangeMode,
                                               static_cast<QWidget *>(c.FrameSizeBox));
    bindSlot<RadioGroupView, TRadioGroupParam>(s, Slot::Interface, c.SelectUART,
                                               static_cast<QWidget *>(c.AutoRTSCTS));
    bindSlot<RadioGroupView, TRadioGroupParam>(s, Slot::Parity, c.ParityControl,
                                               static_cast<QWidget *>(nullptr));
    bindSlot<CheckBoxView, TCheckBoxParam>(s, Slot::RtsCts, c.AutoRTSCTS);
    // The error control and the two times have no control: those values are only read, written and saved.
    bindSlot<SpinEditView, TSpinEditParam>(s, Slot::StartUpTime, c.StartUpTimeEdit);

    if (auto *list = dynamic_cast<TAddress *>(s.AddressParam.get()); list && c.AddressStringGrid)
        m_grid = std::make_unique<AddressGrid>(*list, c.AddressStringGrid, c.AddressExchange, s.prompter());
}

void ParamViews::bindZM23()
{
    const ParamControls &c = m_controls;
    tickModel(c.ZM23Item, c.ZM21Item);
    setShown(c.VoltageOutput, false);
    setShown(c.VoltageOutputSpin, true);
    setEnabled(c.VoltageInput, false);
    if (c.SelectUART) {
        c.SelectUART->setItemIndex(1);
        c.SelectUART->setEnabled(false);
    }
    setEnabled(c.ParityControl, false);
    setEnabled(c.FrameSizeBox, false);

    ParamSet &s = m_set;
    bindSlot<ComboBoxView, TComboBoxParam>(s, Slot::SerialSpeed, c.SpeedUART);
    bindSlot<ComboBoxView, TComboBoxParam>(s, Slot::RadioSpeed, c.SpeedRadiochannel);
    bindSlot<SpinEditView, TSpinEditParam>(s, Slot::VoltageOutput, c.VoltageOutputSpin);
    bindSlot<RadioGroupView, TRadioGroupParam>(s, Slot::ExchangePermission, c.AddressExchange,
                                               static_cast<QWidget *>(nullptr));
    bindSlot<RadioGroupView, TRadioGroupParam>(s, Slot::ExchangeMode, c.ExchangeMode,
                                               static_cast<QWidget *>(nullptr));
    bindSlot<CheckBoxView, TCheckBoxParam>(s, Slot::RtsCts, c.AutoRTSCTS);
    bindSlot<SpinEditView, TSpinEditParam>(s, Slot::StartUpTime, c.StartUpTimeEdit);

    if (auto *list = dynamic_cast<TZM23Address *>(s.AddressParam.get()); list && c.AddressStringGrid)
        m_grid = std::make_unique<ZM23AddressGrid>(*list, c.AddressStringGrid, s.prompter());
}

} // namespace zm
