#include "app/QtPrompts.h"

#include <memory>

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>

namespace tulve {

namespace {

const QString kNoticeCaption = QStringLiteral("TULVE");
const QString kQuestionCaption = QStringLiteral("Warning");

} // namespace

void QtPrompts::Notice(const QString& text)
{
    QMessageBox::information(m_parent, kNoticeCaption, text, QMessageBox::Ok);
}

bool QtPrompts::Question(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, kQuestionCaption, text,
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtPrompts::Error(const QString& text)
{
    QMessageBox::critical(m_parent, kNoticeCaption, text, QMessageBox::Ok);
}

std::optional<QString> QtPrompts::ChooseFile(const FileDialogRequest& request, bool save)
{
    QFileDialog dialog(m_parent, request.Title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(request.Filter);
    if (save) {
        dialog.setDefaultSuffix(request.DefaultSuffix);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.ConfirmOverwrite);
    }
    if (!request.Directory.isEmpty())
        dialog.setDirectory(request.Directory);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtPrompts::OpenFile(const FileDialogRequest& request)
{
    return ChooseFile(request, false);
}

std::optional<QString> QtPrompts::SaveFile(const FileDialogRequest& request)
{
    return ChooseFile(request, true);
}

std::optional<QString> QtPrompts::InputQuery(const QString& caption, const QString& prompt,
                                             const QString& text)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(m_parent, caption, prompt, QLineEdit::Normal, text, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

std::optional<QColor> QtPrompts::Colour(const QColor& preset)
{
    const QColor colour = QColorDialog::getColor(preset, m_parent);
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

std::optional<QFont> QtPrompts::Font(const QFont& preset)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, preset, m_parent);
    if (!ok)
        return std::nullopt;
    return font;
}

bool QtPrompts::Print(QPrinter& printer)
{
    QPrintDialog dialog(&printer, m_parent);
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrompts::PrintSetup(QPrinter& printer)
{
    // Qt has no separate printer set-up dialog: the print dialog without its
    // page-range and copy choices chooses the printer, its paper and its
    // orientation, which is what set-up is for. Print to file stays among the
    // printers: without it the dialog lists none on a machine without one,
    // and accepting it drops the PDF file that was chosen before.
    QPrintDialog dialog(&printer, m_parent);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintToFile);
    return dialog.exec() == QDialog::Accepted;
}

void QtPrompts::ShowModal(QDialog& dialog)
{
    dialog.exec();
}

bool QtPrompts::AwaitStep(const QString& label, BackgroundStep& step)
{
    // A step that ends within half a second shows nothing, as a quick
    // command should; until the dialog is up the window takes no input, so
    // nothing else can start meanwhile.
    constexpr qint64 kQuietMs = 500;
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProgressDialog> progress;
    step.Start();
    while (!step.WaitFor(std::chrono::milliseconds(20))) {
        if (!progress && clock.elapsed() >= kQuietMs) {
            // No known end: the steps cannot tell how far they are.
            progress =
                std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0, 0, m_parent);
            progress->setWindowTitle(QStringLiteral("TULVE"));
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setMinimumDuration(0);
            progress->setAutoClose(false);
            progress->setAutoReset(false);
            progress->show();
        }
        if (progress && progress->wasCanceled()) {
            step.Cancel();
            return false;
        }
        QCoreApplication::processEvents(progress ? QEventLoop::AllEvents
                                                 : QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

} // namespace tulve
