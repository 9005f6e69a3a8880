/*
 * Turns clipboard text into rows of cell texts, and such rows back into text. Reading cuts the
 * text into lines, picks one separator for the whole block, and only then splits each line and
 * strips its cells. The lines are views into the caller's string; the cells are copied out of them
 * before the call returns.
 */
#include "session/PasteBlock.h"

#include <QStringView>

namespace tulve {

namespace {

QString Unquoted(QStringView cell)
{
    cell = cell.trimmed();
    // A lone quote is both first and last character; the size test keeps it as text instead of
    // stripping it to nothing.
    if (cell.size() >= 2 && cell.front() == QLatin1Char('"') && cell.back() == QLatin1Char('"')) {
        QString inner = cell.mid(1, cell.size() - 2).toString();
        inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return inner;
    }
    return cell.toString();
}

// Splits at `separator`, except inside a cell that opens with a double quote:
// a separator there is part of the text, up to the closing quote.
QStringList SplitQuoted(QStringView line, QChar separator)
{
    QStringList cells;
    qsizetype start = 0;
    bool opensQuoted = false;
    bool inQuotes = false;
    // Runs one step past the end to close the last cell, so "a;b;" gives three cells, the last one
    // empty.
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i == line.size() || (!inQuotes && line[i] == separator)) {
            cells.append(Unquoted(line.mid(start, i - start)));
            start = i + 1;
            opensQuoted = inQuotes = false;
        } else if (line[i] == QLatin1Char('"')) {
            // A quote counts only when nothing but blanks stands before it in its cell: 5";6 still
            // splits into 5" and 6.
            if (opensQuoted)
                inQuotes = !inQuotes; // a doubled quote closes and opens again
            else if (line.mid(start, i - start).trimmed().isEmpty())
                opensQuoted = inQuotes = true;
        }
    }
    return cells;
}

} // namespace

QList<QStringList> ParsePasteBlock(const QString& text, const QLocale& locale)
{
    QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'));
    for (QStringView& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (!lines.isEmpty() && lines.constLast().trimmed().isEmpty())
        lines.removeLast();

    // Left null, it stands for splitting at blanks. Under a decimal comma "1,5 2,5" therefore
    // gives "1,5" and "2,5".
    QChar separator;
    if (text.contains(QLatin1Char('\t')))
        separator = QLatin1Char('\t');
    else if (text.contains(QLatin1Char(';')))
        separator = QLatin1Char(';');
    else if (locale.decimalPoint() != QStringLiteral(",") && text.contains(QLatin1Char(',')))
        separator = QLatin1Char(',');

    QList<QStringList> block;
    block.reserve(lines.size());
    for (QStringView line : lines) {
        QStringList cells;
        if (line.trimmed().isEmpty()) {
            // A gap between rows writes nothing, rather than clearing a cell.
        } else if (separator.isNull()) {
            for (QStringView cell : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                cells.append(Unquoted(cell));
        } else {
            cells = SplitQuoted(line, separator);
        }
        // Rows without cells are appended too, so the rows below a gap keep their distance from
        // those above.
        block.append(std::move(cells));
    }
    return block;
}

QString FormatCopyBlock(const QList<QStringList>& block)
{
    QString text;
    for (const QStringList& row : block) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            if (column > 0)
                text += QLatin1Char('\t');
            QString cell = row[column];
            for (QChar& character : cell)
                if (character == QLatin1Char('\t') || character == QLatin1Char('\n') ||
                    character == QLatin1Char('\r'))
                    character = QLatin1Char(' ');
            text += cell;
        }
        // The last row gets its LF as well; ParsePasteBlock drops the empty line this leaves at
        // the end.
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace tulve
