#pragma once

#include <QColor>
#include <QObject>

namespace tulve {

// A line of the chart: the legend frame, the chart frame, the slice borders, the
// frames and arrows of the marks. Visible, width in pixels of the chart's
// logical size, colour and TPenStyle code (ChartCodes.h).
//
// Every value is stored as written, so reading returns what was last set; a
// width below 1 draws as 1, one above 1000 as 1000. Changed is emitted after each write that
// changes a value, and not at all for a write of the current value.
class ChartPen : public QObject
{
    Q_OBJECT

public:
    explicit ChartPen(QObject* parent = nullptr);
    ChartPen(bool visible, int width, const QColor& color, int style, QObject* parent = nullptr);

    bool Visible() const noexcept { return m_visible; }
    void SetVisible(bool visible);

    int Width() const noexcept { return m_width; }
    void SetWidth(int width);

    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);

    int Style() const noexcept { return m_style; }
    void SetStyle(int style);

Q_SIGNALS:
    void Changed();

private:
    bool m_visible = true;
    int m_width = 1;
    QColor m_color = Qt::black;
    int m_style = 0;
};

} // namespace tulve
