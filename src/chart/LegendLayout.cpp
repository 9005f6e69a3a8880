/*
 * Places a chart legend inside an area: its box, a swatch and a text rectangle for each entry, and
 * the space left for the pie. The entries are first gathered into rows, whose widths and number
 * give the size of the box; the alignment then fixes its position and the side taken from the
 * remaining area. The entries are placed last, from the box as cut to the area. It works on sizes
 * alone and draws nothing.
 */
#include "chart/LegendLayout.h"

#include <algorithm>
#include <cmath>

#include "chart/ChartCodes.h"

namespace tulve {

namespace {

constexpr double kPadding = 4.0;
constexpr double kSwatchGap = 5.0;
constexpr double kItemGap = 12.0;
constexpr double kRowGap = 2.0;
// Between the legend and the pie, and between a top or bottom legend and the
// area's edge.
constexpr double kOuterGap = 6.0;

struct Row
{
    std::vector<std::size_t> Items;
    double Width = 0.0;
};

} // namespace

LegendPlacement LayoutLegend(int alignment, const std::vector<QSizeF>& textSizes,
                             const QRectF& area, double horizMargin, double frameWidth)
{
    LegendPlacement legend;
    legend.Remaining = area;
    // Without entries the whole area stays free, with no gap taken off.
    if (textSizes.empty())
        return legend;

    double textHeight = 0.0;
    for (const QSizeF& size : textSizes)
        textHeight = std::max(textHeight, size.height());
    // The swatch follows the tallest text: a height of 15 gives a swatch 9 high and 14 wide. Below
    // 4 pixels it does not shrink further.
    const double swatchHeight = std::max(4.0, std::round(textHeight * 0.6));
    const double swatchWidth = std::round(swatchHeight * 1.6);
    const double lineHeight = textHeight + kRowGap;
    const double inset = kPadding + std::max(0.0, frameWidth);
    const auto itemWidth = [&](std::size_t i) {
        return swatchWidth + kSwatchGap + textSizes[i].width();
    };

    const bool horizontal = alignment == laTop || alignment == laBottom;
    std::vector<Row> rows;
    if (horizontal) {
        const double room = area.width() - 2.0 * inset;
        for (std::size_t i = 0; i < textSizes.size(); ++i) {
            const double width = itemWidth(i);
            // A new row starts when the next entry and its gap would not fit. With room for 180,
            // entries of 79 go two to a row: 79 + 12 + 79 = 170, while a third would need 261. An
            // entry wider than the room gets a row to itself.
            if (rows.empty() ||
                (!rows.back().Items.empty() && rows.back().Width + kItemGap + width > room))
                rows.emplace_back();
            Row& row = rows.back();
            row.Width += (row.Items.empty() ? 0.0 : kItemGap) + width;
            row.Items.push_back(i);
        }
    } else {
        for (std::size_t i = 0; i < textSizes.size(); ++i)
            rows.push_back(Row{{i}, itemWidth(i)});
    }

    double contentWidth = 0.0;
    for (const Row& row : rows)
        contentWidth = std::max(contentWidth, row.Width);
    const double width = std::min(contentWidth + 2.0 * inset, area.width());
    // The last row has no gap below it, so one is taken off: three rows of 17 with an inset of 5
    // make 51 - 2 + 10 = 59.
    const double height = std::min(rows.size() * lineHeight - kRowGap + 2.0 * inset, area.height());

    QPointF topLeft;
    // Any code other than left, top or bottom becomes laRight here and ends in the default branch.
    switch (horizontal ? alignment : (alignment == laLeft ? laLeft : laRight)) {
    case laLeft:
        topLeft = {area.left() + horizMargin, area.center().y() - height / 2.0};
        legend.Remaining.setLeft(topLeft.x() + width + kOuterGap);
        break;
    case laTop:
        topLeft = {area.center().x() - width / 2.0, area.top() + kOuterGap};
        legend.Remaining.setTop(topLeft.y() + height + kOuterGap);
        break;
    case laBottom:
        topLeft = {area.center().x() - width / 2.0, area.bottom() - kOuterGap - height};
        legend.Remaining.setBottom(topLeft.y() - kOuterGap);
        break;
    default:
        topLeft = {area.right() - horizMargin - width, area.center().y() - height / 2.0};
        legend.Remaining.setRight(topLeft.x() - kOuterGap);
        break;
    }
    legend.Box = QRectF(topLeft, QSizeF(width, height)).intersected(area);
    // In a small area the legend and its gaps can take more than there is, which leaves a negative
    // size; callers get zero instead.
    if (legend.Remaining.width() < 0.0)
        legend.Remaining.setWidth(0.0);
    if (legend.Remaining.height() < 0.0)
        legend.Remaining.setHeight(0.0);

    legend.Items.resize(textSizes.size());
    double y = legend.Box.top() + inset;
    for (const Row& row : rows) {
        double x =
            horizontal ? legend.Box.center().x() - row.Width / 2.0 : legend.Box.left() + inset;
        for (std::size_t i : row.Items) {
            // Stored under the entry's own index, so Items keeps the order of textSizes however
            // the rows were broken.
            LegendItemPlacement& item = legend.Items[i];
            item.Swatch =
                QRectF(x, y + (textHeight - swatchHeight) / 2.0, swatchWidth, swatchHeight);
            item.Text = QRectF(x + swatchWidth + kSwatchGap, y, textSizes[i].width(), textHeight);
            x += itemWidth(i) + kItemGap;
        }
        y += lineHeight;
    }
    return legend;
}

} // namespace tulve
