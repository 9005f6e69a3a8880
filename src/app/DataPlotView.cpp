/*
 * Shows a data plot in a widget sized to fit it. Painting, tool tips and double clicks hand the
 * same rect() to the chart functions, so a point is looked up in the area it was drawn in.
 */
#include "app/DataPlotView.h"

#include <utility>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include "session/DataPlotRun.h"

DataPlotView::DataPlotView(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    resize(sizeHint());
}

void DataPlotView::SetPlot(tulve::DataPlot plot)
{
    m_plot = std::move(plot);
    // Must follow the assignment, since sizeHint measures m_plot.
    resize(sizeHint());
    update();
}

QSize DataPlotView::sizeHint() const
{
    return tulve::DataPlotSize(m_plot);
}

bool DataPlotView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const auto point = tulve::DataPlotPointAt(m_plot, QRectF(rect()), help->pos());
        // An empty spot hides the tip of the last value, and the event counts as handled either
        // way.
        if (point)
            QToolTip::showText(help->globalPos(), tulve::DataPlotPointText(m_plot, *point), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void DataPlotView::paintEvent(QPaintEvent* event)
{
    // Thousands of sites: only the columns scrolled into view are drawn.
    QPainter painter(this);
    tulve::PaintDataPlot(painter, m_plot, QRectF(rect()), QRectF(event->rect()));
}

void DataPlotView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (const auto point = tulve::DataPlotPointAt(m_plot, QRectF(rect()), event->position()))
        Q_EMIT PointDoubleClicked(*point);
}
