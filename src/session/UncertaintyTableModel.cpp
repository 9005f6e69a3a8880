/*
 * Feeds the cells of one StatementTable to a Qt view. SetStatement replaces m_table whole, and the
 * other methods only read it, so headers and cells come from the same statement. For display texts
 * and tool tips, data() goes through Cell and FullCell, which take the column before the row,
 * unlike QAbstractItemModel::index, and give an empty string outside the table.
 */
#include "session/UncertaintyTableModel.h"

namespace tulve {

void UncertaintyTableModel::SetStatement(const UncertaintyStatement* statement)
{
    // The row and column counts can both change, so the assignment stays between the two reset
    // calls; without them a view would keep indexes into the old table.
    beginResetModel();
    m_table = statement ? MakeStatementTable(*statement) : StatementTable{};
    endResetModel();
}

int UncertaintyTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_table.Shown.size());
}

int UncertaintyTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_table.Columns.size());
}

QVariant UncertaintyTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return Cell(index.column(), index.row());
    case Qt::TextAlignmentRole:
        if (index.column() < m_table.Columns.size() && m_table.Columns[index.column()].Figure)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::ToolTipRole: {
        // The full figure behind a rounded one.
        const QString full = FullCell(index.column(), index.row());
        // An invalid QVariant shows no tool tip, so a cell that rounding left unchanged gets none.
        return full != Cell(index.column(), index.row()) ? QVariant(full) : QVariant();
    }
    default:
        return {};
    }
}

QVariant UncertaintyTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and sections outside the table get Qt's default numbering.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_table.Columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_table.Columns[section].Header;
    if (role == Qt::ToolTipRole)
        return m_table.Columns[section].ToolTip;
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString UncertaintyTableModel::Cell(int column, int row) const
{
    // The row is tested first because Shown[row] is then read for its own length.
    if (row < 0 || row >= m_table.Shown.size() || column < 0 || column >= m_table.Shown[row].size())
        return {};
    return m_table.Shown[row][column];
}

QString UncertaintyTableModel::FullCell(int column, int row) const
{
    if (row < 0 || row >= m_table.Full.size() || column < 0 || column >= m_table.Full[row].size())
        return {};
    return m_table.Full[row][column];
}

QString UncertaintyTableModel::TabSeparated() const
{
    return m_table.TabSeparated();
}

} // namespace tulve
