// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/RadioGroup.h"

#include "widgets/FitText.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zm {

RadioGroup::RadioGroup(QWidget *parent)
    : RadioGroup(QString(), parent)
{
}

RadioGroup::RadioGroup(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent)
    , buttons_(new QButtonGroup(this))
    , layout_(new QVBoxLayout(this))
{
    buttons_->setExclusive(true);
    // QButtonGroup::idClicked follows the operator only: setChecked() from
    // code does not raise it.
    connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

void RadioGroup::setItems(const QStringList &items)
{
    const auto old = buttons_->buttons();
    for (QAbstractButton *b : old) {
        buttons_->removeButton(b);
        delete b;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), this);
        buttons_->addButton(b, i);
        layout_->addWidget(b);
    }
    fitItems();
}

void RadioGroup::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    fitItems();
}

void RadioGroup::fitItems()
{
    const QMargins m = layout_->contentsMargins();
    const int width = contentsRect().width() - m.left() - m.right();
    for (QAbstractButton *b : buttons_->buttons())
        fitCaption(b, width);
}

QStringList RadioGroup::items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out.append(buttons_->button(i)->text());
    return out;
}

int RadioGroup::count() const
{
    return static_cast<int>(buttons_->buttons().size());
}

int RadioGroup::itemIndex() const
{
    return buttons_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < count()) {
        buttons_->button(index)->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its last checked button.
    if (QAbstractButton *checked = buttons_->checkedButton()) {
        buttons_->setExclusive(false);
        checked->setChecked(false);
        buttons_->setExclusive(true);
    }
}

} // namespace zm
