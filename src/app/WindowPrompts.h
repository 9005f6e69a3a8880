#pragma once

#include "session/Prompts.h"

class QDialog;
class QPrinter;

namespace tulve {

// The prompts that only the window asks: the print dialogs, which set up a
// printer, and TULVE's own modal dialogs. They sit above the session's Prompts
// so that the session names no widget or printer type. Prompts is a virtual
// base, so a test double can add these to a double of the session's prompts.
class WindowPrompts : public virtual Prompts
{
public:
    // The print dialog, and the printer set-up dialog that chooses the printer
    // and its paper; both set up `printer` on OK and return true then.
    virtual bool Print(QPrinter& printer) = 0;
    virtual bool PrintSetup(QPrinter& printer) = 0;

    // Shows one of TULVE's own dialogs (the About box) modally.
    virtual void ShowModal(QDialog& dialog) = 0;
};

} // namespace tulve
