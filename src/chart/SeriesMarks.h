#pragma once

#include <QColor>
#include <QFont>
#include <QObject>

namespace tulve {

class ChartPen;

// The marks of a pie series: one framed label box per slice, joined to the
// slice's rim by an arrow line of ArrowLength pixels. Style is a
// TSeriesMarksStyle code (ChartCodes.h) choosing what the box shows.
//
// Owns its Frame pen (the box outline) and its Arrow pen. Values are stored as
// written; Changed follows every change of a value, the pens' included.
class SeriesMarks : public QObject
{
    Q_OBJECT

public:
    explicit SeriesMarks(QObject* parent = nullptr);

    bool Visible() const noexcept { return m_visible; }
    void SetVisible(bool visible);

    QColor BackColor() const { return m_backColor; }
    void SetBackColor(const QColor& color);

    QFont Font() const { return m_font; }
    void SetFont(const QFont& font);

    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor& color);

    int Style() const noexcept { return m_style; }
    void SetStyle(int style);

    ChartPen* Frame() noexcept { return m_frame; }
    const ChartPen* Frame() const noexcept { return m_frame; }

    ChartPen* Arrow() noexcept { return m_arrow; }
    const ChartPen* Arrow() const noexcept { return m_arrow; }

    int ArrowLength() const noexcept { return m_arrowLength; }
    void SetArrowLength(int length);

Q_SIGNALS:
    void Changed();

private:
    bool m_visible = true;
    QColor m_backColor;
    QFont m_font;
    QColor m_fontColor;
    int m_style = 1;
    ChartPen* m_frame;
    ChartPen* m_arrow;
    int m_arrowLength = 8;
};

} // namespace tulve
