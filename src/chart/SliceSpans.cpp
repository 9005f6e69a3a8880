/*
 * Turns slice values into the percents and angles of a drawn pie. ComputeSliceSpans makes an entry
 * per slice and totals the drawable values, then sorts if asked, works out percents, gathers small
 * entries and hands out angles last. Gathering tests percents, and angles depend on which entries
 * remain and in what order, so the steps cannot be swapped.
 */
#include "chart/SliceSpans.h"

#include <algorithm>
#include <cmath>

namespace tulve {

namespace {

bool Drawable(double value)
{
    return std::isfinite(value) && value > 0.0;
}

} // namespace

std::vector<SliceSpan> ComputeSliceSpans(const std::vector<PieSlice>& slices, double multiplier,
                                         bool sorted, double otherPercent,
                                         const QString& otherLabel)
{
    std::vector<SliceSpan> spans;
    spans.reserve(slices.size() + 1);
    double total = 0.0;
    for (std::size_t i = 0; i < slices.size(); ++i) {
        SliceSpan span;
        span.Index = static_cast<int>(i);
        span.Label = slices[i].Label;
        span.Colour = slices[i].Colour;
        span.Value = slices[i].Value * multiplier;
        if (Drawable(span.Value))
            total += span.Value;
        spans.push_back(span);
    }
    // A sum of finite values can still overflow; then no share is meaningful.
    if (!std::isfinite(total))
        total = 0.0;

    if (sorted) {
        // Undrawable values count as equal to one another, so a NaN is never compared by size,
        // which would break the strict ordering the sort needs.
        std::stable_sort(spans.begin(), spans.end(), [](const SliceSpan& a, const SliceSpan& b) {
            const bool aDrawable = Drawable(a.Value);
            const bool bDrawable = Drawable(b.Value);
            if (aDrawable != bDrawable)
                return aDrawable;
            return aDrawable && a.Value > b.Value;
        });
    }

    for (SliceSpan& span : spans) {
        if (total > 0.0 && Drawable(span.Value))
            span.Percent = span.Value / total * 100.0;
    }

    if (otherPercent > 0.0) {
        SliceSpan other;
        other.Label = otherLabel;
        other.Colour = kOtherSliceColour;
        // A percent of 0 marks an undrawn entry, which stays listed. With a limit of 5, shares of
        // 2, 3 and 95 become 95 and a gathered 5.
        const auto gathered = [&](const SliceSpan& span) {
            return span.Percent > 0.0 && span.Percent < otherPercent;
        };
        for (const SliceSpan& span : spans) {
            if (gathered(span)) {
                other.Value += span.Value;
                other.Percent += span.Percent;
            }
        }
        if (other.Percent > 0.0) {
            spans.erase(std::remove_if(spans.begin(), spans.end(), gathered), spans.end());
            spans.push_back(other);
        }
    }

    double angle = 0.0;
    for (SliceSpan& span : spans) {
        if (span.Percent <= 0.0)
            continue;
        span.StartAngle = angle;
        // One percent is 3.6 degrees: shares of 25 and 75 start at 0 and 90 and sweep 90 and 270.
        span.SweepAngle = span.Percent * 3.6;
        angle += span.SweepAngle;
    }
    return spans;
}

} // namespace tulve
