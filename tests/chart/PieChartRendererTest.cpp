// What the renderer draws, found by probing the pixels of rendered images:
// where the slices, legend, title and marks land and what each setting changes.

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>

#include <QImage>
#include <QPainter>
#include <QTest>

#include "analysis/ChartSlice.h"
#include "chart/ChartCodes.h"
#include "chart/ChartExport.h"
#include "chart/ChartLegend.h"
#include "chart/ChartPen.h"
#include "chart/ChartTitle.h"
#include "chart/PieChart.h"
#include "chart/PieChartRenderer.h"
#include "chart/PieSeries.h"
#include "chart/ResultsChart.h"
#include "chart/SeriesMarks.h"

using namespace tulve;

namespace {

using Pixel = std::function<bool(QRgb)>;
using Setup = std::function<void(PieChart&)>;

// The searches find a slice by its exact colour, so these three must equal the slice colours in
// kWorkedExample. Changing one side alone leaves Bounds() empty and Count() at zero.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
// Colours that nothing else in a chart uses, to find one element by them.
const QColor kProbe(0, 200, 100);
const QColor kProbe2(200, 0, 200);
const QColor kProbe3(90, 30, 160);
const QColor kGrey(200, 200, 200);

// The values add up to about 100, so each is also its percentage of the pie. At 3.6 degrees per
// unit the slices end at about 344.2, 356.5 and 360 degrees, which is what the angles probed in
// SlicesTakeTheirShareOfThePie() rest on.
const ChartSlices kWorkedExample{{"Geochemical", 95.609758, {0, 0, 255}},
                                 {"Sampling", 3.4146337, {255, 0, 0}},
                                 {"Analysis", 0.97560968, {255, 255, 0}}};

// Each call builds a new chart, so a test can change settings without affecting another test or
// data row.
std::unique_ptr<PieChart> WorkedChart()
{
    return MakeResultsChart(kWorkedExample);
}

// The chart must have a series at index 0, because the result is dereferenced at once.
PieSeries& Series(PieChart& chart)
{
    return *chart.Series(0);
}

// A chart that shows nothing but the pie.
std::unique_ptr<PieChart> BarePie(bool view3D = false)
{
    // Bounds of a slice colour measure the pie only while the other elements are hidden: legend
    // entries carry the slice colours too, and would stretch the rectangle.
    std::unique_ptr<PieChart> chart = WorkedChart();
    chart->SetView3D(view3D);
    chart->Title()->SetVisible(false);
    chart->Legend()->SetVisible(false);
    Series(*chart).Marks()->SetVisible(false);
    return chart;
}

// Count() and Bounds() read scan lines as arrays of QRgb, which needs a format with 32 bits per
// pixel. The conversion here guarantees that whatever format the export returns.
QImage Render(const PieChart& chart, QSize size = kChartTabSize)
{
    return RenderChartImage(chart, size).convertToFormat(QImage::Format_RGB32);
}

// Compares the three colour channels and ignores alpha. The wanted value is captured by copy, so
// the matcher may outlive the colour passed in.
Pixel Is(const QColor& colour)
{
    const QRgb wanted = colour.rgb();
    return [wanted](QRgb pixel) {
        return qRed(pixel) == qRed(wanted) && qGreen(pixel) == qGreen(wanted) &&
               qBlue(pixel) == qBlue(wanted);
    };
}

// Within `tolerance` in every channel: anti-aliased text keeps its colour only
// in the middle of its strokes, and only roughly.
Pixel Near(const QColor& colour, int tolerance = 60)
{
    // With the default tolerance of 60, kProbe (0, 200, 100) accepts red up to 60, green from 140
    // and blue from 40 to 160. White and black both fall outside.
    return [=](QRgb pixel) {
        return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
               std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
               std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
    };
}

// Expects a 32-bit image such as Render() returns; the cast below would misread any other pixel
// size.
int Count(const QImage& image, const Pixel& match)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += match(line[x]) ? 1 : 0;
    }
    return count;
}

// Grows a rectangle by one pixel for each match, so a single stray pixel of the colour stretches
// it. That is why elements under test get a probe colour of their own. With no match the result is
// an empty rectangle, and right() and bottom() otherwise name the last matching pixel.
QRect Bounds(const QImage& image, const Pixel& match)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (match(line[x]))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Thin anti-aliased lines keep their hue but not their colour.
Pixel Purplish()
{
    // Tests hue by the lead of red and blue over green. kProbe2 (200, 0, 200) blended half and
    // half with white is about (228, 128, 228), a lead of 100, and passes. Greys have no lead at
    // all, and pure red or blue leads in one channel only, so they fail.
    return [](QRgb p) { return qRed(p) - qGreen(p) > 50 && qBlue(p) - qGreen(p) > 50; };
}

// The point is rounded to the nearest pixel and has to lie inside the image.
bool PixelIs(const QImage& image, QPointF at, const QColor& colour)
{
    return Is(colour)(image.pixel(at.toPoint()));
}

} // namespace

// Lets a data table hold a Setup as a column that QFETCH reads back. The macro specialises a Qt
// template, so it stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Setup)

class PieChartRendererTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void SlicesTakeTheirShareOfThePie();
    // Qt Test calls the slot ending in _data first, then runs the slot of the same name once for
    // each row added. The two names must stay in step, and a helper placed among these slots would
    // itself be run as a test.
    void LegendSitsAtItsAlignment_data();
    void LegendSitsAtItsAlignment();
    void LegendGoesAway_data();
    void LegendGoesAway();
    void LegendShadowAndFrame_data();
    void LegendShadowAndFrame();
    void BackColourRunsUnderTheLegendUnlessItResizesTheChart();
    void ThreeDimensionalViewDiffersFromFlat();
    void ElevationAndRotationMoveThePie();
    void TitleAlignmentMovesTheTitle_data();
    void TitleAlignmentMovesTheTitle();
    void HiddenTitleGivesThePieItsRoom();
    void MarginsFrameTheBackColour_data();
    void MarginsFrameTheBackColour();
    void RadiiFollowCircledAndCustomSettings_data();
    void RadiiFollowCircledAndCustomSettings();
    void SliceBorderStyles_data();
    void SliceBorderStyles();
    void MarksShowTheirStyleAndArrows();
    void SeriesWithoutDrawableSlicesDrawNoPie_data();
    void SeriesWithoutDrawableSlicesDrawNoPie();
    void ExtremeSettingsPaintWithoutFault_data();
    void ExtremeSettingsPaintWithoutFault();
    void PaintingStaysInsideItsRectangle();
};

void PieChartRendererTest::SlicesTakeTheirShareOfThePie()
{
    const std::unique_ptr<PieChart> chart = WorkedChart();
    chart->SetView3D(false);
    // The legend repeats the slice colours, which would add to the pixel counts below and widen
    // the bounds that give the centre and radius.
    chart->Legend()->SetVisible(false);
    const QImage image = Render(*chart);

    // The blue slice alone gives the outline of the whole pie: it runs from 0 to about 344 degrees
    // and so touches the right, top, left and bottom extremes.
    const QRect pie = Bounds(image, Is(kBlue));
    QVERIFY(std::abs(pie.width() - pie.height()) <= 2);
    const QPointF centre = QRectF(pie).center();
    const double radius = pie.width() / 2.0;
    const auto at = [&](double angle, double fraction) {
        const double a = angle * std::numbers::pi / 180.0;
        // The sine is negated because image rows count downwards, while the angles run
        // counterclockwise. So at(90, 0.5) lies halfway up from the centre.
        return centre + QPointF(std::cos(a), -std::sin(a)) * radius * fraction;
    };
    // Slices run counterclockwise from three o'clock in the order added.
    QVERIFY(PixelIs(image, at(180, 0.5), kBlue));
    QVERIFY(PixelIs(image, at(90, 0.5), kBlue));
    // Red covers about 344.2 to 356.5 degrees, so 350 is well inside it. Yellow has only the last
    // 3.5 degrees; 358.2 is its middle, and the probe sits far out at 0.85 of the radius, where
    // the sliver is wider.
    QVERIFY(PixelIs(image, at(350, 0.6), kRed));
    QVERIFY(PixelIs(image, at(358.2, 0.85), kYellow));

    const double blue = Count(image, Is(kBlue));
    const double red = Count(image, Is(kRed));
    const double yellow = Count(image, Is(kYellow));
    // Shares are taken of the slice-coloured pixels, not of the full disc. Borders and blended
    // edges match none of the three colours, and what they take from each slice is the reason for
    // the tolerances.
    const double all = blue + red + yellow;
    QVERIFY(std::abs(blue / all - 0.956) < 0.01);
    QVERIFY(std::abs(red / all - 0.034) < 0.006);
    QVERIFY(std::abs(yellow / all - 0.0098) < 0.004);
}

void PieChartRendererTest::LegendSitsAtItsAlignment_data()
{
    QTest::addColumn<bool>("view3D");
    QTest::addColumn<int>("alignment");
    for (const bool view3D : {false, true}) {
        const char* view = view3D ? "3D" : "2D";
        QTest::addRow("left, %s", view) << view3D << laLeft;
        QTest::addRow("right, %s", view) << view3D << laRight;
        QTest::addRow("top, %s", view) << view3D << laTop;
        QTest::addRow("bottom, %s", view) << view3D << laBottom;
        // A code that matches no alignment is expected to place the legend on the right, so this
        // row shares the default branch of the switch with laRight.
        QTest::addRow("unknown code, %s", view) << view3D << 7;
    }
}

void PieChartRendererTest::LegendSitsAtItsAlignment()
{
    QFETCH(bool, view3D);
    QFETCH(int, alignment);
    const std::unique_ptr<PieChart> chart = WorkedChart();
    chart->SetView3D(view3D);
    chart->Legend()->SetColor(kProbe);
    chart->Legend()->SetAlignment(alignment);
    const QImage image = Render(*chart);

    const QRect legend = Bounds(image, Is(kProbe));
    QVERIFY(!legend.isEmpty());
    // Positions are judged by thirds of the image, which leaves the exact offset free. At 655 by
    // 409 a left legend must end before column 218 and a top one before row 136.
    const int w = image.width(), h = image.height();
    switch (alignment) {
    case laLeft:
        QVERIFY(legend.right() < w / 3);
        break;
    case laTop:
        QVERIFY(legend.bottom() < h / 3);
        QVERIFY(std::abs(legend.center().x() - w / 2) < 10);
        break;
    case laBottom:
        QVERIFY(legend.top() > 2 * h / 3);
        QVERIFY(std::abs(legend.center().x() - w / 2) < 10);
        break;
    default:
        QVERIFY(legend.left() > 2 * w / 3);
        break;
    }
    // All three entries are listed, with their slice colours.
    const QImage inside = image.copy(legend);
    QVERIFY(Count(inside, Is(kBlue)) > 10);
    QVERIFY(Count(inside, Is(kRed)) > 10);
    QVERIFY(Count(inside, Is(kYellow)) > 10);
    // The pie and its marks keep clear of the legend.
    QCOMPARE(Count(image.copy(legend.adjusted(-3, -3, 3, 3)), Is(kBlue)), Count(inside, Is(kBlue)));
    // Any other pixel in the marks' back colour would stretch these bounds and could make them
    // cross the legend, so that colour must appear in the mark boxes alone.
    QVERIFY(!Bounds(image, Is(Series(*chart).Marks()->BackColor())).intersects(legend));
}

void PieChartRendererTest::LegendGoesAway_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("pieDrawn");
    QTest::addRow("legend hidden")
        << Setup([](PieChart& c) { c.Legend()->SetVisible(false); }) << true;
    QTest::addRow("series not in legend")
        << Setup([](PieChart& c) { Series(c).SetShowInLegend(false); }) << true;
    // Unlike the two rows above, an inactive series takes the pie away along with its legend.
    QTest::addRow("series inactive")
        << Setup([](PieChart& c) { Series(c).SetActive(false); }) << false;
}

void PieChartRendererTest::LegendGoesAway()
{
    QFETCH(Setup, setup);
    QFETCH(bool, pieDrawn);
    const std::unique_ptr<PieChart> chart = WorkedChart();
    chart->Legend()->SetColor(kProbe);
    // Proves that the legend is there to begin with, so the zero count after setup() can only come
    // from the setting under test.
    QVERIFY(Count(Render(*chart), Is(kProbe)) > 0);
    setup(*chart);
    const QImage image = Render(*chart);
    QCOMPARE(Count(image, Is(kProbe)), 0);
    // The comparison yields a bool, so one line checks both outcomes. The threshold keeps a few
    // stray blue pixels from passing as a pie.
    QCOMPARE(Count(image, Is(kBlue)) > 1000, pieDrawn);
}

void PieChartRendererTest::LegendShadowAndFrame_data()
{
    QTest::addColumn<int>("shadow");
    QTest::addColumn<bool>("frame");
    QTest::addRow("no shadow, framed") << 0 << true;
    QTest::addRow("shadow 4, framed") << 4 << true;
    QTest::addRow("shadow 10, no frame") << 10 << false;
}

void PieChartRendererTest::LegendShadowAndFrame()
{
    QFETCH(int, shadow);
    QFETCH(bool, frame);
    const std::unique_ptr<PieChart> chart = WorkedChart();
    ChartLegend& legend = *chart->Legend();
    legend.SetColor(kProbe);
    legend.SetShadowSize(shadow);
    legend.SetShadowColor(kProbe3);
    legend.Frame()->SetColor(kProbe2);
    legend.Frame()->SetWidth(2);
    legend.Frame()->SetVisible(frame);
    const QImage image = Render(*chart);

    // With the frame on, its ink forms the outer edge of the box; with it off, the fill does.
    // Uniting the two gives the full box in either case.
    const QRect box = Bounds(image, Is(kProbe)).united(Bounds(image, Is(kProbe2)));
    const QRect shade = Bounds(image, Is(kProbe3));
    if (shadow == 0) {
        QVERIFY(shade.isEmpty());
    } else {
        // The shadow shows past the right and bottom edges by its own size: with shadow 4, its
        // last column must be 4 beyond the last column of the box, give or take one pixel.
        QVERIFY(std::abs(shade.right() - box.right() - shadow) <= 1);
        QVERIFY(std::abs(shade.bottom() - box.bottom() - shadow) <= 1);
    }
    const QRect framePixels = Bounds(image, Is(kProbe2));
    if (frame) {
        // The frame runs all round the box, inside it.
        QVERIFY(framePixels.contains(Bounds(image, Is(kProbe))));
        // The minimum size makes sure that an outline was found and not just a few stray pixels.
        QVERIFY(framePixels.width() > 40 && framePixels.height() > 30);
    } else {
        QVERIFY(framePixels.isEmpty());
    }
}

void PieChartRendererTest::BackColourRunsUnderTheLegendUnlessItResizesTheChart()
{
    const std::unique_ptr<PieChart> chart = WorkedChart();
    chart->SetColor(kGrey);
    chart->Legend()->SetColor(kProbe);
    // Without a frame the fill reaches the edge of the box, so the offsets probed below count from
    // the box itself.
    chart->Legend()->Frame()->SetVisible(false);
    chart->Legend()->SetHorizMargin(3);
    QImage image = Render(*chart);
    QRect legend = Bounds(image, Is(kProbe));
    // Between the legend and the right margin lies the chart area...
    QVERIFY(PixelIs(image, QPointF(legend.right() + 6, legend.center().y()), Qt::white));

    // ...unless the legend takes its room out of that area.
    chart->Legend()->SetResizeChart(true);
    // Resizing may move the legend, so both the image and its bounds are taken again before
    // anything is probed.
    image = Render(*chart);
    legend = Bounds(image, Is(kProbe));
    QVERIFY(PixelIs(image, QPointF(legend.right() + 6, legend.center().y()), kGrey));
    // The strip left of the legend must be grey as well, which shows that the chart area now ends
    // before the legend instead of running behind it.
    QVERIFY(PixelIs(image, QPointF(legend.left() - 2, legend.center().y()), kGrey));
    QVERIFY(Count(image, Is(kBlue)) > 1000);
}

void PieChartRendererTest::ThreeDimensionalViewDiffersFromFlat()
{
    // QColor::darker(150) divides the brightness by 1.5, turning (0, 0, 255) into (0, 0, 170). The
    // match is exact, so this factor has to equal the one the renderer shades the side with.
    const QColor darkBlue = kBlue.darker(150);
    const std::unique_ptr<PieChart> chart = BarePie(false);
    const QImage flat = Render(*chart);
    const QRect flatPie = Bounds(flat, Is(kBlue));
    QVERIFY(std::abs(flatPie.width() - flatPie.height()) <= 2);
    // Only where a slice's edge blends into its black border.
    QVERIFY(Count(flat, Is(darkBlue)) < 20);

    chart->SetView3D(true);
    const QImage solid = Render(*chart);
    const QRect top = Bounds(solid, Is(kBlue));
    const QRect side = Bounds(solid, Is(darkBlue));
    // Seen from 45 degrees the top face is an ellipse, and the darker side
    // shows below it.
    QVERIFY(top.width() > top.height() * 1.25);
    QVERIFY(Count(solid, Is(darkBlue)) > 1000);
    QVERIFY(side.bottom() > top.bottom() + 5);
    // The copied strip runs from the top of the image to the middle of the top face. Dark blue
    // there would mean that the side shows behind the pie and not just in front.
    QVERIFY(Count(solid.copy(0, 0, solid.width(), top.center().y()), Is(darkBlue)) < 20);

    // Without dark 3D the side keeps the slice's own colour.
    Series(*chart).SetDark3D(false);
    const QImage light = Render(*chart);
    QVERIFY(Count(light, Is(darkBlue)) < 20);
    // The side is now plain blue, so the blue bounds must reach down to where the dark side ended
    // before. This shows that only the colour changed and not the depth.
    QCOMPARE(Bounds(light, Is(kBlue)).bottom(), side.bottom());
}

void PieChartRendererTest::ElevationAndRotationMoveThePie()
{
    const std::unique_ptr<PieChart> chart = BarePie(true);
    // Returns the height of the top face over its width. It leaves the chart at the elevation it
    // was given, so the calls run in sequence on one chart. The side is drawn darker, which keeps
    // it out of the blue bounds.
    const auto aspect = [&](int elevation) {
        chart->SetElevation(elevation);
        const QRect top = Bounds(Render(*chart), Is(kBlue));
        return double(top.height()) / top.width();
    };
    // Without perspective the ratio is the sine of 360 minus the elevation: 1 at 270, 0.87 at 300,
    // 0.71 at 315 and 0.26 at 345. The checks ask for the first value and for the falling order,
    // not for the exact figures.
    const double straightDown = aspect(270);
    const double steep = aspect(300);
    const double designed = aspect(315);
    const double shallow = aspect(345);
    QVERIFY(std::abs(straightDown - 1.0) < 0.02);
    QVERIFY(steep > designed + 0.05);
    QVERIFY(designed > shallow + 0.05);

    // Turning the view by 90 degrees brings the small slices from the right
    // side round to the front.
    chart->SetElevation(315);
    // The elevation had to be set back first, because the last aspect() call left the chart at
    // 345, where the top face is nearly edge-on.
    QImage image = Render(*chart);
    QRect pie = Bounds(image, Is(kBlue));
    QRect red = Bounds(image, Is(kRed));
    QVERIFY(red.center().x() > pie.center().x() + pie.width() / 4);
    chart->SetRotation(270);
    image = Render(*chart);
    pie = Bounds(image, Is(kBlue));
    red = Bounds(image, Is(kRed));
    QVERIFY(std::abs(red.center().x() - pie.center().x()) < pie.width() / 6);
    // Rows count downwards, so a larger y is nearer the viewer.
    QVERIFY(red.center().y() > pie.center().y());
}

void PieChartRendererTest::TitleAlignmentMovesTheTitle_data()
{
    QTest::addColumn<int>("alignment");
    // Given as a fraction of the width between the margins; the test turns it into pixels.
    QTest::addColumn<double>("expectedCentre");
    QTest::addRow("left") << taLeftJustify << 0.0;
    QTest::addRow("centre") << taCenter << 0.5;
    QTest::addRow("right") << taRightJustify << 1.0;
    // An alignment code that matches none of the three is expected to centre the title.
    QTest::addRow("unknown code") << 5 << 0.5;
}

void PieChartRendererTest::TitleAlignmentMovesTheTitle()
{
    QFETCH(int, alignment);
    QFETCH(double, expectedCentre);
    const std::unique_ptr<PieChart> chart = WorkedChart();
    chart->Title()->SetFontColor(kProbe);
    chart->Title()->SetAlignment(alignment);
    const QImage image = Render(*chart);
    // Text is anti-aliased, so an exact match could miss most of its strokes; Near() finds them by
    // approximate colour.
    const QRect title = Bounds(image, Near(kProbe));
    QVERIFY(!title.isEmpty());
    QVERIFY(title.bottom() < image.height() / 6);

    // Within the margins (3 % each side), with a few pixels' inset.
    const double inner = image.width() * 0.94;
    const double left = image.width() * 0.03;
    // For a 655 pixel image the margin is 19.65 and the inner width 615.7, so a centred title is
    // expected at 327.5. For the outer alignments this gives the edge the title touches, and half
    // the title's own width then moves it to the centre.
    double expectedX = left + expectedCentre * inner;
    if (expectedCentre == 0.0)
        expectedX += title.width() / 2.0;
    // Comparing doubles for equality is sound here, since the values come unchanged from literals
    // in the table.
    if (expectedCentre == 1.0)
        expectedX -= title.width() / 2.0;
    QVERIFY2(
        std::abs(title.center().x() - expectedX) < 10,
        qPrintable(QString("title centre %1, expected %2").arg(title.center().x()).arg(expectedX)));
}

void PieChartRendererTest::HiddenTitleGivesThePieItsRoom()
{
    const std::unique_ptr<PieChart> chart = WorkedChart();
    chart->SetView3D(false);
    chart->Title()->SetFontColor(kProbe);
    const QImage titled = Render(*chart);
    const QRect oneLine = Bounds(titled, Near(kProbe));

    chart->Title()->SetText({"Percentage Variances", "Survey 1", "Stream sediments"});
    const QImage threeLines = Render(*chart);
    // Three lines measure two line spacings plus one text height, so the bounds should be close to
    // three times those of a single line; 2.5 allows for the difference.
    QVERIFY(Bounds(threeLines, Near(kProbe)).height() > oneLine.height() * 2.5);
    // Title and pie share the height of the image, so extra title lines must come out of the pie.
    QVERIFY(Bounds(threeLines, Is(kBlue)).height() < Bounds(titled, Is(kBlue)).height());

    chart->Title()->SetVisible(false);
    const QImage untitled = Render(*chart);
    QCOMPARE(Count(untitled, Near(kProbe)), 0);
    QVERIFY(Bounds(untitled, Is(kBlue)).height() > Bounds(titled, Is(kBlue)).height());
}

void PieChartRendererTest::MarginsFrameTheBackColour_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QPointF>("outside");
    QTest::addColumn<QPointF>("inside");
    // 10 % of 655 x 409 is 65.5 across and 40.9 down.
    QTest::addRow("left") << kMarginLeft << QPointF(63, 200) << QPointF(68, 200);
    QTest::addRow("top") << kMarginTop << QPointF(300, 39) << QPointF(300, 43);
    // The right margin starts at 655 - 65.5 = 589.5, between columns 587 and 591. Likewise the
    // bottom one starts at 409 - 40.9 = 368.1, between rows 366 and 369. The points stay a pixel
    // or more off the edge so that rounding cannot decide the result.
    QTest::addRow("right") << kMarginRight << QPointF(591, 200) << QPointF(587, 200);
    QTest::addRow("bottom") << kMarginBottom << QPointF(300, 369) << QPointF(300, 366);
}

void PieChartRendererTest::MarginsFrameTheBackColour()
{
    QFETCH(int, index);
    QFETCH(QPointF, outside);
    QFETCH(QPointF, inside);
    // No series is added, so no pie can cover the points probed for the back colour.
    PieChart chart;
    chart.Title()->SetVisible(false);
    chart.SetColor(kGrey);
    chart.SetBackColor(kProbe);
    for (int margin = 0; margin < 4; ++margin)
        chart.SetMargin(margin, 0);
    // The other three margins are zero, so only the margin under test can put the chart's own grey
    // at the outside point.
    chart.SetMargin(index, 10);
    const QImage image = Render(chart);
    QVERIFY(PixelIs(image, outside, kGrey));
    QVERIFY(PixelIs(image, inside, kProbe));

    // Margins that meet leave no chart area at all.
    chart.SetMargin(index, 100);
    QCOMPARE(Count(Render(chart), Is(kProbe)), 0);
}

void PieChartRendererTest::RadiiFollowCircledAndCustomSettings_data()
{
    QTest::addColumn<bool>("circled");
    QTest::addColumn<int>("customX");
    QTest::addColumn<int>("customY");
    // The sizes are diameters, twice the custom radii: 100 and 60 give 200 by 120.
    QTest::addColumn<QSize>("expected");
    QTest::addRow("custom both") << false << 100 << 60 << QSize(200, 120);
    // Zero stands for an axis without a custom radius. When the pie is circled, the one radius
    // given serves both axes, so 80 makes it 160 by 160.
    QTest::addRow("custom x, circled") << true << 80 << 0 << QSize(160, 160);
    QTest::addRow("custom y, circled") << true << 0 << 50 << QSize(100, 100);
}

void PieChartRendererTest::RadiiFollowCircledAndCustomSettings()
{
    QFETCH(bool, circled);
    QFETCH(int, customX);
    QFETCH(int, customY);
    QFETCH(QSize, expected);
    const std::unique_ptr<PieChart> chart = BarePie(false);
    Series(*chart).SetCircled(circled);
    Series(*chart).SetCustomXRadius(customX);
    Series(*chart).SetCustomYRadius(customY);
    const QRect pie = Bounds(Render(*chart), Is(kBlue));
    // The border covers a pixel or so of the slice colour at the edge.
    QVERIFY2(std::abs(pie.width() - expected.width()) <= 3 &&
                 std::abs(pie.height() - expected.height()) <= 3,
             qPrintable(QString("%1 x %2").arg(pie.width()).arg(pie.height())));
}

void PieChartRendererTest::SliceBorderStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<double>("inkShare");
    // Qt's dash patterns: dash 4 on 2 off, dot 1 on 2 off, and so on.
    QTest::addRow("dash") << psDash << true << 4.0 / 6.0;
    QTest::addRow("dot") << psDot << true << 1.0 / 3.0;
    // The expected share is the drawn length over the length of one repeat. Dash dot is 4 on, 2
    // off, 1 on, 2 off, which gives 5/9; a second dot adds 1 on and 2 off, giving 6/12.
    QTest::addRow("dash dot") << psDashDot << true << 5.0 / 9.0;
    QTest::addRow("dash dot dot") << psDashDotDot << true << 6.0 / 12.0;
    QTest::addRow("clear") << psClear << true << 0.0;
    // The style stays solid, so only the visibility flag can account for the missing ink.
    QTest::addRow("hidden") << psSolid << false << 0.0;
    QTest::addRow("unknown code draws solid") << 9 << true << 1.0;
}

void PieChartRendererTest::SliceBorderStyles()
{
    QFETCH(int, style);
    QFETCH(bool, visible);
    QFETCH(double, inkShare);
    // One white slice on white: whatever is not white is its border.
    PieChart chart;
    chart.Title()->SetVisible(false);
    chart.Legend()->SetVisible(false);
    chart.SetView3D(false);
    PieSeries& series = *chart.AddSeries();
    series.Marks()->SetVisible(false);
    series.Add(100, "All", Qt::white);
    // Sums how dark each pixel is, from 0 for white to 1 for black. A half-covered edge pixel of
    // grey 127 adds about 0.5, so the total follows the area of the border even where it is
    // anti-aliased.
    const auto ink = [&] {
        const QImage image = Render(chart);
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += (255 - qGray(image.pixel(x, y))) / 255.0;
        return sum;
    };
    // Measured before the pen is touched, as the yardstick for the other styles. The check that
    // follows also keeps the later division from resting on a near-empty picture.
    const double solid = ink();
    QVERIFY(solid > 500);
    series.Pen()->SetStyle(style);
    series.Pen()->SetVisible(visible);
    const double share = ink() / solid;
    QVERIFY2(std::abs(share - inkShare) < 0.1, qPrintable(QString::number(share)));
}

void PieChartRendererTest::MarksShowTheirStyleAndArrows()
{
    const std::unique_ptr<PieChart> chart = WorkedChart();
    SeriesMarks& marks = *Series(*chart).Marks();
    marks.SetBackColor(kProbe);
    marks.Arrow()->SetColor(kProbe2);
    marks.SetArrowLength(20);
    QImage image = Render(*chart);
    // Serves as the baseline for the label style further down, so it must be taken before
    // SetStyle().
    const int percentArea = Count(image, Is(kProbe));
    QVERIFY(percentArea > 300);
    // Arrows are thin lines whose pixels blend with the background, so they are found by hue
    // instead of by exact colour.
    QVERIFY(Count(image, Purplish()) > 20);
    // Every box lies outside the pie.
    const QRect boxes = Bounds(image, Is(kProbe));
    QVERIFY(boxes.width() > Bounds(image, Is(kBlue)).width());

    marks.SetStyle(smsLabelPercent);
    // A label next to the percentage needs wider boxes; growth by half is enough to show that the
    // text was added.
    QVERIFY(Count(Render(*chart), Is(kProbe)) > percentArea * 1.5);

    marks.Arrow()->SetVisible(false);
    QCOMPARE(Count(Render(*chart), Purplish()), 0);

    marks.SetVisible(false);
    image = Render(*chart);
    QCOMPARE(Count(image, Is(kProbe)), 0);
}

void PieChartRendererTest::SeriesWithoutDrawableSlicesDrawNoPie_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<std::vector<double>>("values");
    QTest::addColumn<bool>("drawn");
    QTest::addRow("before a run") << std::vector<double>{} << false;
    QTest::addRow("all zero") << std::vector<double>{0, 0, 0} << false;
    QTest::addRow("total variance 0") << std::vector<double>{nan, nan, nan} << false;
    QTest::addRow("negative") << std::vector<double>{-10, -1, -5} << false;
    QTest::addRow("infinite") << std::vector<double>{inf, 0, nan} << false;
    // The value that is not a number is left out instead of spoiling the total: blue and red split
    // the pie, and yellow, the colour of the third value, must not appear.
    QTest::addRow("one not a number") << std::vector<double>{50, 50, nan} << true;
}

void PieChartRendererTest::SeriesWithoutDrawableSlicesDrawNoPie()
{
    QFETCH(std::vector<double>, values);
    QFETCH(bool, drawn);
    const std::unique_ptr<PieChart> chart = WorkedChart();
    // Legend entries would show the slice colours even without a pie and upset the counts below.
    chart->Legend()->SetVisible(false);
    PieSeries& series = Series(*chart);
    series.Marks()->SetBackColor(kProbe);
    series.Clear();
    // One colour for each value by position, so a row may hold three values at most.
    const QColor colours[] = {kBlue, kRed, kYellow};
    for (std::size_t i = 0; i < values.size(); ++i)
        series.Add(values[i], "slice", colours[i]);
    for (const bool view3D : {false, true}) {
        chart->SetView3D(view3D);
        const QImage image = Render(*chart);
        QCOMPARE(Count(image, Is(kBlue)) > 1000, drawn);
        QCOMPARE(Count(image, Is(kRed)) > 1000, drawn);
        // No row has a drawable third value, so yellow is expected to be absent whether or not a
        // pie is drawn.
        QCOMPARE(Count(image, Is(kYellow)), 0);
        // Marks must go together with the slices they label; a box left over without a pie fails
        // here.
        QCOMPARE(Count(image, Is(kProbe)) > 0, drawn);
    }
}

void PieChartRendererTest::ExtremeSettingsPaintWithoutFault_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QSize>("size");
    const QSize tab = kChartTabSize;
    const auto row = [&](const char* name, Setup setup, QSize size) {
        // The name goes through "%s" because addRow() takes a printf format, and a name such as
        // "depth 1000 %" holds a percent sign of its own.
        QTest::addRow("%s", name) << setup << size;
    };
    row(
        "one pixel", [](PieChart&) {}, QSize(1, 1));
    row(
        "tiny", [](PieChart&) {}, QSize(12, 9));
    row(
        "frame width 250", [](PieChart& c) { c.Legend()->Frame()->SetWidth(250); }, tab);
    row(
        "frame width negative", [](PieChart& c) { c.Legend()->Frame()->SetWidth(-4); }, tab);
    row(
        "huge shadow", [](PieChart& c) { c.Legend()->SetShadowSize(2'000'000'000); }, tab);
    row(
        "negative shadow", [](PieChart& c) { c.Legend()->SetShadowSize(-30); }, tab);
    row(
        "custom radius 300", [](PieChart& c) { Series(c).SetCustomXRadius(300); }, tab);
    row(
        "custom radii huge",
        [](PieChart& c) {
            // Two thousand million still fits a 32-bit int, but twice that does not, so a diameter
            // worked out in int arithmetic would overflow.
            Series(c).SetCustomXRadius(2'000'000'000);
            Series(c).SetCustomYRadius(2'000'000'000);
        },
        tab);
    row(
        "arrow length huge", [](PieChart& c) { Series(c).Marks()->SetArrowLength(1'000'000); },
        tab);
    row(
        "arrow length negative", [](PieChart& c) { Series(c).Marks()->SetArrowLength(-500); }, tab);
    row(
        "marks frame 500", [](PieChart& c) { Series(c).Marks()->Frame()->SetWidth(500); }, tab);
    row(
        "slice border 1000", [](PieChart& c) { Series(c).Pen()->SetWidth(1000); }, tab);
    row(
        "zoom 0", [](PieChart& c) { c.SetZoom(0); }, tab);
    row(
        "zoom huge", [](PieChart& c) { c.SetZoom(1'000'000); }, tab);
    row(
        "zoom negative", [](PieChart& c) { c.SetZoom(-50); }, tab);
    // On the scale used in ElevationAndRotationMoveThePie(), 360 tilts the pie until its top face
    // has no height, so a ratio that divides by that height meets zero.
    row(
        "edge-on", [](PieChart& c) { c.SetElevation(360); }, tab);
    row(
        "from below", [](PieChart& c) { c.SetElevation(45); }, tab);
    row(
        "perspective 1000", [](PieChart& c) { c.SetPerspective(1000); }, tab);
    row(
        "depth 1000 %", [](PieChart& c) { c.SetChart3DPercent(1000); }, tab);
    row(
        "margins negative",
        [](PieChart& c) {
            for (int i = 0; i < 4; ++i)
                c.SetMargin(i, -32768);
        },
        tab);
    row(
        "margins past each other",
        [](PieChart& c) {
            // Together the two margins ask for 140 % of the width: the left edge of the chart
            // area, at 70 %, falls to the right of its right edge, at 30 %.
            c.SetMargin(kMarginLeft, 70);
            c.SetMargin(kMarginRight, 70);
        },
        tab);
    row(
        "giant fonts",
        [](PieChart& c) {
            QFont font = c.Title()->Font();
            font.setPointSize(5000);
            c.Title()->SetFont(font);
            c.Legend()->SetFont(font);
            Series(c).Marks()->SetFont(font);
        },
        tab);
    row(
        "empty labels and title",
        [](PieChart& c) {
            c.Title()->SetText({});
            Series(c).Clear();
            Series(c).Add(1, "", Qt::blue);
        },
        tab);
    row(
        "many slices",
        [](PieChart& c) {
            // These join the three slices already there. Values run from 0.001 to 6.001, so every
            // seventh slice is a hair-thin sliver, and i % 360 keeps the hue in the range that
            // fromHsv() accepts.
            for (int i = 0; i < 500; ++i)
                Series(c).Add(i % 7 + 0.001, QString("slice %1").arg(i),
                              QColor::fromHsv(i % 360, 200, 220));
        },
        tab);
    row(
        "multiplier not a number",
        [](PieChart& c) {
            Series(c).SetValuesMultiplier(std::numeric_limits<double>::quiet_NaN());
        },
        tab);
    // All the example values, the largest being 95.6, lie below 101, so no slice is left to stand
    // on its own.
    row(
        "other slice gathers all", [](PieChart& c) { Series(c).SetOtherSliceValue(101); }, tab);
    row(
        "huge size", [](PieChart&) {}, QSize(4000, 3000));
}

void PieChartRendererTest::ExtremeSettingsPaintWithoutFault()
{
    QFETCH(Setup, setup);
    QFETCH(QSize, size);
    const std::unique_ptr<PieChart> chart = WorkedChart();
    setup(*chart);
    for (const bool view3D : {false, true}) {
        chart->SetView3D(view3D);
        const QImage image = Render(*chart, size);
        // What the picture shows is left open. A row passes when both the flat and the solid
        // rendering return an image of the size asked for.
        QCOMPARE(image.size(), size);
    }
}

void PieChartRendererTest::PaintingStaysInsideItsRectangle()
{
    const std::unique_ptr<PieChart> chart = WorkedChart();
    // A radius of 2000 is far larger than the 500 by 300 target, so without clipping the pie would
    // spill over on every side.
    Series(*chart).SetCustomXRadius(2000);
    Series(*chart).SetCustomYRadius(2000);
    chart->Legend()->SetShadowSize(500);
    QImage image(800, 600, QImage::Format_RGB32);
    // The whole image starts in the probe colour, so any pixel the chart paints stands out against
    // it.
    image.fill(kProbe);
    QPainter painter(&image);
    const QRect target(100, 80, 500, 300);
    PaintPieChart(painter, *chart, target);
    // The painter has to finish before the image is read back.
    painter.end();
    // Equality checks two things at once: nothing is painted outside the target, and the painting
    // reaches all four of its edges.
    QCOMPARE(Bounds(image, [&](QRgb p) { return !Is(kProbe)(p); }), target);
}

// The class with Q_OBJECT lives in this source file, so its generated moc code is included after
// it; without that the test would not link.
QTEST_MAIN(PieChartRendererTest)
#include "PieChartRendererTest.moc"
