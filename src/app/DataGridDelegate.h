#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

namespace tulve {

// The data grid's cell editor, which can be told to finish. The command
// buttons take no focus, so a command run while a cell is being typed into
// would read the cell's old text: the commands that read the grid first call
// FinishEditing, which writes the typed text into the cell and closes the editor.
class DataGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

    // Does nothing when no cell is being edited.
    void FinishEditing();

private:
    mutable QPointer<QWidget> m_editor;
};

} // namespace tulve
