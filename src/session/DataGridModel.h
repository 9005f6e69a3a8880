#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

namespace tulve {

// The cell texts of the Data tab's grid, addressed as the design addresses a
// string grid: Cell(column, row), with row 0 the fixed header row.
//
// The view shows rows 1 and below as its rows and row 0 as its horizontal
// header, so model row r is grid row r + 1; the vertical header numbers the
// site rows from 1, as messages name them. Texts are kept exactly as typed;
// converting them is the transfers' business (GridTransfer.h).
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
    int RowCount() const noexcept { return static_cast<int>(m_cells.size()); }
    int ColCount() const noexcept { return m_colCount; }
    int Samples() const noexcept { return m_samples; }
    int Analyses() const noexcept { return m_analyses; }

    // Gives the grid sites + 1 rows and samples * analyses + 1 columns, every
    // text below the header staying with its site, sample and analysis; new
    // positions take what was kept aside for them, or nothing. The header row
    // keeps the texts of the columns that stay. Negative counts count as 0.
    void Reshape(int sites, int samples, int analyses);
    // Forgets the cells kept aside: a new model begins.
    void StartNewModel();
    bool HasCellsAside() const noexcept { return !m_aside.empty(); }

    // Throws std::out_of_range outside the grid.
    const QString& Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);
    // Writes `block` with its first cell at (column, row), each row of it as
    // long as it is (a short row leaves the cells after it alone), with one
    // change notification. Throws std::out_of_range, writing nothing, when the
    // block does not fit below the header row.
    void SetCells(int column, int row, const QList<QStringList>& block);
    // The texts of `rows` x `columns` cells from (column, row); out_of_range
    // as Cell.
    QList<QStringList> Cells(int column, int row, int columns, int rows) const;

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
    using Row = std::vector<QString>;

    void CheckCell(int column, int row) const;
    // Aside keys: the reference of a site, or one of its values.
    static std::uint64_t ReferenceKey(int site) noexcept;
    static std::uint64_t ValueKey(int site, int sample, int analysis) noexcept;
    void SetAside(std::uint64_t key, QString& text);
    QString TakeAside(std::uint64_t key);
    // Moves the texts of `row` (site `site`, laid out for samples x analyses) aside.
    void PutRowAside(int site, Row& row);
    // Lays `row` out for the new samples x analyses.
    Row Relayout(int site, Row& row, int samples, int analyses);

    std::vector<Row> m_cells; // [row][column]
    int m_colCount = 1;
    int m_samples = 0;
    int m_analyses = 0;
    std::unordered_map<std::uint64_t, QString> m_aside;
    std::uint64_t m_generation = 0;
};

} // namespace tulve
