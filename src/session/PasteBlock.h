#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace tulve {

// Reads text from the clipboard as a block of grid cells: one row per line
// (LF or CR LF; line ends after the last row are dropped), cells split by the
// first of these that the text uses anywhere: tabs (what spreadsheets copy),
// semicolons, commas when `locale`'s decimal separator is not a comma, and
// otherwise runs of blanks. A line of a tab, semicolon or comma block keeps
// its empty cells, while an empty line is a row of no cells; blanks around a cell are dropped, and
// so are double quotes around a whole cell (a doubled one inside stands for one). Texts are not
// converted: a cell that is not a number stays the text it was.
QList<QStringList> ParsePasteBlock(const QString& text, const QLocale& locale);

// Writes a block of cells as tab-separated text, one line per row, each line
// ended by LF, so that spreadsheets and text editors take it as a block.
// Tabs and line ends inside a cell become blanks.
QString FormatCopyBlock(const QList<QStringList>& block);

} // namespace tulve
