/*
 * Sets statements out as pages of text, a table and a chart on a paged device, and can return
 * those pages as PDF bytes. PaintStatementDocument scales the painter so that one unit is a point,
 * then sends each statement through a Pages object, which keeps the current height in m_y, moves
 * it down after each block and starts a new page when a block does not fit. A failed page turn is
 * remembered there and becomes the result. StatementPdf runs the same painting on a PDF writer
 * over a memory buffer.
 */
#include "chart/StatementDocument.h"

#include <algorithm>

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "analysis/UncertaintyStatement.h"
#include "chart/StatementTable.h"
#include "chart/UncertaintyBars.h"
#include "chart/UncertaintyChartPainter.h"
#include "chart/UncertaintyFacts.h"

namespace tulve {

namespace {

// The page is laid out in points (1/72 inch) whatever the device's resolution,
// with fonts sized in the same units.
constexpr double kPointsPerInch = 72.0;
constexpr double kBodySize = 9.0;
constexpr double kTitleSize = 14.0;
constexpr double kHeadingSize = 10.5;
constexpr double kLargestTableSize = 8.0;
constexpr double kCellPadding = 4.0;
constexpr double kGap = 8.0;

QFont SizedFont(double size, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
    font.setBold(bold);
    return font;
}

// Lays out and paints one part after another, starting new pages as needed.
class Pages
{
public:
    Pages(QPainter& painter, QPagedPaintDevice& device, const QRectF& page)
        : m_painter(painter), m_device(device), m_page(page), m_y(page.top())
    {}

    bool Ok() const noexcept { return m_ok; }

    // Makes room for `height` points: a new page when the rest of this one is
    // too short (unless the page is still empty, where it goes anyway).
    void Need(double height)
    {
        if (m_y + height > m_page.bottom() && m_y > m_page.top())
            NewPage();
    }

    void NewPage()
    {
        // A failure does not stop the layout: painting carries on from the top and Ok() reports it
        // at the end.
        if (!m_device.newPage())
            m_ok = false;
        m_y = m_page.top();
    }

    void Paragraph(const QString& text, const QFont& font, double after = 3.0)
    {
        m_painter.setFont(font);
        const QFontMetricsF metrics(font, &m_device);
        // The height of 1e6 leaves the width as the only limit, so the measured height is that of
        // the whole wrapped paragraph.
        const QRectF bounds = metrics.boundingRect(QRectF(0, 0, m_page.width(), 1e6),
                                                   Qt::TextWordWrap | Qt::AlignLeft, text);
        Need(bounds.height());
        m_painter.drawText(QRectF(m_page.left(), m_y, m_page.width(), bounds.height() + 1),
                           Qt::TextWordWrap | Qt::AlignLeft, text);
        m_y += bounds.height() + after;
    }

    void Space(double height) { m_y += height; }

    void Table(const StatementTable& table)
    {
        // Laid out at the table's own size, then drawn smaller as a whole when
        // it is wider than the page: text, columns and rows keep their
        // proportions, so no figure runs into the next column.
        const QFont font = SizedFont(kLargestTableSize);
        const QFont bold = SizedFont(kLargestTableSize, true);
        const QFontMetricsF metrics(font, &m_device);
        const QFontMetricsF boldMetrics(bold, &m_device);
        QVector<double> widths;
        double total = 0;
        for (qsizetype c = 0; c < table.Columns.size(); ++c) {
            // A column is as wide as its widest text, the bold header included, plus padding.
            // value(c) gives an empty string where a row has too few cells.
            double w = boldMetrics.horizontalAdvance(table.Columns[c].Header);
            for (const QStringList& row : table.Shown)
                w = std::max(w, metrics.horizontalAdvance(row.value(c)));
            widths << w + kCellPadding;
            total += widths.back();
        }
        // Columns totalling 600 on a page 510 wide give 0.85, and each row then takes 0.85 of its
        // height. A table that fits is not enlarged.
        const double scale = total > m_page.width() ? m_page.width() / total : 1.0;
        const double rowHeight = metrics.height() + 2;

        // Draws in table units from the row's top left corner, so widths and fonts need no scaling
        // of their own; only the room asked for and the step of m_y are in page units.
        auto row = [&](const QStringList& cells, bool header) {
            Need(rowHeight * scale);
            m_painter.save();
            m_painter.translate(m_page.left(), m_y);
            m_painter.scale(scale, scale);
            m_painter.setFont(header ? bold : font);
            double x = 0;
            for (qsizetype c = 0; c < table.Columns.size(); ++c) {
                const bool right = !header && table.Columns[c].Figure;
                const QRectF cell(x + kCellPadding / 2, 0, widths[c] - kCellPadding, rowHeight);
                const Qt::Alignment align =
                    Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft);
                m_painter.drawText(cell, static_cast<int>(align.toInt()), cells.value(c));
                x += widths[c];
            }
            if (header)
                m_painter.drawLine(QPointF(0, rowHeight), QPointF(total, rowHeight));
            m_painter.restore();
            m_y += rowHeight * scale + (header ? 1 : 0);
        };
        QStringList headers;
        for (const StatementTableColumn& column : table.Columns)
            headers << column.Header;
        row(headers, true);
        for (const QStringList& cells : table.Shown) {
            // A new page repeats the headers.
            const double before = m_y;
            // Within this loop m_y gets smaller only when the page turns, which is what the test
            // looks for. Need has to come before row(), whose own Need would otherwise turn the
            // page without headers.
            Need(rowHeight * scale);
            if (m_y < before)
                row(headers, true);
            row(cells, false);
        }
    }

    void Chart(const UncertaintyStatement& statement)
    {
        // The window's proportions, as wide as the page.
        const double height = m_page.width() * 0.42;
        // Room is claimed for the whole chart at once, since it is painted in one piece.
        Need(height);
        m_painter.setFont(SizedFont(kBodySize));
        PaintUncertaintyChart(m_painter, QRectF(m_page.left(), m_y, m_page.width(), height),
                              UncertaintyBars(statement), statement.Scale == StatementScale::Log);
        m_y += height + kGap;
    }

private:
    // Borrowed: the painter and the device have to outlive this object.
    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    QRectF m_page;
    double m_y;
    bool m_ok = true;
};

} // namespace

bool PaintStatementDocument(QPagedPaintDevice& device,
                            const std::vector<StatementDocumentPart>& parts)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // At 600 dots per inch the scale is 600 / 72, about 8.33 device units a point; dividing the
    // device's size by it gives the page in points.
    const double scale = device.logicalDpiX() / kPointsPerInch;
    painter.scale(scale, device.logicalDpiY() / kPointsPerInch);
    const QRectF page(0, 0, device.width() / scale,
                      device.height() / (device.logicalDpiY() / kPointsPerInch));
    Pages pages(painter, device, page);
    bool first = true;
    for (const StatementDocumentPart& part : parts) {
        // A part without a statement is skipped before first is cleared, so it leaves no empty
        // page behind.
        if (!part.Statement)
            continue;
        if (!first)
            pages.NewPage();
        first = false;
        const UncertaintyStatement& statement = *part.Statement;
        const bool log = statement.Scale == StatementScale::Log;
        pages.Paragraph(log ? QStringLiteral("Uncertainty Statement on the log scale (ln x)")
                            : QStringLiteral("Uncertainty Statement"),
                        SizedFont(kTitleSize, true), 6);
        pages.Paragraph(QStringLiteral("95 % confidence"), SizedFont(kBodySize), 4);
        const QStringList facts = UncertaintyFacts(statement);
        QStringList warnings;
        for (const QString& fact : facts) {
            // Warnings are held back for their own heading after the chart. There mid(9) drops the
            // nine characters of this prefix, so the two must change together.
            if (fact.startsWith(QStringLiteral("Warning: ")))
                warnings << fact;
            else
                pages.Paragraph(fact, SizedFont(kBodySize));
        }
        pages.Space(kGap);
        pages.Table(MakeStatementTable(statement));
        pages.Space(kGap);
        const QStringList quotable = QuotableSentences(statement);
        if (!quotable.isEmpty()) {
            pages.Paragraph(QStringLiteral("To quote"), SizedFont(kHeadingSize, true), 4);
            for (const QString& text : quotable)
                pages.Paragraph(text, SizedFont(kBodySize), 4);
            pages.Space(kGap);
        }
        pages.Chart(statement);
        if (!warnings.isEmpty()) {
            pages.Paragraph(QStringLiteral("Warnings"), SizedFont(kHeadingSize, true), 4);
            for (const QString& warning : warnings)
                pages.Paragraph(warning.mid(9), SizedFont(kBodySize), 4);
        }
    }
    painter.end();
    return pages.Ok();
}

QPageLayout StatementPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

QByteArray StatementPdf(const std::vector<StatementDocumentPart>& parts, const QString& title,
                        const QPageLayout& layout)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    {
        // The inner block destroys the writer before the buffer is read, so the PDF is finished by
        // then.
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("TULVE"));
        writer.setResolution(600);
        QPageLayout portrait = layout;
        // The page is made upright whatever orientation the caller's layout has.
        portrait.setOrientation(QPageLayout::Portrait);
        writer.setPageLayout(portrait);
        painted = PaintStatementDocument(writer, parts);
    }
    // A failed start or page turn gives an empty array instead of part of a PDF.
    return painted ? buffer.data() : QByteArray();
}

} // namespace tulve
