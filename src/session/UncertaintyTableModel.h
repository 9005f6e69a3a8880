#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

namespace tulve {

struct UncertaintyStatement;

// The uncertainty statement as a read-only table: one row per block, level
// and interval (a level's further intervals on rows of their own, their other
// cells empty). The columns follow the statement's scale: U′ in percent, or
// F_U with the range around the geometric mean on the log scale; every header
// has a tool tip saying what its column is.
//
// Figures are shown to 4 significant digits and right-aligned; "-" marks a
// figure that is not defined, and an interval that is none (not formed, of
// zero width, or not containing its estimate: JudgeInterval) is "-" too, the
// last column ("Note") saying why, as does a withheld k. FullCell and
// TabSeparated keep the statement's full 8 digits.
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

private:
    struct Column
    {
        QString Header;
        QString ToolTip;
        bool Figure = true; // right-aligned
    };

    QVector<Column> m_columns;
    QVector<QStringList> m_rows;
    QVector<QStringList> m_fullRows;
};

} // namespace tulve
