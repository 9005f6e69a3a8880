#pragma once

#include <QColor>
#include <QString>

namespace tulve {

// One point of a pie series as the series holds it. Value is taken as given:
// a value that is 0, negative or not a finite number gets no slice and no mark,
// but is still listed in the legend.
struct PieSlice
{
    QString Label;
    double Value = 0.0;
    QColor Colour;

    bool operator==(const PieSlice&) const = default;
};

} // namespace tulve
