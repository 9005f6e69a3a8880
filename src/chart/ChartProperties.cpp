/*
 * Builds one table of named, typed accessors for the chart model and looks entries up by name. An
 * entry joins a function that walks from a ChartTarget to the object holding the value with that
 * object's getter and setter, both wrapped in QVariant closures. Read and Write first check that
 * the target has the parts the entry needs, because the closures dereference them unchecked; Write
 * then insists on the exact value type. The table and its name index are built on first use and
 * stay constant, so references to entries remain valid.
 */
#include "chart/ChartProperties.h"

#include <stdexcept>
#include <type_traits>
#include <utility>

#include <QColor>
#include <QFont>
#include <QHash>
#include <QLocale>
#include <QStringList>

#include "chart/ChartCodes.h"
#include "chart/ChartLegend.h"
#include "chart/ChartPen.h"
#include "chart/ChartTitle.h"
#include "chart/PieChart.h"
#include "chart/PieSeries.h"
#include "chart/SeriesMarks.h"

namespace tulve {

namespace {

// A plain function pointer, so it can be copied into both closures of an entry, and a lambda can
// serve as one only if it captures nothing.
template <class Object> using Reach = Object* (*)(const ChartTarget&);

// An entry whose value is reached through `reach`, read by `get` and written by `set`.
template <class Object, class Getter, class Setter>
ChartProperty Entry(const QString& name, ChartPropertyOwner owner, Reach<Object> reach, Getter get,
                    Setter set)
{
    using T = std::decay_t<std::invoke_result_t<Getter, const Object&>>;
    // The value type comes from the getter's return type with const and reference removed, so an
    // entry's declared type cannot drift from what it reads. Changing a getter's return type in
    // the model therefore changes which variants Write accepts.
    return ChartProperty(
        name, QMetaType::fromType<T>(), owner,
        [reach, get](const ChartTarget& target) {
            // The object is looked up anew on each access, so one entry serves any chart or series
            // and keeps no pointer to the model.
            return QVariant::fromValue(std::invoke(get, *reach(target)));
        },
        [reach, set](const ChartTarget& target, const QVariant& value) {
            // Write has already matched the variant's type to T, so value<T>() unpacks the value
            // without converting it.
            std::invoke(set, *reach(target), value.value<T>());
        });
}

PieChart* ChartOf(const ChartTarget& target)
{
    return target.Chart;
}
ChartTitle* TitleOf(const ChartTarget& target)
{
    return target.Chart->Title();
}
ChartLegend* LegendOf(const ChartTarget& target)
{
    return target.Chart->Legend();
}
// Goes straight to the series without a null check; CheckTarget has refused a missing one,
// provided the entry is registered with the series owner.
PieSeries* SeriesOf(const ChartTarget& target)
{
    return target.Series;
}
SeriesMarks* MarksOf(const ChartTarget& target)
{
    return target.Series->Marks();
}

// Adds the same four settings for whichever pen the function reaches: the prefix "Legend.Frame"
// yields "Legend.Frame.Visible", ".Width", ".Color" and ".Style". The owner must match the path
// taken, as it decides whether a series is required.
void AddPen(std::vector<ChartProperty>& table, const QString& prefix, ChartPropertyOwner owner,
            Reach<ChartPen> pen)
{
    table.push_back(Entry(prefix + QStringLiteral(".Visible"), owner, pen, &ChartPen::Visible,
                          &ChartPen::SetVisible));
    table.push_back(Entry(prefix + QStringLiteral(".Width"), owner, pen, &ChartPen::Width,
                          &ChartPen::SetWidth));
    table.push_back(Entry(prefix + QStringLiteral(".Color"), owner, pen, &ChartPen::Color,
                          &ChartPen::SetColor));
    table.push_back(Entry(prefix + QStringLiteral(".Style"), owner, pen, &ChartPen::Style,
                          &ChartPen::SetStyle));
}

// Margins are read and written by side index, which Entry's plain getter and setter pairs cannot
// express, so the index is captured in the closures and the type is fixed as int.
ChartProperty MarginEntry(const QString& name, int index)
{
    return ChartProperty(
        name, QMetaType::fromType<int>(), ChartPropertyOwner::Chart,
        [index](const ChartTarget& target) { return QVariant(target.Chart->Margin(index)); },
        [index](const ChartTarget& target, const QVariant& value) {
            target.Chart->SetMargin(index, value.toInt());
        });
}

// The order of the calls below is the order in which a caller walking ChartProperties() meets the
// settings. A new setting needs a name of its own, since the name index keeps one position per
// name.
std::vector<ChartProperty> BuildTable()
{
    constexpr auto chart = ChartPropertyOwner::Chart;
    constexpr auto series = ChartPropertyOwner::Series;
    std::vector<ChartProperty> table;
    // Takes the entry by value and moves it in, so its two std::function objects are not copied
    // again.
    auto add = [&table](ChartProperty property) { table.push_back(std::move(property)); };

    // The getter returns a QStringList, so this entry takes the whole list of lines; a single
    // QString is refused by Write.
    add(Entry(QStringLiteral("Title.Text"), chart, &TitleOf, &ChartTitle::Text,
              &ChartTitle::SetText));
    add(Entry(QStringLiteral("Title.Font"), chart, &TitleOf, &ChartTitle::Font,
              &ChartTitle::SetFont));
    add(Entry(QStringLiteral("Title.FontColor"), chart, &TitleOf, &ChartTitle::FontColor,
              &ChartTitle::SetFontColor));
    add(Entry(QStringLiteral("Title.Visible"), chart, &TitleOf, &ChartTitle::Visible,
              &ChartTitle::SetVisible));
    // Carried as a plain int code, so callers pass an int variant; nothing in this table checks
    // its range.
    add(Entry(QStringLiteral("Title.Alignment"), chart, &TitleOf, &ChartTitle::Alignment,
              &ChartTitle::SetAlignment));

    add(Entry(QStringLiteral("BackColor"), chart, &ChartOf, &PieChart::BackColor,
              &PieChart::SetBackColor));
    add(Entry(QStringLiteral("Color"), chart, &ChartOf, &PieChart::Color, &PieChart::SetColor));
    add(MarginEntry(QStringLiteral("Margin.Left"), kMarginLeft));
    add(MarginEntry(QStringLiteral("Margin.Top"), kMarginTop));
    add(MarginEntry(QStringLiteral("Margin.Right"), kMarginRight));
    add(MarginEntry(QStringLiteral("Margin.Bottom"), kMarginBottom));
    // AddPen is not a template, so this captureless lambda converts to the function pointer it
    // expects. Entry could not deduce its Object type from a lambda.
    AddPen(table, QStringLiteral("Frame"), chart,
           [](const ChartTarget& target) { return target.Chart->Frame(); });
    add(Entry(QStringLiteral("View3D"), chart, &ChartOf, &PieChart::View3D, &PieChart::SetView3D));
    add(Entry(QStringLiteral("Elevation"), chart, &ChartOf, &PieChart::Elevation,
              &PieChart::SetElevation));
    add(Entry(QStringLiteral("Rotation"), chart, &ChartOf, &PieChart::Rotation,
              &PieChart::SetRotation));
    add(Entry(QStringLiteral("Zoom"), chart, &ChartOf, &PieChart::Zoom, &PieChart::SetZoom));
    add(Entry(QStringLiteral("Orthogonal"), chart, &ChartOf, &PieChart::Orthogonal,
              &PieChart::SetOrthogonal));
    add(Entry(QStringLiteral("Perspective"), chart, &ChartOf, &PieChart::Perspective,
              &PieChart::SetPerspective));
    add(Entry(QStringLiteral("Chart3DPercent"), chart, &ChartOf, &PieChart::Chart3DPercent,
              &PieChart::SetChart3DPercent));
    add(Entry(QStringLiteral("AxisVisible"), chart, &ChartOf, &PieChart::AxisVisible,
              &PieChart::SetAxisVisible));
    add(Entry(QStringLiteral("View3DWalls"), chart, &ChartOf, &PieChart::View3DWalls,
              &PieChart::SetView3DWalls));
    add(Entry(QStringLiteral("NumberLocale"), chart, &ChartOf, &PieChart::NumberLocale,
              &PieChart::SetNumberLocale));

    add(Entry(QStringLiteral("Legend.Visible"), chart, &LegendOf, &ChartLegend::Visible,
              &ChartLegend::SetVisible));
    add(Entry(QStringLiteral("Legend.Color"), chart, &LegendOf, &ChartLegend::Color,
              &ChartLegend::SetColor));
    add(Entry(QStringLiteral("Legend.Font"), chart, &LegendOf, &ChartLegend::Font,
              &ChartLegend::SetFont));
    add(Entry(QStringLiteral("Legend.FontColor"), chart, &LegendOf, &ChartLegend::FontColor,
              &ChartLegend::SetFontColor));
    add(Entry(QStringLiteral("Legend.Alignment"), chart, &LegendOf, &ChartLegend::Alignment,
              &ChartLegend::SetAlignment));
    AddPen(table, QStringLiteral("Legend.Frame"), chart,
           [](const ChartTarget& target) { return target.Chart->Legend()->Frame(); });
    add(Entry(QStringLiteral("Legend.ShadowSize"), chart, &LegendOf, &ChartLegend::ShadowSize,
              &ChartLegend::SetShadowSize));
    add(Entry(QStringLiteral("Legend.ShadowColor"), chart, &LegendOf, &ChartLegend::ShadowColor,
              &ChartLegend::SetShadowColor));
    add(Entry(QStringLiteral("Legend.HorizMargin"), chart, &LegendOf, &ChartLegend::HorizMargin,
              &ChartLegend::SetHorizMargin));
    add(Entry(QStringLiteral("Legend.ResizeChart"), chart, &LegendOf, &ChartLegend::ResizeChart,
              &ChartLegend::SetResizeChart));

    // From here on the entries belong to the series. The owner must be `series` wherever the path
    // goes through target.Series: with `chart` a target without a series would pass CheckTarget
    // and the closure would then follow a null pointer.
    add(Entry(QStringLiteral("Series.Title"), series, &SeriesOf, &PieSeries::Title,
              &PieSeries::SetTitle));
    add(Entry(QStringLiteral("Series.Active"), series, &SeriesOf, &PieSeries::Active,
              &PieSeries::SetActive));
    add(Entry(QStringLiteral("Series.ShowInLegend"), series, &SeriesOf, &PieSeries::ShowInLegend,
              &PieSeries::SetShowInLegend));
    add(Entry(QStringLiteral("Series.Circled"), series, &SeriesOf, &PieSeries::Circled,
              &PieSeries::SetCircled));
    add(Entry(QStringLiteral("Series.CircleBackColor"), series, &SeriesOf,
              &PieSeries::CircleBackColor, &PieSeries::SetCircleBackColor));
    add(Entry(QStringLiteral("Series.Dark3D"), series, &SeriesOf, &PieSeries::Dark3D,
              &PieSeries::SetDark3D));
    add(Entry(QStringLiteral("Series.CustomXRadius"), series, &SeriesOf, &PieSeries::CustomXRadius,
              &PieSeries::SetCustomXRadius));
    add(Entry(QStringLiteral("Series.CustomYRadius"), series, &SeriesOf, &PieSeries::CustomYRadius,
              &PieSeries::SetCustomYRadius));
    AddPen(table, QStringLiteral("Series.Pen"), series,
           [](const ChartTarget& target) { return target.Series->Pen(); });
    add(Entry(QStringLiteral("Series.OtherSliceLabel"), series, &SeriesOf,
              &PieSeries::OtherSliceLabel, &PieSeries::SetOtherSliceLabel));
    add(Entry(QStringLiteral("Series.OtherSliceValue"), series, &SeriesOf,
              &PieSeries::OtherSliceValue, &PieSeries::SetOtherSliceValue));
    add(Entry(QStringLiteral("Series.Name"), series, &SeriesOf, &PieSeries::Name,
              &PieSeries::SetName));
    add(Entry(QStringLiteral("Series.ValuesMultiplier"), series, &SeriesOf,
              &PieSeries::ValuesMultiplier, &PieSeries::SetValuesMultiplier));
    add(Entry(QStringLiteral("Series.Sorted"), series, &SeriesOf, &PieSeries::Sorted,
              &PieSeries::SetSorted));

    add(Entry(QStringLiteral("Series.Marks.Visible"), series, &MarksOf, &SeriesMarks::Visible,
              &SeriesMarks::SetVisible));
    add(Entry(QStringLiteral("Series.Marks.BackColor"), series, &MarksOf, &SeriesMarks::BackColor,
              &SeriesMarks::SetBackColor));
    add(Entry(QStringLiteral("Series.Marks.Font"), series, &MarksOf, &SeriesMarks::Font,
              &SeriesMarks::SetFont));
    add(Entry(QStringLiteral("Series.Marks.FontColor"), series, &MarksOf, &SeriesMarks::FontColor,
              &SeriesMarks::SetFontColor));
    add(Entry(QStringLiteral("Series.Marks.Style"), series, &MarksOf, &SeriesMarks::Style,
              &SeriesMarks::SetStyle));
    // The marks have two pens, told apart by prefix alone: "Series.Marks.Frame.Width" and
    // "Series.Marks.Arrow.Width" reach different ChartPen objects.
    AddPen(table, QStringLiteral("Series.Marks.Frame"), series,
           [](const ChartTarget& target) { return target.Series->Marks()->Frame(); });
    AddPen(table, QStringLiteral("Series.Marks.Arrow"), series,
           [](const ChartTarget& target) { return target.Series->Marks()->Arrow(); });
    add(Entry(QStringLiteral("Series.Marks.ArrowLength"), series, &MarksOf,
              &SeriesMarks::ArrowLength, &SeriesMarks::SetArrowLength));
    return table;
}

} // namespace

ChartProperty::ChartProperty(QString name, QMetaType type, ChartPropertyOwner owner, Reader read,
                             Writer write)
    : m_name(std::move(name)), m_type(type), m_owner(owner), m_read(std::move(read)),
      m_write(std::move(write))
{}

// Runs before either closure is called. The chart is required even for a series setting and is
// tested first, so an empty target is reported as having no chart.
void ChartProperty::CheckTarget(const ChartTarget& target) const
{
    if (target.Chart == nullptr)
        throw std::invalid_argument("chart setting " + m_name.toStdString() + ": no chart");
    // A chart setting ignores the series, so a target holding just a chart is enough for it.
    if (m_owner == ChartPropertyOwner::Series && target.Series == nullptr)
        throw std::invalid_argument("chart setting " + m_name.toStdString() + ": no series");
}

QVariant ChartProperty::Read(const ChartTarget& target) const
{
    CheckTarget(target);
    return m_read(target);
}

// Target and type are both checked before the setter runs, so a call refused here leaves the model
// untouched.
void ChartProperty::Write(const ChartTarget& target, const QVariant& value) const
{
    CheckTarget(target);
    // Types must be identical, not merely convertible: a double 9.0 for the int setting
    // "Legend.ShadowSize" throws instead of being turned into 9. Callers must build the variant
    // with the type that Type() reports.
    if (value.metaType() != m_type)
        throw std::invalid_argument("chart setting " + m_name.toStdString() + " takes a " +
                                    m_type.name() + ", not a " +
                                    (value.isValid() ? value.metaType().name() : "missing value"));
    m_write(target, value);
}

const std::vector<ChartProperty>& ChartProperties()
{
    // A local static is built once, on the first call, even if several threads arrive together,
    // and so does not depend on the order in which other globals are set up.
    static const std::vector<ChartProperty> table = BuildTable();
    return table;
}

const ChartProperty& ChartPropertyNamed(QStringView name)
{
    // Maps names to positions in the table. Building it calls ChartProperties(), so the table is
    // finished first; as the table is const, the positions stay right.
    static const QHash<QString, std::size_t> index = [] {
        QHash<QString, std::size_t> byName;
        const std::vector<ChartProperty>& table = ChartProperties();
        for (std::size_t i = 0; i < table.size(); ++i)
            byName.insert(table[i].Name(), i);
        return byName;
    }();
    // The match is exact and case-sensitive. The view is copied to a QString because that is the
    // hash's key type.
    const auto found = index.constFind(name.toString());
    if (found == index.constEnd())
        throw std::out_of_range("no chart setting named " + name.toString().toStdString());
    // Refers to the entry inside the static table, so callers may keep the reference.
    return ChartProperties()[*found];
}

} // namespace tulve
