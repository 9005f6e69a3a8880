/*
 * Checks the pictures reached through Qt resource paths. The icon folder on disk is compared by
 * name with the resource folder, then a fixed list of icons is rendered at four sizes and judged
 * by the share of opaque pixels. The logo is checked for size, palette format and transparency.
 */
#include <QDir>
#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QtTest>

namespace {

// Share of the pixels that are not transparent.
double Coverage(const QImage& image)
{
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 127;
    // An image without pixels would give NaN, which fails any range check; the caller compares the
    // size first.
    return double(opaque) / (image.width() * image.height());
}

} // namespace

class MediaResourcesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void EveryIconFileIsAResource();
    void IconsRenderAtToolSizes_data();
    void IconsRenderAtToolSizes();
    void LogoIsA50By50PaletteImage();
};

void MediaResourcesTest::EveryIconFileIsAResource()
{
    QStringList files = QDir(QStringLiteral(TULVE_RESOURCES_DIR "/icons"))
                            .entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    // Both lists are sorted by name, so file system order does not matter. This side has no *.svg
    // filter, so any other file among the resources fails the test.
    QStringList resources = QDir(QStringLiteral(":/icons")).entryList(QDir::Files, QDir::Name);
    QCOMPARE(resources, files);
}

void MediaResourcesTest::IconsRenderAtToolSizes_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"new", "open", "save", "print", "close", "cut", "copy", "paste", "run",
                             "chart-options", "help", "tulve"})
        QTest::addRow("%s", name) << QString::fromLatin1(name);
}

// Drawn on a 16-unit grid, each icon must come out whole, neither blank nor a
// filled square, at every size the tool bars and menus use.
void MediaResourcesTest::IconsRenderAtToolSizes()
{
    QFETCH(QString, name);
    const QIcon icon(QStringLiteral(":/icons/%1.svg").arg(name));
    QVERIFY(!icon.isNull());
    for (int size : {16, 24, 32, 48}) {
        const QImage image = icon.pixmap(size, size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        const double coverage = Coverage(image);
        // At 16 px there are 256 pixels, so at least 39 must be opaque (38 / 256 is 0.148) and at
        // least one must not be.
        QVERIFY2(coverage > 0.15 && coverage < 1.0,
                 qPrintable(QStringLiteral("%1 px: %2 covered").arg(size).arg(coverage)));
    }
}

void MediaResourcesTest::LogoIsA50By50PaletteImage()
{
    const QImage logo(QStringLiteral(":/images/logo.png"));
    QCOMPARE(logo.size(), QSize(50, 50));
    QCOMPARE(logo.format(), QImage::Format_Indexed8);
    QVERIFY(logo.colorCount() <= 256);
    // pixel() looks the index up in the colour table, so the alpha comes from the palette entry.
    QCOMPARE(qAlpha(logo.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(logo.pixel(25, 25)), 255);
}

QTEST_MAIN(MediaResourcesTest)
#include "tst_media_resources.moc"
