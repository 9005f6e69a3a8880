#pragma once

#include <QPointer>
#include <QWidget>

#include "app/WindowPrompts.h"

namespace tulve {

// The prompts of the running program: Qt's message boxes and standard dialogs,
// each modal to the parent window. Notices and errors carry the caption
// "TULVE", questions the caption "Warning". The parent is not owned and may go
// away first; the dialogs then open without one.
class QtPrompts : public WindowPrompts
{
public:
    explicit QtPrompts(QWidget* parent = nullptr) : m_parent(parent) {}

    void SetParent(QWidget* parent) { m_parent = parent; }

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
    bool Print(QPrinter& printer) override;
    bool PrintSetup(QPrinter& printer) override;
    void ShowModal(QDialog& dialog) override;
    bool AwaitStep(const QString& label, BackgroundStep& step) override;

private:
    std::optional<QString> ChooseFile(const FileDialogRequest& request, bool save);

    QPointer<QWidget> m_parent;
};

} // namespace tulve
