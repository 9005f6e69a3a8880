#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace tulve {

struct UncertaintyStatement;

struct StatementTableColumn
{
    QString Header;
    QString ToolTip;    // what the column is
    bool Figure = true; // right-aligned

    bool operator==(const StatementTableColumn&) const = default;
};

// The uncertainty statement as the table the window shows and the printed
// statement prints: one row per block, level and interval (a level's further
// intervals on rows of their own, their other cells empty). The columns follow
// the statement's scale: U′ in percent, or F_U with the range around the
// geometric mean on the log scale, then "Note".
//
// Shown holds the figures to 4 significant digits, Full the same cells to the
// statement's 8. "-" marks a figure that is not defined, and an interval that
// is none (not formed, of zero width, or not containing its estimate:
// JudgeInterval) is "-" too, its Note saying why, as it does for a withheld k.
struct StatementTable
{
    QVector<StatementTableColumn> Columns;
    QVector<QStringList> Shown;
    QVector<QStringList> Full;

    // The headers and every row at full precision, cells joined by tabs and
    // rows ending in "\n", so that they paste into spreadsheet columns; empty
    // without rows.
    QString TabSeparated() const;

    bool operator==(const StatementTable&) const = default;
};

// With the statement's unit, the linear table adds the expanded uncertainty
// in it (U = 2 s and U_t = k s) and the log table names it with the range's
// limits.
StatementTable MakeStatementTable(const UncertaintyStatement& statement);

} // namespace tulve
