/*
 * Turns key presses and editor closings into moves of the current cell. Enter arrives by two
 * paths: keyPressEvent when no cell is being edited, closeEditor when one is. Tab pressed in an
 * editor also comes through closeEditor, as the next and previous hints. These moves end in
 * MoveTo, which ignores an invalid index.
 */
#include "app/DataGridView.h"

#include <QKeyEvent>

#include "app/FocusStepKeys.h"

namespace tulve {

void DataGridView::MoveTo(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void DataGridView::MoveDown()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    // When the model has no row below, the current cell is selected and scrolled to again.
    const QModelIndex below = model()->index(current.row() + 1, current.column());
    MoveTo(below.isValid() ? below : current);
}

void DataGridView::LeaveGrid(bool forward)
{
    // The item view's own focusNextPrevChild moves between the cells.
    QWidget::focusNextPrevChild(forward);
}

void DataGridView::keyPressEvent(QKeyEvent* event)
{
    // Tab moves between the cells, so Ctrl+Tab leaves the grid, as it leaves
    // every control that uses Tab itself.
    if (const int step = FocusStepOfKey(*event); step != 0) {
        LeaveGrid(step > 0);
        event->accept();
        return;
    }
    // The keypad's Enter carries KeypadModifier, so that flag is masked out before testing for a
    // plain key.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        state() != EditingState) {
        MoveDown();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    switch (hint) {
    case QAbstractItemDelegate::SubmitModelCache: // Enter
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        MoveDown();
        return;
    case QAbstractItemDelegate::EditNextItem:
    case QAbstractItemDelegate::EditPreviousItem: {
        // Passing the original hint on would make the base class open the next cell's editor.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        const QModelIndex next = moveCursor(
            hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
        MoveTo(next);
        return;
    }
    default:
        QTableView::closeEditor(editor, hint);
        return;
    }
}

} // namespace tulve
