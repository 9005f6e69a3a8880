/*
 * Holds the settings of a pie's marks and reports changes through one signal. Each setter stores
 * through SetIfChanged and emits Changed only when the value differs. The two pens are children of
 * this object and signal for themselves, so the constructor passes their signals on.
 */
#include "chart/SeriesMarks.h"

#include "chart/ChartCodes.h"
#include "chart/ChartFonts.h"
#include "chart/ChartPen.h"
#include "chart/SetIfChanged.h"

namespace tulve {

SeriesMarks::SeriesMarks(QObject* parent)
    : QObject(parent), m_backColor(255, 255, 225), m_font(DefaultChartFont(8)),
      m_fontColor(Qt::black), m_style(smsPercent),
      m_frame(new ChartPen(true, 1, QColor(128, 128, 128), psSolid, this)),
      m_arrow(new ChartPen(true, 1, QColor(64, 64, 64), psSolid, this))
{
    // A pen can be edited directly through Frame() or Arrow(), past the setters here; without
    // these links such an edit would not reach listeners of this object.
    connect(m_frame, &ChartPen::Changed, this, &SeriesMarks::Changed);
    connect(m_arrow, &ChartPen::Changed, this, &SeriesMarks::Changed);
}

void SeriesMarks::SetVisible(bool visible)
{
    if (SetIfChanged(m_visible, visible))
        Q_EMIT Changed();
}

void SeriesMarks::SetBackColor(const QColor& color)
{
    if (SetIfChanged(m_backColor, color))
        Q_EMIT Changed();
}

void SeriesMarks::SetFont(const QFont& font)
{
    if (SetIfChanged(m_font, font))
        Q_EMIT Changed();
}

void SeriesMarks::SetFontColor(const QColor& color)
{
    if (SetIfChanged(m_fontColor, color))
        Q_EMIT Changed();
}

void SeriesMarks::SetStyle(int style)
{
    if (SetIfChanged(m_style, style))
        Q_EMIT Changed();
}

void SeriesMarks::SetArrowLength(int length)
{
    if (SetIfChanged(m_arrowLength, length))
        Q_EMIT Changed();
}

} // namespace tulve
