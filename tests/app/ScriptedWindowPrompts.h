#pragma once

#include "ScriptedPrompts.h"
#include "app/WindowPrompts.h"

namespace tulve {

// The scripted prompts of the window tests: those of the session tests and
// the window's own, the print dialogs and its modal dialogs, answered and
// recorded in the same script.
class ScriptedWindowPrompts : public ScriptedPrompts, public WindowPrompts
{
public:
    using ScriptedPrompts::PrinterChoice;

    void AnswerPrint(bool ok, PrinterChoice choose = {});
    void AnswerPrintSetup(bool ok, PrinterChoice choose = {});
    void ExpectModal();

    bool Print(QPrinter& printer) override;
    bool PrintSetup(QPrinter& printer) override;
    void ShowModal(QDialog& dialog) override;

private:
    bool AnswerPrinter(PromptKind kind, QPrinter& printer);
};

} // namespace tulve
