/*
 * Stores the legend's settings and emits Changed when a setter's SetIfChanged call reports a new
 * value, so a listener can rely on that one signal for the whole legend, its frame pen included.
 */
#include "chart/ChartLegend.h"

#include "chart/ChartCodes.h"
#include "chart/ChartFonts.h"
#include "chart/ChartPen.h"
#include "chart/SetIfChanged.h"

namespace tulve {

// The pen takes the legend as its QObject parent and is deleted with it. Members not named here
// keep the header's defaults: visible, no shadow, a margin of 1, no resizing.
ChartLegend::ChartLegend(QObject* parent)
    : QObject(parent), m_color(Qt::white), m_font(DefaultChartFont(9)), m_fontColor(Qt::black),
      m_alignment(laRight), m_frame(new ChartPen(true, 1, Qt::black, psSolid, this)),
      m_shadowColor(Qt::black)
{
    // Callers edit the pen directly through Frame(), past the setters here, so its signal has to
    // be passed on.
    connect(m_frame, &ChartPen::Changed, this, &ChartLegend::Changed);
}

void ChartLegend::SetVisible(bool visible)
{
    if (SetIfChanged(m_visible, visible))
        Q_EMIT Changed();
}

void ChartLegend::SetColor(const QColor& color)
{
    if (SetIfChanged(m_color, color))
        Q_EMIT Changed();
}

void ChartLegend::SetFont(const QFont& font)
{
    if (SetIfChanged(m_font, font))
        Q_EMIT Changed();
}

void ChartLegend::SetFontColor(const QColor& color)
{
    if (SetIfChanged(m_fontColor, color))
        Q_EMIT Changed();
}

void ChartLegend::SetAlignment(int alignment)
{
    if (SetIfChanged(m_alignment, alignment))
        Q_EMIT Changed();
}

void ChartLegend::SetShadowSize(int size)
{
    if (SetIfChanged(m_shadowSize, size))
        Q_EMIT Changed();
}

void ChartLegend::SetShadowColor(const QColor& color)
{
    if (SetIfChanged(m_shadowColor, color))
        Q_EMIT Changed();
}

void ChartLegend::SetHorizMargin(int percent)
{
    if (SetIfChanged(m_horizMargin, percent))
        Q_EMIT Changed();
}

void ChartLegend::SetResizeChart(bool resize)
{
    if (SetIfChanged(m_resizeChart, resize))
        Q_EMIT Changed();
}

} // namespace tulve
