// Renders TULVE's icon at the sizes of the hicolor icon theme, at build time:
//
//   tulve-render-icons ICON.svg OUTPUT_DIR SIZE...
//
// writes OUTPUT_DIR/<size>x<size>/apps/tulve.png for every size.

#include <cstdio>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

// Returns 2 for bad arguments and 1 when reading or writing fails. Sizes are handled in turn, so
// icons written before a failure stay in place.
int main(int argc, char** argv)
{
    // Has to come before the application object, which loads the platform plugin; "offscreen"
    // needs no display. A value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "Usage: tulve-render-icons ICON.svg OUTPUT_DIR SIZE...\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "tulve-render-icons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir output(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        // toInt gives 0 for text that is not a number, so one test catches both cases.
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "tulve-render-icons: not a size: %s\n", argv[i]);
            return 2;
        }
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, and the drawing need not cover them all.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        if (!output.mkpath(folder) ||
            !image.save(output.filePath(folder + QStringLiteral("/tulve.png")))) {
            std::fprintf(stderr, "tulve-render-icons: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
