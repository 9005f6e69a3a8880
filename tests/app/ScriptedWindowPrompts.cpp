/*
 * Serves a window's print, print set-up and modal prompts from a script that the test fills
 * beforehand. The Answer and Expect methods add entries through Script; the overrides describe the
 * prompt they stand for in an AskedPrompt and pass it to Take. No real dialog is opened here.
 */
#include "ScriptedWindowPrompts.h"

#include <QDialog>

namespace tulve {

void ScriptedWindowPrompts::AnswerPrint(bool ok, PrinterChoice choose)
{
    Answer answer(PromptKind::Print, ok);
    answer.ChoosePrinter = std::move(choose);
    Script(std::move(answer));
}

void ScriptedWindowPrompts::AnswerPrintSetup(bool ok, PrinterChoice choose)
{
    Answer answer(PromptKind::PrintSetup, ok);
    answer.ChoosePrinter = std::move(choose);
    Script(std::move(answer));
}

void ScriptedWindowPrompts::ExpectModal()
{
    Script(Answer(PromptKind::Modal));
}

// A missing answer counts as a cancel, and the scripted printer choice is applied only once the
// prompt is accepted.
bool ScriptedWindowPrompts::AnswerPrinter(PromptKind kind, QPrinter& printer)
{
    AskedPrompt asked(kind);
    asked.Printer = &printer;
    const std::optional<Answer> answer = Take(std::move(asked));
    if (!answer || !answer->Accept)
        return false;
    if (answer->ChoosePrinter)
        answer->ChoosePrinter(printer);
    return true;
}

bool ScriptedWindowPrompts::Print(QPrinter& printer)
{
    return AnswerPrinter(PromptKind::Print, printer);
}

bool ScriptedWindowPrompts::PrintSetup(QPrinter& printer)
{
    return AnswerPrinter(PromptKind::PrintSetup, printer);
}

void ScriptedWindowPrompts::ShowModal(QDialog& dialog)
{
    AskedPrompt asked(PromptKind::Modal);
    asked.Caption = dialog.windowTitle();
    asked.Dialog = dialog.objectName();
    Take(std::move(asked));
}

} // namespace tulve
