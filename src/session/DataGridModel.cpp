#include "session/DataGridModel.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include <QLocale>

#include "session/LocaleNumbers.h"

namespace tulve {

DataGridModel::DataGridModel(QObject* parent) : QAbstractTableModel(parent), m_cells(1, Row(1)) {}

std::uint64_t DataGridModel::ReferenceKey(int site) noexcept
{
    return static_cast<std::uint64_t>(site) << 32;
}

// Counts stay below 2^16 (the spinners stop at 32000), so the three indexes
// share one key; sample + 1 keeps the reference's key apart.
std::uint64_t DataGridModel::ValueKey(int site, int sample, int analysis) noexcept
{
    return static_cast<std::uint64_t>(site) << 32 | static_cast<std::uint64_t>(sample + 1) << 16 |
           static_cast<std::uint64_t>(analysis);
}

void DataGridModel::SetAside(std::uint64_t key, QString& text)
{
    // Only texts are kept: an empty cell comes back empty anyway.
    if (!text.isEmpty())
        m_aside[key] = std::move(text);
}

QString DataGridModel::TakeAside(std::uint64_t key)
{
    const auto found = m_aside.find(key);
    if (found == m_aside.end())
        return {};
    QString text = std::move(found->second);
    m_aside.erase(found);
    return text;
}

void DataGridModel::PutRowAside(int site, Row& row)
{
    SetAside(ReferenceKey(site), row[0]);
    for (int sample = 0; sample < m_samples; ++sample)
        for (int analysis = 0; analysis < m_analyses; ++analysis)
            SetAside(ValueKey(site, sample, analysis),
                     row[static_cast<std::size_t>(sample * m_analyses + analysis + 1)]);
}

DataGridModel::Row DataGridModel::Relayout(int site, Row& row, int samples, int analyses)
{
    Row laid(static_cast<std::size_t>(samples * analyses + 1));
    laid[0] = std::move(row[0]);
    for (int sample = 0; sample < std::max(samples, m_samples); ++sample) {
        for (int analysis = 0; analysis < std::max(analyses, m_analyses); ++analysis) {
            const bool wasThere = sample < m_samples && analysis < m_analyses;
            const bool staysThere = sample < samples && analysis < analyses;
            if (!wasThere && !staysThere)
                continue;
            const std::uint64_t key = ValueKey(site, sample, analysis);
            QString* old = wasThere
                               ? &row[static_cast<std::size_t>(sample * m_analyses + analysis + 1)]
                               : nullptr;
            if (!staysThere) {
                SetAside(key, *old);
                continue;
            }
            QString& cell = laid[static_cast<std::size_t>(sample * analyses + analysis + 1)];
            cell = old != nullptr ? std::move(*old) : TakeAside(key);
        }
    }
    return laid;
}

void DataGridModel::Reshape(int sites, int samples, int analyses)
{
    sites = std::max(sites, 0);
    samples = std::max(samples, 0);
    analyses = std::max(analyses, 0);
    const int oldSites = RowCount() - 1;
    const int columns = samples * analyses + 1;
    const bool relayout = samples != m_samples || analyses != m_analyses;
    if (sites == oldSites && !relayout)
        return;
    ++m_generation;

    // Rows leave first, so the relayout below does not walk through them.
    // One insertion or removal for the whole change: a view handles 32000 new
    // rows in one notification far faster than row by row.
    if (sites < oldSites) {
        beginRemoveRows(QModelIndex(), sites, oldSites - 1);
        for (int site = sites; site < oldSites; ++site)
            PutRowAside(site, m_cells[static_cast<std::size_t>(site + 1)]);
        m_cells.resize(static_cast<std::size_t>(sites + 1));
        m_cells.shrink_to_fit();
        endRemoveRows();
    }

    if (relayout) {
        const int oldColumns = m_colCount;
        if (columns > oldColumns)
            beginInsertColumns(QModelIndex(), oldColumns, columns - 1);
        else if (columns < oldColumns)
            beginRemoveColumns(QModelIndex(), columns, oldColumns - 1);
        m_cells[0].resize(static_cast<std::size_t>(columns));
        for (std::size_t row = 1; row < m_cells.size(); ++row)
            m_cells[row] = Relayout(static_cast<int>(row) - 1, m_cells[row], samples, analyses);
        m_colCount = columns;
        m_samples = samples;
        m_analyses = analyses;
        if (columns > oldColumns)
            endInsertColumns();
        else if (columns < oldColumns)
            endRemoveColumns();
        if (rowCount() > 0 && columns > 1)
            Q_EMIT dataChanged(index(0, 1), index(rowCount() - 1, columns - 1),
                               {Qt::DisplayRole, Qt::EditRole});
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columns - 1);
    }

    if (sites > oldSites) {
        beginInsertRows(QModelIndex(), oldSites, sites - 1);
        m_cells.resize(static_cast<std::size_t>(sites + 1), Row(static_cast<std::size_t>(columns)));
        if (!m_aside.empty()) {
            for (int site = oldSites; site < sites; ++site) {
                Row& row = m_cells[static_cast<std::size_t>(site + 1)];
                row[0] = TakeAside(ReferenceKey(site));
                for (int sample = 0; sample < m_samples; ++sample)
                    for (int analysis = 0; analysis < m_analyses; ++analysis)
                        row[static_cast<std::size_t>(sample * m_analyses + analysis + 1)] =
                            TakeAside(ValueKey(site, sample, analysis));
            }
        }
        endInsertRows();
    }
}

void DataGridModel::StartNewModel()
{
    m_aside.clear();
    ++m_generation;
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
    ++m_generation;
    if (row == 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    } else {
        const QModelIndex changed = index(row - 1, column);
        Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
    }
}

void DataGridModel::SetCells(int column, int row, const QList<QStringList>& block)
{
    if (block.isEmpty())
        return;
    qsizetype width = 0;
    for (const QStringList& cells : block)
        width = std::max(width, cells.size());
    if (width == 0)
        return;
    const int lastColumn = column + static_cast<int>(width) - 1;
    const int lastRow = row + static_cast<int>(block.size()) - 1;
    // The header row belongs to the design, never to a block of cells.
    if (row < 1)
        throw std::out_of_range("Grid cells are written below the header row");
    CheckCell(column, row);
    CheckCell(lastColumn, lastRow);
    for (qsizetype r = 0; r < block.size(); ++r) {
        Row& cells = m_cells[static_cast<std::size_t>(row + r)];
        for (qsizetype c = 0; c < block[r].size(); ++c)
            cells[static_cast<std::size_t>(column + c)] = block[r][c];
    }
    ++m_generation;
    Q_EMIT dataChanged(index(row - 1, column), index(lastRow - 1, lastColumn),
                       {Qt::DisplayRole, Qt::EditRole});
}

QList<QStringList> DataGridModel::Cells(int column, int row, int columns, int rows) const
{
    QList<QStringList> block;
    if (columns <= 0 || rows <= 0)
        return block;
    CheckCell(column, row);
    CheckCell(column + columns - 1, row + rows - 1);
    block.reserve(rows);
    for (int r = row; r < row + rows; ++r) {
        const Row& cells = m_cells[static_cast<std::size_t>(r)];
        QStringList line;
        line.reserve(columns);
        for (int c = column; c < column + columns; ++c)
            line.append(cells[static_cast<std::size_t>(c)]);
        block.append(std::move(line));
    }
    return block;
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
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return Cell(index.column(), index.row() + 1);
    case Qt::TextAlignmentRole: {
        // Numbers line up on their last digit, as in a spreadsheet; a text
        // that Run would refuse stays on the left, where it stands out.
        const QString& text = Cell(index.column(), index.row() + 1);
        if (index.column() > 0 && ReadLocaleNumber(text, QLocale()))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return {};
    }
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
    if (orientation == Qt::Vertical) {
        // The site rows as messages count them: the first site is row 1.
        if (role == Qt::DisplayRole && section >= 0 && section < rowCount())
            return section + 1;
        if (role == Qt::TextAlignmentRole)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section < 0 || section >= m_colCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return Cell(section, 0);
    if (role == Qt::ToolTipRole && section > 0 && m_analyses > 0)
        return QStringLiteral("sample %1, analysis %2")
            .arg((section - 1) / m_analyses + 1)
            .arg((section - 1) % m_analyses + 1);
    return QAbstractTableModel::headerData(section, orientation, role);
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
