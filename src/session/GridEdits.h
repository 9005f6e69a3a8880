#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

class QLocale;

namespace tulve {

class DataGridModel;
class Prompts;

// A rectangle of grid cells, in DataGridModel's grid coordinates (row 1 is
// the first site).
struct GridRange
{
    int Column = 0;
    int Row = 1;
    int Columns = 0;
    int Rows = 0;

    bool operator==(const GridRange&) const = default;
};

// The clipboard commands of the data grid and their one-step undo: paste a
// block at a cell, copy a range as text, clear a range. The last paste or
// clear (a cut is a copy and a clear) can be undone as one step, the growth
// of the sites a paste caused included, as long as nothing else has changed
// the grid since; anything that did makes Undo do nothing.
//
// The grid and the prompts are not owned. `setSites` changes the number of
// sites through the window's normal dimension change and returns whether the
// design now has that many.
class GridEdits
{
public:
    GridEdits(DataGridModel& grid, Prompts& prompts, std::function<bool(int sites)> setSites);

    // Pastes `text` (PasteBlock.h, in `locale`) with its first cell at
    // (column, row). A block with more rows than the sites from `row` on
    // first grows the sites to fit; a block wider than the columns from
    // `column` on, or one that would need more sites than a design may have,
    // is refused with a notice saying why, and nothing changes. Returns the
    // cells written, or nothing when nothing was pasted.
    std::optional<GridRange> Paste(const QString& text, int column, int row, const QLocale& locale);
    // The range's texts as tab-separated lines; out_of_range outside the grid.
    QString Copy(const GridRange& range) const;
    // Empties the range's cells.
    void Clear(const GridRange& range);
    // Undoes the last paste or clear if the grid is still as it left it;
    // returns the cells it put back.
    std::optional<GridRange> Undo();
    bool CanUndo() const;
    // Forgets the last edit, as a new model does.
    void Forget() noexcept;

private:
    struct Step
    {
        int SitesBefore = 0;
        GridRange Range;
        QList<QStringList> Before;
        std::uint64_t GenerationAfter = 0;
    };

    DataGridModel& m_grid;
    Prompts& m_prompts;
    std::function<bool(int)> m_setSites;
    std::optional<Step> m_last;
};

} // namespace tulve
