#pragma once

#include <vector>

#include <QAbstractTableModel>
#include <QString>

namespace tulve {

// The cell texts of the Data tab's grid, addressed as the design addresses a
// string grid: Cell(column, row), with row 0 the fixed header row.
//
// The view shows rows 1 and below as its rows and row 0 as its horizontal
// header, so model row r is grid row r + 1. Texts are kept exactly as typed;
// converting them is the transfers' business (GridTransfer.h).
//
// Cells cut off by SetRowCount or SetColCount are discarded: growing the grid
// again brings empty cells, never texts the user can no longer see. Column and
// row counts are at least 1 (the header row and the reference column).
class DataGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DataGridModel(QObject* parent = nullptr);

    // Counts of the whole grid, header row included.
    int RowCount() const noexcept { return static_cast<int>(m_cells.size()); }
    int ColCount() const noexcept { return m_colCount; }
    void SetRowCount(int rows);
    void SetColCount(int columns);

    // Throws std::out_of_range outside the grid.
    const QString& Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);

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
    void CheckCell(int column, int row) const;

    std::vector<std::vector<QString>> m_cells; // [row][column]
    int m_colCount = 1;
};

} // namespace tulve
