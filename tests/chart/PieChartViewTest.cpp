// The Chart tab's view and the printed page: repainting on change, no mouse
// interaction, a chart that goes away, and one landscape page.

#include <memory>

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "analysis/ChartSlice.h"
#include "chart/ChartLegend.h"
#include "chart/ChartPrinting.h"
#include "chart/PieChart.h"
#include "chart/PieChartView.h"
#include "chart/ResultsChart.h"

using namespace tulve;

namespace {

const ChartSlices kWorkedExample{{"Geochemical", 95.609758, {0, 0, 255}},
                                 {"Sampling", 3.4146337, {255, 0, 0}},
                                 {"Analysis", 0.97560968, {255, 255, 0}}};
const QColor kProbe(0, 200, 100);

// Grabbed images may come in other formats. After the conversion each pixel is opaque, as the
// colours looked for are, so whole QRgb values can be compared, alpha included.
int Count(const QImage& image, const QColor& colour)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            count += rgb.pixel(x, y) == colour.rgb() ? 1 : 0;
    return count;
}

// Watches a widget from outside through an event filter. Returning false passes each event on, so
// the view still paints as usual.
class PaintCounter : public QObject
{
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

} // namespace

class PieChartViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ViewRepaintsWhenTheChartChanges();
    void ViewFillsItsOwnSize();
    void MouseNeitherPansNorZooms();
    void ViewOutlivesItsChart();
    void ChartFitsThePage_data();
    void ChartFitsThePage();
    void PrintsOneLandscapePage();
};

void PieChartViewTest::ViewRepaintsWhenTheChartChanges()
{
    const std::unique_ptr<PieChart> chart = MakeResultsChart(kWorkedExample);
    chart->Legend()->SetColor(kProbe);
    PieChartView view(chart.get());
    QCOMPARE(view.sizeHint(), QSize(655, 409));
    view.resize(view.sizeHint());
    PaintCounter counter;
    view.installEventFilter(&counter);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Painting happens in the event loop, so this macro keeps processing events until the
    // condition holds or its time runs out.
    QTRY_VERIFY(counter.Paints > 0);
    QVERIFY(Count(view.grab().toImage(), kProbe) > 0);

    // Read after the grab above, which sends the view a paint event of its own. Only a later
    // repaint can then raise the count past this value.
    const int before = counter.Paints;
    chart->Legend()->SetVisible(false);
    // Nothing here asks the view to update, so the repaint has to come from the change to the
    // chart.
    QTRY_VERIFY(counter.Paints > before);
    QCOMPARE(Count(view.grab().toImage(), kProbe), 0);
}

void PieChartViewTest::ViewFillsItsOwnSize()
{
    const std::unique_ptr<PieChart> chart = MakeResultsChart(kWorkedExample);
    PieChartView view(chart.get());
    view.resize(300, 200);
    const QImage small = view.grab().toImage();
    view.resize(900, 600);
    const QImage large = view.grab().toImage();
    // grab() returns device pixels, so these sizes hold at a display scale of 1.
    QCOMPARE(small.size(), QSize(300, 200));
    QCOMPARE(large.size(), QSize(900, 600));
    // Three times the size across and down: about nine times the pie.
    QVERIFY(Count(small, Qt::blue) > 1000);
    // The limit of 6 instead of 9 leaves room for parts of the chart that do not grow in step with
    // the view.
    QVERIFY(Count(large, Qt::blue) > 6 * Count(small, Qt::blue));
}

void PieChartViewTest::MouseNeitherPansNorZooms()
{
    const std::unique_ptr<PieChart> chart = MakeResultsChart(kWorkedExample);
    PieChartView view(chart.get());
    view.resize(655, 409);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage before = view.grab().toImage();
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(&view, QPoint(100, 50));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(100, 50));
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(300, 200));
    // An angle delta of 480 is four notches of a common wheel, and Control is the usual modifier
    // for zooming.
    QWheelEvent wheel(QPointF(300, 200), view.mapToGlobal(QPointF(300, 200)), QPoint(),
                      QPoint(0, 480), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    // sendEvent() delivers at once, so the wheel has been handled before the picture is compared.
    QApplication::sendEvent(&view, &wheel);
    QCOMPARE(view.grab().toImage(), before);
}

void PieChartViewTest::ViewOutlivesItsChart()
{
    auto chart = MakeResultsChart(kWorkedExample);
    PieChartView view(chart.get());
    view.resize(200, 150);
    QVERIFY(Count(view.grab().toImage(), Qt::blue) > 0);
    // The chart is destroyed while the view still shows it. The view must notice by itself, drop
    // its pointer and paint without a chart.
    chart.reset();
    QCOMPARE(view.Chart(), nullptr);
    QCOMPARE(Count(view.grab().toImage(), Qt::blue), 0);

    // A new chart can take its place.
    const std::unique_ptr<PieChart> next = MakeResultsChart(kWorkedExample);
    // This chart is declared after the view and so is destroyed before it, which repeats the same
    // case as the test ends.
    view.SetChart(next.get());
    QVERIFY(Count(view.grab().toImage(), Qt::blue) > 0);
}

void PieChartViewTest::ChartFitsThePage_data()
{
    QTest::addColumn<QSizeF>("chart");
    QTest::addColumn<QRectF>("printable");
    QTest::addColumn<QRectF>("expected");
    // The scale is the smaller of 1310 / 655 = 2 and 900 / 409 = 2.2. That gives 1310 by 818, and
    // the spare height of 82 is split into 41 above and 41 below.
    QTest::addRow("landscape page, width bound")
        << QSizeF(655, 409) << QRectF(0, 0, 1310, 900) << QRectF(0, 41, 1310, 818);
    // Here the height decides: 818 / 409 = 2 against 2000 / 655 = 3.05. The left edge is 10 +
    // (2000 - 1310) / 2 = 355.
    QTest::addRow("wide page, height bound")
        << QSizeF(655, 409) << QRectF(10, 20, 2000, 818) << QRectF(355, 20, 1310, 818);
    QTest::addRow("same proportions")
        << QSizeF(100, 50) << QRectF(5, 5, 300, 150) << QRectF(5, 5, 300, 150);
    // A chart without width yields an empty rectangle at the centre of the page, not a division by
    // zero.
    QTest::addRow("no chart") << QSizeF(0, 409) << QRectF(0, 0, 100, 80) << QRectF(50, 40, 0, 0);
    QTest::addRow("no page") << QSizeF(655, 409) << QRectF(10, 10, 0, 0) << QRectF(10, 10, 0, 0);
}

void PieChartViewTest::ChartFitsThePage()
{
    QFETCH(QSizeF, chart);
    QFETCH(QRectF, printable);
    QFETCH(QRectF, expected);
    QCOMPARE(FitChartOnPage(chart, printable), expected);
}

void PieChartViewTest::PrintsOneLandscapePage()
{
    const std::unique_ptr<PieChart> chart = MakeResultsChart(kWorkedExample);
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Starting from portrait shows that the landscape page comes from the printing function and
    // not from the printer's settings.
    printer.setPageOrientation(QPageLayout::Portrait);

    QString error;
    QVERIFY2(PrintChartLandscape(*chart, printer, QSize(655, 409), &error), qPrintable(error));
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    // The page tree entry "/Type /Pages" begins with the same text, so the character after "Page"
    // is matched too and only single pages count.
    QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "),
             1);
    const QRegularExpression box(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])");
    // Latin-1 maps each byte to one character, so the binary parts of the file cannot upset the
    // conversion.
    const QRegularExpressionMatch match = box.match(QString::fromLatin1(pdf));
    QVERIFY(match.hasMatch());
    // The box gives width before height, so a landscape page has the larger number first; for A4
    // that is about 842 by 595 points.
    QVERIFY(match.captured(1).toDouble() > match.captured(2).toDouble());
}

QTEST_MAIN(PieChartViewTest)
#include "PieChartViewTest.moc"
