#pragma once

#include <QColor>
#include <QFont>
#include <QObject>

namespace tulve {

class ChartPen;

// The legend: a framed box listing the slices of the first series that is
// active and shown in the legend, each with a colour swatch and its label.
//
// Alignment is a TLegendAlignment code (ChartCodes.h). ShadowSize is the offset
// in pixels of a shadow box drawn right of and below the legend; 0 draws none.
// HorizMargin is the gap in percent of the chart width between a left or right
// legend and the chart's edge. ResizeChart true also takes the legend's room out
// of the back-coloured chart area; false lets that area run on under the legend.
// Either way the pie is laid out beside the legend, never under it.
//
// Owns its Frame pen. Values are stored as written; Changed follows every
// change of a value, the frame's included.
class ChartLegend : public QObject
{
    Q_OBJECT

public:
    explicit ChartLegend(QObject* parent = nullptr);

    bool Visible() const noexcept { return m_visible; }
    void SetVisible(bool visible);

    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);

    QFont Font() const { return m_font; }
    void SetFont(const QFont& font);

    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor& color);

    int Alignment() const noexcept { return m_alignment; }
    void SetAlignment(int alignment);

    ChartPen* Frame() noexcept { return m_frame; }
    const ChartPen* Frame() const noexcept { return m_frame; }

    int ShadowSize() const noexcept { return m_shadowSize; }
    void SetShadowSize(int size);

    QColor ShadowColor() const { return m_shadowColor; }
    void SetShadowColor(const QColor& color);

    int HorizMargin() const noexcept { return m_horizMargin; }
    void SetHorizMargin(int percent);

    bool ResizeChart() const noexcept { return m_resizeChart; }
    void SetResizeChart(bool resize);

Q_SIGNALS:
    void Changed();

private:
    bool m_visible = true;
    QColor m_color;
    QFont m_font;
    QColor m_fontColor;
    int m_alignment = 1;
    ChartPen* m_frame;
    int m_shadowSize = 0;
    QColor m_shadowColor;
    int m_horizMargin = 1;
    bool m_resizeChart = false;
};

} // namespace tulve
