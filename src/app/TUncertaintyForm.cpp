#include "app/TUncertaintyForm.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "analysis/RobustBootstrap.h"
#include "app/UncertaintyChartView.h"
#include "files/AtomicFileWrite.h"
#include "session/Prompts.h"
#include "session/RunGuarded.h"
#include "chart/UncertaintyBars.h"
#include "session/UncertaintySession.h"
#include "session/UncertaintyTableModel.h"

using tulve::UncertaintySession;

TUncertaintyForm::TUncertaintyForm(tulve::Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("UncertaintyForm"));
    setWindowTitle(QStringLiteral("Uncertainty Statement"));
    setModal(false);
    m_session = new UncertaintySession(this);

    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setWordWrap(true);

    StatementCells = new tulve::UncertaintyTableModel(this);
    StatementTable = new QTableView(this);
    StatementTable->setObjectName(QStringLiteral("StatementTable"));
    StatementTable->setModel(StatementCells);
    StatementTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StatementTable->verticalHeader()->hide();

    ChartView = new tulve::UncertaintyChartView(this);
    ChartView->setObjectName(QStringLiteral("ChartView"));

    LogScaleCheckBox = new QCheckBox(QStringLiteral("&Log scale (F_U)"), this);
    LogScaleCheckBox->setObjectName(QStringLiteral("LogScaleCheckBox"));
    ResamplesEdit = new QSpinBox(this);
    ResamplesEdit->setObjectName(QStringLiteral("ResamplesEdit"));
    ResamplesEdit->setRange(1, 10'000'000);
    ResamplesEdit->setValue(tulve::kDefaultBootstrapResamples);
    SeedEdit = new QSpinBox(this);
    SeedEdit->setObjectName(QStringLiteral("SeedEdit"));
    SeedEdit->setRange(0, 2'147'483'647);
    SeedEdit->setValue(static_cast<int>(tulve::kDefaultBootstrapSeed));
    BootstrapButton = new QPushButton(QStringLiteral("&Bootstrap"), this);
    BootstrapButton->setObjectName(QStringLiteral("BootstrapButton"));
    CancelButton = new QPushButton(QStringLiteral("C&ancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    CopyButton = new QPushButton(QStringLiteral("&Copy"), this);
    CopyButton->setObjectName(QStringLiteral("CopyButton"));
    SaveButton = new QPushButton(QStringLiteral("&Save as CSV..."), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    CloseButton = new QPushButton(QStringLiteral("Cl&ose"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    for (QPushButton* button : {BootstrapButton, CancelButton, CopyButton, SaveButton, CloseButton})
        button->setAutoDefault(false);

    auto* settings = new QHBoxLayout;
    settings->addWidget(LogScaleCheckBox);
    settings->addStretch();
    settings->addWidget(new QLabel(QStringLiteral("Resamples:"), this));
    settings->addWidget(ResamplesEdit);
    settings->addWidget(new QLabel(QStringLiteral("Seed:"), this));
    settings->addWidget(SeedEdit);
    settings->addWidget(BootstrapButton);
    auto* progress = new QHBoxLayout;
    progress->addWidget(ProgressBar, 1);
    progress->addWidget(CancelButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CopyButton);
    buttons->addWidget(SaveButton);
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(settings);
    layout->addWidget(MessageLabel);
    layout->addWidget(StatementTable, 3);
    layout->addWidget(ChartView, 2);
    layout->addLayout(progress);
    layout->addLayout(buttons);
    resize(980, 640);

    auto guard = [this](void (TUncertaintyForm::*handler)()) {
        return [this, handler] {
            tulve::RunGuarded(m_prompts, [this, handler] { (this->*handler)(); });
        };
    };
    connect(LogScaleCheckBox, &QCheckBox::clicked, this,
            guard(&TUncertaintyForm::LogScaleCheckBoxClick));
    connect(BootstrapButton, &QPushButton::clicked, this,
            guard(&TUncertaintyForm::BootstrapButtonClick));
    connect(CancelButton, &QPushButton::clicked, this, guard(&TUncertaintyForm::CancelButtonClick));
    connect(CopyButton, &QPushButton::clicked, this, guard(&TUncertaintyForm::CopyButtonClick));
    connect(SaveButton, &QPushButton::clicked, this, guard(&TUncertaintyForm::SaveButtonClick));
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_session, &UncertaintySession::StatementChanged, this, &TUncertaintyForm::Apply);
    connect(m_session, &UncertaintySession::BootstrapProgress, this,
            &TUncertaintyForm::ApplyProgress);
    Apply();
}

TUncertaintyForm::~TUncertaintyForm() = default;

void TUncertaintyForm::ShowRun(const tulve::RunRecord* run)
{
    m_session->SetResamples(ResamplesEdit->value());
    m_session->SetSeed(static_cast<std::uint64_t>(SeedEdit->value()));
    m_session->SetRun(run);
    Apply();
}

void TUncertaintyForm::Apply()
{
    const tulve::UncertaintyStatement* statement = m_session->Statement();
    StatementCells->SetStatement(statement);
    StatementTable->resizeColumnsToContents();
    ChartView->SetBars(statement ? tulve::UncertaintyBars(*statement)
                                 : std::vector<tulve::UncertaintyBar>{},
                       m_session->LogScale());
    MessageLabel->setText(m_session->Message());
    const bool running = m_session->State() == UncertaintySession::BootstrapState::Running;
    CancelButton->setEnabled(running);
    BootstrapButton->setEnabled(statement != nullptr && !running);
    CopyButton->setEnabled(statement != nullptr);
    SaveButton->setEnabled(statement != nullptr);
    LogScaleCheckBox->setEnabled(m_session->HasRun());
    if (m_session->State() == UncertaintySession::BootstrapState::Done)
        ProgressBar->setValue(ProgressBar->maximum());
    else if (!running)
        ProgressBar->reset();
}

void TUncertaintyForm::ApplyProgress(long long done, long long total)
{
    // The bar counts in thousandths, so that any number of resamples fits an int.
    ProgressBar->setRange(0, 1000);
    ProgressBar->setValue(total > 0 ? static_cast<int>(1000 * done / total) : 0);
}

void TUncertaintyForm::LogScaleCheckBoxClick()
{
    m_session->SetResamples(ResamplesEdit->value());
    m_session->SetSeed(static_cast<std::uint64_t>(SeedEdit->value()));
    m_session->SetLogScale(LogScaleCheckBox->isChecked());
}

void TUncertaintyForm::BootstrapButtonClick()
{
    m_session->SetResamples(ResamplesEdit->value());
    m_session->SetSeed(static_cast<std::uint64_t>(SeedEdit->value()));
    m_session->StartBootstrap();
}

void TUncertaintyForm::CancelButtonClick()
{
    m_session->CancelBootstrap();
}

void TUncertaintyForm::CopyButtonClick()
{
    QGuiApplication::clipboard()->setText(m_session->TableText());
}

void TUncertaintyForm::SaveButtonClick()
{
    const QString csv = m_session->CsvText();
    if (csv.isEmpty())
        return;
    tulve::FileDialogRequest request;
    request.Title = QStringLiteral("Save Uncertainty Statement");
    request.Filter = QStringLiteral("CSV files (*.csv)");
    request.DefaultSuffix = QStringLiteral("csv");
    request.Directory = m_resultsFolder;
    request.FileName = QStringLiteral("Statement.csv");
    const std::optional<QString> path = m_prompts.SaveFile(request);
    if (!path)
        return;
    // Written as projects and results are: a failed save keeps the old file, a
    // link stays a link and a named pipe or device in the file's place is refused.
    const QByteArray bytes = csv.toUtf8();
    const std::optional<std::string> failed = tulve::ReplaceFileAtomically(
        std::filesystem::path(path->toStdU16String()),
        [&bytes](std::ostream& out) { out.write(bytes.constData(), bytes.size()); });
    if (failed)
        throw std::runtime_error(
            ("Cannot write the statement to \"" + *path + "\": " + QString::fromStdString(*failed))
                .toStdString());
}
