// Chart files: the format chosen by extension, what lands in the file, and
// the messages for names and places that cannot be written.

#include <cmath>
#include <csignal>
#include <filesystem>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include "analysis/ChartSlice.h"
#include "chart/ChartExport.h"
#include "chart/PieChart.h"
#include "chart/ResultsChart.h"

using namespace tulve;

namespace {

// Name, percentage and colour of each slice; the percentages add up to 100 apart from rounding.
// The tests find slices by these exact colours.
const ChartSlices kWorkedExample{{"Geochemical", 95.609758, {0, 0, 255}},
                                 {"Sampling", 3.4146337, {255, 0, 0}},
                                 {"Analysis", 0.97560968, {255, 255, 0}}};

// A file that cannot be opened gives the same empty array as an empty file, so comparing with any
// expected content fails for both.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts only the exact colour of the Geochemical slice. Blended edge pixels are left out, while a
// legend swatch of that colour is included.
int BluePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == qRgb(0, 0, 255) ? 1 : 0;
    return count;
}

} // namespace

class ChartExportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void WorkedExampleLooksLikeTheResultsChart();
    void WritesTheFormatOfTheExtension_data();
    void WritesTheFormatOfTheExtension();
    void SaveAsBitmapWritesABitmapWhateverTheName();
    void UnknownExtensionsAreRefused_data();
    void UnknownExtensionsAreRefused();
    void UnwritablePathsSayWhy_data();
    void UnwritablePathsSayWhy();
    void EmptySizeIsRefusedAndLeavesAnOldFile();
    void FailedWriteLeavesTheOldFileWhole_data();
    void FailedWriteLeavesTheOldFileWhole();
    void LinksAreWrittenThroughAndPipesRefused();
    void MarksFollowTheChartsLocaleNotTheProcess();

private:
    std::unique_ptr<PieChart> m_chart;
    // The folder and its contents are removed when this object is destroyed, so putting a new one
    // here also clears up after the previous case.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before each test and before each row of a table, so every case gets a fresh chart and an
// empty folder. If the check here fails, Qt Test does not run the case.
void ChartExportTest::init()
{
    m_chart = MakeResultsChart(kWorkedExample);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void ChartExportTest::WorkedExampleLooksLikeTheResultsChart()
{
    // Through the path overload, as the command-line tool writes it.
    const QString path = m_dir->filePath("worked.png");
    std::string error;
    QVERIFY(
        ExportChart(*m_chart, std::filesystem::path(path.toStdString()), kChartTabSize, &error));
    QVERIFY(error.empty());
    // RGB32 reads back with alpha 255, so pixels can be compared directly with qRgb() values.
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), kChartTabSize);

    // The right fifth holds the legend and nothing else.
    const int legendLeft = image.width() * 4 / 5;
    // Counts of exact-colour pixels left of the legend and inside it, indexed like the colours
    // below, which follow the slice order of the worked example.
    int slices[3] = {0, 0, 0};
    int legendSwatches[3] = {0, 0, 0};
    const QRgb colours[3] = {qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(255, 255, 0)};
    // These start as null rectangles. Uniting with a null rectangle gives the other one, so each
    // grows pixel by pixel into the bounding box of its matches.
    QRect marks, title, legend;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            for (int i = 0; i < 3; ++i)
                (x < legendLeft ? slices : legendSwatches)[i] += p == colours[i] ? 1 : 0;
            if (p == qRgb(255, 255, 225))
                marks |= QRect(x, y, 1, 1);
            // qGray weighs red 11, green 16 and blue 5 out of 32, so pure blue comes to 39 and
            // counts as dark, while pure red gives 87. The blue slice must therefore stay out of
            // the top eighth, or it would stretch the title box.
            if (qGray(p) < 80 && y < image.height() / 8)
                title |= QRect(x, y, 1, 1);
            if (qGray(p) < 80 && x >= legendLeft)
                legend |= QRect(x, y, 1, 1);
        }
    }
    // About 96, 3 and 1 per cent of the pie, blue, red and yellow.
    const double all = slices[0] + slices[1] + slices[2];
    // Only unblended pixels are counted, so the shares differ a little from the percentages. The
    // limit here accepts roughly 0.941 to 0.971.
    QVERIFY(std::abs(slices[0] / all - 0.956) < 0.015);
    QVERIFY(std::abs(slices[1] / all - 0.034) < 0.008);
    QVERIFY(std::abs(slices[2] / all - 0.0098) < 0.005);
    // A title across the middle of the top, marks on both sides of the pie, a
    // framed legend on the right with the three colours in it.
    QVERIFY(std::abs(title.center().x() - image.width() / 2) < 10);
    QVERIFY(title.width() > 100);
    QVERIFY(marks.left() < image.width() / 6);
    QVERIFY(marks.right() > image.width() / 2);
    QVERIFY(marks.right() < legendLeft);
    QVERIFY(legend.width() > 60 && legend.height() > 30);
    for (const int swatch : legendSwatches)
        QVERIFY(swatch > 20);
}

void ChartExportTest::WritesTheFormatOfTheExtension_data()
{
    QTest::addColumn<QString>("name");
    // The first bytes of the written file, which show its real format whatever the name says.
    QTest::addColumn<QByteArray>("magic");
    QTest::addRow("bmp") << "chart.bmp" << QByteArray("BM");
    QTest::addRow("BMP in capitals") << "CHART.BMP" << QByteArray("BM");
    // The hex escape ends at P, which is no hex digit, so this is the byte 0x89 followed by three
    // letters.
    QTest::addRow("png") << "chart.png" << QByteArray("\x89PNG");
    QTest::addRow("Png, mixed case") << "chart.Png" << QByteArray("\x89PNG");
    QTest::addRow("svg") << "chart.svg" << QByteArray("<?xml");
    QTest::addRow("name with blanks and accents") << "Résultats 1.png" << QByteArray("\x89PNG");
}

void ChartExportTest::WritesTheFormatOfTheExtension()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    const QString path = m_dir->filePath(name);
    QString error;
    QVERIFY2(ExportChart(*m_chart, path, kChartTabSize, &error), qPrintable(error));
    const QByteArray contents = Contents(path);
    QVERIFY(contents.startsWith(magic));
    if (magic.startsWith("<?xml")) {
        // The words must be stored as text and not as outlines, or they could not be found in the
        // bytes.
        QVERIFY(contents.contains("Percentage Variances"));
        QVERIFY(contents.contains("Geochemical"));
        // Drawn back, the vector picture shows the same pie as the bitmap.
        QSvgRenderer svg(contents);
        QVERIFY(svg.isValid());
        QCOMPARE(svg.viewBox(), QRect(QPoint(0, 0), kChartTabSize));
        QImage drawn(kChartTabSize, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so it needs a background before the picture is
        // painted on it.
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        svg.render(&painter);
        painter.end();
        // Held as a double so that the division below keeps its fraction: 9800 against 10000 gives
        // 0.98 - 1.0 = -0.02, within the 3 per cent, where integers would give 0.
        const double bitmapBlue = BluePixels(RenderChartImage(*m_chart, kChartTabSize));
        QVERIFY(std::abs(BluePixels(drawn) / bitmapBlue - 1.0) < 0.03);
    } else {
        const QImage image(path);
        QCOMPARE(image.size(), kChartTabSize);
        QVERIFY(BluePixels(image) > 10000);
    }
    // Nothing is left beside the file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void ChartExportTest::SaveAsBitmapWritesABitmapWhateverTheName()
{
    const QString path = m_dir->filePath("chart.png");
    QVERIFY(SaveChartAsBitmap(*m_chart, path, QSize(320, 200)));
    QVERIFY(Contents(path).startsWith("BM"));
    // The format is named because the suffix says png while the contents are a bitmap.
    QCOMPARE(QImage(path, "bmp").size(), QSize(320, 200));

    // Saving again replaces the file whole.
    QVERIFY(SaveChartAsBitmap(*m_chart, path, QSize(100, 80)));
    QCOMPARE(QImage(path, "bmp").size(), QSize(100, 80));
}

void ChartExportTest::UnknownExtensionsAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("jpeg") << "chart.jpg";
    QTest::addRow("no extension") << "chart";
    // Only the ending of the whole name counts, so .bmp further in does not help.
    QTest::addRow("bmp then more") << "chart.bmp.txt";
    QTest::addRow("just a dot") << "chart.";
}

void ChartExportTest::UnknownExtensionsAreRefused()
{
    QFETCH(QString, name);
    const QString path = m_dir->filePath(name);
    QString error;
    QVERIFY(!ExportChart(*m_chart, path, kChartTabSize, &error));
    QCOMPARE(error, "Cannot write chart file " + path +
                        ": unknown chart file type; the name must end in .bmp, .png or .svg");
    // The refusal must come without creating even an empty file.
    QVERIFY(!QFile::exists(path));
}

void ChartExportTest::UnwritablePathsSayWhy_data()
{
    QTest::addColumn<QString>("where");
    // The text expected after the path. A data slot runs before init() makes the folder for its
    // rows, so the folder's path is unknown here and the test fills in %1.
    QTest::addColumn<QString>("reason");
    QTest::addRow("missing folder") << "no/such/folder/chart.png"
                                    << "No such file or directory";
    QTest::addRow("folder is a file") << "plain.txt/chart.svg"
                                      << "Not a directory";
    // With an old chart there that may be written: not in place, where a
    // failure would leave half a file.
    QTest::addRow("read-only folder") << "locked/chart.bmp"
                                      << "cannot create a file in %1 (Permission denied)";
}

void ChartExportTest::UnwritablePathsSayWhy()
{
    QFETCH(QString, where);
    QFETCH(QString, reason);
    // Made for every row, though only the "folder is a file" row uses it, as a path component that
    // is no folder.
    QFile plain(m_dir->filePath("plain.txt"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    if (where.startsWith("locked")) {
        if (geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        QVERIFY(QDir(m_dir->path()).mkdir("locked"));
        QFile old(m_dir->filePath(where));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an old chart");
        old.close();
        // The old chart had to be written first: without write permission the folder accepts no
        // new entries, while read and execute still let the path be looked up.
        QVERIFY(
            QFile::setPermissions(m_dir->filePath("locked"), QFile::ReadOwner | QFile::ExeOwner));
        reason = reason.arg(m_dir->filePath("locked"));
    }
    const QString path = m_dir->filePath(where);

    QString error;
    QVERIFY(!ExportChart(*m_chart, path, kChartTabSize, &error));
    QCOMPARE(error, "Cannot write chart file " + path + ": " + reason);

    // The same message reaches the command-line tool.
    std::string message;
    QVERIFY(
        !ExportChart(*m_chart, std::filesystem::path(path.toStdString()), kChartTabSize, &message));
    QCOMPARE(QString::fromStdString(message), error);
    // The error argument may be left out; the result alone then tells of the failure.
    QVERIFY(!ExportChart(*m_chart, path, kChartTabSize));
    if (where.startsWith("locked")) {
        QCOMPARE(Contents(path), QByteArray("an old chart"));
        // Write permission is given back so that the temporary folder can be deleted with its
        // contents.
        QFile::setPermissions(m_dir->filePath("locked"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

void ChartExportTest::EmptySizeIsRefusedAndLeavesAnOldFile()
{
    const QString path = m_dir->filePath("chart.bmp");
    QVERIFY(SaveChartAsBitmap(*m_chart, path, kChartTabSize));
    const QByteArray before = Contents(path);
    QString error;
    // One zero side is enough for a refusal, even with a height of 409. The check on the contents
    // below shows that the old file is not truncated first.
    QVERIFY(!SaveChartAsBitmap(*m_chart, path, QSize(0, 409), &error));
    QCOMPARE(error, "Cannot write chart file " + path + ": the chart size 0 x 409 has no pixels");
    QCOMPARE(Contents(path), before);
}

void ChartExportTest::FailedWriteLeavesTheOldFileWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("svg") << "chart.svg";
    QTest::addRow("png") << "chart.png";
    QTest::addRow("bmp") << "chart.bmp";
}

void ChartExportTest::FailedWriteLeavesTheOldFileWhole()
{
    // A file size limit of 4096 bytes fails write(2) part way through every
    // format, as a full disk does.
    QFETCH(QString, name);
    const QString path = m_dir->filePath(name);
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an old chart\n");
    old.close();
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, write(2) fails with EFBIG instead, and that is where "File too large" comes from.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved = {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    // Only the soft limit is lowered. An ordinary process cannot raise its hard limit again, so
    // lowering that one would make the restore below fail.
    limited.rlim_cur = 4096;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    QString error;
    // The result is kept and checked only after the limit and the signal handler are restored. A
    // failing QVERIFY returns at once and would otherwise leave both in force for later tests and
    // for any log being written.
    const bool written = ExportChart(*m_chart, path, kChartTabSize, &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    QVERIFY(!written);
    QCOMPARE(error, "Cannot write chart file " + path + ": File too large");
    QCOMPARE(Contents(path), QByteArray("an old chart\n"));
    // One entry means that no temporary file stays behind; the Hidden flag also brings up names
    // that begin with a dot.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void ChartExportTest::LinksAreWrittenThroughAndPipesRefused()
{
    namespace fs = std::filesystem;
    const fs::path dir(m_dir->path().toStdString());
    // The target is relative, so it is resolved from the link's own folder. It does not exist yet,
    // so the export has to create real.png through the dangling link and leave the link in place.
    fs::create_symlink("real.png", dir / "link.png");
    QVERIFY(ExportChart(*m_chart, m_dir->filePath("link.png"), kChartTabSize));
    QVERIFY(fs::is_symlink(dir / "link.png"));
    QVERIFY(Contents(m_dir->filePath("real.png")).startsWith("\x89PNG"));

    // A pipe would be replaced by a regular file, or with no reader block.
    QCOMPARE(::mkfifo((dir / "pipe.svg").c_str(), 0644), 0);
    QString error;
    QVERIFY(!ExportChart(*m_chart, m_dir->filePath("pipe.svg"), kChartTabSize, &error));
    QCOMPARE(error, "Cannot write chart file " + m_dir->filePath("pipe.svg") +
                        ": it is a named pipe, not a regular file");
    QVERIFY(fs::is_fifo(dir / "pipe.svg"));
}

void ChartExportTest::MarksFollowTheChartsLocaleNotTheProcess()
{
    // A default-constructed QLocale takes the current default, kept here so that it can be put
    // back.
    const QLocale processLocale;
    // Changes the process default while the chart's own locale stays as built, so the first export
    // must still use a decimal point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString path = m_dir->filePath("chart.svg");
    QVERIFY(ExportChart(*m_chart, path, kChartTabSize));
    const QByteArray inC = Contents(path);
    // Now the chart itself gets the German locale; nothing else changes between the two exports,
    // so the comma can come only from here.
    m_chart->SetNumberLocale(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(ExportChart(*m_chart, path, kChartTabSize));
    const QByteArray inGerman = Contents(path);
    // Put back ahead of the text checks, since a failing one returns at once and would leave later
    // tests with German numbers.
    QLocale::setDefault(processLocale);

    // The share 95.609758 is rounded to two decimals, giving 95.61 with a point and 95,61 with a
    // comma.
    QVERIFY(inC.contains("95.61 %"));
    QVERIFY(!inC.contains("95,61 %"));
    QVERIFY(inGerman.contains("95,61 %"));
}

QTEST_MAIN(ChartExportTest)
#include "ChartExportTest.moc"
