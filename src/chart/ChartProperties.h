#pragma once

#include <functional>
#include <vector>

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

namespace tulve {

class PieChart;
class PieSeries;

// Where the settings are: the chart, and for the settings of a series the
// series being edited (one of the chart's). Neither is owned.
struct ChartTarget
{
    PieChart* Chart = nullptr;
    PieSeries* Series = nullptr;
};

enum class ChartPropertyOwner
{
    Chart,
    Series
};

// One setting of the chart model, under a dotted name that follows the path to
// it ("Legend.Frame.Width", "Series.Marks.Style"), with its value type and how
// it is read and written. The chart options dialog writes and reads every
// setting through these entries, so each setting is written in one place.
//
// Read and Write throw std::invalid_argument when the target lacks the part
// the property belongs to (no chart, or no series for a series setting); Write
// also throws it for a value not of the property's type, rather than writing a
// converted one. Writes go through the model's setters: values are stored as
// given and Changed follows real changes only.
class ChartProperty
{
public:
    using Reader = std::function<QVariant(const ChartTarget&)>;
    using Writer = std::function<void(const ChartTarget&, const QVariant&)>;

    ChartProperty(QString name, QMetaType type, ChartPropertyOwner owner, Reader read,
                  Writer write);

    const QString& Name() const noexcept { return m_name; }
    QMetaType Type() const noexcept { return m_type; }
    ChartPropertyOwner Owner() const noexcept { return m_owner; }

    QVariant Read(const ChartTarget& target) const;
    void Write(const ChartTarget& target, const QVariant& value) const;

private:
    void CheckTarget(const ChartTarget& target) const;

    QString m_name;
    QMetaType m_type;
    ChartPropertyOwner m_owner;
    Reader m_read;
    Writer m_write;
};

// Every setting the chart model holds, each once: the chart's, its title's,
// legend's and frame's, and those of a series with its pen and its marks'.
// Margins are one entry per side; the slices are data, not settings.
const std::vector<ChartProperty>& ChartProperties();

// The entry named `name`; throws std::out_of_range for a name not in the table.
const ChartProperty& ChartPropertyNamed(QStringView name);

} // namespace tulve
