#include "session/GridTransfer.h"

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

float ReadCell(const DataGridModel& grid, int column, int row, const QLocale& locale,
               TypedValueSums* typed)
{
    const QString& text = grid.Cell(column, row);
    const std::optional<double> number = ReadLocaleNumber(text, locale);
    if (!number)
        RefuseCell(QStringLiteral("'%1' is not a valid number").arg(text), column, row);
    if (!FitsSingle(*number))
        RefuseCell(QStringLiteral("'%1' is outside the range of a measurement (about %2)")
                       .arg(text, FloatToStr(3.4e38, locale)),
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
            if (grid.Cell(column, row).isEmpty())
                return GridCell{column, row};
    return std::nullopt;
}

void GridToDataset(const DataGridModel& grid, NestedDataset& dataset, const QLocale& locale,
                   TypedValueSums* typed)
{
    const int analyses = dataset.AnalysisCount();
    if (typed)
        *typed = TypedValueSums(dataset.SiteCount(), dataset.SampleCount(), analyses);
    for (int site = 0; site < dataset.SiteCount(); ++site) {
        const int row = site + 1;
        dataset.SetSiteReference(site, grid.Cell(0, row).toStdString());
        for (int sample = 0; sample < dataset.SampleCount(); ++sample)
            for (int analysis = 0; analysis < analyses; ++analysis)
                dataset.SetValue(
                    site, sample, analysis,
                    ReadCell(grid, sample * analyses + analysis + 1, row, locale, typed));
    }
}

void DatasetToGrid(const NestedDataset& dataset, DataGridModel& grid, const QLocale& locale)
{
    const int analyses = dataset.AnalysisCount();
    for (int site = 0; site < dataset.SiteCount(); ++site) {
        const int row = site + 1;
        grid.SetCell(0, row, ReferenceText(dataset.SiteReference(site)));
        for (int sample = 0; sample < dataset.SampleCount(); ++sample)
            for (int analysis = 0; analysis < analyses; ++analysis)
                grid.SetCell(sample * analyses + analysis + 1, row,
                             GridFigure(dataset.Value(site, sample, analysis), locale));
    }
}

} // namespace tulve
