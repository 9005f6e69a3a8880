#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;

namespace tulve {
class Prompts;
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
// 2^64 - 1), progress and Cancel, and Copy and Save as CSV.
//
// The first statement it shows on each scale makes the window large enough
// for every column of the table and the whole panel, without scrolling.
//
// It builds, connects and delegates: the statement and the bootstrap are the
// UncertaintySession's, which the window owns; every dialog goes through the
// `prompts` it is given, which must outlive it. The controls are public for
// the tests.
class TUncertaintyForm : public QDialog
{
    Q_OBJECT

public:
    explicit TUncertaintyForm(tulve::Prompts& prompts, QWidget* parent = nullptr);
    ~TUncertaintyForm() override;

    // Shows the statement of `run`; null says that a Run comes first.
    void ShowRun(const tulve::RunRecord* run);
    tulve::UncertaintySession& Session() { return *m_session; }
    // The folder the save dialog starts in.
    void SetResultsFolder(const QString& folder) { m_resultsFolder = folder; }

    QLabel* MessageLabel = nullptr;
    QTableView* StatementTable = nullptr;
    tulve::UncertaintyTableModel* StatementCells = nullptr;
    tulve::UncertaintyChartView* ChartView = nullptr;
    QCheckBox* LogScaleCheckBox = nullptr;
    QSpinBox* ResamplesEdit = nullptr;
    QLineEdit* SeedEdit = nullptr;
    QGroupBox* FactsPanel = nullptr;
    QLabel* FactsLabel = nullptr;
    QPushButton* BootstrapButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* CopyButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* CloseButton = nullptr;

public Q_SLOTS:
    void LogScaleCheckBoxClick();
    void BootstrapButtonClick();
    void CancelButtonClick();
    void CopyButtonClick();
    void SaveButtonClick();

private:
    void Apply();
    // Hands the resamples and the seed to the session; false, changing
    // nothing, when the seed is not a whole number from 0 to 2^64 - 1.
    bool ApplySettings();
    void FitToStatement();
    void ApplyProgress(long long done, long long total);

    tulve::Prompts& m_prompts;
    tulve::UncertaintySession* m_session = nullptr;
    QString m_resultsFolder;
    // Per scale (values, ln x): whether its first statement has sized the window.
    bool m_fitted[2] = {false, false};
};
