#include "session/UncertaintyTableModel.h"

#include "analysis/FigureFormat.h"
#include "analysis/UncertaintyStatement.h"
#include "analysis/UncertaintyText.h"

namespace tulve {

namespace {

QString Text(const std::optional<double>& value)
{
    return QString::fromStdString(StatementFigure(value));
}

QString Text(double value)
{
    return QString::fromStdString(FormatFigure(value));
}

} // namespace

void UncertaintyTableModel::SetStatement(const UncertaintyStatement* statement)
{
    beginResetModel();
    m_headers.clear();
    m_rows.clear();
    if (statement) {
        const bool log = statement->Scale == StatementScale::Log;
        m_headers = {QStringLiteral("Block"),   QStringLiteral("Level"),
                     QStringLiteral("s"),       QStringLiteral("CI method"),
                     QStringLiteral("s lower"), QStringLiteral("s upper")};
        if (log)
            m_headers << QStringLiteral("F_U") << QStringLiteral("F_U lower")
                      << QStringLiteral("F_U upper") << QStringLiteral("nu_eff")
                      << QStringLiteral("k") << QStringLiteral("F_U with k")
                      << QStringLiteral("GM / F_U") << QStringLiteral("GM x F_U");
        else
            m_headers << QStringLiteral("U' (k=2) %") << QStringLiteral("U' lower %")
                      << QStringLiteral("U' upper %") << QStringLiteral("nu_eff")
                      << QStringLiteral("k") << QStringLiteral("U'_t %");
        for (const auto& [name, block] :
             {std::pair{QStringLiteral("Classical"), &statement->Classical},
              std::pair{QStringLiteral("Robust"), &statement->Robust}}) {
            for (std::size_t level = 0; level < kLevelCount; ++level) {
                const LevelStatement& l = block->Levels[level];
                const bool geochemical = level == LevelIndex(VarianceLevel::Geochemical);
                const std::size_t count = std::max<std::size_t>(1, l.Intervals.size());
                for (std::size_t i = 0; i < count; ++i) {
                    const StatementInterval* ci =
                        i < l.Intervals.size() ? &l.Intervals[i] : nullptr;
                    auto limit = [ci](double v) {
                        return ci && ci->Defined ? Text(v) : QStringLiteral("-");
                    };
                    const bool first = i == 0;
                    QStringList row;
                    row << (first ? name : QString())
                        << (first ? QString::fromUtf8(
                                        LevelName(static_cast<VarianceLevel>(level)).data())
                                  : QString())
                        << (first ? Text(l.StandardDeviation) : QString())
                        << (ci ? QString::fromUtf8(IntervalMethodName(ci->Method).data())
                               : QStringLiteral("-"))
                        << limit(ci ? ci->Lower : 0) << limit(ci ? ci->Upper : 0)
                        << (first ? Text(l.Uncertainty) : QString())
                        << (geochemical ? QStringLiteral("-")
                                        : limit(ci ? ci->UncertaintyLower : 0))
                        << (geochemical ? QStringLiteral("-")
                                        : limit(ci ? ci->UncertaintyUpper : 0));
                    if (first) {
                        row << Text(l.DegreesOfFreedom) << Text(l.CoverageFactor)
                            << Text(l.UncertaintyT);
                        if (log)
                            row << Text(l.RangeLower) << Text(l.RangeUpper);
                    }
                    while (row.size() < m_headers.size())
                        row << QString();
                    m_rows.push_back(row);
                }
            }
        }
    }
    endResetModel();
}

int UncertaintyTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int UncertaintyTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant UncertaintyTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return Cell(index.column(), index.row());
}

QVariant UncertaintyTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= m_headers.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_headers[section];
}

QString UncertaintyTableModel::Cell(int column, int row) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows[row].size())
        return {};
    return m_rows[row][column];
}

} // namespace tulve
