#pragma once

#include <deque>
#include <functional>
#include <optional>

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include "session/Prompts.h"

class QPrinter;

namespace tulve {

enum class PromptKind
{
    Notice,
    Question,
    Error,
    OpenFile,
    SaveFile,
    InputQuery,
    Colour,
    Font,
    Print,
    PrintSetup,
    Modal,
    Progress
};

// One prompt as the window asked it. Text is the message, the question or the
// input query's edit text; Caption the input query's caption or the modal
// dialog's title; Dialog the modal dialog's object name; Printer the printer
// a print or printer set-up dialog was given.
struct AskedPrompt
{
    explicit AskedPrompt(PromptKind kind, QString text = {}) : Kind(kind), Text(std::move(text)) {}

    PromptKind Kind;
    QString Text;
    QString Caption;
    QString Prompt;
    FileDialogRequest File;
    QColor Colour;
    QFont Font;
    QString Dialog;
    const QPrinter* Printer = nullptr;
    bool Cancellable = false; // a question that offers Cancel beside Yes and No
};

// The prompts of the session and window tests: each prompt takes the next
// scripted answer, which must be of its kind, and is recorded. A prompt that finds no answer of
// its kind is an unexpected prompt: it is answered No / Cancel, reported at
// once as a warning and kept in Problems(), which every test checks when it
// ends, together with answers that were scripted but never asked for.
// No prompt ever opens a window. The window's own prompts (print dialogs, modal
// dialogs) are added by ScriptedWindowPrompts in tests/app, which alone needs
// Qt Widgets.
class ScriptedPrompts : public virtual Prompts
{
public:
    ScriptedPrompts() = default;

    void ExpectNotice();
    void ExpectError();
    void AnswerQuestion(bool yes);
    // Cancel (or Esc) for a question that offers it; any other question
    // taking this answer is a mismatch of the script.
    void CancelQuestion();
    void AnswerOpenFile(std::optional<QString> path);
    void AnswerSaveFile(std::optional<QString> path);
    void AnswerInputQuery(std::optional<QString> text);
    void AnswerColour(std::optional<QColor> colour);
    void AnswerFont(std::optional<QFont> font);
    // The user presses Cancel on the progress of the next step, before it
    // does any of its work. Steps without such an answer run to their end
    // and are not prompts: they are only listed in Steps().
    void CancelStep();

    const QList<AskedPrompt>& Asked() const { return m_asked; }
    // The last prompt asked; a test that expected one checks Asked() is not empty.
    const AskedPrompt& Last() const { return m_asked.constLast(); }
    void ClearAsked() { m_asked.clear(); }
    // The labels of every step awaited, cancelled or not.
    const QStringList& Steps() const { return m_steps; }

    // Unexpected prompts and unused answers, one line each; empty when the
    // script and the window agreed.
    QStringList Problems() const;

    void Notice(const QString& text) override;
    bool Question(const QString& text) override;
    QuestionAnswer QuestionWithCancel(const QString& text) override;
    void Error(const QString& text) override;
    std::optional<QString> OpenFile(const FileDialogRequest& request) override;
    std::optional<QString> SaveFile(const FileDialogRequest& request) override;
    std::optional<QString> InputQuery(const QString& caption, const QString& prompt,
                                      const QString& text) override;
    std::optional<QColor> Colour(const QColor& preset) override;
    std::optional<QFont> Font(const QFont& preset) override;
    bool AwaitStep(const QString& label, BackgroundStep& step) override;

protected:
    // `choose` stands for what the user sets in a print dialog (a printer, a
    // PDF file, the paper); it runs on the dialog's printer before OK.
    using PrinterChoice = std::function<void(QPrinter&)>;

    struct Answer
    {
        explicit Answer(PromptKind kind, bool accept = true, QString text = {})
            : Kind(kind), Accept(accept), Text(std::move(text))
        {}

        PromptKind Kind;
        bool Accept;
        bool Cancel = false;
        QString Text;
        QColor Colour;
        QFont Font;
        PrinterChoice ChoosePrinter;
    };

    void Script(Answer answer) { m_script.push_back(std::move(answer)); }
    // Records the prompt and takes the next answer; nothing if it is not of
    // this kind (that answer then stays for the prompt it was meant for).
    std::optional<Answer> Take(AskedPrompt asked);

private:
    std::deque<Answer> m_script;
    QList<AskedPrompt> m_asked;
    QStringList m_unexpected;
    QStringList m_steps;
};

// A readable name for messages about prompts.
QString PromptKindName(PromptKind kind);

} // namespace tulve
