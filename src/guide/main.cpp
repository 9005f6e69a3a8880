// Builds TULVE's user guide, TulveHelp.pdf, at build time: the HTML source
// from resources/help with pictures of the real window, laid out as a book.
//
//   tulve-guide SOURCE.html EXAMPLES_DIR CLIP.avi OUTPUT.pdf

#include <cstdio>
#include <exception>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMap>

#include "guide/GuideDocument.h"
#include "guide/GuideShots.h"

int main(int argc, char** argv)
{
    // Pictures at twice the screen's resolution print sharply; the window is
    // built without a display.
    qputenv("QT_SCALE_FACTOR", "2");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "Usage: tulve-guide SOURCE.html EXAMPLES_DIR CLIP.avi OUTPUT.pdf\n");
        return 2;
    }
    try {
        QFile source(QString::fromLocal8Bit(argv[1]));
        if (!source.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "tulve-guide: cannot read %s\n", argv[1]);
            return 1;
        }
        const QMap<QString, QImage> pictures = tulve::MakeGuidePictures(
            QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        // For a look at the pictures on their own.
        if (const QString folder = qEnvironmentVariable("TULVE_GUIDE_PICTURES"); !folder.isEmpty())
            for (auto picture = pictures.begin(); picture != pictures.end(); ++picture)
                picture->save(folder + QLatin1Char('/') + picture.key());
        // The guide names the version of the build it comes with.
        const QString html =
            QString::fromUtf8(source.readAll())
                .replace(QStringLiteral("@PROJECT_VERSION@"), QStringLiteral(TULVE_VERSION));
        tulve::GuideDocument guide(html, pictures);
        if (!guide.Lay()) {
            for (const QString& problem : guide.Problems())
                std::fprintf(stderr, "tulve-guide: %s\n", qPrintable(problem));
            return 1;
        }
        if (!guide.WritePdf(QString::fromLocal8Bit(argv[4]), QStringLiteral("TULVE User Guide"))) {
            std::fprintf(stderr, "tulve-guide: cannot write %s\n", argv[4]);
            return 1;
        }
        std::printf("tulve-guide: %s, %d pages\n", argv[4], guide.PageCount());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tulve-guide: %s\n", error.what());
        return 1;
    }
}
