/*
 * Repaints the whole chart on each paint event; Changed is tied to QWidget::update, so several
 * changes in a row can merge into one repaint.
 */
#include "chart/PieChartView.h"

#include <QPaintEvent>
#include <QPainter>

#include "chart/ChartExport.h"
#include "chart/PieChart.h"
#include "chart/PieChartRenderer.h"

namespace tulve {

PieChartView::PieChartView(PieChart* chart, QWidget* parent) : QWidget(parent)
{
    // The chart paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetChart(chart);
}

void PieChartView::SetChart(PieChart* chart)
{
    if (chart == m_chart)
        return;
    // Has to precede the new connection, which overwrites the handle; otherwise the previous chart
    // would go on triggering repaints.
    disconnect(m_changed);
    m_chart = chart;
    if (m_chart != nullptr)
        m_changed = connect(m_chart, &PieChart::Changed, this, qOverload<>(&QWidget::update));
    update();
}

QSize PieChartView::sizeHint() const
{
    return kChartTabSize;
}

void PieChartView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_chart == nullptr) {
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    PaintPieChart(painter, *m_chart, QRectF(rect()));
}

} // namespace tulve
