#include "app/QtPrompts.h"

#include <memory>
#include <string>

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>

#include "files/WriteTarget.h"

namespace tulve {

namespace {

const QString kNoticeCaption = QStringLiteral("TULVE");
const QString kQuestionCaption = QStringLiteral("Warning");

// Qt's print dialog, on OK with "Print to File (PDF)" chosen, opens the file
// to see whether it can be written: on a named pipe that open waits for a
// reader for ever. The dialog's own check runs only once the file is known to
// be no pipe, device or folder; otherwise the dialog says why and stays open
// for another name. Left as Qt made it where its parts are not found.
void GuardPrintToFile(QPrintDialog& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (buttons == nullptr || fileName == nullptr ||
        dialog.metaObject()->indexOfSlot("_q_checkFields()") < 0 ||
        !QObject::disconnect(buttons, SIGNAL(accepted()), &dialog, SLOT(_q_checkFields())))
        return;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, fileName] {
        if (fileName->isEnabled()) {
            const QString path = fileName->text();
            const Expected<WriteTarget> target =
                path.isEmpty() ? Expected<WriteTarget>(WriteTarget{})
                               : ResolveWriteTarget(QFile::encodeName(path).toStdString());
            if (!target) {
                QMessageBox::warning(&dialog, dialog.windowTitle(),
                                     QStringLiteral("Cannot print to \"%1\": %2.\nPlease choose "
                                                    "a different file name.")
                                         .arg(path, QString::fromStdString(target.error().Reason)));
                return;
            }
        }
        QMetaObject::invokeMethod(&dialog, "_q_checkFields");
    });
}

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

QuestionAnswer QtPrompts::QuestionWithCancel(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, kQuestionCaption, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Closing the box by its frame answers the escape button as well.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return QuestionAnswer::Yes;
    case QMessageBox::No:
        return QuestionAnswer::No;
    default:
        return QuestionAnswer::Cancel;
    }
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
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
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
    GuardPrintToFile(dialog);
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
    GuardPrintToFile(dialog);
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
