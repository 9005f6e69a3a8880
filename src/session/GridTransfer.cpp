#include "session/GridTransfer.h"

#include <charconv>
#include <optional>
#include <string>

#include <QLocale>
#include <QString>
#include <QStringDecoder>

#include "dataset/NestedDataset.h"
#include "dataset/TypedValueSums.h"
#include "session/DataGridModel.h"
#include "session/LocaleNumbers.h"

namespace tulve {

namespace {

[[noreturn]] void RefuseCell(const QString& problem, int column, int row)
{
    const QString where = QStringLiteral(" (site row %1, value column %2)").arg(row).arg(column);
    throw CellConversionError((problem + where).toStdString(), column, row);
}

// The decimal a number cell shows, in double: the grid's figure of a float is
// the shortest decimal that reads back as it, 6 digits at least, which has
// the value of the shortest one of any length.
double ShownValue(float value)
{
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shown = value;
    std::from_chars(buffer, written.ptr, shown);
    return shown;
}

// A cell that holds a number is its figure in the grid's locale: read in a
// locale of the same separators it is that number, with nothing to parse.
float ReadCell(const DataGridModel& grid, int column, int row, const LocaleNumbers& numbers,
               bool sameSeparators, TypedValueSums* typed)
{
    if (sameSeparators)
        if (const std::optional<float> number = grid.CellNumber(column, row)) {
            if (typed)
                typed->Add(ShownValue(*number));
            return *number;
        }
    const QString text = grid.Cell(column, row);
    const std::optional<double> number = numbers.Read(text);
    if (!number)
        RefuseCell(QStringLiteral("'%1' is not a valid number").arg(text), column, row);
    if (!FitsSingle(*number))
        RefuseCell(QStringLiteral("'%1' is outside the range of a measurement (about %2)")
                       .arg(text, FloatToStr(3.4e38, numbers.Locale())),
                   column, row);
    if (typed)
        typed->Add(*number);
    return static_cast<float>(*number);
}

// A reference as the grid shows it. The Windows program wrote its files in
// its own 8-bit code page, which is no UTF-8 once a letter is accented: such a
// reference is taken as Latin-1, so its letters survive the next save (then
// in UTF-8) instead of becoming replacement characters.
QString ReferenceText(const std::string& reference)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8(QByteArrayView(reference.data(), qsizetype(reference.size())));
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(reference.data(), qsizetype(reference.size()));
}

} // namespace

bool GridComplete(const DataGridModel& grid)
{
    return !FirstEmptyValueCell(grid);
}

std::optional<GridCell> FirstEmptyValueCell(const DataGridModel& grid)
{
    for (int row = 1; row < grid.RowCount(); ++row)
        for (int column = 1; column < grid.ColCount(); ++column)
            if (grid.CellEmpty(column, row))
                return GridCell{column, row};
    return std::nullopt;
}

void GridToDataset(const DataGridModel& grid, NestedDataset& dataset, const QLocale& locale,
                   TypedValueSums* typed)
{
    const int analyses = dataset.AnalysisCount();
    const LocaleNumbers numbers(locale);
    const bool sameSeparators = numbers.SameSeparators(grid.Numbers());
    if (typed)
        *typed = TypedValueSums(dataset.SiteCount(), dataset.SampleCount(), analyses);
    for (int site = 0; site < dataset.SiteCount(); ++site) {
        const int row = site + 1;
        dataset.SetSiteReference(site, grid.Cell(0, row).toStdString());
        for (int sample = 0; sample < dataset.SampleCount(); ++sample)
            for (int analysis = 0; analysis < analyses; ++analysis)
                dataset.SetValue(site, sample, analysis,
                                 ReadCell(grid, sample * analyses + analysis + 1, row, numbers,
                                          sameSeparators, typed));
    }
}

void DatasetToGrid(const NestedDataset& dataset, DataGridModel& grid, const QLocale& locale)
{
    grid.SetLocale(locale);
    const int sites = dataset.SiteCount();
    if (sites == 0)
        return;
    QList<QStringList> references;
    references.reserve(sites);
    for (int site = 0; site < sites; ++site)
        references.append(QStringList{ReferenceText(dataset.SiteReference(site))});
    grid.SetCells(0, 1, references);
    // The dataset holds site after site, each sample's analyses in turn: the
    // order of the grid's value columns.
    const int width = dataset.SampleCount() * dataset.AnalysisCount();
    grid.SetNumbers(1, 1, width, sites, dataset.Values().data(), static_cast<std::size_t>(width));
}

} // namespace tulve
