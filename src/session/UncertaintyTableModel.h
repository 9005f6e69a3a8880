#pragma once

#include <QAbstractTableModel>

#include "chart/StatementTable.h"

namespace tulve {

struct UncertaintyStatement;

// The uncertainty statement as a read-only table model: the cells of
// MakeStatementTable, shown to 4 digits and right-aligned where they are
// figures, each header's tool tip saying what its column is, and each rounded
// cell's tool tip its full figure.
class UncertaintyTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows `statement`, or nothing for null. The model keeps its own texts.
    void SetStatement(const UncertaintyStatement* statement);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The shown text, and the same figure at full precision.
    QString Cell(int column, int row) const;
    QString FullCell(int column, int row) const;
    // The headers and every row at full precision, cells joined by tabs and
    // rows ending in "\n", so that they paste into spreadsheet columns; empty
    // without a statement.
    QString TabSeparated() const;

    const StatementTable& Table() const noexcept { return m_table; }

private:
    StatementTable m_table;
};

} // namespace tulve
