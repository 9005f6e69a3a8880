#pragma once

#include <QAbstractItemDelegate>
#include <QTableView>

namespace tulve {

// The data grid's view, moving as a spreadsheet does: Enter commits a cell
// being typed and moves down a row (and moves down when no cell is typed
// into); Tab and Shift+Tab commit and move along the row, wrapping to the
// next or previous row, without opening the next cell's editor, so typing
// there starts afresh. Ctrl+Tab and Ctrl+Shift+Tab leave the grid for the
// next or previous control, from a cell being typed too (its text committed).
// The clipboard keys are the window's actions on the grid; the view only moves.
class DataGridView : public QTableView
{
    Q_OBJECT

public:
    using QTableView::QTableView;

    // Makes `index` current and the only selection, and scrolls to it.
    void MoveTo(const QModelIndex& index);

    // Gives the focus to the control after (or before) the grid.
    void LeaveGrid(bool forward);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void MoveDown();
};

} // namespace tulve
