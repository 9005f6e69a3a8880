#pragma once

#include <vector>

#include <QColor>
#include <QString>

#include "chart/PieSlice.h"

namespace tulve {

// One entry of a pie as drawn and listed in the legend.
struct SliceSpan
{
    // Index of the series slice; -1 for the slice that gathers small values.
    int Index = -1;
    QString Label;
    QColor Colour;
    // Value times the series' multiplier, as a mark shows it.
    double Value = 0.0;
    // Share of the drawn total in percent; 0 for an entry that is not drawn.
    double Percent = 0.0;
    // Degrees counterclockwise from three o'clock; a sweep of 0 draws nothing.
    double StartAngle = 0.0;
    double SweepAngle = 0.0;

    bool Drawn() const noexcept { return SweepAngle > 0.0; }

    bool operator==(const SliceSpan&) const = default;
};

// The colour of the slice that gathers small values.
inline const QColor kOtherSliceColour{160, 160, 160};

// The entries of a pie series in drawing and legend order. Every slice gets an
// entry; one whose scaled value is not a positive finite number is listed but
// not drawn. The drawn entries share 360 degrees in proportion to their values,
// one after the other from angle 0. `sorted` orders the entries by value,
// largest first (stable, undrawn ones last). Drawn slices below
// `otherPercent` percent of the total leave the list and are drawn as one
// entry labelled `otherLabel`, appended at the end, when at least one is
// gathered; `otherPercent` of 0 or below (or not a number) gathers none.
std::vector<SliceSpan> ComputeSliceSpans(const std::vector<PieSlice>& slices, double multiplier,
                                         bool sorted, double otherPercent,
                                         const QString& otherLabel);

} // namespace tulve
