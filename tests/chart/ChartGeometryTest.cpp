// The plain geometry under the chart: slice shares, the tilted pie, fitting it
// with its marks into an area, and the legend's layout.

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "chart/ChartCodes.h"
#include "chart/LegendLayout.h"
#include "chart/MarksLayout.h"
#include "chart/PieLayout.h"
#include "chart/PieShape.h"
#include "chart/SliceSpans.h"

namespace tulve {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The area spans x from 10 to 410 and y from 20 to 320, with its centre at (210, 170). Its corner
// is off the origin, so a layout that forgets to add the left or top edge fails. Its sides differ,
// so a radius limited by the width (200) can be told from one limited by the height (150).
const QRectF kArea(10, 20, 400, 300);

// The values add up to 100.00000138, not exactly 100, so a slice's percentage differs from its
// value by about a millionth. That is why the tests compare percentages with a tolerance of 1e-5.
std::vector<PieSlice> WorkedExample()
{
    return {{"Geochemical", 95.609758, Qt::blue},
            {"Sampling", 3.4146337, Qt::red},
            {"Analysis", 0.97560968, Qt::yellow}};
}

// The slack widens the outer rectangle on each side, so an edge at 410.5 still counts as inside
// kArea and one at 410.7 does not. A rectangle of no size also passes if it lies within the
// bounds, so callers have to check sizes separately.
bool Contains(const QRectF& outer, const QRectF& inner, double slack = 0.6)
{
    return inner.left() >= outer.left() - slack && inner.right() <= outer.right() + slack &&
           inner.top() >= outer.top() - slack && inner.bottom() <= outer.bottom() + slack;
}

// Gives one mark per span, in span order, pointing along the middle of the slice. The first slice
// of the worked example sweeps about 344.2 degrees, so its mark sits near 172.1.
std::vector<MarkRequest> ThreeMarks(const std::vector<SliceSpan>& spans)
{
    std::vector<MarkRequest> marks;
    for (const SliceSpan& span : spans)
        marks.push_back({span.StartAngle + span.SweepAngle / 2.0, QSizeF(48, 16)});
    return marks;
}

// --- Slice spans -------------------------------------------------------------

TEST(SliceSpans, WorkedExampleSharesTheTurnInOrder)
{
    // After the slices come the multiplier, whether to sort, the percentage below which slices are
    // gathered, and the label for the gathered slice. A threshold of 0 gathers nothing, so the
    // label goes unused here.
    const std::vector<SliceSpan> spans = ComputeSliceSpans(WorkedExample(), 1.0, false, 0.0, "");
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].Label, "Geochemical");
    EXPECT_EQ(spans[2].Label, "Analysis");
    EXPECT_NEAR(spans[0].Percent, 95.609758, 1e-5);
    EXPECT_DOUBLE_EQ(spans[0].StartAngle, 0.0);
    // Slices lie end to end: the second begins where the first stops, at about 344.2 degrees.
    EXPECT_DOUBLE_EQ(spans[1].StartAngle, spans[0].SweepAngle);
    EXPECT_NEAR(spans[2].StartAngle + spans[2].SweepAngle, 360.0, 1e-9);
}

TEST(SliceSpans, UndrawableValuesAreListedButGetNoAngle)
{
    struct Case
    {
        const char* name;
        double value;
    } cases[] = {{"zero", 0.0},
                 {"not a number", kNaN},
                 {"negative", -5.0},
                 {"infinite", kInf},
                 {"minus infinity", -kInf}};
    for (const Case& c : cases) {
        // The trace adds the row's name to a failure message, since the line number is the same
        // for each row.
        SCOPED_TRACE(c.name);
        const std::vector<PieSlice> slices{
            {"A", 30.0, Qt::blue}, {"B", c.value, Qt::red}, {"C", 10.0, Qt::yellow}};
        const std::vector<SliceSpan> spans = ComputeSliceSpans(slices, 1.0, false, 0.0, "");
        // An undrawable slice keeps its place in the list, so positions still match the input. The
        // assertion stops the test before the indexing below could run past the end.
        ASSERT_EQ(spans.size(), 3u);
        EXPECT_FALSE(spans[1].Drawn());
        EXPECT_EQ(spans[1].Percent, 0.0);
        // B is left out of the total, which is 30 + 10 = 40. A therefore gets 75 percent, or 270
        // degrees, and C gets 25 percent, or 90 degrees. C starts at 270, straight after A,
        // because B sweeps nothing.
        EXPECT_DOUBLE_EQ(spans[0].Percent, 75.0);
        EXPECT_DOUBLE_EQ(spans[2].StartAngle, 270.0);
        EXPECT_DOUBLE_EQ(spans[2].SweepAngle, 90.0);
    }
}

TEST(SliceSpans, NothingDrawableGivesNoAngles)
{
    // With two NaN values and a zero there is nothing to divide by. Shares taken anyway would be
    // NaN angles, so each slice has to come out undrawn instead.
    const std::vector<PieSlice> runWithoutVariance{{"Geochemical", kNaN, Qt::blue},
                                                   {"Sampling", kNaN, Qt::red},
                                                   {"Analysis", 0.0, Qt::yellow}};
    for (const SliceSpan& span : ComputeSliceSpans(runWithoutVariance, 1.0, false, 0.0, ""))
        EXPECT_FALSE(span.Drawn());
    EXPECT_TRUE(ComputeSliceSpans({}, 1.0, false, 0.0, "").empty());
    // Finite values whose sum overflows have no meaningful shares either.
    const std::vector<PieSlice> huge{{"A", 1e308, Qt::blue}, {"B", 1e308, Qt::red}};
    // The sum of the two passes the largest double, about 1.8e308, and becomes infinity.
    for (const SliceSpan& span : ComputeSliceSpans(huge, 1.0, false, 0.0, ""))
        EXPECT_FALSE(span.Drawn());
}

TEST(SliceSpans, MultiplierScalesValuesNotShares)
{
    const std::vector<SliceSpan> spans = ComputeSliceSpans(WorkedExample(), 10.0, false, 0.0, "");
    // The multiplier applies to each value and so to their total as well, which leaves the
    // quotient unchanged: the value grows from 95.609758 to 956.09758 while the share stays the
    // same.
    EXPECT_NEAR(spans[0].Value, 956.09758, 1e-9);
    EXPECT_NEAR(spans[0].Percent, 95.609758, 1e-5);
    // A negative multiplier turns these positive values negative, and negative values get no
    // angle.
    for (const SliceSpan& span : ComputeSliceSpans(WorkedExample(), -1.0, false, 0.0, ""))
        EXPECT_FALSE(span.Drawn());
}

TEST(SliceSpans, SortedPutsLargestFirstAndUndrawnLast)
{
    // The two slices of 2.0 show that ties keep their input order. NaN compares false with
    // everything, so a sort on plain values would have no valid order for it; undrawn slices need
    // a rule of their own.
    const std::vector<PieSlice> slices{{"small", 1.0, Qt::red},
                                       {"none", kNaN, Qt::gray},
                                       {"large", 5.0, Qt::blue},
                                       {"middle", 2.0, Qt::green},
                                       {"also middle", 2.0, Qt::cyan}};
    const std::vector<SliceSpan> spans = ComputeSliceSpans(slices, 1.0, true, 0.0, "");
    std::vector<QString> labels;
    for (const SliceSpan& span : spans)
        labels.push_back(span.Label);
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // between its arguments.
    EXPECT_EQ(labels, (std::vector<QString>{"large", "middle", "also middle", "small", "none"}));
    // Index is the slice's position in the input, not in the sorted result: "large" was given
    // third, so it keeps 2.
    EXPECT_EQ(spans[0].Index, 2);
    EXPECT_DOUBLE_EQ(spans[0].StartAngle, 0.0);
}

TEST(SliceSpans, SmallSlicesGatherIntoOther)
{
    const std::vector<SliceSpan> spans =
        ComputeSliceSpans(WorkedExample(), 1.0, false, 5.0, "Other");
    // Sampling (3.41 percent) and Analysis (0.98 percent) both fall below 5 and become one slice
    // of about 4.39 percent at the end of the turn. It stands for no single input slice, hence the
    // index -1.
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[1].Label, "Other");
    EXPECT_EQ(spans[1].Index, -1);
    EXPECT_EQ(spans[1].Colour, kOtherSliceColour);
    EXPECT_NEAR(spans[1].Percent, 3.4146337 + 0.97560968, 1e-5);
    EXPECT_NEAR(spans[1].StartAngle + spans[1].SweepAngle, 360.0, 1e-9);

    // A threshold that gathers nothing adds no entry; nor does one that is
    // not a number.
    EXPECT_EQ(ComputeSliceSpans(WorkedExample(), 1.0, false, 0.5, "Other").size(), 3u);
    EXPECT_EQ(ComputeSliceSpans(WorkedExample(), 1.0, false, kNaN, "Other").size(), 3u);
}

// --- The tilted pie ----------------------------------------------------------

TEST(PieShape, ElevationGivesTilt)
{
    // The tilt is what the elevation lacks to a full turn, held between 0 and 90: 315 gives 360 -
    // 315 = 45, while 200 would give 160 and stops at 90. An elevation of 90 lies on the other
    // side of level and gives 0. 675 and -45 are 315 one turn further and one turn back, so they
    // give 45 too.
    struct Case
    {
        int elevation;
        double tilt;
    } cases[] = {{315, 45.0}, {270, 90.0}, {360, 0.0}, {0, 0.0},    {345, 15.0},
                 {300, 60.0}, {200, 90.0}, {90, 0.0},  {675, 45.0}, {-45, 45.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elevation);
        EXPECT_DOUBLE_EQ(ViewTiltForElevation(c.elevation), c.tilt);
    }
}

TEST(PieShape, TiltSquashesTheFarSideAndShowsTheNearSide)
{
    PieShape shape;
    shape.Centre = QPointF(100, 100);
    shape.XRadius = shape.YRadius = 50;
    shape.Tilt = 30;
    shape.Depth = 10;
    // The arguments are the angle in degrees, counterclockwise from the right, and the distance
    // from the centre, where 1 is the rim.
    const QPointF east = ProjectPiePoint(shape, 0, 1);
    const QPointF north = ProjectPiePoint(shape, 90, 1);
    EXPECT_NEAR(east.x(), 150, 1e-9);
    EXPECT_NEAR(east.y(), 100, 1e-9);
    // Tilt shrinks the vertical radius by its sine: sin 30 is 0.5, so the rim's top is at 100 - 25
    // = 75. Screen y grows downwards, which is why north has the smaller value.
    EXPECT_NEAR(north.y(), 100 - 50 * 0.5, 1e-9);
    // The fourth argument is a height relative to the top face. A point 10 below it appears lower
    // on the screen, so its y is larger.
    EXPECT_GT(ProjectPiePoint(shape, 0, 1, -10).y(), east.y());

    // Only the near half's outer side faces the viewer, whatever the turn.
    const auto arcs = FrontFacingArcs(shape, 90, 360);
    // The call takes a start and a sweep, and each arc returned is such a pair. Going from 90 to
    // 450 crosses the near half, 180 to 360, once, so a single arc comes back.
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_DOUBLE_EQ(arcs[0].first, 180.0);
    EXPECT_DOUBLE_EQ(arcs[0].second, 180.0);
    // 10 to 160 degrees lies wholly in the far half.
    EXPECT_TRUE(FrontFacingArcs(shape, 10, 150).empty());
    // This range runs from 300 to 420. Only the part up to 360 is on the near side, which leaves a
    // sweep of 60.
    const auto wrapping = FrontFacingArcs(shape, 300, 120);
    ASSERT_EQ(wrapping.size(), 1u);
    EXPECT_DOUBLE_EQ(wrapping[0].first, 300.0);
    EXPECT_DOUBLE_EQ(wrapping[0].second, 60.0);
    // Rotation is added to slice angles to get screen angles, and arcs are given in slice angles.
    // With a rotation of 90 the near half, 180 to 360 on the screen, is 90 to 270 in slice angles.
    shape.Rotation = 90;
    const auto turned = FrontFacingArcs(shape, 0, 360);
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_DOUBLE_EQ(turned[0].first, 90.0);

    // A pie without depth has no outer side to show.
    shape.Depth = 0;
    EXPECT_TRUE(FrontFacingArcs(shape, 0, 360).empty());
}

TEST(PieShape, PerspectiveMakesTheFarRimSmaller)
{
    PieShape shape;
    shape.XRadius = shape.YRadius = 100;
    shape.Tilt = 45;
    // The two chords mirror each other, so in a parallel view both would be 2 * 100 * cos 60 = 100
    // wide. A finite viewer distance enlarges the near one, and the factor 1.05 asks for a visible
    // difference rather than rounding noise.
    shape.ViewerDistance = 1000;
    const double nearWidth =
        ProjectPiePoint(shape, 300, 1).x() - ProjectPiePoint(shape, 240, 1).x();
    const double farWidth = ProjectPiePoint(shape, 60, 1).x() - ProjectPiePoint(shape, 120, 1).x();
    EXPECT_GT(nearWidth, farWidth * 1.05);
}

TEST(PieShape, BodyBoundsHoldTopAndSides)
{
    PieShape shape;
    shape.Centre = QPointF(0, 0);
    shape.XRadius = 100;
    shape.YRadius = 100;
    shape.Tilt = 90;
    // A tilt of 90 looks straight down on the pie, so the bounds are the full circle.
    const QRectF flat = PieBodyBounds(shape);
    EXPECT_NEAR(flat.width(), 200, 0.01);
    EXPECT_NEAR(flat.height(), 200, 0.01);
    shape.Tilt = 45;
    shape.Depth = 20;
    const QRectF tilted = PieBodyBounds(shape);
    // At 45 degrees both sine and cosine are about 0.707. The top face reaches from -70.7 to 70.7,
    // and the depth of 20 adds 14.1 at the bottom only, making 84.9.
    EXPECT_NEAR(tilted.top(), -100 * std::sqrt(0.5), 0.01);
    EXPECT_NEAR(tilted.bottom(), 100 * std::sqrt(0.5) + 20 * std::sqrt(0.5), 0.01);
}

TEST(PieShape, HugeRadiusKeepsTheOutlineShort)
{
    PieShape shape;
    shape.XRadius = shape.YRadius = 1e9;
    // 1441 points are 1440 steps of a quarter degree plus the end point. The cap matters because a
    // count that followed the radius would be enormous here.
    EXPECT_LE(PieRimPoints(shape, 0, 360).size(), 1441u);
    // Even an empty sweep gives a first and a last point, so an outline never has fewer than two.
    EXPECT_GE(PieRimPoints(shape, 0, 0).size(), 2u);
}

// --- Fitting the pie ---------------------------------------------------------

TEST(PieLayout, FlatCircledPieFillsTheShortSideCentred)
{
    PieFitRequest request;
    request.Area = kArea;
    const PieLayout layout = LayoutPie(request);
    // The height of 300 is the tighter limit and allows a radius of 150; a circled pie takes it
    // for both axes.
    EXPECT_NEAR(layout.Shape.XRadius, 150, 0.5);
    EXPECT_DOUBLE_EQ(layout.Shape.XRadius, layout.Shape.YRadius);
    EXPECT_NEAR(layout.Shape.Centre.x(), kArea.center().x(), 1e-6);
    EXPECT_NEAR(layout.Shape.Centre.y(), kArea.center().y(), 1e-6);

    // Without the circle rule each axis is fitted by itself: 400 / 2 and 300 / 2.
    request.Circled = false;
    const PieLayout stretched = LayoutPie(request);
    EXPECT_NEAR(stretched.Shape.XRadius, 200, 0.5);
    EXPECT_NEAR(stretched.Shape.YRadius, 150, 0.5);
}

TEST(PieLayout, CustomRadiiAreKeptExactly)
{
    // A positive custom radius fixes its axis, and zero or less leaves that axis to the fitting. A
    // circled pie copies the one radius set to the other axis. A custom radius also wins over the
    // area: 300 stays 300 although the pie is then 600 wide in an area of 400.
    struct Case
    {
        const char* name;
        bool circled;
        double customX, customY;
        double expectX, expectY;
    } cases[] = {
        {"both set", false, 120, 60, 120, 60},
        {"x set, circled: y follows", true, 80, 0, 80, 80},
        {"y set, circled: x follows", true, 0, 70, 70, 70},
        {"x set, stretched: y fitted", false, 80, 0, 80, 150},
        {"larger than the area", false, 300, 0, 300, 150},
        {"negative means automatic", true, -5, 0, 150, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PieFitRequest request;
        request.Area = kArea;
        request.Circled = c.circled;
        request.CustomXRadius = c.customX;
        request.CustomYRadius = c.customY;
        const PieShape shape = LayoutPie(request).Shape;
        EXPECT_NEAR(shape.XRadius, c.expectX, 0.5);
        EXPECT_NEAR(shape.YRadius, c.expectY, 0.5);
    }
}

TEST(PieLayout, BodyAndMarksStayInsideAndApart)
{
    struct Case
    {
        const char* name;
        double tilt, depth, perspective, rotation, arrow;
    } cases[] = {
        {"flat", 90, 0, 0, 0, 8},           {"designed 3D view", 45, 15, 15, 0, 8},
        {"edge-on", 0, 15, 0, 0, 8},        {"turned", 45, 15, 15, 90, 8},
        {"long arrows", 45, 15, 15, 0, 60}, {"arrows pointing inwards", 90, 0, 0, 0, -20},
    };
    const std::vector<SliceSpan> spans = ComputeSliceSpans(WorkedExample(), 1.0, false, 0.0, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PieFitRequest request;
        request.Area = kArea;
        request.Tilt = c.tilt;
        request.DepthPercent = c.depth;
        request.PerspectivePercent = c.perspective;
        request.Rotation = c.rotation;
        // The two small slices point to about 350.3 and 358.2 degrees. On a rim of radius 100 that
        // is some 14 units apart, less than the 16 of a box's height, so the layout has to
        // separate the boxes.
        request.Marks = ThreeMarks(spans);
        request.ArrowLength = c.arrow;
        const PieLayout layout = LayoutPie(request);
        // An empty pie would pass the containment checks below, so the radius is checked first.
        EXPECT_GT(layout.Shape.XRadius, 40);
        EXPECT_TRUE(Contains(kArea, PieBodyBounds(layout.Shape)));
        ASSERT_EQ(layout.Marks.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(Contains(kArea, layout.Marks[i].Box)) << i;
            // Starting at i + 1 visits each pair once. Boxes that merely share an edge do not
            // intersect in QRectF's sense, so touching is allowed.
            for (std::size_t j = i + 1; j < 3; ++j)
                EXPECT_FALSE(layout.Marks[i].Box.intersects(layout.Marks[j].Box)) << i << j;
        }
    }
}

TEST(PieLayout, ArrowsLeaveTheRimAtTheSetLength)
{
    PieFitRequest request;
    request.Area = kArea;
    request.Marks = {{135, QSizeF(40, 14)}, {300, QSizeF(40, 14)}};
    request.ArrowLength = 8;
    const PieLayout layout = LayoutPie(request);
    for (const MarkPlacement& mark : layout.Marks) {
        const QPointF fromCentre = mark.RimPoint - layout.Shape.Centre;
        // The plain distance equals XRadius only because this pie is flat and circled; a tilted
        // rim would be an ellipse with a different distance in each direction.
        EXPECT_NEAR(std::hypot(fromCentre.x(), fromCentre.y()), layout.Shape.XRadius, 1e-6);
        const QPointF arrow = mark.ArrowEnd - mark.RimPoint;
        EXPECT_NEAR(std::hypot(arrow.x(), arrow.y()), 8, 1e-6);
        // The box touches the arrow's end rather than covering the slice.
        EXPECT_LE(std::abs(mark.Box.center().x() - mark.ArrowEnd.x()), mark.Box.width() / 2 + 0.01);
        EXPECT_FALSE(mark.Box.contains(mark.RimPoint));
    }
}

TEST(PieLayout, NeighbouringSmallSlicesGetSeparateMarks)
{
    // Three slices of one degree each, all pointing the same way.
    PieShape shape;
    shape.Centre = QPointF(200, 170);
    shape.XRadius = shape.YRadius = 100;
    const std::vector<MarkRequest> requests{
        {0.5, QSizeF(40, 14)}, {1.5, QSizeF(40, 14)}, {2.5, QSizeF(40, 14)}};
    // Calling LayoutMarks directly keeps the radius at 100 instead of letting the fit choose it.
    // One degree on that rim is about 1.7 units, far less than the box height of 14, so the boxes
    // must be spread out.
    const std::vector<MarkPlacement> marks = LayoutMarks(shape, requests, 8, kArea);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        for (std::size_t j = i + 1; j < marks.size(); ++j) {
            EXPECT_FALSE(marks[i].Box.intersects(marks[j].Box)) << i << j;
            EXPECT_GE(std::abs(marks[i].Box.center().y() - marks[j].Box.center().y()),
                      14 + kMarkGap - 1e-9);
        }
    }
    // Boxes pushed to the area's bottom edge move back up inside it.
    const std::vector<MarkRequest> low{
        {270, QSizeF(40, 14)}, {271, QSizeF(40, 14)}, {272, QSizeF(40, 14)}};
    // The rim then ends at 310 and a downward arrow at 318. A box 14 high placed there would reach
    // 332, beyond the area's bottom at 320.
    shape.Centre = QPointF(200, kArea.bottom() - 110);
    for (const MarkPlacement& mark : LayoutMarks(shape, low, 8, kArea))
        EXPECT_LE(mark.Box.bottom(), kArea.bottom() + 1e-9);
}

TEST(PieLayout, ZoomShrinksButNeverPushesThePieOut)
{
    PieFitRequest request;
    request.Area = kArea;
    request.Tilt = 45;
    request.DepthPercent = 15;
    const double fitted = LayoutPie(request).Shape.XRadius;
    request.ZoomPercent = 50;
    // Zoom is a percentage of the fitted radius, so 50 halves it.
    EXPECT_NEAR(LayoutPie(request).Shape.XRadius, fitted / 2, 0.5);
    request.ZoomPercent = 400;
    const PieLayout zoomed = LayoutPie(request);
    // Four times the fitted radius would leave the area, so enlarging stops at what fits.
    EXPECT_TRUE(Contains(kArea, PieBodyBounds(zoomed.Shape)));
    request.ZoomPercent = 0;
    EXPECT_EQ(LayoutPie(request).Shape.XRadius, 0);
}

TEST(PieLayout, NoRoomGivesAnEmptyOrBodyOnlyPie)
{
    PieFitRequest request;
    request.Area = QRectF(0, 0, 0, 100);
    EXPECT_EQ(LayoutPie(request).Shape.XRadius, 0);

    // Marks wider than the area: the body is fitted alone.
    request.Area = QRectF(0, 0, 100, 100);
    request.Marks = {{0, QSizeF(500, 20)}};
    request.ArrowLength = 8;
    const PieLayout layout = LayoutPie(request);
    // A mark 500 wide cannot fit into 100 at any radius, so the pie takes 100 / 2 = 50 as if it
    // had no marks. The mark is still placed, which keeps one placement per request.
    EXPECT_NEAR(layout.Shape.XRadius, 50, 0.5);
    EXPECT_EQ(layout.Marks.size(), 1u);
}

// --- Marks text --------------------------------------------------------------

TEST(MarkText, StylesAndRounding)
{
    // A fixed locale makes the separators in the expected texts independent of the machine's
    // settings.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Percentages keep at most two decimals and values at most three, without trailing zeros. Only
    // zeros after the decimal point may go: 99.999 rounds to 100.00 and must end as 100, not 1. A
    // value of -0.0001 rounds to zero and loses its minus sign. An unknown style is written as
    // label and percent.
    struct Case
    {
        const char* name;
        int style;
        double value, percent;
        const char* expected;
    } cases[] = {
        {"percent", smsPercent, 95.609758, 95.609758, "95.61 %"},
        {"label", smsLabel, 95.609758, 95.609758, "Geochemical"},
        {"label and percent", smsLabelPercent, 3.4146337, 3.4146337, "Geochemical 3.41 %"},
        {"value", smsValue, 0.97560968, 0.97560968, "0.976"},
        {"label and value", smsLabelValue, 1234.5, 50, "Geochemical 1,234.5"},
        {"unknown style", 42, 1, 12.5, "Geochemical 12.5 %"},
        {"rounding carries to a whole", smsPercent, 0, 99.999, "100 %"},
        {"trailing zeros go", smsPercent, 0, 3.5, "3.5 %"},
        {"rounds to nothing", smsPercent, 0, 0.004, "0 %"},
        {"tiny negative value", smsValue, -0.0001, 0, "0"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(MarkText(t.style, "Geochemical", t.value, t.percent, english),
                  QString(t.expected));
    }
    EXPECT_EQ(MarkText(smsPercent, "", 0, 95.609758, QLocale(QLocale::German)), "95,61 %");
}

// --- Legend --------------------------------------------------------------------

TEST(LegendLayout, EachAlignmentPutsTheBoxOnItsSide)
{
    const std::vector<QSizeF> texts{{70, 15}, {55, 15}, {50, 15}};
    struct Case
    {
        const char* name;
        int alignment;
    } cases[] = {{"left", laLeft},
                 {"right", laRight},
                 {"top", laTop},
                 {"bottom", laBottom},
                 {"unknown code", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 6 is the distance kept from the area's side: a left legend starts at 10 + 6 = 16 and
        // a right one ends at 410 - 6 = 404.
        const LegendPlacement legend = LayoutLegend(c.alignment, texts, kArea, 6, 1);
        ASSERT_EQ(legend.Items.size(), 3u);
        EXPECT_TRUE(Contains(kArea, legend.Box));
        // Remaining is the space left over once the legend has its place, so an overlap would let
        // other content cover the legend.
        EXPECT_FALSE(legend.Box.intersects(legend.Remaining));
        for (const LegendItemPlacement& item : legend.Items) {
            EXPECT_TRUE(Contains(legend.Box, item.Swatch));
            EXPECT_TRUE(Contains(legend.Box, item.Text));
        }
        // Legends at the side stack their entries and take space from the width only; those at the
        // top or bottom use a row and take space from the height only. Code 9 is unknown and
        // behaves like laRight.
        const bool vertical = c.alignment == laLeft || c.alignment == laRight || c.alignment == 9;
        if (vertical) {
            EXPECT_LT(legend.Items[0].Text.bottom(), legend.Items[1].Text.top() + 1e-9);
            EXPECT_NEAR(legend.Box.center().y(), kArea.center().y(), 1e-6);
            EXPECT_EQ(legend.Remaining.height(), kArea.height());
        } else {
            // The texts are 70 + 55 + 50 = 175 wide together, so one row of the 400 holds all
            // three.
            EXPECT_DOUBLE_EQ(legend.Items[0].Text.top(), legend.Items[2].Text.top());
            EXPECT_NEAR(legend.Box.center().x(), kArea.center().x(), 1e-6);
            EXPECT_EQ(legend.Remaining.width(), kArea.width());
        }
        switch (c.alignment) {
        case laLeft:
            EXPECT_DOUBLE_EQ(legend.Box.left(), kArea.left() + 6);
            break;
        case laTop:
            EXPECT_LT(legend.Box.bottom(), kArea.center().y());
            break;
        case laBottom:
            EXPECT_GT(legend.Box.top(), kArea.center().y());
            break;
        // Reached by laRight and by the unknown code.
        default:
            EXPECT_DOUBLE_EQ(legend.Box.right(), kArea.right() - 6);
            break;
        }
    }
}

TEST(LegendLayout, WideTopLegendWrapsIntoRows)
{
    // Six texts of 100 need 600 before swatches and gaps, more than the area's 400, so one row
    // cannot hold them.
    const std::vector<QSizeF> texts(6, QSizeF(100, 15));
    const LegendPlacement legend = LayoutLegend(laTop, texts, kArea, 6, 1);
    EXPECT_TRUE(Contains(kArea, legend.Box));
    EXPECT_GT(legend.Items[5].Text.top(), legend.Items[0].Text.top());
    for (const LegendItemPlacement& item : legend.Items)
        EXPECT_TRUE(Contains(legend.Box, item.Text));
}

TEST(LegendLayout, OversizedLegendIsCutToTheArea)
{
    // Forty lines of 15 need a height of 600 against 300, and a width of 900 against 400, so the
    // legend is too large both ways.
    const std::vector<QSizeF> texts(40, QSizeF(900, 15));
    const LegendPlacement legend = LayoutLegend(laRight, texts, kArea, 6, 250);
    EXPECT_TRUE(Contains(kArea, legend.Box));
    // Subtracting an uncut legend from the area would leave a negative width.
    EXPECT_GE(legend.Remaining.width(), 0);
    // Without entries there is no box at all, rather than an empty frame.
    EXPECT_TRUE(LayoutLegend(laRight, {}, kArea, 6, 1).Box.isNull());
}

} // namespace
} // namespace tulve
