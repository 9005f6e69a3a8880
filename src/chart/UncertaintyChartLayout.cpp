/*
 * Computes the geometry and texts of the bar chart without painting anything.
 * LayoutUncertaintyChart finds the highest value, lets the ticks round it up to the end of the
 * axis, measures the tick labels to place the plot's left edge, and only then maps values to
 * heights. Grid lines, bars and whiskers share that one mapping, so they agree with each other.
 * The order matters, since each step uses sizes settled by the one before.
 */
#include "chart/UncertaintyChartLayout.h"

#include <algorithm>
#include <cmath>

#include <QStringList>

namespace tulve {

namespace {

// Bars per level. Group and slot are worked out from a bar's index with this number, so it has to
// match what UncertaintyBars produces for a level.
constexpr int kSlots = 4;
// At most this many ticks before a coarser set is taken.
constexpr std::size_t kMostTicks = 8;

// A round step for about five ticks over `range`: 1, 2 or 5 times a power of ten.
double TickStep(double range)
{
    const double raw = range / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // The small tolerance keeps a raw step that rounding left just above 1, 2 or 5 from jumping to
    // the next one.
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * power * (1 + 1e-12))
            return m * power;
    return 10 * power;
}

// The round values from 1 up to the first at or above `top`, from the finest
// set of mantissas that gives no more than kMostTicks of them.
std::vector<double> LogTicks(double top)
{
    static const std::vector<std::vector<double>> sets = {
        {1, 1.1, 1.2, 1.5, 2, 3, 5}, {1, 2, 5}, {1}};
    std::vector<double> ticks;
    for (const std::vector<double>& mantissas : sets) {
        ticks.clear();
        // The test for an empty list makes sure that 1 is always the first tick; both loops then
        // stop adding at the first value that reaches top.
        for (double power = 1; ticks.empty() || ticks.back() < top; power *= 10)
            for (double m : mantissas)
                if (ticks.empty() || ticks.back() < top)
                    ticks.push_back(m * power);
        if (ticks.size() <= kMostTicks)
            return ticks;
    }
    // Powers of ten alone are too many (a factor beyond 10^8): every second one.
    std::vector<double> thinned;
    // For top 5e8 the powers run from 1 to 1e9, ten ticks. Every second one ends at 1e8, short of
    // top, so 1e10 is added below to keep the axis covering the highest value.
    for (std::size_t i = 0; i < ticks.size(); i += 2)
        thinned.push_back(ticks[i]);
    if (thinned.back() < top)
        thinned.push_back(thinned.back() * 100);
    return thinned;
}

QString Superscript(int number)
{
    // Indexed by digit value, which works because the sign is handled apart and only the digits of
    // the absolute number are looked up.
    static const char16_t digits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    QString text = number < 0 ? QStringLiteral("⁻") : QString();
    for (const QChar c : QString::number(std::abs(number)))
        text += QChar(digits[c.digitValue()]);
    return text;
}

} // namespace

QString UncertaintyTickText(double value)
{
    // Zero has no logarithm and a value that is not finite no exponent, so both leave before the
    // split below.
    if (value == 0 || !std::isfinite(value))
        return QString::number(value);
    const double size = std::abs(value);
    // Twelve digits hide binary rounding: three steps of 0.1 print as "0.3". In this range the
    // format does not switch to exponent notation.
    if (size >= 1e-4 && size < 1e7)
        return QString::number(value, 'g', 12);
    int exponent = static_cast<int>(std::floor(std::log10(size)));
    double mantissa = value / std::pow(10.0, exponent);
    // Carries a mantissa that is practically 10 over to the next power: 9.9999999999e7 becomes 10⁸
    // and not 10×10⁷.
    if (std::abs(mantissa) >= 9.9999999) {
        mantissa /= 10;
        ++exponent;
    }
    const QString power = QStringLiteral("10") + Superscript(exponent);
    // A mantissa of 1 is left out, so 1e8 reads "10⁸", while 2.5e-5 reads "2.5×10⁻⁵".
    if (std::abs(std::abs(mantissa) - 1) < 1e-9)
        return (mantissa < 0 ? QStringLiteral("-") : QString()) + power;
    return QString::number(mantissa, 'g', 6) + QStringLiteral("×") + power;
}

QString UncertaintyBarName(int slot)
{
    static const char* const names[kSlots] = {"Classical, k = 2", "Classical, t-based k",
                                              "Robust, k = 2", "Robust, t-based k"};
    // A slot outside 0 to 3 takes the nearest name instead of reading past the table.
    return QString::fromUtf8(names[std::clamp(slot, 0, kSlots - 1)]);
}

UncertaintyChartLayout LayoutUncertaintyChart(const UncertaintyChartRequest& request)
{
    UncertaintyChartLayout layout;
    if (request.Bars.empty())
        return layout;
    layout.Empty = false;
    const double line = request.LineHeight;
    const QRectF& area = request.Area;
    // A request without a measuring function gets width 0, as calling an empty std::function would
    // throw.
    auto width = [&request](const QString& text) {
        return request.TextWidth ? request.TextWidth(text) : 0.0;
    };

    // The value at the foot of the bars: a factor of 1 or 0 percent, each meaning no uncertainty.
    const double base = request.Log ? 1.0 : 0.0;
    double top = base;
    for (const UncertaintyBar& bar : request.Bars) {
        if (!bar.Defined || !std::isfinite(bar.Value))
            continue;
        top = std::max(top, bar.Value);
        if (bar.HasWhiskers && std::isfinite(bar.High))
            top = std::max(top, bar.High);
    }
    // Nothing rises above the base, for instance when no bar is defined. The axis still needs some
    // height, or the mapping below would divide by zero.
    if (top <= base)
        top = request.Log ? 2.0 : 1.0;
    // Far beyond any uncertainty worth drawing, and short of the ticks
    // overflowing to infinity.
    top = std::min(top, 1e300);
    if (request.Log) {
        layout.TickValues = LogTicks(top);
    } else {
        const double step = TickStep(top - base);
        // Shrinking the quotient slightly stops a rounding error from adding an empty step. A top
        // of 37 has step 10 and count 4, giving ticks from 0 to 40.
        const double count = std::ceil((top - base) / step * (1 - 1e-12));
        for (int i = 0; i <= static_cast<int>(count); ++i)
            layout.TickValues.push_back(base + i * step);
    }
    // From here on top is the last tick, not the highest bar, so the uppermost grid line lies on
    // the plot's edge.
    top = layout.TickValues.back();

    QStringList labels;
    double labelWidth = 0;
    for (double v : layout.TickValues) {
        labels << UncertaintyTickText(v);
        labelWidth = std::max(labelWidth, width(labels.back()));
    }
    const QString axisTitle = request.Log ? QStringLiteral("F_U") : QStringLiteral("U′ %");

    // From the bottom: the legend of three rows (two slots each, then the
    // whiskers), the level names, then the plot under the axis title.
    const double legendHeight = 3 * (line + 2);
    const double left = area.left() + labelWidth + 12;
    const double plotTop = area.top() + line * 1.5 + 4;
    const double plotBottom = area.bottom() - legendHeight - line - 12;
    const double right = area.right() - 12;
    // Less than 40 units either way is too little to read. The reset drops the ticks already
    // computed, and Empty is cleared again so that the painter does not report a missing
    // statement.
    if (right - left < 40 || plotBottom - plotTop < 40) {
        layout = {};
        layout.Empty = false;
        return layout;
    }
    layout.Plot = QRectF(QPointF(left, plotTop), QPointF(right, plotBottom));
    const QRectF& plot = layout.Plot;
    // Values outside the axis are held at its ends, so a lower whisker below the base stops there.
    // On a log axis up to 10 the value 2 stands at about 30 % of the height; on a linear one up to
    // 40 the value 10 stands at a quarter.
    auto y = [&](double v) {
        const double clamped = std::clamp(v, base, top);
        const double share =
            request.Log ? std::log(clamped) / std::log(top) : (clamped - base) / (top - base);
        return plot.bottom() - share * plot.height();
    };

    layout.AxisTitle = {QRectF(plot.left() + 4, area.top(), plot.width(), line), axisTitle,
                        Qt::AlignLeft | Qt::AlignVCenter};
    for (std::size_t i = 0; i < layout.TickValues.size(); ++i) {
        const double at = y(layout.TickValues[i]);
        layout.GridLines.emplace_back(plot.left(), at, plot.right(), at);
        layout.TickLabels.push_back({QRectF(area.left(), at - line / 2, labelWidth + 6, line),
                                     labels[static_cast<qsizetype>(i)],
                                     Qt::AlignRight | Qt::AlignVCenter});
    }

    // Bars come in groups of four per level, in the order of UncertaintyBars.
    const int groups = static_cast<int>(request.Bars.size() + kSlots - 1) / kSlots;
    const double groupWidth = plot.width() / groups;
    // Bars fill the middle 80 % of a group. In a group 120 wide each bar is 24 wide and the first
    // starts 12 in.
    const double barWidth = groupWidth * 0.8 / kSlots;
    for (std::size_t i = 0; i < request.Bars.size(); ++i) {
        const UncertaintyBar& bar = request.Bars[i];
        const int group = static_cast<int>(i) / kSlots;
        const int slot = static_cast<int>(i) % kSlots;
        const double x = plot.left() + group * groupWidth + groupWidth * 0.1 + slot * barWidth;
        // Done before undefined bars are skipped, so a level keeps its name even if its first bar
        // is missing.
        if (slot == 0)
            layout.LevelLabels.push_back(
                {QRectF(plot.left() + group * groupWidth, plot.bottom() + 2, groupWidth, line),
                 QString::fromUtf8(LevelName(bar.Level).data()), Qt::AlignCenter});
        // Skipping leaves a gap, as x comes from the index and the other bars do not move up.
        if (!bar.Defined || !std::isfinite(bar.Value))
            continue;
        UncertaintyChartBarShape shape;
        shape.Slot = slot;
        // Painter coordinates grow downwards, so the bar's value gives the top edge and the base
        // the bottom one.
        shape.Body = QRectF(QPointF(x, y(bar.Value)), QPointF(x + barWidth, y(base)));
        if (bar.HasWhiskers && std::isfinite(bar.Low) && std::isfinite(bar.High)) {
            const double middle = x + barWidth / 2;
            const double cap = barWidth / 4;
            shape.HasWhiskers = true;
            shape.Whisker = QLineF(middle, y(bar.Low), middle, y(bar.High));
            shape.LowCap = QLineF(middle - cap, y(bar.Low), middle + cap, y(bar.Low));
            shape.HighCap = QLineF(middle - cap, y(bar.High), middle + cap, y(bar.High));
        }
        layout.Bars.push_back(shape);
    }

    const double legendTop = plot.bottom() + line + 8;
    const double entryWidth = plot.width() / 2;
    const double swatch = std::max(4.0, line - 4);
    // Slots 0 and 1 share the first row, 2 and 3 the second. All four are listed even when some
    // bars are not drawn.
    for (int slot = 0; slot < kSlots; ++slot) {
        const double x = plot.left() + (slot % 2) * entryWidth;
        const double rowTop = legendTop + (slot / 2) * (line + 2);
        layout.LegendSwatches.emplace_back(x, rowTop + 2, swatch, swatch);
        layout.LegendTexts.push_back({QRectF(x + line, rowTop, entryWidth - line, line),
                                      UncertaintyBarName(slot), Qt::AlignLeft | Qt::AlignVCenter});
    }
    // The third legend row, with its sample whisker centred under the swatches.
    const double noteTop = legendTop + 2 * (line + 2);
    const double middle = plot.left() + swatch / 2;
    layout.LegendWhisker = QLineF(middle, noteTop + 1, middle, noteTop + line - 1);
    layout.WhiskerNote = {QRectF(plot.left() + line, noteTop, plot.width() - line, line),
                          QStringLiteral("Whiskers: the 95 % confidence interval of each figure"),
                          Qt::AlignLeft | Qt::AlignVCenter};
    return layout;
}

} // namespace tulve
