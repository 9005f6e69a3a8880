#pragma once

#include <QWidget>

#include "chart/DataPlot.h"
#include "chart/DataPlotRenderer.h"

// The variability chart on the screen, at its full size with every site (the
// window scrolls it). A value under the pointer shows its tool tip; a double
// click on a value reports it, for the window to select its grid cell.
class DataPlotView : public QWidget
{
    Q_OBJECT

public:
    explicit DataPlotView(QWidget* parent = nullptr);

    void SetPlot(tulve::DataPlot plot);
    const tulve::DataPlot& Plot() const noexcept { return m_plot; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void PointDoubleClicked(const tulve::DataPlotPoint& point);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    tulve::DataPlot m_plot;
};
