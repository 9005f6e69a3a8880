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

// A value cell as read: the float stored, and for a cell whose text had to be
// read, that text's value in double.
struct CellValue
{
    float Stored = 0.0f;
    std::optional<double> Typed;
};

// A cell that holds a number is its figure in the grid's locale: read in a
// locale of the same separators it is that number, with nothing to parse.
CellValue ReadCell(const DataGridModel& grid, int column, int row, const LocaleNumbers& numbers,
                   bool sameSeparators)
{
    if (sameSeparators)
        if (const std::optional<float> number = grid.CellNumber(column, row))
            return {*number, std::nullopt};
    const QString text = grid.Cell(column, row);
    const std::optional<double> number = numbers.Read(text);
    if (!number)
        RefuseCell(QStringLiteral("'%1' is not a valid number").arg(text), column, row);
    if (!FitsSingle(*number))
        RefuseCell(QStringLiteral("'%1' is outside the range of a measurement (about %2)")
                       .arg(text, FloatToStr(3.4e38, numbers.Locale())),
                   column, row);
    return {static_cast<float>(*number), *number};
}

// Copies the grid into the dataset as GridToDataset says, handing each value
// read to `read` with its index in dataset order.
template <typename Read>
void Transfer(const DataGridModel& grid, NestedDataset& dataset, const QLocale& locale, Read read)
{
    const int analyses = dataset.AnalysisCount();
    const LocaleNumbers numbers(locale);
    const bool sameSeparators = numbers.SameSeparators(grid.Numbers());
    std::size_t index = 0;
    for (int site = 0; site < dataset.SiteCount(); ++site) {
        const int row = site + 1;
        dataset.SetSiteReference(site, grid.Cell(0, row).toStdString());
        for (int sample = 0; sample < dataset.SampleCount(); ++sample)
            for (int analysis = 0; analysis < analyses; ++analysis) {
                const CellValue value =
                    ReadCell(grid, sample * analyses + analysis + 1, row, numbers, sameSeparators);
                dataset.SetValue(site, sample, analysis, value.Stored);
                read(index++, value);
            }
    }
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
    if (!typed) {
        Transfer(grid, dataset, locale, [](std::size_t, const CellValue&) {});
        return;
    }
    *typed = TypedValueSums(dataset.SiteCount(), dataset.SampleCount(), dataset.AnalysisCount());
    Transfer(grid, dataset, locale, [typed](std::size_t, const CellValue& value) {
        typed->Add(value.Typed ? *value.Typed : ShownValue(value.Stored));
    });
}

void GridToDataset(const DataGridModel& grid, NestedDataset& dataset, const QLocale& locale,
                   std::vector<TypedText>& texts)
{
    texts.clear();
    Transfer(grid, dataset, locale, [&texts](std::size_t index, const CellValue& value) {
        if (value.Typed)
            texts.push_back({index, *value.Typed});
    });
}

TypedValueSums TypedSums(const NestedDataset& dataset, const std::vector<TypedText>& texts)
{
    TypedValueSums sums(dataset.SiteCount(), dataset.SampleCount(), dataset.AnalysisCount());
    const float* stored = dataset.Values().data();
    auto text = texts.begin();
    for (std::size_t index = 0; index < dataset.Values().size(); ++index) {
        if (text != texts.end() && text->Index == index) {
            sums.Add(text->Value);
            ++text;
        } else {
            sums.Add(ShownValue(stored[index]));
        }
    }
    return sums;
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
