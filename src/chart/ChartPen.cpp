/*
 * Keeps the four values of a line and emits Changed from a setter when SetIfChanged reports a
 * difference; the values are not range-checked here.
 */
#include "chart/ChartPen.h"

#include "chart/SetIfChanged.h"

namespace tulve {

// The header's defaults stand: visible, width 1, black, style code 0.
ChartPen::ChartPen(QObject* parent) : QObject(parent) {}

ChartPen::ChartPen(bool visible, int width, const QColor& color, int style, QObject* parent)
    : QObject(parent), m_visible(visible), m_width(width), m_color(color), m_style(style)
{}

void ChartPen::SetVisible(bool visible)
{
    if (SetIfChanged(m_visible, visible))
        Q_EMIT Changed();
}

void ChartPen::SetWidth(int width)
{
    if (SetIfChanged(m_width, width))
        Q_EMIT Changed();
}

void ChartPen::SetColor(const QColor& color)
{
    if (SetIfChanged(m_color, color))
        Q_EMIT Changed();
}

void ChartPen::SetStyle(int style)
{
    if (SetIfChanged(m_style, style))
        Q_EMIT Changed();
}

} // namespace tulve
