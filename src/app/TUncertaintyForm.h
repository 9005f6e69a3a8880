#pragma once

#include <memory>
#include <vector>

#include <QDialog>

#include "chart/StatementDocument.h"
#include "session/UncertaintyUnits.h"

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;

namespace tulve {
class WindowPrompts;
class UncertaintyChartView;
class UncertaintySession;
class UncertaintyTableModel;
struct RunRecord;
} // namespace tulve

// The modeless "Uncertainty Statement" window of Tools > "Uncertainty
// Statement...": the statement of the last Run as a table, a bar chart of U′
// per level with its confidence interval as whiskers, a panel with the rest of
// the statement (design, means, bootstrap, warnings), a log-scale switch, the
// bootstrap's settings (0 resamples: no robust intervals; any seed from 0 to
// 2^64 - 1), a unit remembered per project file (the expanded uncertainty
// is then also given in it) and a target U′, the sentences to quote with the
// fitness for purpose and their Copy button, progress and Cancel, Copy and Save as CSV, and Print
// (also Ctrl+P), Save as PDF and Save Chart (PNG or SVG). Print and the PDF show the design, the
// table, what to quote, the bar chart and the warnings on portrait pages; a PDF, also one printed
// to a file, is made in memory and written as every save is.
//
// Each statement it shows makes the window large enough for every column and
// row of the table and the whole panel, without scrolling, until the window
// is sized otherwise.
//
// It builds, connects and delegates: the statement and the bootstrap are the
// UncertaintySession's, which the window owns; every dialog goes through the
// `prompts` it is given, which must outlive it. The controls are public for
// the tests.
class TUncertaintyForm : public QDialog
{
    Q_OBJECT

public:
    explicit TUncertaintyForm(tulve::WindowPrompts& prompts, QWidget* parent = nullptr);
    ~TUncertaintyForm() override;

    // Shows the statement of `run`; null says that a Run comes first.
    void ShowRun(const tulve::RunRecord* run);
    tulve::UncertaintySession& Session() { return *m_session; }
    // The folder the save dialogs start in.
    void SetResultsFolder(const QString& folder) { m_resultsFolder = folder; }
    // The printer Print uses (the main window's, so that Print Setup's choice
    // holds here too); it must outlive the window. Without one the window
    // makes its own.
    void SetPrinter(QPrinter* printer) { m_printer = printer; }
    // The project file the run belongs to, whose unit the window remembers
    // (UncertaintyUnits); empty for an unnamed project. Shows its unit.
    void SetProjectFile(const QString& path);

    QLabel* MessageLabel = nullptr;
    QTableView* StatementTable = nullptr;
    tulve::UncertaintyTableModel* StatementCells = nullptr;
    tulve::UncertaintyChartView* ChartView = nullptr;
    QCheckBox* LogScaleCheckBox = nullptr;
    QSpinBox* ResamplesEdit = nullptr;
    QLineEdit* SeedEdit = nullptr;
    QLineEdit* UnitEdit = nullptr;
    QDoubleSpinBox* TargetEdit = nullptr; // 0: no target
    QGroupBox* QuotePanel = nullptr;
    QLabel* SentenceLabel = nullptr;
    QPushButton* CopySentenceButton = nullptr;
    QGroupBox* FactsPanel = nullptr;
    QLabel* FactsLabel = nullptr;
    QPushButton* BootstrapButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* CopyButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* SavePdfButton = nullptr;
    QPushButton* SaveChartButton = nullptr;
    QPushButton* CloseButton = nullptr;

public Q_SLOTS:
    void LogScaleCheckBoxClick();
    void BootstrapButtonClick();
    void CancelButtonClick();
    void CopyButtonClick();
    void SaveButtonClick();
    void PrintButtonClick();
    void SavePdfButtonClick();
    void SaveChartButtonClick();
    void UnitEditFinished();
    void TargetEditChanged();
    void CopySentenceButtonClick();

private:
    void Apply();
    // Hands the resamples and the seed to the session; false, changing
    // nothing, when the seed is not a whole number from 0 to 2^64 - 1.
    bool ApplySettings();
    // Hands the unit and the target to the session.
    void ApplyUnitAndTarget();
    // What the printed statement holds: the shown statement and what to quote.
    std::vector<tulve::StatementDocumentPart> DocumentParts() const;
    void FitToStatement();
    void ApplyProgress(long long done, long long total);

    tulve::WindowPrompts& m_prompts;
    tulve::UncertaintySession* m_session = nullptr;
    QString m_resultsFolder;
    QPrinter* m_printer = nullptr;
    tulve::UncertaintyUnits m_units;
    QString m_projectFile;
    std::unique_ptr<QPrinter> m_ownPrinter;
    // The size the window last gave itself for its statement; once the user
    // (or the window manager) sizes it otherwise, it keeps their size.
    QSize m_fittedSize;
    bool m_userSized = false;
};
