#include "chart/MarksLayout.h"

#include "chart/ChartCodes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tulve {

namespace {

// Rounded to `decimals` places with trailing zeros dropped, as the chart's
// "##0.##" style formats do: 95.609758 gives 95.61 and 3.4999 gives 3.5.
QString TrimmedNumber(double number, int decimals, const QLocale& locale)
{
    QString text = locale.toString(number, 'f', decimals);
    const QString point = locale.decimalPoint();
    const qsizetype pointAt = text.lastIndexOf(point);
    if (pointAt < 0)
        return text;
    qsizetype end = text.size();
    while (end > pointAt + point.size() && text.at(end - 1) == locale.zeroDigit().at(0))
        --end;
    if (end == pointAt + point.size())
        end = pointAt;
    text.truncate(end);
    // Rounding a tiny negative leaves "-0".
    if (text == locale.negativeSign() + locale.zeroDigit())
        text = locale.zeroDigit();
    return text;
}

void Shift(MarkPlacement& mark, double dy)
{
    mark.Box.translate(0.0, dy);
    mark.ArrowEnd.ry() += dy;
}

// Moves the boxes of one side apart so that none overlaps the next, first
// downwards, then back upwards from the bottom of `bounds`, then down again
// from its top; when they cannot all fit the top ones win.
void Separate(std::vector<MarkPlacement*>& side, const QRectF& bounds)
{
    if (side.size() < 2)
        return;
    std::stable_sort(side.begin(), side.end(), [](const MarkPlacement* a, const MarkPlacement* b) {
        return a->Box.center().y() < b->Box.center().y();
    });
    for (std::size_t i = 1; i < side.size(); ++i) {
        const double overlap = side[i - 1]->Box.bottom() + kMarkGap - side[i]->Box.top();
        if (overlap > 0.0)
            Shift(*side[i], overlap);
    }
    const double below = side.back()->Box.bottom() - bounds.bottom();
    if (below > 0.0) {
        Shift(*side.back(), -below);
        for (std::size_t i = side.size() - 1; i-- > 0;) {
            const double overlap = side[i]->Box.bottom() + kMarkGap - side[i + 1]->Box.top();
            if (overlap > 0.0)
                Shift(*side[i], -overlap);
        }
    }
    const double above = bounds.top() - side.front()->Box.top();
    if (above > 0.0) {
        Shift(*side.front(), above);
        for (std::size_t i = 1; i < side.size(); ++i) {
            const double overlap = side[i - 1]->Box.bottom() + kMarkGap - side[i]->Box.top();
            if (overlap > 0.0)
                Shift(*side[i], overlap);
        }
    }
}

} // namespace

std::vector<MarkPlacement> LayoutMarks(const PieShape& shape,
                                       const std::vector<MarkRequest>& requests, double arrowLength,
                                       const QRectF& bounds)
{
    std::vector<MarkPlacement> marks;
    marks.reserve(requests.size());
    std::vector<MarkPlacement*> left, right;
    for (const MarkRequest& request : requests) {
        MarkPlacement mark;
        mark.RimPoint = ProjectPiePoint(shape, request.Angle, 1.0);
        // Outwards on the screen, which on a tilted pie is not the slice's
        // own angle; a pie squashed to a line still sends marks up or down.
        QPointF out = mark.RimPoint - shape.Centre;
        double length = std::hypot(out.x(), out.y());
        if (length < 1e-9) {
            const double a = (request.Angle + shape.Rotation) * std::numbers::pi / 180.0;
            out = QPointF(std::cos(a), -std::sin(a));
            length = std::hypot(out.x(), out.y());
        }
        out /= length;
        mark.ArrowEnd = mark.RimPoint + out * arrowLength;
        const QSizeF size = request.Size;
        const QPointF centre =
            mark.ArrowEnd + QPointF(out.x() * size.width() / 2.0, out.y() * size.height() / 2.0);
        mark.Box = QRectF(centre.x() - size.width() / 2.0, centre.y() - size.height() / 2.0,
                          size.width(), size.height());
        marks.push_back(mark);
    }
    for (std::size_t i = 0; i < marks.size(); ++i)
        (marks[i].ArrowEnd.x() >= shape.Centre.x() ? right : left).push_back(&marks[i]);
    Separate(left, bounds);
    Separate(right, bounds);
    return marks;
}

QString MarkText(int style, const QString& label, double value, double percent,
                 const QLocale& locale)
{
    const QString percentText = TrimmedNumber(percent, 2, locale) + QStringLiteral(" %");
    switch (style) {
    case smsValue:
        return TrimmedNumber(value, 3, locale);
    case smsPercent:
        return percentText;
    case smsLabel:
        return label;
    case smsLabelValue:
        return label + QLatin1Char(' ') + TrimmedNumber(value, 3, locale);
    case smsLabelPercent:
    default:
        return label + QLatin1Char(' ') + percentText;
    }
}

} // namespace tulve
