/*
 * Builds a titled box of mutually exclusive radio buttons. Each button's id in the button group is
 * its position in the item list, so an item index passes straight between the callers and the
 * group.
 */
#include "chartoptions/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace tulve {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(title, parent), m_buttons(new QButtonGroup(this))
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setVerticalSpacing(2);
    // Rounds up so that a remainder still gets a row: five items in two columns give (5 + 2 - 1) /
    // 2 = 3, which puts items 0 to 2 in the first column and 3 and 4 in the second. `columns` must
    // not be zero.
    const int perColumn = static_cast<int>((items.size() + columns - 1) / columns);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        m_buttons->addButton(button, i);
        layout->addWidget(button, i % perColumn, i / perColumn);
    }
    connect(m_buttons, &QButtonGroup::idClicked, this, &RadioGroup::Clicked);
}

int RadioGroup::ItemIndex() const
{
    return m_buttons->checkedId();
}

void RadioGroup::SetItemIndex(int index)
{
    // An index without a button, such as -1, falls through and clears the selection instead.
    if (QAbstractButton* button = m_buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group never unchecks its last checked button by itself.
    if (QAbstractButton* checked = m_buttons->checkedButton()) {
        m_buttons->setExclusive(false);
        checked->setChecked(false);
        m_buttons->setExclusive(true);
    }
}

int RadioGroup::Count() const
{
    return static_cast<int>(m_buttons->buttons().size());
}

QRadioButton* RadioGroup::Item(int index) const
{
    return qobject_cast<QRadioButton*>(m_buttons->button(index));
}

} // namespace tulve
