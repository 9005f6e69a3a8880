#pragma once

#include <vector>

#include <QWidget>

#include "chart/UncertaintyBars.h"

namespace tulve {

// The bar chart of the uncertainty statement: per level (Sampling, Analysis,
// Measurement) four bars, classical and robust, each with k = 2 and with the
// t-based k side by side, the confidence interval of each as whiskers, and a
// legend. On the log scale the bars are F_U and start at 1. It paints what
// PaintUncertaintyChart paints, the window's size its area.
class UncertaintyChartView : public QWidget
{
    Q_OBJECT

public:
    explicit UncertaintyChartView(QWidget* parent = nullptr);

    void SetBars(std::vector<UncertaintyBar> bars, bool logScale);
    const std::vector<UncertaintyBar>& Bars() const noexcept { return m_bars; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<UncertaintyBar> m_bars;
    bool m_log = false;
};

} // namespace tulve
