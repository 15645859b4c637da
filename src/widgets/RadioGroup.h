// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QVBoxLayout;

namespace zm {

// A captioned group of mutually exclusive radio items, addressed by position.
// itemClicked is raised only by the operator (mouse, keyboard); setItemIndex
// and setItems never raise it.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget *parent = nullptr);
    explicit RadioGroup(const QString &caption, QWidget *parent = nullptr);

    // Replaces every item; afterwards no item is chosen (itemIndex() == -1).
    void setItems(const QStringList &items);
    QStringList items() const;
    int count() const;

    // -1 when no item is chosen.
    int itemIndex() const;
    // An index outside 0..count()-1 leaves no item chosen.
    void setItemIndex(int index);

Q_SIGNALS:
    void itemClicked(int index);

private:
    QButtonGroup *m_buttons;
    QVBoxLayout *m_layout;
};

} // namespace zm
