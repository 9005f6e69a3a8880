#pragma once

#include <memory>

#include <QImage>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class QTextDocument;

namespace tulve {

// One numbered heading of the guide and the page it starts on (the cover is
// page 1).
struct GuideHeading
{
    int Level = 1; // 1 chapter, 2 section
    QString Number;
    QString Title;
    int Page = 0;

    bool operator==(const GuideHeading&) const = default;
};

// The user guide as a printed book: an HTML source (the subset of HTML and
// CSS that QTextDocument reads) laid out on A4 pages, its <h1> chapters and
// <h2> sections numbered, a table of contents with page numbers put where the
// source holds a paragraph "@CONTENTS@", and a page number at the foot of
// every page but the first. Pictures are named "shot:<name>" in the source and
// supplied by the caller; a picture the source names but nobody supplied is an
// error, so a guide is never built with a hole in it.
class GuideDocument
{
public:
    GuideDocument(QString html, QMap<QString, QImage> pictures);
    ~GuideDocument();
    GuideDocument(const GuideDocument&) = delete;
    GuideDocument& operator=(const GuideDocument&) = delete;

    // Lays the guide out until the contents' page numbers are those of the
    // pages the headings land on. Returns false, with Problems() saying why,
    // when the source names pictures that are missing or the numbers do not
    // settle.
    bool Lay();
    const QList<GuideHeading>& Headings() const { return m_headings; }
    int PageCount() const;
    // The laid-out guide's text, contents table included.
    QString PlainText() const;
    QStringList Problems() const { return m_problems; }

    // Writes the laid-out guide as a PDF file; false if it cannot be written.
    bool WritePdf(const QString& path, const QString& title) const;

private:
    // Loads the source with the given contents table and numbers the headings;
    // returns them with the pages they land on.
    QList<GuideHeading> Load(const QString& contents);
    QString ContentsHtml(const QList<GuideHeading>& headings) const;

    QString m_html;
    QMap<QString, QImage> m_pictures;
    std::unique_ptr<QTextDocument> m_document;
    QList<GuideHeading> m_headings;
    // Headings (by their place among all headings) that start a new page so as
    // not to end one.
    QSet<int> m_headingBreaks;
    QStringList m_problems;
};

} // namespace tulve
