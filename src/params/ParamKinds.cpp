// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/ParamKinds.h"

#include "core/AtolValue.h"
#include "core/Cp1251.h"
#include "params/ParamBinding_p.h"
#include "widgets/RadioGroup.h"
#include "widgets/SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

#include <cmath>
#include <cstring>

namespace {

QString uiText(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QStringList itemTexts(const ParamValue *values, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(uiText(values[i].text));
    return out;
}

// Last match wins; -1 when nothing matches.
int lastIndexOfText(const ParamValue *values, int count, const QByteArray &text)
{
    int found = -1;
    for (int i = 0; i < count; ++i) {
        if (zm::cp1251(values[i].text) == text)
            found = i;
    }
    return found;
}

int lastIndexOfCode(const ParamValue *values, int count, int code)
{
    int found = -1;
    for (int i = 0; i < count; ++i) {
        if (values[i].code == code)
            found = i;
    }
    return found;
}

QByteArray commandText(const char *letters, long long code)
{
    return QByteArray(letters) + QByteArray::number(code);
}

// The leading decimal number of a value-table text (as atol reads it).
long long qBoundLL(long long low, long long v, long long high)
{
    return qBound(low, v, high);
}

int leadingNumber(const char *text)
{
    return static_cast<int>(zm::atolBytes(text, static_cast<int>(std::strlen(text))));
}

} // namespace

TComboBoxParam::TComboBoxParam(const char *description, const char *letters, const ParamValue *values,
                               int defaultIndex, int count, QComboBox *control, QWidget *substituteParent)
    : TModemParam(description, letters, values, defaultIndex, count)
{
    if (control == nullptr) {
        control = new QComboBox(substituteParent);
        adoptSubstitute(control);
    }
    this->control = control;
    control->clear();
    control->addItems(itemTexts(values, count));
    control->setToolTip(uiText(description));
    control->setEditable(false);
    control->setCurrentIndex(defaultIndex);
    // activated follows the operator's choices only.
    QObject::connect(control, &QComboBox::activated, attachTo(control), [this] { ControlChanged(); });
}

TComboBoxParam::~TComboBoxParam()
{
    detachHandlers();
}

void TComboBoxParam::SelectByText(const QByteArray &text)
{
    const int i = lastIndexOfText(values, count, text);
    if (i >= 0)
        index = i;
}

QByteArray TComboBoxParam::GetValueText() const
{
    return zm::cp1251(values[index].text);
}

void TComboBoxParam::SelectByCode(int code)
{
    const int i = lastIndexOfCode(values, count, code);
    if (i < 0)
        return;
    if (control)
        control->setCurrentIndex(i);
    index = i;
}

bool TComboBoxParam::AcceptsCode(int code) const
{
    return lastIndexOfCode(values, count, code) >= 0;
}

QByteArray TComboBoxParam::GetCommand() const
{
    return commandText(letters, values[index].code);
}

void TComboBoxParam::ControlChanged()
{
    if (control)
        SelectByText(zm::toCp1251(control->currentText()));
}

TExpandComboBoxParam::TExpandComboBoxParam(const char *description, const char *letters,
                                           const ParamValue *values, int defaultIndex, int count,
                                           QComboBox *control, QComboBox *partner, QWidget *substituteParent)
    : TComboBoxParam(description, letters, values, defaultIndex, count, control, substituteParent)
    , partner(partner)
{
}

void TExpandComboBoxParam::ControlChanged()
{
    TComboBoxParam::ControlChanged();
    if (index != 0 || !partner || partner->currentIndex() == 0)
        return;
    partner->setCurrentIndex(0);
    // The partner's parameter finds this box on its first item already, so
    // the link stops there.
    if (TModemParam *other = boundTo(partner))
        other->ControlChanged();
}

TRadioGroupParam::TRadioGroupParam(const char *description, const char *letters, const ParamValue *values,
                                   int defaultIndex, int count, zm::RadioGroup *control,
                                   QWidget *substituteParent)
    : TModemParam(description, letters, values, defaultIndex, count)
{
    if (control == nullptr) {
        control = new zm::RadioGroup(substituteParent);
        adoptSubstitute(control);
    }
    this->control = control;
    control->setItems(itemTexts(values, count));
    control->setTitle(uiText(description));
    control->setItemIndex(defaultIndex);
    QObject::connect(control, &zm::RadioGroup::itemClicked, attachTo(control), [this] { ControlChanged(); });
}

TRadioGroupParam::~TRadioGroupParam()
{
    detachHandlers();
}

void TRadioGroupParam::SelectByText(const QByteArray &text)
{
    const int i = lastIndexOfText(values, count, text);
    if (i >= 0)
        index = i;
}

QByteArray TRadioGroupParam::GetValueText() const
{
    return zm::cp1251(values[index].text);
}

void TRadioGroupParam::SelectByCode(int code)
{
    const int i = lastIndexOfCode(values, count, code);
    if (i < 0)
        return;
    if (control)
        control->setItemIndex(i);
    index = i;
}

bool TRadioGroupParam::AcceptsCode(int code) const
{
    return lastIndexOfCode(values, count, code) >= 0;
}

QByteArray TRadioGroupParam::GetCommand() const
{
    return commandText(letters, values[index].code);
}

void TRadioGroupParam::ControlChanged()
{
    if (control && control->itemIndex() >= 0)
        index = control->itemIndex();
}

TRadioGroupExpandParam::TRadioGroupExpandParam(const char *description, const char *letters,
                                               const ParamValue *values, int defaultIndex, int count,
                                               zm::RadioGroup *control, QWidget *dependent, int enablingIndex,
                                               QWidget *substituteParent)
    : TModemParam(description, letters, values, defaultIndex, count)
    , enablingIndex(enablingIndex)
{
    if (control == nullptr) {
        control = new zm::RadioGroup(substituteParent);
        adoptSubstitute(control);
    }
    if (dependent == nullptr) {
        dependent = new QComboBox(substituteParent);
        adoptSubstitute(dependent);
    }
    this->control = control;
    this->dependent = dependent;
    QObject::connect(control, &zm::RadioGroup::itemClicked, attachTo(control), [this] { ControlChanged(); });
    control->setItems(itemTexts(values, count));
    control->setTitle(uiText(description));
    control->setItemIndex(defaultIndex);
    applyEnabling();
}

TRadioGroupExpandParam::~TRadioGroupExpandParam()
{
    detachHandlers();
    if (dependent)
        dependent->setEnabled(true);
}

void TRadioGroupExpandParam::applyEnabling()
{
    if (dependent)
        dependent->setEnabled(index == enablingIndex);
}

void TRadioGroupExpandParam::SelectByText(const QByteArray &text)
{
    const int i = lastIndexOfText(values, count, text);
    if (i >= 0)
        index = i;
    applyEnabling();
}

QByteArray TRadioGroupExpandParam::GetValueText() const
{
    return zm::cp1251(values[index].text);
}

void TRadioGroupExpandParam::SelectByCode(int code)
{
    const int i = lastIndexOfCode(values, count, code);
    if (i >= 0) {
        if (control)
            control->setItemIndex(i);
        index = i;
    }
    applyEnabling();
}

bool TRadioGroupExpandParam::AcceptsCode(int code) const
{
    return lastIndexOfCode(values, count, code) >= 0;
}

QByteArray TRadioGroupExpandParam::GetCommand() const
{
    return commandText(letters, values[index].code);
}

void TRadioGroupExpandParam::ControlChanged()
{
    if (control && control->itemIndex() >= 0)
        index = control->itemIndex();
    applyEnabling();
}

TCheckBoxParam::TCheckBoxParam(const char *description, const char *letters, const ParamValue *values,
                               int defaultIndex, int count, QCheckBox *control, QWidget *substituteParent)
    : TModemParam(description, letters, values, defaultIndex, count)
{
    if (control == nullptr) {
        control = new QCheckBox(substituteParent);
        adoptSubstitute(control);
    }
    this->control = control;
    control->setText(uiText(description));
    control->setTristate(false);
    control->setCheckState(defaultIndex != 0 ? Qt::Checked : Qt::Unchecked);
    QObject::connect(control, &QCheckBox::clicked, attachTo(control), [this] { ControlChanged(); });
}

TCheckBoxParam::~TCheckBoxParam()
{
    detachHandlers();
}

void TCheckBoxParam::SelectByText(const QByteArray &text)
{
    index = text.isNull() ? 0 : 1;
}

QByteArray TCheckBoxParam::GetValueText() const
{
    return zm::cp1251(values[index].text);
}

void TCheckBoxParam::SelectByCode(int code)
{
    if (code == values[0].code) {
        if (control)
            control->setChecked(false);
        index = 0;
    }
    if (code == values[1].code) {
        if (control)
            control->setChecked(true);
        index = 1;
    }
}

bool TCheckBoxParam::AcceptsCode(int code) const
{
    return code == values[0].code || code == values[1].code;
}

QByteArray TCheckBoxParam::GetCommand() const
{
    return commandText(letters, values[index].code);
}

void TCheckBoxParam::ControlChanged()
{
    if (control)
        index = control->isChecked() ? 1 : 0;
}

TSpinEditParam::TSpinEditParam(const char *description, const char *letters, const ParamValue *values,
                               int defaultIndex, int count, zm::SpinEdit *control, QWidget *substituteParent)
    : TModemParam(description, letters, values, defaultIndex, count)
{
    if (control == nullptr) {
        control = new zm::SpinEdit(substituteParent);
        adoptSubstitute(control);
    }
    this->control = control;
    minValue_ = leadingNumber(values[0].text);
    maxValue_ = leadingNumber(values[1].text);
    control->setRange(minValue_, maxValue_);
    control->setValue(defaultIndex);
    control->setToolTip(uiText(description));

    auto *binding = static_cast<ParamBinding *>(attachTo(control));
    QObject::connect(control, &zm::SpinEdit::exited, binding, [this] { ControlChanged(); });
    QObject::connect(control, &zm::SpinEdit::topClick, binding, [this] { ControlChanged(); });
    QObject::connect(control, &zm::SpinEdit::bottomClick, binding, [this] { ControlChanged(); });
    QObject::connect(control, &zm::SpinEdit::keyReleased, binding, [this](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            snap();
    });

    // The overlay lives on the spin edit itself so it follows it wherever the
    // window's layout puts it; it covers the number and leaves the buttons free.
    auto *ov = new QLineEdit(control);
    overlay = ov;
    ov->hide();
    ov->setEnabled(true);
    ov->setReadOnly(true);
    ov->setFrame(false);
    placeOverlay();
    ov->raise();
    binding->onResize = [this] { placeOverlay(); };
    control->installEventFilter(binding);

    increment_ = static_cast<int>((maxValue_ - minValue_) / (values[1].code - values[0].code));
    control->setSingleStep(increment_);

    if (count > 2) {
        ov->setText(uiText(values[2].text));
        // Wider than the field in most fonts: show its beginning, not its end.
        ov->setCursorPosition(0);
        applyOverlay();
    }
}

TSpinEditParam::~TSpinEditParam()
{
    detachHandlers();
    delete overlay.data();
}

void TSpinEditParam::placeOverlay()
{
    if (control && overlay)
        overlay->setGeometry(control->textArea());
}

void TSpinEditParam::applyOverlay()
{
    if (!overlay)
        return;
    overlay->hide();
    if (count > 2 && index == values[2].code) {
        placeOverlay();
        overlay->show();
        overlay->raise();
    }
}

void TSpinEditParam::snap()
{
    if (!control)
        return;
    bool ok = false;
    long long v = control->cleanText().trimmed().toLongLong(&ok);
    if (!ok)
        v = minValue_;
    v = qBoundLL(minValue_, v, maxValue_);
    const double step = increment_;
    index = static_cast<int>(std::trunc(static_cast<double>(v) / step));
    const double r = std::fmod(static_cast<double>(v), step);
    if (r >= step * 0.5 && index < maxValue_ / step)
        ++index;
    control->setValue(
        static_cast<int>(qBoundLL(minValue_, static_cast<long long>(index) * increment_, maxValue_)));
    applyOverlay();
}

void TSpinEditParam::SelectByText(const QByteArray &text)
{
    const long v = zm::atolBytes(text.constData(), static_cast<int>(text.size()));
    const long long held = qBoundLL(minValue_, v, maxValue_);
    if (control)
        control->setValue(static_cast<int>(held));
    const double step = increment_;
    index = static_cast<int>(std::trunc(static_cast<double>(held) / step));
    if (std::fmod(static_cast<double>(held), step) >= step * 0.5 && index < maxValue_ / step)
        ++index;
    applyOverlay();
}

QByteArray TSpinEditParam::GetValueText() const
{
    return QByteArray::number(static_cast<long long>(index) * increment_);
}

bool TSpinEditParam::AcceptsCode(int code) const
{
    return code >= values[0].code && code <= values[1].code;
}

void TSpinEditParam::SelectByCode(int code)
{
    // A code beyond the range would be sent back as it came (the control can
    // only show the limit): it is refused instead.
    if (!AcceptsCode(code))
        return;
    index = code;
    if (control)
        control->setValue(
            static_cast<int>(qBoundLL(minValue_, static_cast<long long>(code) * increment_, maxValue_)));
    applyOverlay();
}

QByteArray TSpinEditParam::GetCommand() const
{
    return commandText(letters, index);
}

void TSpinEditParam::ControlChanged()
{
    snap();
}
