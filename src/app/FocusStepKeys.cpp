#include "app/FocusStepKeys.h"

#include <QKeyEvent>

namespace tulve {

int FocusStepOfKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (!(modifiers & Qt::ControlModifier) || (modifiers & (Qt::AltModifier | Qt::MetaModifier)))
        return 0;
    // Shift+Tab arrives as Backtab, yet some keyboards send Tab with Shift.
    if (event.key() == Qt::Key_Backtab ||
        (event.key() == Qt::Key_Tab && (modifiers & Qt::ShiftModifier)))
        return -1;
    return event.key() == Qt::Key_Tab ? 1 : 0;
}

} // namespace tulve
