/*
 * Pastes, copies and clears rectangles of the data grid and keeps one step for undo. Paste and
 * Clear follow the same order: save the old texts, write the cells, then record the grid's
 * generation. Undo works only while that generation is still current, so a later change to the
 * grid disables it. Changes in the number of sites go through the m_setSites callback, before the
 * cells on a paste and after them on an undo.
 */
#include "session/GridEdits.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include <QLocale>

#include "dataset/NestedDataset.h"
#include "session/DataGridModel.h"
#include "session/PasteBlock.h"
#include "session/Prompts.h"

namespace tulve {

GridEdits::GridEdits(DataGridModel& grid, Prompts& prompts, std::function<bool(int)> setSites)
    : m_grid(grid), m_prompts(prompts), m_setSites(std::move(setSites))
{}

std::optional<GridRange> GridEdits::Paste(const QString& text, int column, int row,
                                          const QLocale& locale)
{
    const QList<QStringList> block = ParsePasteBlock(text, locale);
    // The widest line decides whether the block fits, as lines may differ in length.
    qsizetype width = 0;
    for (const QStringList& cells : block)
        width = std::max(width, cells.size());
    if (width == 0)
        return std::nullopt;

    // Counts the current column too: with 9 columns and the cell in column 7, 2 fit.
    const int fit = m_grid.ColCount() - column;
    if (width > fit) {
        m_prompts.Notice(
            QStringLiteral("The pasted block has %1 columns, but only %2 %3 from the current cell "
                           "to the end of the row; nothing was pasted.")
                .arg(width)
                .arg(fit)
                .arg(fit == 1 ? QStringLiteral("fits") : QStringLiteral("fit")));
        return std::nullopt;
    }

    const int sitesBefore = m_grid.RowCount() - 1;
    // The last site row the block reaches: 4 lines from row 5 need 5 + 4 - 1 = 8 sites. Summed in
    // long long, since a huge block could overflow int.
    const long long sitesNeeded = static_cast<long long>(row) + block.size() - 1;
    if (sitesNeeded > sitesBefore) {
        // Capped only so that the shape check can take an int; the notice still gives the full
        // number.
        const int sites =
            static_cast<int>(std::min<long long>(sitesNeeded, std::numeric_limits<int>::max()));
        std::string why;
        if (!NestedDataset::ShapeAllowed(sites, m_grid.Samples(), m_grid.Analyses(), &why)) {
            m_prompts.Notice(QStringLiteral("The pasted block has %1 rows and would need %2 sites "
                                            "from site row %3. %4 Nothing was pasted.")
                                 .arg(block.size())
                                 .arg(sitesNeeded)
                                 .arg(row)
                                 .arg(QString::fromStdString(why)));
            return std::nullopt;
        }
        // The dimension change can be turned down, in which case no cell has been written and the
        // previous undo step is still held.
        if (!m_setSites(static_cast<int>(sitesNeeded)))
            return std::nullopt;
    }

    const GridRange range{column, row, static_cast<int>(width), static_cast<int>(block.size())};
    // Taken after the growth, so the range exists and Before also holds the texts of added rows,
    // but before SetCells overwrites them. SitesBefore is the count from before the growth.
    Step step{sitesBefore, range, m_grid.Cells(column, row, range.Columns, range.Rows), 0};
    m_grid.SetCells(column, row, block);
    // Must be read after SetCells; an earlier reading wouldn't match the grid and CanUndo would
    // refuse.
    step.GenerationAfter = m_grid.Generation();
    m_last = std::move(step);
    return range;
}

QString GridEdits::Copy(const GridRange& range) const
{
    return FormatCopyBlock(m_grid.Cells(range.Column, range.Row, range.Columns, range.Rows));
}

void GridEdits::Clear(const GridRange& range)
{
    // An empty range returns early and so doesn't displace the step held for undo.
    if (range.Columns <= 0 || range.Rows <= 0)
        return;
    Step step{m_grid.RowCount() - 1, range,
              m_grid.Cells(range.Column, range.Row, range.Columns, range.Rows), 0};
    QList<QStringList> empty(range.Rows, QStringList(range.Columns));
    m_grid.SetCells(range.Column, range.Row, empty);
    step.GenerationAfter = m_grid.Generation();
    m_last = std::move(step);
}

bool GridEdits::CanUndo() const
{
    return m_last && m_last->GenerationAfter == m_grid.Generation();
}

std::optional<GridRange> GridEdits::Undo()
{
    if (!CanUndo())
        return std::nullopt;
    // Taken out and reset before the grid is touched, so a step is undone at most once and there
    // is no redo.
    Step step = std::move(*m_last);
    m_last.reset();
    m_grid.SetCells(step.Range.Column, step.Range.Row, step.Before);
    // The cells first, then the sites: rows the paste added go aside with
    // the texts they had before it, as a shrinking design puts them.
    if (m_grid.RowCount() - 1 != step.SitesBefore)
        m_setSites(step.SitesBefore);
    GridRange shown = step.Range;
    // Rows removed with the added sites are left out: a 4-row paste at row 5 that grew 6 sites to
    // 8 returns 6 - 5 + 1 = 2 rows.
    shown.Rows = std::min(shown.Rows, step.SitesBefore - shown.Row + 1);
    return shown;
}

void GridEdits::Forget() noexcept
{
    m_last.reset();
}

} // namespace tulve
