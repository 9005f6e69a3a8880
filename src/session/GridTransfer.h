#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class QLocale;

namespace tulve {

class DataGridModel;
class NestedDataset;
class TypedValueSums;

// The Data tab's layout for S sites, P replicate samples and A replicate
// analyses: row i + 1 holds site i, column 0 its reference, column p * A + a + 1
// the value of analysis a of sample p. Both transfers take the shape from the
// dataset's counts, never from the grid's, and require a grid at least that
// large (the spinner handlers keep it so; std::out_of_range otherwise).

// A value cell that the grid-to-dataset transfer cannot read. The message names
// the text and the cell as the user finds it: the site row counted from 1 below
// the header, the value column as its header shows it.
class CellConversionError : public std::runtime_error
{
public:
    CellConversionError(const std::string& message, int column, int row)
        : std::runtime_error(message), m_column(column), m_row(row)
    {}

    // The grid cell, as DataGridModel::Cell addresses it.
    int Column() const noexcept { return m_column; }
    int Row() const noexcept { return m_row; }

private:
    int m_column;
    int m_row;
};

// Whether every value cell (columns 1 and up, rows 1 and up) holds some text.
// Only an empty text counts as missing: a blank cell passes and is refused by
// the transfer. The reference column and the header row are not looked at.
bool GridComplete(const DataGridModel& grid);

// The first value cell, row by row, whose text is empty: where
// GridComplete fails. Nothing when the grid is complete.
struct GridCell
{
    int Column = 0;
    int Row = 0;

    bool operator==(const GridCell&) const = default;
};
std::optional<GridCell> FirstEmptyValueCell(const DataGridModel& grid);

// Copies the grid into the dataset, site by site: the reference exactly as
// typed, then each value read in `locale` and stored in single precision.
// Throws CellConversionError at the first value that is not a number or does not
// fit single precision; what was copied before it stays copied. Changes no cell.
// `typed`, when given, is made the sums of the values as their texts read in
// double, before they are stored (for the precision check).
void GridToDataset(const DataGridModel& grid, NestedDataset& dataset, const QLocale& locale,
                   TypedValueSums* typed = nullptr);

// A value whose text is not the grid's figure of the float it is stored as
// ("10.50", "1000000001"): its index in dataset order (site, sample, then
// analysis fastest) and its text read in double.
struct TypedText
{
    std::size_t Index = 0;
    double Value = 0.0;

    bool operator==(const TypedText&) const = default;
};

// GridToDataset that gives the values as typed as the few that differ from
// the decimals their floats show, in dataset order, so that their sums can be
// made later and elsewhere (TypedSums). Throws as GridToDataset.
void GridToDataset(const DataGridModel& grid, NestedDataset& dataset, const QLocale& locale,
                   std::vector<TypedText>& texts);

// The sums of `dataset`'s values as typed: `texts` where they say, elsewhere
// the decimal each stored float shows. Equal to what GridToDataset sums from
// the grid the dataset and `texts` came from.
TypedValueSums TypedSums(const NestedDataset& dataset, const std::vector<TypedText>& texts);

// Writes the dataset's references and values into their cells in the grid's
// figure format (GridFigure): 6 significant digits, more only where a value
// needs them to read back as itself. Writes no cell outside the dataset's
// shape and never the header row.
void DatasetToGrid(const NestedDataset& dataset, DataGridModel& grid, const QLocale& locale);

} // namespace tulve
