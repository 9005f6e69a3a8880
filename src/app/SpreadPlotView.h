#pragma once

#include <QWidget>

#include "analysis/SpreadTrend.h"

// The spread against concentration on the screen, painted to the widget's size.
class SpreadPlotView : public QWidget
{
    Q_OBJECT

public:
    explicit SpreadPlotView(QWidget* parent = nullptr);

    void SetTrend(tulve::SpreadTrend trend);
    const tulve::SpreadTrend& Trend() const noexcept { return m_trend; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    tulve::SpreadTrend m_trend;
};
