/*
 * Turns a view selection into one rectangle of grid cells, given as first column, first row,
 * column count and row count. Rows move down by one for the grid's header row; columns keep their
 * numbers.
 */
#include "session/SelectedGridRange.h"

#include <algorithm>

#include <QItemSelection>
#include <QModelIndex>

namespace tulve {

GridRange SelectedGridRange(const QItemSelection& selection, const QModelIndex& current)
{
    if (selection.isEmpty()) {
        if (!current.isValid())
            return {};
        return {current.column(), current.row() + 1, 1, 1};
    }
    int top = selection.constFirst().top();
    int bottom = selection.constFirst().bottom();
    int left = selection.constFirst().left();
    int right = selection.constFirst().right();
    // Cells between separate ranges are included: view rows 0 to 1 in column 1 with row 4 in
    // column 3 give column 1, row 1, 3 columns and 5 rows.
    for (const QItemSelectionRange& range : selection) {
        top = std::min(top, range.top());
        bottom = std::max(bottom, range.bottom());
        left = std::min(left, range.left());
        right = std::max(right, range.right());
    }
    return {left, top + 1, right - left + 1, bottom - top + 1};
}

} // namespace tulve
