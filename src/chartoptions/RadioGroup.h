#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace tulve {

// A titled group of radio buttons in `columns` columns, filled column by
// column. ItemIndex is the checked item, -1 for none. Clicked is emitted
// only when the user clicks an item, never for SetItemIndex.
class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    RadioGroup(const QString& title, const QStringList& items, int columns,
               QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    int Count() const;
    QRadioButton* Item(int index) const;

Q_SIGNALS:
    void Clicked(int index);

private:
    QButtonGroup* m_buttons;
};

} // namespace tulve
