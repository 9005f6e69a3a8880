#pragma once

#include <vector>

#include <QLocale>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "chart/PieShape.h"

namespace tulve {

// What a mark box asks for: the slice's middle angle (before the pie's
// Rotation) and the size its text needs, frame and padding included.
struct MarkRequest
{
    double Angle = 0.0;
    QSizeF Size;

    bool operator==(const MarkRequest&) const = default;
};

// Where a mark is drawn: its arrow from the slice's rim to the box.
struct MarkPlacement
{
    QPointF RimPoint;
    QPointF ArrowEnd;
    QRectF Box;

    bool operator==(const MarkPlacement&) const = default;
};

// Gap in pixels kept between two mark boxes on the same side of the pie.
inline constexpr double kMarkGap = 2.0;

// Places one box per request: the arrow leaves the top face's rim at the
// middle angle, goes straight outwards for `arrowLength` pixels, and the box
// sits beyond its end, touching it with the side that faces the pie. Boxes
// that would overlap (or come closer than kMarkGap above or below each other)
// are moved apart upwards or downwards, keeping inside `bounds` vertically
// where there is room, and their arrows follow. Results come in the order of
// the requests.
std::vector<MarkPlacement> LayoutMarks(const PieShape& shape,
                                       const std::vector<MarkRequest>& requests, double arrowLength,
                                       const QRectF& bounds);

// The text of a mark in TSeriesMarksStyle `style`: percentages with at most two
// decimals and a " %", values with at most three and group separators, both in
// `locale`; an unknown style shows label and percent.
QString MarkText(int style, const QString& label, double value, double percent,
                 const QLocale& locale);

} // namespace tulve
