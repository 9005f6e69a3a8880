#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

namespace tulve {

struct UncertaintyStatement;

// The uncertainty statement as a read-only table: one row per block, level
// and interval (a level's further intervals on rows of their own, their other
// cells empty), the figures as the statement's texts with "-" where a figure
// is not defined. The columns follow the statement's scale: U' in percent, or
// F_U with the range around the geometric mean on the log scale.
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

    QString Cell(int column, int row) const;

private:
    QStringList m_headers;
    QVector<QStringList> m_rows;
};

} // namespace tulve
