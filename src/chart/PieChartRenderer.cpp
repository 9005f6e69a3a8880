/*
 * Works in two stages: the title and then the legend are measured and take their room, and the pie
 * gets what is left. Painting follows from back to front, with small structs carrying the placed
 * lines and boxes from the layout helpers to the paint helpers. Nothing is kept between calls;
 * fonts, spans and positions are worked out afresh from the chart. Many stored settings are
 * clamped at the point of use, and the chart itself stays unchanged.
 */
#include "chart/PieChartRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include "chart/ChartCodes.h"
#include "chart/ChartLegend.h"
#include "chart/ChartPen.h"
#include "chart/ChartTitle.h"
#include "chart/LegendLayout.h"
#include "chart/PieChart.h"
#include "chart/PieLayout.h"
#include "chart/PieSeries.h"
#include "chart/SeriesMarks.h"
#include "chart/SliceSpans.h"

namespace tulve {

namespace {

// Settings are stored as typed, so a width or length can be any integer; past
// these bounds a picture only gets slower to draw, not different.
constexpr int kMaxPenWidth = 1000;
constexpr double kMaxRadius = 100000.0;
constexpr int kMaxFontPixels = 2000;

// Logical pixels. The title gap applies above the first line and again below the last, while the
// title inset counts only for left and right alignment.
constexpr double kTitleGap = 3.0;
constexpr double kTitleInset = 4.0;
constexpr double kPieInset = 4.0;
constexpr double kMarkPaddingX = 3.0;
constexpr double kMarkPaddingY = 1.0;

// Pixel sizes at 96 dots per inch, so text keeps its size against the rest of
// the chart on any device and under the printer's scaling.
QFont LogicalFont(const QFont& font)
{
    QFont logical = font;
    // Qt reports a pixel size of -1 for a font set in points. Such a font is converted: 9 points
    // give 9 * 96 / 72 = 12 pixels.
    if (font.pixelSize() <= 0) {
        const double points = font.pointSizeF() > 0.0 ? font.pointSizeF() : 9.0;
        // The lower bound matters for tiny fonts: 0.3 points would round to 0 pixels, which
        // setPixelSize does not accept.
        logical.setPixelSize(static_cast<int>(
            std::clamp(std::lround(points * 96.0 / 72.0), 1L, long{kMaxFontPixels})));
    } else if (font.pixelSize() > kMaxFontPixels) {
        logical.setPixelSize(kMaxFontPixels);
    }
    return logical;
}

// A stored width of 0 or less counts as 1. Qt would take 0 as a cosmetic pen, one device pixel
// wide however the painter is scaled.
int PenWidth(const ChartPen& pen)
{
    return std::clamp(pen.Width(), 1, kMaxPenWidth);
}

// Layout code asks this too, so a frame that is hidden or has the clear style takes up no room.
bool Draws(const ChartPen& pen)
{
    return pen.Visible() && pen.Style() != psClear;
}

QPen ToQPen(const ChartPen& pen, Qt::PenJoinStyle join = Qt::MiterJoin)
{
    if (!Draws(pen))
        return Qt::NoPen;
    QPen qpen(pen.Color(), PenWidth(pen));
    switch (pen.Style()) {
    case psDash:
        qpen.setStyle(Qt::DashLine);
        break;
    case psDot:
        qpen.setStyle(Qt::DotLine);
        break;
    case psDashDot:
        qpen.setStyle(Qt::DashDotLine);
        break;
    case psDashDotDot:
        qpen.setStyle(Qt::DashDotDotLine);
        break;
    // psSolid and unknown codes end up here; psClear was already turned away by Draws.
    default:
        qpen.setStyle(Qt::SolidLine);
        break;
    }
    qpen.setJoinStyle(join);
    // Qt's default square cap would lengthen the mark arrows by half the pen width at each end and
    // eat into the gaps of dashed lines.
    qpen.setCapStyle(Qt::FlatCap);
    return qpen;
}

// A frame drawn just inside `box`, so a wide pen does not spill over what lies
// around it.
void DrawFrame(QPainter& painter, const QRectF& box, const ChartPen& pen)
{
    if (!Draws(pen))
        return;
    // A stroke is centred on its path, so a 4 pixel pen moves in by 2 and its outer edge meets the
    // box.
    const double half = PenWidth(pen) / 2.0;
    const QRectF inside = box.adjusted(half, half, -half, -half);
    painter.setPen(ToQPen(pen));
    painter.setBrush(Qt::NoBrush);
    // A box narrower than the pen turns inside out, as 3 wide with a 4 pixel pen gives -1; it is
    // then framed along its own edge.
    if (inside.width() > 0.0 && inside.height() > 0.0)
        painter.drawRect(inside);
    else
        painter.drawRect(box);
}

QRectF InsideMargins(const PieChart& chart, const QRectF& rect)
{
    // Margins are clamped one by one, not as a pair: left and right at 60 % of a 200 pixel width
    // put the edges at 120 and 80, a width of -40. PaintPieChart tests for this before using the
    // result.
    const auto margin = [&](int index) { return std::clamp(chart.Margin(index), 0, 100) / 100.0; };
    return QRectF(QPointF(rect.left() + rect.width() * margin(kMarginLeft),
                          rect.top() + rect.height() * margin(kMarginTop)),
                  QPointF(rect.right() - rect.width() * margin(kMarginRight),
                          rect.bottom() - rect.height() * margin(kMarginBottom)));
}

struct TitleLine
{
    QPointF Baseline;
    QString Text;
};

// The title's lines at the top of `inner`; `below` is set to what they leave.
std::vector<TitleLine> LayoutTitle(const QPainter& painter, const ChartTitle& title,
                                   const QRectF& inner, QRectF& below)
{
    // Set before the early return, so a hidden or empty title leaves the whole area to the chart.
    below = inner;
    std::vector<TitleLine> placed;
    const QStringList lines = title.Text();
    if (!title.Visible() || lines.isEmpty())
        return placed;
    // Must match the font and device PaintTitle draws with, or centred and right-aligned lines
    // would be off.
    const QFontMetricsF metrics(LogicalFont(title.Font()), painter.device());
    double y = inner.top() + kTitleGap;
    for (const QString& line : lines) {
        const double width = metrics.horizontalAdvance(line);
        double x = 0.0;
        switch (title.Alignment()) {
        case taLeftJustify:
            x = inner.left() + kTitleInset;
            break;
        case taRightJustify:
            x = inner.right() - kTitleInset - width;
            break;
        default:
            x = inner.center().x() - width / 2.0;
            break;
        }
        // drawText takes a baseline, so the ascent is added to the top of the line.
        placed.push_back({QPointF(x, y + metrics.ascent()), line});
        y += metrics.height();
    }
    // With the top at 10 and two lines of 15, y runs 13, 28, 43 and the rest starts at 46. The
    // minimum leaves a height of zero, not a negative one, when the title is taller than its room.
    below.setTop(std::min(inner.bottom(), y + kTitleGap));
    return placed;
}

void PaintTitle(QPainter& painter, const ChartTitle& title, const std::vector<TitleLine>& lines)
{
    painter.setFont(LogicalFont(title.Font()));
    painter.setPen(title.FontColor());
    for (const TitleLine& line : lines)
        painter.drawText(line.Baseline, line.Text);
}

// Legend and pie both get their spans here, so labels, colours and grouping agree when they show
// the same series.
std::vector<SliceSpan> SpansOf(const PieSeries& series)
{
    return ComputeSliceSpans(series.Slices(), series.ValuesMultiplier(), series.Sorted(),
                             series.OtherSliceValue(), series.OtherSliceLabel());
}

// The legend may describe another series than the pie: if series 0 is active but kept out of the
// legend and series 1 is in it, the pie shows 0 and the legend lists 1. Null when no series
// qualifies.
const PieSeries* FirstSeries(const PieChart& chart, bool forLegend)
{
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        const PieSeries* series = chart.Series(i);
        if (series->Active() && (!forLegend || series->ShowInLegend()))
            return series;
    }
    return nullptr;
}

// Placement.Items is read by the index of Entries, so both must have the same length and order.
// While Shown is false, Remaining is the whole area offered.
struct LegendPicture
{
    LegendPlacement Placement;
    std::vector<SliceSpan> Entries;
    bool Shown = false;
};

LegendPicture PlaceLegend(QPainter& painter, const PieChart& chart, const QRectF& area,
                          double chartWidth)
{
    LegendPicture picture;
    picture.Placement.Remaining = area;
    const ChartLegend& legend = *chart.Legend();
    const PieSeries* series = FirstSeries(chart, true);
    if (!legend.Visible() || series == nullptr)
        return picture;
    // Not filtered by Drawn() as the pie's spans are, so a span without a visible slice still gets
    // its legend line.
    picture.Entries = SpansOf(*series);
    if (picture.Entries.empty())
        return picture;
    const QFontMetricsF metrics(LogicalFont(legend.Font()), painter.device());
    std::vector<QSizeF> sizes;
    for (const SliceSpan& entry : picture.Entries)
        sizes.emplace_back(metrics.horizontalAdvance(entry.Label), metrics.height());
    const double frameWidth = Draws(*legend.Frame()) ? PenWidth(*legend.Frame()) : 0.0;
    // A percentage of the whole chart's width, not of the area left: 1 on a 600 pixel chart is 6
    // pixels. Negative margins are let through.
    const double margin = std::clamp(legend.HorizMargin(), -100, 100) / 100.0 * chartWidth;
    picture.Placement = LayoutLegend(legend.Alignment(), sizes, area, margin, frameWidth);
    picture.Shown = true;
    return picture;
}

void PaintLegend(QPainter& painter, const PieChart& chart, const LegendPicture& picture)
{
    if (!picture.Shown)
        return;
    const ChartLegend& legend = *chart.Legend();
    const QRectF& box = picture.Placement.Box;
    // Painted before the box, which covers all but the offset edge. A negative size throws the
    // shadow up and to the left.
    if (legend.ShadowSize() != 0) {
        const double offset = legend.ShadowSize();
        painter.fillRect(box.translated(offset, offset), legend.ShadowColor());
    }
    painter.fillRect(box, legend.Color());
    DrawFrame(painter, box, *legend.Frame());

    const PieSeries* series = FirstSeries(chart, true);
    const QPen swatchPen = series != nullptr ? ToQPen(*series->Pen()) : QPen(Qt::NoPen);
    const QFont font = LogicalFont(legend.Font());
    const QFontMetricsF metrics(font, painter.device());
    painter.save();
    // Cuts off labels that reach past the box. The restore below lifts this clip again, or the
    // title painted afterwards would be cut too.
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setFont(font);
    for (std::size_t i = 0; i < picture.Entries.size(); ++i) {
        const LegendItemPlacement& item = picture.Placement.Items[i];
        // Swatches take only the colour of the slice pen; its full width could swallow so small a
        // square. Set on each pass because the label changes the pen.
        painter.setPen(swatchPen.style() == Qt::NoPen ? swatchPen : QPen(swatchPen.color(), 1));
        painter.setBrush(picture.Entries[i].Colour);
        painter.drawRect(item.Swatch);
        painter.setPen(legend.FontColor());
        painter.drawText(QPointF(item.Text.left(), item.Text.top() + metrics.ascent()),
                         picture.Entries[i].Label);
    }
    painter.restore();
}

// Centre first, then the rim in order; drawPolygon closes the shape from the last rim point back
// to the centre, which gives the second radial edge.
QPolygonF SliceTop(const PieShape& shape, const SliceSpan& span)
{
    QPolygonF polygon;
    const std::vector<QPointF> rim = PieRimPoints(shape, span.StartAngle, span.SweepAngle);
    // A slice that is the whole pie has no radial edges to draw.
    if (span.SweepAngle < 359.999)
        polygon << ProjectPiePoint(shape, 0.0, 0.0);
    for (const QPointF& point : rim)
        polygon << point;
    return polygon;
}

QPolygonF SideFace(const PieShape& shape, double start, double sweep)
{
    QPolygonF polygon;
    for (const QPointF& point : PieRimPoints(shape, start, sweep))
        polygon << point;
    // The lower rim is walked backwards so that the outline runs round the face; in forward order
    // its edges would cross like a bow tie.
    const std::vector<QPointF> bottom = PieRimPoints(shape, start, sweep, -shape.Depth);
    for (auto point = bottom.rbegin(); point != bottom.rend(); ++point)
        polygon << *point;
    return polygon;
}

void PaintPie(QPainter& painter, const PieChart& chart, const PieSeries& series, const QRectF& area)
{
    const std::vector<SliceSpan> spans = SpansOf(series);
    const SeriesMarks& marks = *series.Marks();
    const QFont markFont = LogicalFont(marks.Font());
    const QFontMetricsF markMetrics(markFont, painter.device());
    const double markFrame = Draws(*marks.Frame()) ? PenWidth(*marks.Frame()) : 0.0;
    const QLocale locale = chart.NumberLocale();

    // Points into spans, which must therefore stay unchanged while the pie is painted.
    std::vector<const SliceSpan*> drawn;
    std::vector<QString> markTexts;
    PieFitRequest request;
    for (const SliceSpan& span : spans) {
        if (!span.Drawn())
            continue;
        drawn.push_back(&span);
        if (marks.Visible()) {
            markTexts.push_back(
                MarkText(marks.Style(), span.Label, span.Value, span.Percent, locale));
            const QSizeF text(markMetrics.horizontalAdvance(markTexts.back()),
                              markMetrics.height());
            // The mark sits at the middle of its slice: start 90 and sweep 60 give 120. Text 40 by
            // 15 with a 1 pixel frame needs a box of 48 by 19.
            request.Marks.push_back({span.StartAngle + span.SweepAngle / 2.0,
                                     QSizeF(text.width() + 2.0 * (kMarkPaddingX + markFrame),
                                            text.height() + 2.0 * (kMarkPaddingY + markFrame))});
        }
    }

    request.Area = area.adjusted(kPieInset, kPieInset, -kPieInset, -kPieInset);
    const bool view3D = chart.View3D();
    request.Tilt = view3D ? ViewTiltForElevation(chart.Elevation()) : 90.0;
    request.DepthPercent = view3D ? std::clamp(chart.Chart3DPercent(), 0, 1000) : 0.0;
    request.PerspectivePercent =
        view3D && !chart.Orthogonal() ? std::clamp(chart.Perspective(), 0, 100) : 0.0;
    // The usual setting of 360 means no turn, and 345 becomes -15.
    request.Rotation = view3D ? chart.Rotation() - 360.0 : 0.0;
    request.ZoomPercent = view3D ? std::clamp(chart.Zoom(), 0, 10000) : 100.0;
    request.Circled = series.Circled();
    // Only the upper end is bounded: 0 or less must pass through, as it leaves the radius to the
    // layout.
    request.CustomXRadius = std::min<double>(series.CustomXRadius(), kMaxRadius);
    request.CustomYRadius = std::min<double>(series.CustomYRadius(), kMaxRadius);
    const double diagonal = std::hypot(area.width(), area.height());
    // An arrow as long as the area's diagonal already reaches out of it, so longer ones gain
    // nothing. Negative lengths keep their sign.
    request.ArrowLength = std::clamp<double>(marks.ArrowLength(), -diagonal, diagonal);
    const PieLayout layout = LayoutPie(request);
    const PieShape& shape = layout.Shape;
    // Zoom 0 gets here with automatic radii; the marks are then left out as well.
    if (shape.XRadius <= 0.0 || shape.YRadius <= 0.0)
        return;

    if (series.CircleBackColor().isValid())
        painter.fillRect(PieBodyBounds(shape), series.CircleBackColor());

    // Round joins, because a mitred corner at the sharp tip of a thin slice would shoot out as a
    // spike.
    const QPen slicePen = ToQPen(*series.Pen(), Qt::RoundJoin);
    painter.setPen(slicePen);
    // Sides go before the tops, so the top faces and their outlines lie over the upper edge of the
    // sides.
    if (shape.Depth > 0.0) {
        for (const SliceSpan* span : drawn) {
            painter.setBrush(series.Dark3D() ? span->Colour.darker(150) : span->Colour);
            for (const auto& [start, sweep] :
                 FrontFacingArcs(shape, span->StartAngle, span->SweepAngle))
                painter.drawPolygon(SideFace(shape, start, sweep));
        }
    }
    for (const SliceSpan* span : drawn) {
        painter.setBrush(span->Colour);
        painter.drawPolygon(SliceTop(shape, *span));
    }

    if (!marks.Visible())
        return;
    // All arrows come before the first box, so no arrow runs across another mark's text.
    painter.setPen(ToQPen(*marks.Arrow()));
    for (const MarkPlacement& mark : layout.Marks)
        painter.drawLine(mark.RimPoint, mark.ArrowEnd);
    painter.setFont(markFont);
    // markTexts was filled in the order of request.Marks, and the placements are taken to keep
    // that order.
    for (std::size_t i = 0; i < layout.Marks.size(); ++i) {
        const QRectF& box = layout.Marks[i].Box;
        painter.fillRect(box, marks.BackColor());
        DrawFrame(painter, box, *marks.Frame());
        // DrawFrame may have left its own pen set, so the text colour is chosen after it.
        painter.setPen(marks.FontColor());
        painter.drawText(box, Qt::AlignCenter, markTexts[i]);
    }
}

} // namespace

void PaintPieChart(QPainter& painter, const PieChart& chart, const QRectF& rect)
{
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.fillRect(rect, chart.Color());

    const QRectF inner = InsideMargins(chart, rect);
    if (inner.width() > 0.0 && inner.height() > 0.0) {
        QRectF area;
        const std::vector<TitleLine> title = LayoutTitle(painter, *chart.Title(), inner, area);
        const LegendPicture legend = PlaceLegend(painter, chart, area, rect.width());
        const QRectF& pieArea = legend.Placement.Remaining;
        // With ResizeChart the coloured area shrinks to the pie's room; otherwise it keeps its
        // full size and the legend lies on top of it.
        const QRectF back = legend.Shown && chart.Legend()->ResizeChart() ? pieArea : area;
        if (back.width() > 0.0 && back.height() > 0.0) {
            painter.fillRect(back, chart.BackColor());
            DrawFrame(painter, back, *chart.Frame());
        }
        if (const PieSeries* series = FirstSeries(chart, false);
            series != nullptr && pieArea.width() > 0.0 && pieArea.height() > 0.0) {
            painter.save();
            // An oversized pie may spread over the chart area, under the legend, but not into the
            // margins or the title strip.
            painter.setClipRect(back.united(pieArea), Qt::IntersectClip);
            PaintPie(painter, chart, *series, pieArea);
            painter.restore();
        }
        // Legend and title go over the pie, so a pie made larger than its room
        // by a custom radius or the zoom cannot hide them.
        PaintLegend(painter, chart, legend);
        PaintTitle(painter, *chart.Title(), title);
    }
    painter.restore();
}

} // namespace tulve
