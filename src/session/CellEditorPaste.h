#pragma once

#include <QString>

namespace tulve {

// What a paste into a cell that is being typed into does with the clipboard's
// text. Lines or tabs make a block of cells, which the grid pastes at that
// cell instead of the editor (Block); a single line is one cell's text, even
// with blanks in it, and goes into the editor without its line end (Text).
struct CellEditorPaste
{
    bool Block = false;
    QString Text;

    bool operator==(const CellEditorPaste&) const = default;
};

CellEditorPaste CellEditorPasteOf(QString clipboardText);

} // namespace tulve
