// The user guide as a book: numbered headings, contents whose page numbers
// are the pages the headings land on, and no picture missing.

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "guide/GuideDocument.h"

namespace {

// A cover with the contents, then three chapters on pages of their own; the
// second runs over several pages.
QString SampleGuide(const QString& extra = {})
{
    QString html = QStringLiteral("<html><head><style>h1 { page-break-before: always; }</style>"
                                  "</head><body><p>Cover</p><p>@CONTENTS@</p>"
                                  "<h1>Chapter one</h1><p>Short.</p>"
                                  "<h1>Chapter two</h1>");
    for (int paragraph = 0; paragraph < 40; ++paragraph)
        html +=
            QStringLiteral("<p>") +
            QString(60, QLatin1Char('x')).replace(QLatin1String("xxxxx"), QLatin1String("word ")) +
            QStringLiteral("</p><p>&nbsp;</p><p>&nbsp;</p>");
    html += QStringLiteral("<h2>Inside two</h2><p>Text.</p><h1>Chapter three</h1><p>End.</p>") +
            extra + QStringLiteral("</body></html>");
    return html;
}

} // namespace

class TestGuideDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ContentsGiveThePagesTheHeadingsLandOn();
    void AMissingPictureStopsTheBuild();
    void AHeadingNeverEndsAPage();
};

void TestGuideDocument::ContentsGiveThePagesTheHeadingsLandOn()
{
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    tulve::GuideDocument guide(SampleGuide(QStringLiteral("<p><img src=\"shot:a.png\"></p>")),
                               {{QStringLiteral("a.png"), picture}});
    QVERIFY2(guide.Lay(), qPrintable(guide.Problems().join(QLatin1Char('\n'))));

    const QList<tulve::GuideHeading>& headings = guide.Headings();
    QCOMPARE(headings.size(), 4);
    const QStringList numbers = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2.1"),
                                 QStringLiteral("3")};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(headings[i].Number, numbers[i]);
    QCOMPARE(headings[2].Title, QStringLiteral("Inside two"));
    QCOMPARE(headings[2].Level, 2);
    // Chapters start on fresh pages after the cover; the long one takes more
    // than one, and the last chapter is on the last page.
    QCOMPARE(headings[0].Page, 2);
    QCOMPARE(headings[1].Page, 3);
    QVERIFY(headings[2].Page > headings[1].Page);
    QCOMPARE(headings[3].Page, headings[2].Page + 1);
    QCOMPARE(guide.PageCount(), headings[3].Page);

    // Each contents line: number, title, page.
    const QString text = guide.PlainText();
    for (const tulve::GuideHeading& heading : headings) {
        const QRegularExpression line(QStringLiteral("%1\\s+%2\\s+%3\\s")
                                          .arg(QRegularExpression::escape(heading.Number),
                                               QRegularExpression::escape(heading.Title))
                                          .arg(heading.Page));
        QVERIFY2(line.match(text).hasMatch(), qPrintable(heading.Title));
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("guide.pdf"));
    QVERIFY(guide.WritePdf(pdf, QStringLiteral("Guide")));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                 bytes.count("/Type /Page>") + bytes.count("/Type /Page/"),
             static_cast<qsizetype>(guide.PageCount()));
}

void TestGuideDocument::AMissingPictureStopsTheBuild()
{
    tulve::GuideDocument guide(SampleGuide(QStringLiteral("<p><img src=\"shot:chart.png\"></p>")),
                               {});
    QVERIFY(!guide.Lay());
    QCOMPARE(guide.Problems(),
             QStringList(QStringLiteral("The guide shows a picture nobody made: shot:chart.png")));
}

void TestGuideDocument::AHeadingNeverEndsAPage()
{
    // A picture fills the first page but for room enough for a heading and not
    // for the text below it.
    QImage tall(10, 10, QImage::Format_RGB32);
    tall.fill(Qt::gray);
    tulve::GuideDocument guide(
        QStringLiteral("<html><body><p><img src=\"shot:tall.png\" width=\"100\" "
                       "height=\"880\"></p><h2>Stranded</h2><p>The text under it.</p>"
                       "<h2>Next</h2><p>More.</p></body></html>"),
        {{QStringLiteral("tall.png"), tall}});
    QVERIFY2(guide.Lay(), qPrintable(guide.Problems().join(QLatin1Char('\n'))));
    QCOMPARE(guide.Headings().size(), 2);
    QCOMPARE(guide.Headings()[0].Page, 2);
    QCOMPARE(guide.Headings()[1].Page, 2);
    QCOMPARE(guide.PageCount(), 2);
    QVERIFY(guide.PlainText().contains(QStringLiteral("The text under it.")));
}

QTEST_MAIN(TestGuideDocument)
#include "tst_GuideDocument.moc"
