// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zm {

// Shows a list of radio buttons whose ids in the button group equal their positions. setItems()
// assigns those ids from 0 up, and the index methods rely on them to translate between position
// and button. The operator's clicks are passed on through itemClicked with the same number.
RadioGroup::RadioGroup(QWidget *parent)
    : RadioGroup(QString(), parent)
{
}

RadioGroup::RadioGroup(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent)
    , m_buttons(new QButtonGroup(this))
    , m_layout(new QVBoxLayout(this))
{
    m_buttons->setExclusive(true);
    // QButtonGroup::idClicked follows the operator only: setChecked() from
    // code does not raise it.
    connect(m_buttons, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

void RadioGroup::setItems(const QStringList &items)
{
    // A copy of the list, so removing buttons from the group does not disturb the loop. Deleting a
    // button also takes it out of the layout.
    const auto old = m_buttons->buttons();
    for (QAbstractButton *b : old) {
        m_buttons->removeButton(b);
        delete b;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), this);
        // The explicit id matters: without one QButtonGroup hands out negative ids, and positions
        // would no longer find their buttons.
        m_buttons->addButton(b, i);
        m_layout->addWidget(b);
    }
}

QStringList RadioGroup::items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out.append(m_buttons->button(i)->text());
    return out;
}

int RadioGroup::count() const
{
    return static_cast<int>(m_buttons->buttons().size());
}

int RadioGroup::itemIndex() const
{
    // checkedId() is already -1 when nothing is checked.
    return m_buttons->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < count()) {
        m_buttons->button(index)->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its last checked button.
    if (QAbstractButton *checked = m_buttons->checkedButton()) {
        m_buttons->setExclusive(false);
        checked->setChecked(false);
        // Restored at once, or later clicks could leave several items checked.
        m_buttons->setExclusive(true);
    }
}

} // namespace zm
