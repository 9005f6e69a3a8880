/*
 * Sorts clipboard text into editor text or a grid block after dropping trailing line ends: "5\r\n"
 * gives text "5".
 */
#include "session/CellEditorPaste.h"

namespace tulve {

CellEditorPaste CellEditorPasteOf(QString clipboardText)
{
    while (clipboardText.endsWith(u'\n') || clipboardText.endsWith(u'\r'))
        clipboardText.chop(1);
    if (clipboardText.contains(u'\n') || clipboardText.contains(u'\t'))
        return {true, {}};
    return {false, clipboardText};
}

} // namespace tulve
