/*
 * Plays the user for a test, from a queue of answers filled before the code under test runs. The
 * scripting methods append an answer; each prompt describes itself in an AskedPrompt and passes it
 * to Take, which records it and removes the front answer only when the kinds agree. Without a
 * matching answer the prompt falls back to a refusal and leaves a line for Problems(). AwaitStep
 * looks at the queue before it calls Take, because a step that nobody scripted is no problem.
 */
#include "ScriptedPrompts.h"

#include <QtGlobal>

namespace tulve {

QString PromptKindName(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Notice:
        return QStringLiteral("notice");
    case PromptKind::Question:
        return QStringLiteral("question");
    case PromptKind::Error:
        return QStringLiteral("error");
    case PromptKind::Progress:
        return QStringLiteral("progress");
    case PromptKind::OpenFile:
        return QStringLiteral("open file dialog");
    case PromptKind::SaveFile:
        return QStringLiteral("save file dialog");
    case PromptKind::InputQuery:
        return QStringLiteral("input query");
    case PromptKind::Colour:
        return QStringLiteral("colour dialog");
    case PromptKind::Font:
        return QStringLiteral("font dialog");
    case PromptKind::Print:
        return QStringLiteral("print dialog");
    case PromptKind::PrintSetup:
        return QStringLiteral("printer set-up dialog");
    case PromptKind::Modal:
        return QStringLiteral("modal dialog");
    }
    // Reached only for a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new kind lacks its case.
    return QStringLiteral("prompt");
}

void ScriptedPrompts::ExpectNotice()
{
    Script(Answer(PromptKind::Notice));
}

void ScriptedPrompts::ExpectError()
{
    Script(Answer(PromptKind::Error));
}

void ScriptedPrompts::AnswerQuestion(bool yes)
{
    Script(Answer(PromptKind::Question, yes));
}

void ScriptedPrompts::CancelQuestion()
{
    // Take matches on the kind alone, so this answer also reaches a question without Cancel;
    // Question() then reports it.
    Answer answer(PromptKind::Question, false);
    answer.Cancel = true;
    Script(std::move(answer));
}

void ScriptedPrompts::AnswerOpenFile(std::optional<QString> path)
{
    // No path means the dialog was dismissed. A path that is present but empty still counts as
    // accepted and comes back as an empty string.
    Script(Answer(PromptKind::OpenFile, path.has_value(), path.value_or(QString())));
}

void ScriptedPrompts::AnswerSaveFile(std::optional<QString> path)
{
    Script(Answer(PromptKind::SaveFile, path.has_value(), path.value_or(QString())));
}

void ScriptedPrompts::AnswerInputQuery(std::optional<QString> text)
{
    Script(Answer(PromptKind::InputQuery, text.has_value(), text.value_or(QString())));
}

void ScriptedPrompts::AnswerColour(std::optional<QColor> colour)
{
    Answer answer(PromptKind::Colour, colour.has_value());
    // The default colour is only a filler: Colour() looks at Accept first and returns nothing for
    // a dismissed dialog.
    answer.Colour = colour.value_or(QColor());
    Script(std::move(answer));
}

void ScriptedPrompts::AnswerFont(std::optional<QFont> font)
{
    Answer answer(PromptKind::Font, font.has_value());
    answer.Font = font.value_or(QFont());
    Script(std::move(answer));
}

void ScriptedPrompts::CancelStep()
{
    Script(Answer(PromptKind::Progress, false));
}

bool ScriptedPrompts::AwaitStep(const QString& label, BackgroundStep& step)
{
    // Noted before the script is consulted, so that cancelled steps are listed too.
    m_steps << label;
    // Only an answer at the very front cancels the step. If a question is scripted next, the step
    // runs normally and the question's answer stays in the queue.
    if (m_script.empty() || m_script.front().Kind != PromptKind::Progress)
        return Prompts::AwaitStep(label, step);
    Take(AskedPrompt(PromptKind::Progress, label));
    // The cancel request is in place before Start, so the step begins already cancelled; in the
    // other order it could do some work first.
    step.Cancel();
    step.Start();
    return false;
}

QStringList ScriptedPrompts::Problems() const
{
    // Works on a copy and leaves the script as it is, so it can be called repeatedly. One wrong
    // turn may give several lines: with an error and a question scripted, a window that asks only
    // the question yields one unexpected prompt and two answers never asked.
    QStringList problems = m_unexpected;
    for (const Answer& answer : m_script)
        problems << QStringLiteral("scripted %1 was never asked").arg(PromptKindName(answer.Kind));
    return problems;
}

std::optional<ScriptedPrompts::Answer> ScriptedPrompts::Take(AskedPrompt asked)
{
    const PromptKind kind = asked.Kind;
    // The prompt is recorded even when no answer fits. It is moved away here, so the message below
    // takes its wording from the stored entry.
    m_asked.push_back(std::move(asked));
    if (m_script.empty() || m_script.front().Kind != kind) {
        const AskedPrompt& last = m_asked.constLast();
        QString problem = QStringLiteral("unexpected %1").arg(PromptKindName(kind));
        // The first of these that is not empty identifies the prompt: a file dialog has neither
        // text nor caption here and is named by its title.
        const QString detail = !last.Text.isEmpty()      ? last.Text
                               : !last.Caption.isEmpty() ? last.Caption
                                                         : last.File.Title;
        if (!detail.isEmpty())
            problem += QStringLiteral(": \"%1\"").arg(detail);
        if (!m_script.empty())
            problem += QStringLiteral(" (the script expected a %1)")
                           .arg(PromptKindName(m_script.front().Kind));
        m_unexpected << problem;
        qWarning("ScriptedPrompts: %s", qPrintable(problem));
        return std::nullopt;
    }
    Answer answer = std::move(m_script.front());
    m_script.pop_front();
    return answer;
}

void ScriptedPrompts::Notice(const QString& text)
{
    Take(AskedPrompt(PromptKind::Notice, text));
}

bool ScriptedPrompts::Question(const QString& text)
{
    const std::optional<Answer> answer = Take(AskedPrompt(PromptKind::Question, text));
    if (answer && answer->Cancel) {
        m_unexpected
            << QStringLiteral("Cancel scripted for the question \"%1\", which has none").arg(text);
        return false;
    }
    // A missing answer counts as No.
    return answer && answer->Accept;
}

QuestionAnswer ScriptedPrompts::QuestionWithCancel(const QString& text)
{
    AskedPrompt asked(PromptKind::Question, text);
    asked.Cancellable = true;
    const std::optional<Answer> answer = Take(std::move(asked));
    // Unscripted, the question is called off: nothing is lost that way.
    if (!answer || answer->Cancel)
        return QuestionAnswer::Cancel;
    return answer->Accept ? QuestionAnswer::Yes : QuestionAnswer::No;
}

void ScriptedPrompts::Error(const QString& text)
{
    Take(AskedPrompt(PromptKind::Error, text));
}

std::optional<QString> ScriptedPrompts::OpenFile(const FileDialogRequest& request)
{
    AskedPrompt asked(PromptKind::OpenFile);
    asked.File = request;
    const std::optional<Answer> answer = Take(std::move(asked));
    if (!answer || !answer->Accept)
        return std::nullopt;
    return answer->Text;
}

std::optional<QString> ScriptedPrompts::SaveFile(const FileDialogRequest& request)
{
    AskedPrompt asked(PromptKind::SaveFile);
    asked.File = request;
    const std::optional<Answer> answer = Take(std::move(asked));
    if (!answer || !answer->Accept)
        return std::nullopt;
    return answer->Text;
}

std::optional<QString> ScriptedPrompts::InputQuery(const QString& caption, const QString& prompt,
                                                   const QString& text)
{
    // Text carries the preset edit text on the way in; the text returned below is the one the
    // script typed.
    AskedPrompt asked(PromptKind::InputQuery, text);
    asked.Caption = caption;
    asked.Prompt = prompt;
    const std::optional<Answer> answer = Take(std::move(asked));
    if (!answer || !answer->Accept)
        return std::nullopt;
    return answer->Text;
}

std::optional<QColor> ScriptedPrompts::Colour(const QColor& preset)
{
    AskedPrompt asked(PromptKind::Colour);
    asked.Colour = preset;
    const std::optional<Answer> answer = Take(std::move(asked));
    if (!answer || !answer->Accept)
        return std::nullopt;
    return answer->Colour;
}

std::optional<QFont> ScriptedPrompts::Font(const QFont& preset)
{
    AskedPrompt asked(PromptKind::Font);
    asked.Font = preset;
    const std::optional<Answer> answer = Take(std::move(asked));
    if (!answer || !answer->Accept)
        return std::nullopt;
    return answer->Font;
}

} // namespace tulve
