/*
 * Keeps one spread trend and paints it over the widget's whole rectangle; setting a new trend only
 * schedules a repaint, which Qt runs later.
 */
#include "app/SpreadPlotView.h"

#include <utility>

#include <QPainter>

#include "chart/SpreadPlotRenderer.h"

SpreadPlotView::SpreadPlotView(QWidget* parent) : QWidget(parent) {}

void SpreadPlotView::SetTrend(tulve::SpreadTrend trend)
{
    m_trend = std::move(trend);
    update();
}

QSize SpreadPlotView::sizeHint() const
{
    return tulve::kSpreadPlotSize;
}

void SpreadPlotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    tulve::PaintSpreadPlot(painter, m_trend, QRectF(rect()));
}
