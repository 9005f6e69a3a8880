#include "session/DataGridModel.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace tulve {

DataGridModel::DataGridModel(QObject* parent)
    : QAbstractTableModel(parent), m_cells(1, std::vector<QString>(1))
{}

void DataGridModel::SetRowCount(int rows)
{
    rows = std::max(rows, 1);
    const int old = RowCount();
    if (rows == old)
        return;
    // One insertion or removal for the whole change: a view handles 32000 new
    // rows in one notification far faster than row by row.
    if (rows > old) {
        beginInsertRows(QModelIndex(), old - 1, rows - 2);
        m_cells.resize(static_cast<std::size_t>(rows),
                       std::vector<QString>(static_cast<std::size_t>(m_colCount)));
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), rows - 1, old - 2);
        m_cells.resize(static_cast<std::size_t>(rows));
        m_cells.shrink_to_fit();
        endRemoveRows();
    }
}

void DataGridModel::SetColCount(int columns)
{
    columns = std::max(columns, 1);
    const int old = m_colCount;
    if (columns == old)
        return;
    if (columns > old)
        beginInsertColumns(QModelIndex(), old, columns - 1);
    else
        beginRemoveColumns(QModelIndex(), columns, old - 1);
    for (auto& row : m_cells) {
        row.resize(static_cast<std::size_t>(columns));
        if (columns < old)
            row.shrink_to_fit();
    }
    m_colCount = columns;
    if (columns > old)
        endInsertColumns();
    else
        endRemoveColumns();
}

void DataGridModel::CheckCell(int column, int row) const
{
    if (column < 0 || column >= m_colCount || row < 0 || row >= RowCount())
        throw std::out_of_range("Grid index out of range: cell (" + std::to_string(column) + ", " +
                                std::to_string(row) + ") of a grid of " +
                                std::to_string(m_colCount) + " columns and " +
                                std::to_string(RowCount()) + " rows");
}

const QString& DataGridModel::Cell(int column, int row) const
{
    CheckCell(column, row);
    return m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void DataGridModel::SetCell(int column, int row, const QString& text)
{
    CheckCell(column, row);
    QString& cell = m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    if (cell == text)
        return;
    cell = text;
    if (row == 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    } else {
        const QModelIndex changed = index(row - 1, column);
        Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
    }
}

int DataGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RowCount() - 1;
}

int DataGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_colCount;
}

QVariant DataGridModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return Cell(index.column(), index.row() + 1);
}

bool DataGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::EditRole)
        return false;
    SetCell(index.column(), index.row() + 1, value.toString());
    return true;
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_colCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return Cell(section, 0);
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QModelIndex DataGridModel::IndexOfCell(int column, int row) const
{
    if (row < 1)
        return {};
    return index(row - 1, column);
}

} // namespace tulve
