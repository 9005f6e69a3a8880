#pragma once

#include "session/GridEdits.h"

class QItemSelection;
class QModelIndex;

namespace tulve {

// The grid cells the clipboard commands act on, from the view's selection and
// current cell (view rows count from the first site; grid rows from the
// header row, so site rows start at 1). Several selected ranges act as the
// rectangle that holds them all; with nothing selected, the current cell
// alone; with no current cell either, an empty range (no columns).
GridRange SelectedGridRange(const QItemSelection& selection, const QModelIndex& current);

} // namespace tulve
