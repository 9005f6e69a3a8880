#pragma once

#include <chrono>
#include <optional>

#include <QColor>
#include <QFont>
#include <QString>

#include "session/BackgroundStep.h"

namespace tulve {

// The answer to a question that may also be called off.
enum class QuestionAnswer
{
    Yes,
    No,
    Cancel
};

// What a file dialog is asked to show. Filter is in Qt's form, one or more
// "Description (*.ext)" entries joined by ";;". DefaultSuffix is appended to a
// typed name that has none (save dialogs only); an empty Directory leaves the
// dialog where it last was. FileName, when given, is the name the dialog
// offers in its folder.
struct FileDialogRequest
{
    QString Title;
    QString Filter;
    QString DefaultSuffix;
    QString Directory;
    QString FileName;
    bool ConfirmOverwrite = true; // save dialogs: ask before replacing a file

    bool operator==(const FileDialogRequest&) const = default;
};

// Every modal interaction of TULVE with its user that the session and the
// dialogs need. The main window owns one and never opens a dialog or a message
// box by any other way, so the whole program can be driven headless: QtPrompts
// shows the real dialogs, the tests' ScriptedPrompts answers from a script and
// records what was asked. The dialogs that take a printer or one of TULVE's own
// windows belong to the window alone (app/WindowPrompts.h), so that this
// interface, and everything built on it, needs no widget.
//
// Texts are shown as given; the callers hold the designed wordings. Every
// function returns only when the user has answered; an answer of nothing
// (std::nullopt, false) means Cancel or No.
class Prompts
{
public:
    virtual ~Prompts() = default;

    // A simple notice with an OK button ("Incomplete Dataset").
    virtual void Notice(const QString& text) = 0;
    // A question with the caption "Warning", a warning icon and the buttons Yes
    // and No; true for Yes.
    virtual bool Question(const QString& text) = 0;
    // The same with a third button, Cancel, for a question that stands before
    // a command: Esc and closing the box answer Cancel, never No.
    virtual QuestionAnswer QuestionWithCancel(const QString& text) = 0;
    // The message of an error that ended a command (RunGuarded.h).
    virtual void Error(const QString& text) = 0;

    // Returns the chosen path.
    virtual std::optional<QString> OpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> SaveFile(const FileDialogRequest& request) = 0;

    // An input query: a caption, a prompt above an edit box holding `text`.
    // Returns the edited text on OK.
    virtual std::optional<QString> InputQuery(const QString& caption, const QString& prompt,
                                              const QString& text) = 0;

    virtual std::optional<QColor> Colour(const QColor& preset) = 0;
    virtual std::optional<QFont> Font(const QFont& preset) = 0;

    // Starts `step` and returns true once it has finished. A step still
    // running after half a second shows a progress dialog saying `label`,
    // with Cancel, and the window keeps painting but takes no input; Cancel
    // asks the step to stop and returns false at once, the step perhaps still
    // running. This plain form just waits.
    virtual bool AwaitStep(const QString& label, BackgroundStep& step)
    {
        static_cast<void>(label);
        step.Start();
        while (!step.WaitFor(std::chrono::seconds(1))) {
        }
        return true;
    }
};

} // namespace tulve
