#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include "session/LocaleNumbers.h"

namespace tulve {

// The cell texts of the Data tab's grid, addressed as the design addresses a
// string grid: Cell(column, row), with row 0 the fixed header row.
//
// The view shows rows 1 and below as its rows and row 0 as its horizontal
// header, so model row r is grid row r + 1; the vertical header numbers the
// site rows from 1, as messages name them. Texts read back exactly as typed;
// converting them is the transfers' business (GridTransfer.h).
//
// A value cell is held as a single-precision number wherever its text is the
// grid's own figure of that number (GridFigure in the grid's locale): such a
// text is formatted again only when it is asked for, and the transfers take
// the number as it is. Any other text (a half-typed value, a word, "1e3") is
// kept as typed. Site references and the header row are always texts. So a
// grid of millions of values holds no string for any of them.
//
// The grid follows a design of S sites, P samples and A analyses: row i + 1
// holds site i, column p * A + a + 1 analysis a of sample p. Reshape keeps
// every text at its site, sample and analysis. Cells that a smaller design
// cuts off are kept aside and come back when the design grows to hold them
// again, until StartNewModel forgets them; while aside they are no cell of the
// grid, so nothing that reads the grid sees them.
class DataGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DataGridModel(QObject* parent = nullptr);

    // Counts of the whole grid, header row included; both at least 1.
    int RowCount() const noexcept { return static_cast<int>(m_references.size()) + 1; }
    int ColCount() const noexcept { return ValueColumns() + 1; }
    int Samples() const noexcept { return m_samples; }
    int Analyses() const noexcept { return m_analyses; }

    // Gives the grid sites + 1 rows and samples * analyses + 1 columns, every
    // text below the header staying with its site, sample and analysis; new
    // positions take what was kept aside for them, or nothing. The header row
    // keeps the texts of the columns that stay. Negative counts count as 0.
    void Reshape(int sites, int samples, int analyses);
    // Forgets the cells kept aside: a new model begins.
    void StartNewModel();
    bool HasCellsAside() const noexcept
    {
        return !m_asideTexts.empty() || !m_asideNumbers.empty() || !m_asideRows.empty();
    }
    // Empties the grid to one header cell and forgets what is kept aside,
    // without putting the old cells aside first: for a model that replaces
    // the grid's whole content.
    void Discard();

    // Throws std::out_of_range outside the grid.
    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);
    // Writes `block` with its first cell at (column, row), each row of it as
    // long as it is (a short row leaves the cells after it alone), with one
    // change notification. Throws std::out_of_range, writing nothing, when the
    // block does not fit below the header row.
    void SetCells(int column, int row, const QList<QStringList>& block);
    // The texts of `rows` x `columns` cells from (column, row); out_of_range
    // as Cell.
    QList<QStringList> Cells(int column, int row, int columns, int rows) const;

    // Whether a cell holds no text at all; out_of_range as Cell.
    bool CellEmpty(int column, int row) const;
    // The number a value cell holds, or nothing for a text, an empty cell, a
    // reference or a header; out_of_range as Cell.
    std::optional<float> CellNumber(int column, int row) const;
    // Writes `rows` x `columns` numbers from `values` (row after row, `stride`
    // numbers apart) with their first cell at value cell (column, row), as if
    // each were typed as its figure, with one change notification. Throws
    // std::out_of_range, writing nothing, when the block leaves the value cells.
    void SetNumbers(int column, int row, int columns, int rows, const float* values,
                    std::size_t stride);

    // The locale of the figures shown; a text typed in it that is its figure of
    // a number is held as the number. A change to a locale with other
    // separators keeps every cell's text as it was.
    const LocaleNumbers& Numbers() const noexcept { return m_numbers; }
    void SetLocale(const QLocale& locale);

    // Changes with every change of a cell or of the shape, so an edit can tell
    // whether the grid is still as it left it.
    std::uint64_t Generation() const noexcept { return m_generation; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The model index showing grid cell (column, row); invalid for the header row.
    QModelIndex IndexOfCell(int column, int row) const;

private:
    int ValueColumns() const noexcept { return m_samples * m_analyses; }
    void CheckCell(int column, int row) const;
    // Aside keys: the reference of a site, or one of its values. Texts of the
    // value cells in the grid are found under the same keys.
    static std::uint64_t ReferenceKey(int site) noexcept;
    static std::uint64_t ValueKey(int site, int sample, int analysis) noexcept;
    std::uint64_t KeyOfColumn(int site, int column) const noexcept;
    float& Slot(int column, int row) noexcept;
    float SlotValue(int column, int row) const noexcept;
    // Stores `text` in value cell (column, row); false when it held it already.
    bool StoreValue(int column, int row, const QString& text);
    void StoreNumber(float& slot, std::uint64_t key, float value);
    // The figure of a number cell, or the text of any other.
    QString ValueText(float slot, std::uint64_t key) const;
    // Puts the value held in `slot` (cell `key`) aside and empties the slot.
    void PutAside(float& slot, std::uint64_t key);
    // What was kept aside for `key`, now in `slot`.
    void TakeAside(float& slot, std::uint64_t key);
    void NotifyValues(int firstRow, int lastRow, int firstColumn, int lastColumn);
    // A site row that leaves the grid goes aside whole; one that returns takes
    // its cells back, keeping aside those its new layout has no place for.
    void PutSiteAside(int site);
    void TakeSiteBack(int site);

    std::vector<QString> m_header;     // [column]
    std::vector<QString> m_references; // [site]
    // [site * samples * analyses + sample * analyses + analysis]; an empty
    // cell and one holding a text carry marks that no number has.
    std::vector<float> m_values;
    int m_samples = 0;
    int m_analyses = 0;
    std::unordered_map<std::uint64_t, QString> m_texts;
    std::unordered_map<std::uint64_t, QString> m_asideTexts;
    std::unordered_map<std::uint64_t, float> m_asideNumbers;
    // The value cells of site rows cut off, in the layout they had; a text's
    // mark stands for its entry in m_asideTexts.
    struct AsideRow
    {
        int Samples = 0;
        int Analyses = 0;
        std::vector<float> Values;
    };
    std::unordered_map<int, AsideRow> m_asideRows;
    LocaleNumbers m_numbers;
    std::uint64_t m_generation = 0;
};

} // namespace tulve
