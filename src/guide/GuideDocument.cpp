/*
 * Turns the guide's HTML and pictures into a paged A4 document with numbered headings and a
 * contents table, and paints it to a PDF. Lay drives the work: it calls Load repeatedly, feeding
 * the headings of one pass through ContentsHtml into the next, until the printed page numbers
 * agree with the layout. Load leaves its result in m_document, which PageCount, PlainText and
 * WritePdf read, so Lay comes before them. m_headingBreaks is kept from one Load to the next,
 * while m_problems starts anew in each.
 */
#include "guide/GuideDocument.h"

#include <cmath>
#include <set>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

namespace tulve {

namespace {

// The layout works in pixels of 96 per inch, as QTextDocument does without a
// paint device; the PDF is painted at its own resolution, scaled.
constexpr double kLayoutDpi = 96.0;
constexpr int kPdfDpi = 300;
constexpr double kMillimetre = kLayoutDpi / 25.4;
// A4 in layout pixels: at about 3.78 pixels to the millimetre, roughly 793.7 wide and 1122.5 high.
const QSizeF kPage(210.0 * kMillimetre, 297.0 * kMillimetre);
constexpr double kSideMargin = 22.0 * kMillimetre;
constexpr double kTopMargin = 20.0 * kMillimetre;
constexpr double kBottomMargin = 24.0 * kMillimetre;
// Load replaces the whole paragraph, tags included, so the guide's HTML must hold exactly this
// text; without it the contents table appears nowhere.
const QString kContentsMark = QStringLiteral("<p>@CONTENTS@</p>");

// A text document that takes its pictures from the guide's map and notes the
// names it could not find.
class PictureDocument : public QTextDocument
{
public:
    PictureDocument(const QMap<QString, QImage>& pictures, std::set<QString>& missing)
        : m_pictures(pictures), m_missing(missing)
    {}

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type == QTextDocument::ImageResource && name.scheme() == QLatin1String("shot")) {
            // The map's key is what follows the scheme: "shot:main" looks up "main".
            const auto found = m_pictures.constFind(name.path());
            if (found != m_pictures.constEnd())
                return *found;
            // A set, so that a picture asked for several times is reported once.
            m_missing.insert(name.toString());
            return {};
        }
        return QTextDocument::loadResource(type, name);
    }

private:
    const QMap<QString, QImage>& m_pictures;
    std::set<QString>& m_missing;
};

// About three lines of body text: a heading with less room than this below
// it starts the next page instead.
constexpr double kRoomBelowHeading = 48.0;

QFont BodyFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Serif")});
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(10.5);
    return font;
}

} // namespace

GuideDocument::GuideDocument(QString html, QMap<QString, QImage> pictures)
    : m_html(std::move(html)), m_pictures(std::move(pictures))
{}

GuideDocument::~GuideDocument() = default;

QList<GuideHeading> GuideDocument::Load(const QString& contents)
{
    // A heading never ends a page. Each heading moved to the next page moves
    // everything after it, so they are found one at a time, each time on a
    // document built afresh, laid out whole, with the breaks found so far.
    for (;;) {
        std::set<QString> missing;
        auto document = std::make_unique<PictureDocument>(m_pictures, missing);
        document->setDefaultFont(BodyFont());
        document->setUseDesignMetrics(true);
        document->setDocumentMargin(0);
        QString html = m_html;
        html.replace(kContentsMark, contents);
        document->setHtml(html);
        document->setPageSize(kPage);
        QTextFrameFormat root = document->rootFrame()->frameFormat();
        root.setLeftMargin(kSideMargin);
        root.setRightMargin(kSideMargin);
        root.setTopMargin(kTopMargin);
        root.setBottomMargin(kBottomMargin);
        document->rootFrame()->setFrameFormat(root);

        // Numbers and breaks first, so that the layout sees the final document.
        int chapter = 0;
        int section = 0;
        int ordinal = 0;
        QList<QTextBlock> numbered;
        QList<QTextBlock> allHeadings;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            QTextBlockFormat format = block.blockFormat();
            const int level = format.headingLevel();
            if (level == 0)
                continue;
            // The ordinal counts headings of every level, as the index into allHeadings below
            // does. The contents table holds no headings, so an ordinal means the same heading in
            // each pass.
            if (m_headingBreaks.contains(ordinal)) {
                format.setPageBreakPolicy(format.pageBreakPolicy() |
                                          QTextFormat::PageBreak_AlwaysBefore);
                QTextCursor(block).setBlockFormat(format);
            }
            ++ordinal;
            allHeadings.append(block);
            if (level != 1 && level != 2)
                continue;
            QString number;
            if (level == 1) {
                ++chapter;
                section = 0;
                number = QString::number(chapter);
            } else {
                // The count restarts with each chapter: the second section of chapter 3 is "3.2".
                // A section ahead of the first chapter gets "0.1".
                ++section;
                number = QStringLiteral("%1.%2").arg(chapter).arg(section);
            }
            QTextCursor cursor(block);
            // The number becomes part of the heading's text, ended by an en space that is looked
            // for below. It has no line break, so no block is added while the loop walks them.
            cursor.insertText(number + QStringLiteral("\u2002"));
            numbered.append(block);
        }

        QAbstractTextDocumentLayout* layout = document->documentLayout();
        document->pageCount(); // lays out the whole document
        int stranded = -1;
        for (int index = 0; index < allHeadings.size() && stranded < 0; ++index) {
            const QRectF box = layout->blockBoundingRect(allHeadings[index]);
            // The bottom of the text area on the heading's own page. For a heading at 980 to 1000
            // that is 1122.5 - 90.7 = 1031.8; 1000 + 48 lies beyond it, so the heading is
            // stranded.
            const double pageBottom =
                (std::floor(box.top() / kPage.height()) + 1) * kPage.height() - kBottomMargin;
            // A heading that already has its break is passed over, even if it still lacks room.
            // Each restart therefore adds a new index, and the outer loop ends after at most one
            // restart per heading.
            if (box.bottom() + kRoomBelowHeading > pageBottom && !m_headingBreaks.contains(index))
                stranded = index;
        }
        if (stranded >= 0) {
            m_headingBreaks.insert(stranded);
            continue;
        }

        QList<GuideHeading> headings;
        for (const QTextBlock& block : numbered) {
            const QString text = block.text();
            // The first en space is the one inserted above, since the number before it holds only
            // digits and a point; later ones belong to the title.
            const qsizetype gap = text.indexOf(QChar(0x2002));
            GuideHeading heading;
            heading.Level = block.blockFormat().headingLevel();
            heading.Number = text.left(gap);
            heading.Title = text.mid(gap + 1);
            // Pages lie one below another in the layout and count from 1: a top at 2300 gives
            // floor(2300 / 1122.5) + 1 = 3.
            heading.Page = static_cast<int>(std::floor(layout->blockBoundingRect(block).top() /
                                                       kPage.height())) +
                           1;
            headings.append(heading);
        }
        // Only the pass that is kept reports its missing pictures; the passes abandoned for a
        // stranded heading would repeat them.
        m_problems.clear();
        for (const QString& name : missing)
            m_problems.append(
                QStringLiteral("The guide shows a picture nobody made: %1").arg(name));
        m_document = std::move(document);
        return headings;
    }
}

QString GuideDocument::ContentsHtml(const QList<GuideHeading>& headings) const
{
    QString html = QStringLiteral(
        "<table class=\"contents\" width=\"100%\" cellspacing=\"0\" cellpadding=\"1\">");
    for (const GuideHeading& heading : headings) {
        const bool chapter = heading.Level == 1;
        const QString page =
            heading.Page > 0 ? QString::number(heading.Page) : QStringLiteral("000");
        // All four texts go into one arg call, which fills the places in a single pass, so a title
        // that itself contains "%1" stays as it is. The title is plain text from the block and
        // needs escaping; the number does not.
        html += QStringLiteral("<tr><td width=\"8%\"%1>%2</td><td%1>%3</td>"
                               "<td width=\"8%\" align=\"right\"%1>%4</td></tr>")
                    .arg(chapter ? QStringLiteral(" class=\"contents-chapter\"")
                                 : QStringLiteral(" class=\"contents-section\""),
                         chapter ? heading.Number : QStringLiteral("&nbsp;&nbsp;") + heading.Number,
                         heading.Title.toHtmlEscaped(), page);
    }
    html += QStringLiteral("</table>");
    return html;
}

bool GuideDocument::Lay()
{
    // The contents table first holds place-holding page numbers as wide as
    // real ones, so that filling them in moves nothing.
    QList<GuideHeading> headings = Load(QString());
    // Page 0 makes ContentsHtml print "000". The pages found so far are of no use, as the contents
    // table was not yet in the document.
    for (GuideHeading& heading : headings)
        heading.Page = 0;
    headings = Load(ContentsHtml(headings));
    // A missing picture ends the work at once, since another layout would not find it either.
    for (int pass = 0; pass < 4 && m_problems.isEmpty(); ++pass) {
        const QList<GuideHeading> again = Load(ContentsHtml(headings));
        // The document just loaded was built with the page numbers in headings and puts its
        // headings on those same pages, so its contents table is true.
        if (again == headings) {
            m_headings = headings;
            return true;
        }
        headings = again;
    }
    // No problem noted here means that all four passes ran without two agreeing in a row.
    if (m_problems.isEmpty())
        m_problems.append(QStringLiteral("The page numbers of the contents do not settle."));
    return false;
}

int GuideDocument::PageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

QString GuideDocument::PlainText() const
{
    return m_document ? m_document->toPlainText() : QString();
}

bool GuideDocument::WritePdf(const QString& path, const QString& title) const
{
    if (!m_document)
        return false;
    QPdfWriter writer(path);
    writer.setResolution(kPdfDpi);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("TULVE"));
    // No page margins here, because the document's root frame already holds them.
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    // 300 / 96 = 3.125, which takes the page's 793.7 layout pixels to about 2480 dots, the width
    // of A4 at 300 dpi.
    const double scale = kPdfDpi / kLayoutDpi;
    painter.scale(scale, scale);

    // In the painter's layout pixels: a point size would be taken at the
    // writer's resolution and then scaled once more.
    QFont footFont = BodyFont();
    footFont.setPixelSize(12);
    const int pages = m_document->pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.save();
        const QRectF view(0, page * kPage.height(), kPage.width(), kPage.height());
        // Brings this page's strip of the tall layout to the top of the sheet. The clip, set after
        // the move and so in document coordinates, keeps the neighbouring pages' content out.
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        m_document->documentLayout()->draw(&painter, context);
        painter.restore();

        // The restore above has undone the shift and the clip, so the foot is placed from the top
        // of the sheet. The first page gets none, though it is counted: the next one shows 2.
        if (page > 0) {
            painter.setFont(footFont);
            painter.setPen(QColor(90, 90, 90));
            // Lies within the bottom margin, from 6 to 14 of its 24 millimetres, where the layout
            // puts no text.
            const QRectF foot(kSideMargin, kPage.height() - kBottomMargin + 6 * kMillimetre,
                              kPage.width() - 2 * kSideMargin, 8 * kMillimetre);
            painter.drawLine(foot.topLeft(), foot.topRight());
            painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, title);
            painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter, QString::number(page + 1));
        }
    }
    return painter.end();
}

} // namespace tulve
