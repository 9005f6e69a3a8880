#include "chart/MarksLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "chart/ChartCodes.h"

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

// Whether two boxes come closer than the gap, side by side or one above the other.
bool Crowd(const QRectF& a, const QRectF& b)
{
    return a.adjusted(0.0, -kMarkGap, 0.0, kMarkGap).intersects(b);
}

// Moves boxes up or down until none crowds another, keeping them inside
// `bounds` where there is room: first each box goes below those above it
// that it crowds, then from the bottom of `bounds` upwards, then once more
// downwards from its top, so that when they cannot all fit the top ones win.
// Boxes that do not share any width never move each other.
void Separate(std::vector<MarkPlacement>& marks, const QRectF& bounds)
{
    std::vector<MarkPlacement*> order;
    for (MarkPlacement& mark : marks)
        order.push_back(&mark);
    std::stable_sort(order.begin(), order.end(),
                     [](const MarkPlacement* a, const MarkPlacement* b) {
                         return a->Box.center().y() < b->Box.center().y();
                     });
    const auto pushDown = [&](double top) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (order[i]->Box.top() < top)
                Shift(*order[i], top - order[i]->Box.top());
            for (std::size_t j = 0; j < i; ++j) {
                if (Crowd(order[j]->Box, order[i]->Box))
                    Shift(*order[i], order[j]->Box.bottom() + kMarkGap - order[i]->Box.top());
            }
        }
    };
    pushDown(-std::numeric_limits<double>::infinity());
    for (std::size_t i = order.size(); i-- > 0;) {
        if (order[i]->Box.bottom() > bounds.bottom())
            Shift(*order[i], bounds.bottom() - order[i]->Box.bottom());
        for (std::size_t j = order.size(); --j > i;) {
            if (Crowd(order[j]->Box, order[i]->Box))
                Shift(*order[i], order[j]->Box.top() - kMarkGap - order[i]->Box.bottom());
        }
    }
    pushDown(bounds.top());
}

} // namespace

std::vector<MarkPlacement> LayoutMarks(const PieShape& shape,
                                       const std::vector<MarkRequest>& requests, double arrowLength,
                                       const QRectF& bounds)
{
    std::vector<MarkPlacement> marks;
    marks.reserve(requests.size());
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
    Separate(marks, bounds);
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
