#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

namespace tulve {

// The data grid's cell editor, which can be told to finish. The command
// buttons take no focus, so a command run while a cell is being typed into
// would read the cell's old text: the commands that read the grid first call
// FinishEditing, which writes the typed text into the cell and closes the editor.
//
// Pasting a block of cells (clipboard text of several lines or with tabs)
// into a cell's editor would put the whole block into that one cell: the
// editor instead drops its edit and asks the grid to paste the block there
// (PasteBlockRequested). A cell whose text is cut off shows it whole in a
// tool tip.
class DataGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

    // Does nothing when no cell is being edited.
    void FinishEditing();
    // Closes the editor without writing its text; nothing when none is open.
    void CancelEditing();

    // Whether the cell's text is wider than the room the cell gives it.
    bool TextCutOff(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

Q_SIGNALS:
    // The cell whose editor was asked to paste a block of cells.
    void PasteBlockRequested(const QModelIndex& index);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_editorIndex;
};

} // namespace tulve
