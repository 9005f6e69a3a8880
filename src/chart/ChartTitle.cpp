/*
 * Holds the title's text and look, and emits Changed when a setter's SetIfChanged call reports a
 * difference.
 */
#include "chart/ChartTitle.h"

#include "chart/ChartCodes.h"
#include "chart/ChartFonts.h"
#include "chart/SetIfChanged.h"

namespace tulve {

// The braces make a list of one line. Visibility keeps the header's default, true.
ChartTitle::ChartTitle(QObject* parent)
    : QObject(parent), m_text{QStringLiteral("Percentage Variances")},
      m_font(DefaultChartFont(12, true)), m_fontColor(Qt::black), m_alignment(taCenter)
{}

// The list is compared as a whole, so replacing several lines at once gives a single Changed.
void ChartTitle::SetText(const QStringList& lines)
{
    if (SetIfChanged(m_text, lines))
        Q_EMIT Changed();
}

void ChartTitle::SetFont(const QFont& font)
{
    if (SetIfChanged(m_font, font))
        Q_EMIT Changed();
}

void ChartTitle::SetFontColor(const QColor& color)
{
    if (SetIfChanged(m_fontColor, color))
        Q_EMIT Changed();
}

void ChartTitle::SetVisible(bool visible)
{
    if (SetIfChanged(m_visible, visible))
        Q_EMIT Changed();
}

void ChartTitle::SetAlignment(int alignment)
{
    if (SetIfChanged(m_alignment, alignment))
        Q_EMIT Changed();
}

} // namespace tulve
