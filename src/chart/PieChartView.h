#pragma once

#include <QPointer>
#include <QWidget>

#include "chart/PieChart.h"

namespace tulve {

// Shows a PieChart on the Chart tab and repaints whenever the chart changes.
// The view only looks: it has no panning, no zooming and no mouse handling.
//
// The chart is not owned; the view watches for its destruction and then shows
// only an empty background. Its preferred size is that of the Chart tab.
class PieChartView : public QWidget
{
    Q_OBJECT

public:
    explicit PieChartView(PieChart* chart = nullptr, QWidget* parent = nullptr);

    PieChart* Chart() const { return m_chart; }
    void SetChart(PieChart* chart);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<PieChart> m_chart;
    QMetaObject::Connection m_changed;
};

} // namespace tulve
