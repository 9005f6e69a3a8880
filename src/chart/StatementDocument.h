#pragma once

#include <vector>

#include <QByteArray>
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;

namespace tulve {

struct UncertaintyStatement;

// One statement as the printed document shows it.
struct StatementDocumentPart
{
    const UncertaintyStatement* Statement = nullptr;
};

// The printed uncertainty statement, on portrait pages: per part a title, the
// design, means and bootstrap facts, the table (its font made smaller until
// every column fits the page's width), the sentences to quote with the
// fitness for purpose (QuotableSentences), the bar chart and the warnings; a part that does not fit
// the rest of a page starts on the next, and each part after the first on a page of its own. Every
// text is text, so a PDF made from it can be searched.
//
// Paints on the device as it is set up (its page size, margins and
// orientation: the caller turns a printer to portrait). Returns false when
// painting cannot begin on it or a new page cannot be started.
bool PaintStatementDocument(QPagedPaintDevice& device,
                            const std::vector<StatementDocumentPart>& parts);

// A4 portrait with margins of 15 mm: the PDF's pages unless a printer's are given.
QPageLayout StatementPageLayout();

// The document as the bytes of a PDF file on pages of `layout` turned to
// portrait, made in memory, so that the caller writes it as every other file;
// empty if the PDF could not be made.
QByteArray StatementPdf(const std::vector<StatementDocumentPart>& parts, const QString& title,
                        const QPageLayout& layout = StatementPageLayout());

} // namespace tulve
