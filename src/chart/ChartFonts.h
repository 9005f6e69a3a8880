#pragma once

#include <QFont>

namespace tulve {

// The sans-serif face of the chart's initial fonts at `pointSize`: Arial where
// installed, else its metric twin Liberation Sans, else DejaVu Sans.
QFont DefaultChartFont(qreal pointSize, bool bold = false);

} // namespace tulve
