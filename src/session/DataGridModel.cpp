/*
 * Holds the grid's values in one flat array of floats, with a string kept just for a value cell
 * whose text is not the grid's own figure of a number. Two NaN bit patterns in the array mark
 * empty cells and text cells, and the string of a text cell sits in m_texts under a key built from
 * site, sample and analysis. Writes keep mark and map in step, then raise m_generation and notify
 * the view. Reshape moves cells between the grid and the aside maps in a fixed order: rows out,
 * relayout, rows in.
 */
#include "session/DataGridModel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include <QLocale>

namespace tulve {

namespace {

// Two quiet not-a-numbers of payloads no arithmetic produces mark the cells
// that hold no number; a not-a-number the grid is given is kept as its text.
constexpr std::uint32_t kEmptyBits = 0x7fc0'e3a1u;
constexpr std::uint32_t kTextBits = 0x7fc0'e3a2u;
const float kEmpty = std::bit_cast<float>(kEmptyBits);
const float kText = std::bit_cast<float>(kTextBits);

// Compares bits because a NaN is unequal even to itself: slot == kEmpty would be false for an
// empty cell.
bool IsEmptyMark(float slot) noexcept
{
    return std::bit_cast<std::uint32_t>(slot) == kEmptyBits;
}

bool IsTextMark(float slot) noexcept
{
    return std::bit_cast<std::uint32_t>(slot) == kTextBits;
}

// Looks at the two marks alone, so it relies on the writers turning other NaNs and infinities into
// texts before they reach a slot.
bool IsNumber(float slot) noexcept
{
    return !IsEmptyMark(slot) && !IsTextMark(slot);
}

// The number `text` stands for when it is exactly the grid's figure of it.
std::optional<float> FigureNumber(const QString& text, const LocaleNumbers& numbers)
{
    // No figure is longer (a sign, nine digits, the separator, "E-045").
    if (text.isEmpty() || text.size() > 16)
        return std::nullopt;
    const std::optional<double> read = numbers.Read(text);
    if (!read || !FitsSingle(*read))
        return std::nullopt;
    const float value = static_cast<float>(*read);
    // The round trip decides: a number may replace the text only if formatting it gives back the
    // same characters. Otherwise the cell would later read back differently from what was typed.
    if (GridFigure(value, numbers.Locale()) != text)
        return std::nullopt;
    return value;
}

} // namespace

// The single header cell matches ColCount, which is 1 while there are no value columns.
DataGridModel::DataGridModel(QObject* parent)
    : QAbstractTableModel(parent), m_header(1), m_numbers(QLocale())
{}

std::uint64_t DataGridModel::ReferenceKey(int site) noexcept
{
    return static_cast<std::uint64_t>(site) << 32;
}

// Counts stay below 2^16 (the spinners stop at 32000), so the three indexes
// share one key; sample + 1 keeps the reference's key apart.
std::uint64_t DataGridModel::ValueKey(int site, int sample, int analysis) noexcept
{
    // Site 2, sample 0, analysis 3 gives 0x2'0001'0003, while the reference of site 2 has
    // 0x2'0000'0000. The layout's width is no part of the key, so a relayout leaves the keys of
    // texts valid.
    return static_cast<std::uint64_t>(site) << 32 | static_cast<std::uint64_t>(sample + 1) << 16 |
           static_cast<std::uint64_t>(analysis);
}

// Undoes the column formula in the current layout: with 2 analyses, column 4 gives 3 / 2 = sample
// 1 and 3 % 2 = analysis 1. Needs a value column, so column is at least 1 and m_analyses is not 0.
std::uint64_t DataGridModel::KeyOfColumn(int site, int column) const noexcept
{
    return ValueKey(site, (column - 1) / m_analyses, (column - 1) % m_analyses);
}

// Takes grid coordinates, both counted from 1 for value cells: with 6 value columns, cell (3, 2)
// is at 1 * 6 + 2 = 8. There is no bounds check, so callers check or stay within the counts first.
// The reference dies when m_values is resized or swapped.
float& DataGridModel::Slot(int column, int row) noexcept
{
    return m_values[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(ValueColumns()) +
                    static_cast<std::size_t>(column - 1)];
}

float DataGridModel::SlotValue(int column, int row) const noexcept
{
    return m_values[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(ValueColumns()) +
                    static_cast<std::size_t>(column - 1)];
}

QString DataGridModel::ValueText(float slot, std::uint64_t key) const
{
    if (IsEmptyMark(slot))
        return {};
    // A text mark must have its entry in m_texts; at() throws if that rule is broken.
    if (IsTextMark(slot))
        return m_texts.at(key);
    return GridFigure(slot, m_numbers.Locale());
}

// Overwrites whatever the slot held. The old text goes first, so that m_texts has entries for
// marked cells and no leftovers, which SetNumbers relies on when it finds the map empty.
void DataGridModel::StoreNumber(float& slot, std::uint64_t key, float value)
{
    if (IsTextMark(slot))
        m_texts.erase(key);
    // An infinity or NaN stored raw would pass IsNumber, and a NaN could even carry the bits of a
    // mark, so its figure is kept as a text instead.
    if (std::isfinite(value)) {
        slot = value;
    } else {
        m_texts[key] = GridFigure(value, m_numbers.Locale());
        slot = kText;
    }
}

// Tries three cases in order: empty text, a figure that fits a float, any other text. The result
// tells SetCell whether to raise the generation and notify, so rewriting the same content reports
// false.
bool DataGridModel::StoreValue(int column, int row, const QString& text)
{
    float& slot = Slot(column, row);
    const std::uint64_t key = KeyOfColumn(row - 1, column);
    if (text.isEmpty()) {
        if (IsEmptyMark(slot))
            return false;
        if (IsTextMark(slot))
            m_texts.erase(key);
        slot = kEmpty;
        return true;
    }
    if (const std::optional<float> number = FigureNumber(text, m_numbers)) {
        // Bits are compared rather than values, since == would take 0 and -0 for the same cell
        // content.
        if (IsNumber(slot) &&
            std::bit_cast<std::uint32_t>(slot) == std::bit_cast<std::uint32_t>(*number))
            return false;
        StoreNumber(slot, key, *number);
        return true;
    }
    if (IsTextMark(slot)) {
        QString& held = m_texts.at(key);
        if (held == text)
            return false;
        held = text;
        return true;
    }
    m_texts[key] = text;
    slot = kText;
    return true;
}

// Moves the content under the same key into one of the aside maps, numbers and texts apart, and
// leaves the slot empty. For a text, the entry leaves m_texts too.
void DataGridModel::PutAside(float& slot, std::uint64_t key)
{
    // Only what the cell holds is kept: an empty cell comes back empty anyway.
    if (IsTextMark(slot)) {
        const auto found = m_texts.find(key);
        m_asideTexts[key] = std::move(found->second);
        m_texts.erase(found);
    } else if (IsNumber(slot)) {
        m_asideNumbers[key] = slot;
    }
    slot = kEmpty;
}

// The counterpart of PutAside. The entry is erased as it is taken, so a key is never both in the
// grid and aside; with nothing aside, the cell ends up empty.
void DataGridModel::TakeAside(float& slot, std::uint64_t key)
{
    slot = kEmpty;
    if (const auto number = m_asideNumbers.find(key); number != m_asideNumbers.end()) {
        slot = number->second;
        m_asideNumbers.erase(number);
    } else if (const auto text = m_asideTexts.find(key); text != m_asideTexts.end()) {
        m_texts[key] = std::move(text->second);
        m_asideTexts.erase(text);
        slot = kText;
    }
}

// Must run while the row is still in m_references and m_values and the old layout is in force,
// because it reads both and builds its keys from m_analyses.
void DataGridModel::PutSiteAside(int site)
{
    QString& reference = m_references[static_cast<std::size_t>(site)];
    if (!reference.isEmpty())
        m_asideTexts[ReferenceKey(site)] = std::move(reference);
    const auto width = static_cast<std::size_t>(ValueColumns());
    const auto first =
        m_values.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(site) * width);
    const auto last = first + static_cast<std::ptrdiff_t>(width);
    // Only what the row holds is kept: an empty row comes back empty anyway.
    if (std::all_of(first, last, IsEmptyMark))
        return;
    // With no text in the grid, the walk through the columns can be skipped. The marks themselves
    // stay in the row, so the copy below records which cells need their text back.
    if (!m_texts.empty())
        for (int column = 1; column <= ValueColumns(); ++column)
            if (IsTextMark(Slot(column, site + 1))) {
                const std::uint64_t key = KeyOfColumn(site, column);
                const auto found = m_texts.find(key);
                m_asideTexts[key] = std::move(found->second);
                m_texts.erase(found);
            }
    // The layout is stored with the values because samples and analyses may change while the row
    // is away, and the flat positions mean nothing without it.
    m_asideRows[site] = AsideRow{m_samples, m_analyses, std::vector<float>(first, last)};
}

// Expects the row to be in the grid already, with empty slots and in the new layout. It merges two
// sources: the row kept whole, and cells an earlier relayout put aside on their own.
void DataGridModel::TakeSiteBack(int site)
{
    if (const auto found = m_asideTexts.find(ReferenceKey(site)); found != m_asideTexts.end()) {
        m_references[static_cast<std::size_t>(site)] = std::move(found->second);
        m_asideTexts.erase(found);
    }
    const auto whole = m_asideRows.find(site);
    if (whole == m_asideRows.end()) {
        // An empty row was not kept whole, yet cells of this site may have been cut off singly by
        // a relayout before it left.
        if (!m_asideTexts.empty() || !m_asideNumbers.empty())
            for (int column = 1; column <= ValueColumns(); ++column)
                TakeAside(Slot(column, site + 1), KeyOfColumn(site, column));
        return;
    }
    const AsideRow row = std::move(whole->second);
    m_asideRows.erase(whole);
    // Walks the union of both layouts. A row that left as 2 samples x 2 analyses and returns as 1
    // x 3 copies (0,0) and (0,1), looks aside for (0,2), and puts (1,0) and (1,1) aside singly.
    for (int sample = 0; sample < std::max(row.Samples, m_samples); ++sample) {
        for (int analysis = 0; analysis < std::max(row.Analyses, m_analyses); ++analysis) {
            const bool kept = sample < row.Samples && analysis < row.Analyses;
            const bool placed = sample < m_samples && analysis < m_analyses;
            const std::uint64_t key = ValueKey(site, sample, analysis);
            if (!kept && !placed)
                continue;
            if (!placed) {
                // No place in this layout: aside on its own, as a relayout
                // would have put it. A text is there already.
                const float slot =
                    row.Values[static_cast<std::size_t>(sample * row.Analyses + analysis)];
                if (IsNumber(slot))
                    m_asideNumbers[key] = slot;
                continue;
            }
            float& cell = Slot(sample * m_analyses + analysis + 1, site + 1);
            if (!kept) {
                TakeAside(cell, key);
                continue;
            }
            cell = row.Values[static_cast<std::size_t>(sample * row.Analyses + analysis)];
            // The copied mark needs its string in m_texts again, or ValueText would throw for this
            // cell.
            if (IsTextMark(cell)) {
                const auto text = m_asideTexts.find(key);
                m_texts[key] = std::move(text->second);
                m_asideTexts.erase(text);
            }
        }
    }
}

// Keeps cells by their meaning rather than by their column. Removed rows leave in the old layout,
// remaining rows are laid out anew, and added rows arrive in the new layout; the helpers for
// leaving and returning sites depend on that order.
void DataGridModel::Reshape(int sites, int samples, int analyses)
{
    sites = std::max(sites, 0);
    samples = std::max(samples, 0);
    analyses = std::max(analyses, 0);
    const int oldSites = RowCount() - 1;
    const int columns = samples * analyses + 1;
    // Compares both counts, not their product: 2 x 3 and 3 x 2 have the same number of columns but
    // place the cells differently.
    const bool relayout = samples != m_samples || analyses != m_analyses;
    if (sites == oldSites && !relayout)
        return;
    ++m_generation;
    // Taken before m_samples and m_analyses change, since the old array is still indexed with this
    // width below.
    const auto oldWidth = static_cast<std::size_t>(ValueColumns());

    // Rows leave first, so the relayout below does not walk through them.
    // One insertion or removal for the whole change: a view handles 32000 new
    // rows in one notification far faster than row by row.
    if (sites < oldSites) {
        // Model rows count from 0 without the header row, so a model row equals its site index
        // here.
        beginRemoveRows(QModelIndex(), sites, oldSites - 1);
        for (int site = sites; site < oldSites; ++site)
            PutSiteAside(site);
        m_references.resize(static_cast<std::size_t>(sites));
        m_references.shrink_to_fit();
        m_values.resize(static_cast<std::size_t>(sites) * oldWidth);
        m_values.shrink_to_fit();
        endRemoveRows();
    }

    if (relayout) {
        // The view is told of columns added or cut at the right end, although cells also move
        // inside. The dataChanged after the relayout covers those moves.
        const int oldColumns = ColCount();
        if (columns > oldColumns)
            beginInsertColumns(QModelIndex(), oldColumns, columns - 1);
        else if (columns < oldColumns)
            beginRemoveColumns(QModelIndex(), columns, oldColumns - 1);
        m_header.resize(static_cast<std::size_t>(columns));
        const auto width = static_cast<std::size_t>(columns - 1);
        // Built beside the old array because source and target positions overlap: going from 2 to
        // 3 analyses, sample 1, analysis 0 moves from offset 2 to offset 3 in its row.
        std::vector<float> laid(m_references.size() * width, kEmpty);
        for (std::size_t site = 0; site < m_references.size(); ++site) {
            for (int sample = 0; sample < std::max(samples, m_samples); ++sample) {
                for (int analysis = 0; analysis < std::max(analyses, m_analyses); ++analysis) {
                    const bool wasThere = sample < m_samples && analysis < m_analyses;
                    const bool staysThere = sample < samples && analysis < analyses;
                    if (!wasThere && !staysThere)
                        continue;
                    const std::uint64_t key = ValueKey(static_cast<int>(site), sample, analysis);
                    // Null for a position the old layout did not have, which is then filled from
                    // aside or stays empty.
                    float* old =
                        wasThere
                            ? &m_values[site * oldWidth +
                                        static_cast<std::size_t>(sample * m_analyses + analysis)]
                            : nullptr;
                    if (!staysThere) {
                        PutAside(*old, key);
                        continue;
                    }
                    // A text stays under its key: only its mark moves.
                    float& cell =
                        laid[site * width + static_cast<std::size_t>(sample * analyses + analysis)];
                    if (old != nullptr)
                        cell = *old;
                    else if (HasCellsAside())
                        TakeAside(cell, key);
                }
            }
        }
        // Values and counts change together, after the loop has finished with the old layout; from
        // here ColCount and Slot follow the new one.
        m_values.swap(laid);
        m_samples = samples;
        m_analyses = analyses;
        if (columns > oldColumns)
            endInsertColumns();
        else if (columns < oldColumns)
            endRemoveColumns();
        // Skipped without rows or value columns, where no valid index exists to name the range.
        if (rowCount() > 0 && columns > 1)
            Q_EMIT dataChanged(index(0, 1), index(rowCount() - 1, columns - 1),
                               {Qt::DisplayRole, Qt::EditRole});
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columns - 1);
    }

    if (sites > oldSites) {
        beginInsertRows(QModelIndex(), oldSites, sites - 1);
        m_references.resize(static_cast<std::size_t>(sites));
        // New slots must carry the empty mark; the default fill of 0 would show as a number.
        m_values.resize(static_cast<std::size_t>(sites) * static_cast<std::size_t>(ValueColumns()),
                        kEmpty);
        if (HasCellsAside())
            for (int site = oldSites; site < sites; ++site)
                TakeSiteBack(site);
        endInsertRows();
    }
}

// Leaves the cells in the grid as they are. The generation still moves, so a holder of an earlier
// value sees a difference even though no visible cell changed.
void DataGridModel::StartNewModel()
{
    m_asideTexts.clear();
    m_asideNumbers.clear();
    m_asideRows.clear();
    ++m_generation;
}

void DataGridModel::Discard()
{
    // A model reset tells views to drop their indexes, so no row or column removals are announced.
    beginResetModel();
    m_header.assign(1, QString());
    m_references = {};
    m_values = {};
    m_samples = 0;
    m_analyses = 0;
    m_texts = {};
    m_asideTexts = {};
    m_asideNumbers = {};
    m_asideRows = {};
    ++m_generation;
    endResetModel();
}

// Keeps texts rather than numbers constant. A cell showing "1,5" under a comma locale becomes a
// text cell "1,5" under a point locale, because the new figure of 1.5 would read differently.
void DataGridModel::SetLocale(const QLocale& locale)
{
    LocaleNumbers numbers(locale);
    // Figures come out the same here, so slots, aside cells and the generation stay untouched and
    // just the stored locale is replaced.
    if (numbers.SameSeparators(m_numbers)) {
        if (numbers.Locale() != m_numbers.Locale()) {
            m_numbers = std::move(numbers);
            // The same texts: nothing a view shows changes.
        }
        return;
    }
    // Each number was typed as its figure in the old locale; the cells keep
    // those texts, and stay numbers only where the new locale writes the same.
    const LocaleNumbers old = std::move(m_numbers);
    m_numbers = std::move(numbers);
    for (int row = 1; row < RowCount(); ++row) {
        for (int column = 1; column < ColCount(); ++column) {
            float& slot = Slot(column, row);
            if (!IsNumber(slot))
                continue;
            const QString text = GridFigure(slot, old.Locale());
            // m_numbers is the new locale by now: the old figure must also be the new locale's
            // figure of the number for the slot to stay numeric.
            if (FigureNumber(text, m_numbers))
                continue;
            m_texts[KeyOfColumn(row - 1, column)] = text;
            slot = kText;
        }
    }
    // Rows kept whole follow the same rule, with their texts going to m_asideTexts. The key comes
    // from the row's own layout, which may differ from the grid's.
    for (auto& [site, row] : m_asideRows) {
        for (int sample = 0; sample < row.Samples; ++sample) {
            for (int analysis = 0; analysis < row.Analyses; ++analysis) {
                float& slot =
                    row.Values[static_cast<std::size_t>(sample * row.Analyses + analysis)];
                if (!IsNumber(slot))
                    continue;
                const QString text = GridFigure(slot, old.Locale());
                if (FigureNumber(text, m_numbers))
                    continue;
                m_asideTexts[ValueKey(site, sample, analysis)] = text;
                slot = kText;
            }
        }
    }
    // Moved out first, because the loop refills m_asideNumbers with the entries that stay numbers.
    auto aside = std::move(m_asideNumbers);
    m_asideNumbers = {};
    for (const auto& [key, value] : aside) {
        const QString text = GridFigure(value, old.Locale());
        if (FigureNumber(text, m_numbers))
            m_asideNumbers[key] = value;
        else
            m_asideTexts[key] = text;
    }
    ++m_generation;
}

void DataGridModel::CheckCell(int column, int row) const
{
    if (column < 0 || column >= ColCount() || row < 0 || row >= RowCount())
        throw std::out_of_range("Grid index out of range: cell (" + std::to_string(column) + ", " +
                                std::to_string(row) + ") of a grid of " +
                                std::to_string(ColCount()) + " columns and " +
                                std::to_string(RowCount()) + " rows");
}

QString DataGridModel::Cell(int column, int row) const
{
    CheckCell(column, row);
    if (row == 0)
        return m_header[static_cast<std::size_t>(column)];
    if (column == 0)
        return m_references[static_cast<std::size_t>(row - 1)];
    return ValueText(SlotValue(column, row), KeyOfColumn(row - 1, column));
}

bool DataGridModel::CellEmpty(int column, int row) const
{
    CheckCell(column, row);
    if (row == 0)
        return m_header[static_cast<std::size_t>(column)].isEmpty();
    if (column == 0)
        return m_references[static_cast<std::size_t>(row - 1)].isEmpty();
    return IsEmptyMark(SlotValue(column, row));
}

// Nothing is returned for a text cell even if its text could be read as a number; data() tries
// Read on such cells itself.
std::optional<float> DataGridModel::CellNumber(int column, int row) const
{
    CheckCell(column, row);
    if (row == 0 || column == 0)
        return std::nullopt;
    const float slot = SlotValue(column, row);
    if (!IsNumber(slot))
        return std::nullopt;
    return slot;
}

// Takes grid rows and turns them into model rows by subtracting 1. Columns are the same in both.
void DataGridModel::NotifyValues(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    Q_EMIT dataChanged(index(firstRow - 1, firstColumn), index(lastRow - 1, lastColumn),
                       {Qt::DisplayRole, Qt::EditRole});
}

// Writing the text a cell already holds returns early, without a new generation or a signal.
// Header texts are announced through headerDataChanged, as the header is no model row.
void DataGridModel::SetCell(int column, int row, const QString& text)
{
    CheckCell(column, row);
    if (row == 0) {
        QString& cell = m_header[static_cast<std::size_t>(column)];
        if (cell == text)
            return;
        cell = text;
        ++m_generation;
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    if (column == 0) {
        QString& cell = m_references[static_cast<std::size_t>(row - 1)];
        if (cell == text)
            return;
        cell = text;
    } else if (!StoreValue(column, row, text)) {
        return;
    }
    ++m_generation;
    NotifyValues(row, row, column, column);
}

void DataGridModel::SetCells(int column, int row, const QList<QStringList>& block)
{
    if (block.isEmpty())
        return;
    // The widest row sets the extent that is checked and announced. Rows of 3 and 1 cells written
    // at column 2 reach column 4, though the second row writes column 2 alone.
    qsizetype width = 0;
    for (const QStringList& cells : block)
        width = std::max(width, cells.size());
    if (width == 0)
        return;
    const int lastColumn = column + static_cast<int>(width) - 1;
    const int lastRow = row + static_cast<int>(block.size()) - 1;
    // The header row belongs to the design, never to a block of cells.
    if (row < 1)
        throw std::out_of_range("Grid cells are written below the header row");
    CheckCell(column, row);
    // Two opposite corners inside the grid prove the whole rectangle fits, so nothing can throw
    // for its position once writing has begun.
    CheckCell(lastColumn, lastRow);
    for (qsizetype r = 0; r < block.size(); ++r) {
        const int at = row + static_cast<int>(r);
        for (qsizetype c = 0; c < block[r].size(); ++c) {
            const int to = column + static_cast<int>(c);
            if (to == 0)
                m_references[static_cast<std::size_t>(at - 1)] = block[r][c];
            else
                StoreValue(to, at, block[r][c]);
        }
    }
    // Raised once for the block, even if the cells already held these texts, unlike SetCell.
    ++m_generation;
    NotifyValues(row, lastRow, column, lastColumn);
}

// Bypasses the formatting and reading of texts that StoreValue needs. `stride` counts floats, not
// bytes, and may exceed `columns` when the source rows are wider than the block.
void DataGridModel::SetNumbers(int column, int row, int columns, int rows, const float* values,
                               std::size_t stride)
{
    if (columns <= 0 || rows <= 0)
        return;
    if (row < 1 || column < 1)
        throw std::out_of_range("Grid numbers are written into value cells only");
    CheckCell(column, row);
    CheckCell(column + columns - 1, row + rows - 1);
    for (int r = 0; r < rows; ++r) {
        const float* from = values + static_cast<std::size_t>(r) * stride;
        float* to = &Slot(column, row + r);
        // An empty map means no slot carries a text mark, so plain copying cannot orphan a string.
        // It is tested anew for each row, as a non-finite number in one row fills the map for the
        // next.
        if (m_texts.empty()) {
            // Non-finite numbers get the empty mark for the moment: a raw NaN might equal the text
            // mark and mislead StoreNumber in the second loop.
            for (int c = 0; c < columns; ++c)
                to[c] = std::isfinite(from[c]) ? from[c] : kEmpty;
            // Not-a-number and infinities are shown as their texts.
            for (int c = 0; c < columns; ++c)
                if (!std::isfinite(from[c]))
                    StoreNumber(to[c], KeyOfColumn(row + r - 1, column + c), from[c]);
        } else {
            // Some slot may hold a text here, so each write goes through StoreNumber to drop the
            // old entry.
            for (int c = 0; c < columns; ++c)
                StoreNumber(to[c], KeyOfColumn(row + r - 1, column + c), from[c]);
        }
    }
    ++m_generation;
    NotifyValues(row, row + rows - 1, column, column + columns - 1);
}

QList<QStringList> DataGridModel::Cells(int column, int row, int columns, int rows) const
{
    QList<QStringList> block;
    if (columns <= 0 || rows <= 0)
        return block;
    CheckCell(column, row);
    CheckCell(column + columns - 1, row + rows - 1);
    block.reserve(rows);
    for (int r = row; r < row + rows; ++r) {
        QStringList line;
        line.reserve(columns);
        for (int c = column; c < column + columns; ++c)
            line.append(Cell(c, r));
        block.append(std::move(line));
    }
    return block;
}

// A table has no child rows, so a valid parent gives 0, as Qt expects of flat models.
int DataGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RowCount() - 1;
}

int DataGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColCount();
}

QVariant DataGridModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return Cell(index.column(), index.row() + 1);
    // CellNumber comes first because it needs no string; the text is fetched and read just for
    // cells that hold no number.
    case Qt::TextAlignmentRole: {
        // Numbers line up on their last digit, as in a spreadsheet; a text
        // that Run would refuse stays on the left, where it stands out.
        if (index.column() > 0 && (CellNumber(index.column(), index.row() + 1) ||
                                   m_numbers.Read(Cell(index.column(), index.row() + 1))))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

// Also true when the text equals the old one; SetCell then sends no signal.
bool DataGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::EditRole)
        return false;
    SetCell(index.column(), index.row() + 1, value.toString());
    return true;
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // The site rows as messages count them: the first site is row 1.
        if (role == Qt::DisplayRole && section >= 0 && section < rowCount())
            return section + 1;
        if (role == Qt::TextAlignmentRole)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section < 0 || section >= ColCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return Cell(section, 0);
    // Column 0 holds the references and gets no tip, and the test of m_analyses guards the
    // division. With 2 analyses, section 4 reads "sample 2, analysis 2".
    if (role == Qt::ToolTipRole && section > 0 && m_analyses > 0)
        return QStringLiteral("sample %1, analysis %2")
            .arg((section - 1) / m_analyses + 1)
            .arg((section - 1) % m_analyses + 1);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// Past the last row or column, index() itself returns an invalid index, so this does not throw as
// Cell does.
QModelIndex DataGridModel::IndexOfCell(int column, int row) const
{
    if (row < 1)
        return {};
    return index(row - 1, column);
}

} // namespace tulve
