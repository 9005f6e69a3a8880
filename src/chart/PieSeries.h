#pragma once

#include <vector>

#include <QColor>
#include <QObject>
#include <QString>

#include "analysis/ChartSlice.h"
#include "chart/PieSlice.h"

namespace tulve {

class ChartPen;
class SeriesMarks;

// A pie series (the results chart's Series1): its slices and how they are drawn.
//
// A new series has TULVE's initial settings: title "Robust Analysis of
// Variance", active, shown in the legend, circled on a white circle background,
// dark 3D, both radii automatic, marks shown with arrow length 8, the gathering
// slice labelled "Other" (gathering off), values multiplier 1, not sorted, named
// "Pie".
//
// CustomXRadius and CustomYRadius are in pixels of the chart's logical size; 0
// leaves that radius to the layout (which, when Circled, makes both equal).
// OtherSliceValue is a percentage: slices below it are drawn as one slice
// labelled OtherSliceLabel; 0 gathers nothing. Sorted draws the slices largest
// first instead of in the order they were added. Pen is the slice border.
//
// Owns its Pen and Marks. Values are stored as written; Changed follows every
// change of a setting, of a part or of the slices.
class PieSeries : public QObject
{
    Q_OBJECT

public:
    explicit PieSeries(QObject* parent = nullptr);

    QString Title() const { return m_title; }
    void SetTitle(const QString& title);

    bool Active() const noexcept { return m_active; }
    void SetActive(bool active);

    bool ShowInLegend() const noexcept { return m_showInLegend; }
    void SetShowInLegend(bool show);

    bool Circled() const noexcept { return m_circled; }
    void SetCircled(bool circled);

    QColor CircleBackColor() const { return m_circleBackColor; }
    void SetCircleBackColor(const QColor& color);

    bool Dark3D() const noexcept { return m_dark3D; }
    void SetDark3D(bool dark);

    int CustomXRadius() const noexcept { return m_customXRadius; }
    void SetCustomXRadius(int radius);

    int CustomYRadius() const noexcept { return m_customYRadius; }
    void SetCustomYRadius(int radius);

    ChartPen* Pen() noexcept { return m_pen; }
    const ChartPen* Pen() const noexcept { return m_pen; }

    SeriesMarks* Marks() noexcept { return m_marks; }
    const SeriesMarks* Marks() const noexcept { return m_marks; }

    QString OtherSliceLabel() const { return m_otherSliceLabel; }
    void SetOtherSliceLabel(const QString& label);

    double OtherSliceValue() const noexcept { return m_otherSliceValue; }
    void SetOtherSliceValue(double percent);

    QString Name() const { return m_name; }
    void SetName(const QString& name);

    double ValuesMultiplier() const noexcept { return m_valuesMultiplier; }
    void SetValuesMultiplier(double multiplier);

    bool Sorted() const noexcept { return m_sorted; }
    void SetSorted(bool sorted);

    // Appends one slice; the analysis run's slices go in through AddSlice.
    void AddSlice(const ChartSlice& slice);
    void Add(double value, const QString& label, const QColor& colour);
    // Removes every slice; the settings stay.
    void Clear();

    int Count() const noexcept { return static_cast<int>(m_slices.size()); }
    // Throws std::out_of_range for an index outside 0..Count()-1.
    const PieSlice& Slice(int index) const;
    const std::vector<PieSlice>& Slices() const noexcept { return m_slices; }

Q_SIGNALS:
    void Changed();

private:
    QString m_title;
    bool m_active = true;
    bool m_showInLegend = true;
    bool m_circled = true;
    QColor m_circleBackColor;
    bool m_dark3D = true;
    int m_customXRadius = 0;
    int m_customYRadius = 0;
    ChartPen* m_pen;
    SeriesMarks* m_marks;
    QString m_otherSliceLabel;
    double m_otherSliceValue = 0.0;
    QString m_name;
    double m_valuesMultiplier = 1.0;
    bool m_sorted = false;
    std::vector<PieSlice> m_slices;
};

} // namespace tulve
