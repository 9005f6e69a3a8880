/*
 * Shows the uncertainty statement of a run as a table, sentences to quote, facts and a bar chart,
 * and lets the user bootstrap, copy, save and print it. The UncertaintySession holds the run, the
 * statement and the settings; the widgets only mirror it. Handlers push the edit boxes' values
 * into the session, its StatementChanged signal leads to Apply, and Apply redraws everything from
 * the session. Resamples and seed reach the session only through ApplySettings, unit and target
 * only through ApplyUnitAndTarget. Button handlers run under RunGuarded, so they report failure by
 * throwing.
 */
#include "app/TUncertaintyForm.h"

#include <optional>
#include <stdexcept>
#include <string>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "analysis/RobustBootstrap.h"
#include "app/Printing.h"
#include "app/UncertaintyChartView.h"
#include "app/WindowPrompts.h"
#include "chart/UncertaintyBars.h"
#include "chart/UncertaintyFacts.h"
#include "session/RunGuarded.h"
#include "session/UncertaintySession.h"
#include "session/UncertaintyTableModel.h"

using tulve::UncertaintySession;

TUncertaintyForm::TUncertaintyForm(tulve::WindowPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("UncertaintyForm"));
    setWindowTitle(QStringLiteral("Uncertainty Statement"));
    // Modeless, so the main window stays usable and a new run can arrive through ShowRun while
    // this window is open.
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
    StatementTable->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    ChartView = new tulve::UncertaintyChartView(this);
    ChartView->setObjectName(QStringLiteral("ChartView"));

    LogScaleCheckBox = new QCheckBox(QStringLiteral("&Log scale (F_U)"), this);
    LogScaleCheckBox->setObjectName(QStringLiteral("LogScaleCheckBox"));
    ResamplesEdit = new QSpinBox(this);
    ResamplesEdit->setObjectName(QStringLiteral("ResamplesEdit"));
    ResamplesEdit->setRange(0, 10'000'000);
    ResamplesEdit->setValue(tulve::kDefaultBootstrapResamples);
    ResamplesEdit->setToolTip(
        QStringLiteral("Bootstrap resamples of whole sites; 0 gives no robust intervals"));
    // A spin box stops at 2^31 - 1; tulve-cli's seeds go to 2^64 - 1.
    SeedEdit = new QLineEdit(QString::number(tulve::kDefaultBootstrapSeed), this);
    SeedEdit->setObjectName(QStringLiteral("SeedEdit"));
    // The pattern limits the length, not the value: 99999999999999999999 has 20 digits and passes,
    // yet exceeds 2^64 - 1. ApplySettings catches that when it converts the text.
    SeedEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,20}")), this));
    SeedEdit->setToolTip(QStringLiteral("Seed of the bootstrap: 0 to 18446744073709551615"));
    SeedEdit->setFixedWidth(
        SeedEdit->fontMetrics().horizontalAdvance(QStringLiteral("18446744073709551615")) + 16);
    UnitEdit = new QLineEdit(this);
    UnitEdit->setObjectName(QStringLiteral("UnitEdit"));
    UnitEdit->setMaxLength(tulve::UncertaintyUnits::kMaxLength);
    UnitEdit->setPlaceholderText(QStringLiteral("e.g. mg/kg"));
    UnitEdit->setToolTip(QStringLiteral(
        "The unit of the values; remembered for this project file in your settings, never "
        "written into it"));
    UnitEdit->setFixedWidth(UnitEdit->fontMetrics().horizontalAdvance(QStringLiteral("mg/kg dry")) +
                            24);
    TargetEdit = new QDoubleSpinBox(this);
    TargetEdit->setObjectName(QStringLiteral("TargetEdit"));
    TargetEdit->setRange(0, 1000);
    TargetEdit->setDecimals(1);
    TargetEdit->setSuffix(QStringLiteral(" %"));
    // A spin box shows its special text at its minimum, so the minimum has to stay 0, the value
    // that ApplyUnitAndTarget turns into no target. With one decimal the smallest real target is
    // 0.1 %.
    TargetEdit->setSpecialValueText(QStringLiteral("none"));
    TargetEdit->setValue(0);
    TargetEdit->setToolTip(QStringLiteral(
        "A target relative uncertainty P: met when the measurement U′ (k = 2) is at most P"));
    QuotePanel = new QGroupBox(QStringLiteral("To quote"), this);
    QuotePanel->setObjectName(QStringLiteral("QuotePanel"));
    SentenceLabel = new QLabel(QuotePanel);
    SentenceLabel->setObjectName(QStringLiteral("SentenceLabel"));
    SentenceLabel->setWordWrap(true);
    SentenceLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SentenceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CopySentenceButton = new QPushButton(QStringLiteral("Copy Se&ntences"), QuotePanel);
    CopySentenceButton->setObjectName(QStringLiteral("CopySentenceButton"));
    CopySentenceButton->setAutoDefault(false);
    auto* quoteLayout = new QHBoxLayout(QuotePanel);
    quoteLayout->addWidget(SentenceLabel, 1);
    quoteLayout->addWidget(CopySentenceButton, 0, Qt::AlignTop);
    FactsPanel = new QGroupBox(QStringLiteral("Statement"), this);
    FactsPanel->setObjectName(QStringLiteral("FactsPanel"));
    FactsLabel = new QLabel(FactsPanel);
    FactsLabel->setObjectName(QStringLiteral("FactsLabel"));
    FactsLabel->setWordWrap(true);
    FactsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FactsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* factsLayout = new QVBoxLayout(FactsPanel);
    factsLayout->addWidget(FactsLabel);
    factsLayout->addStretch();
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
    PrintButton = new QPushButton(QStringLiteral("&Print..."), this);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    SavePdfButton = new QPushButton(QStringLiteral("Save as P&DF..."), this);
    SavePdfButton->setObjectName(QStringLiteral("SavePdfButton"));
    SaveChartButton = new QPushButton(QStringLiteral("Save C&hart..."), this);
    SaveChartButton->setObjectName(QStringLiteral("SaveChartButton"));
    CloseButton = new QPushButton(QStringLiteral("Cl&ose"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    // QDialog makes its push buttons auto-default, so Enter in the unit or seed box would press
    // one of them, for instance starting a bootstrap. CopySentenceButton had the same setting
    // turned off above.
    for (QPushButton* button : {BootstrapButton, CancelButton, CopyButton, SaveButton, PrintButton,
                                SavePdfButton, SaveChartButton, CloseButton})
        button->setAutoDefault(false);
    // The main window's File > Print is out of reach while this window is
    // active; its key prints the statement here.
    auto* print = new QAction(this);
    print->setShortcut(QKeySequence::Print);
    addAction(print);

    auto* settings = new QHBoxLayout;
    settings->addWidget(LogScaleCheckBox);
    settings->addStretch();
    auto* unitLabel = new QLabel(QStringLiteral("U&nit:"), this);
    unitLabel->setBuddy(UnitEdit);
    settings->addWidget(unitLabel);
    settings->addWidget(UnitEdit);
    auto* targetLabel = new QLabel(QStringLiteral("&Target U′:"), this);
    targetLabel->setBuddy(TargetEdit);
    settings->addWidget(targetLabel);
    settings->addWidget(TargetEdit);
    settings->addWidget(new QLabel(QStringLiteral("Resamples:"), this));
    settings->addWidget(ResamplesEdit);
    settings->addWidget(new QLabel(QStringLiteral("Seed:"), this));
    settings->addWidget(SeedEdit);
    settings->addWidget(BootstrapButton);
    auto* progress = new QHBoxLayout;
    progress->addWidget(ProgressBar, 1);
    progress->addWidget(CancelButton);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PrintButton);
    buttons->addWidget(SavePdfButton);
    buttons->addWidget(SaveChartButton);
    buttons->addStretch();
    buttons->addWidget(CopyButton);
    buttons->addWidget(SaveButton);
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(settings);
    layout->addWidget(MessageLabel);
    layout->addWidget(StatementTable, 3);
    layout->addWidget(QuotePanel);
    auto* lower = new QHBoxLayout;
    // The 3 to 2 split gives the facts panel about two fifths of the width, the share
    // FitToStatement reckons with. Change both together.
    lower->addWidget(ChartView, 3);
    lower->addWidget(FactsPanel, 2);
    layout->addLayout(lower, 2);
    layout->addLayout(progress);
    layout->addLayout(buttons);
    resize(980, 700);

    // Wraps a handler in a slot without arguments, so one form serves clicked(bool),
    // valueChanged(double) and editingFinished(). RunGuarded keeps an exception from passing into
    // Qt's event loop, which does not support that.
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
    connect(PrintButton, &QPushButton::clicked, this, guard(&TUncertaintyForm::PrintButtonClick));
    // The key goes through the button's click, so it shares the button's enabled state and its
    // guarded handler.
    connect(print, &QAction::triggered, this, [this] {
        if (PrintButton->isEnabled())
            PrintButton->click();
    });
    connect(SavePdfButton, &QPushButton::clicked, this,
            guard(&TUncertaintyForm::SavePdfButtonClick));
    connect(SaveChartButton, &QPushButton::clicked, this,
            guard(&TUncertaintyForm::SaveChartButtonClick));
    // editingFinished comes on Enter or when the focus leaves, so a half-typed unit is not
    // remembered for the project. The target below is applied at every change of value instead,
    // since it is not stored.
    connect(UnitEdit, &QLineEdit::editingFinished, this,
            guard(&TUncertaintyForm::UnitEditFinished));
    connect(TargetEdit, &QDoubleSpinBox::valueChanged, this,
            guard(&TUncertaintyForm::TargetEditChanged));
    connect(CopySentenceButton, &QPushButton::clicked, this,
            guard(&TUncertaintyForm::CopySentenceButtonClick));
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_session, &UncertaintySession::StatementChanged, this, &TUncertaintyForm::Apply);
    connect(m_session, &UncertaintySession::BootstrapProgress, this,
            &TUncertaintyForm::ApplyProgress);
    // No signal has come from the session yet, so this call sets the first texts, enabling and
    // visibility. It touches nearly every widget and must stay after their creation.
    Apply();
}

TUncertaintyForm::~TUncertaintyForm() = default;

// The settings go in before the run, so that what the session makes of it uses the resample count
// and seed now in the boxes. The result of ApplySettings is ignored: an unusable seed must not
// keep a run from being shown.
void TUncertaintyForm::ShowRun(const tulve::RunRecord* run)
{
    // A seed being typed keeps the session's last one meanwhile.
    ApplySettings();
    m_session->SetRun(run);
    Apply();
}

// Being given the same named path again returns at once, so that a unit being typed is not
// replaced by the stored one. An empty path always passes this test, leaves the box as it is and
// hands its text to the session.
void TUncertaintyForm::SetProjectFile(const QString& path)
{
    if (path == m_projectFile && !path.isEmpty())
        return;
    m_projectFile = path;
    // An unnamed project keeps the unit typed for it until it gets a name.
    if (!path.isEmpty())
        UnitEdit->setText(m_units.UnitFor(path));
    // setText does not emit editingFinished, so UnitEditFinished does not run for the unit just
    // loaded and it has to be passed on here.
    ApplyUnitAndTarget();
}

void TUncertaintyForm::ApplyUnitAndTarget()
{
    const double target = TargetEdit->value();
    // The target goes over in percent, as shown in the box: 20.0 is passed as 20, not 0.2, and 0
    // becomes nullopt.
    m_session->SetUnitAndTarget(UnitEdit->text(),
                                target > 0 ? std::optional<double>(target) : std::nullopt);
}

void TUncertaintyForm::TargetEditChanged()
{
    ApplyUnitAndTarget();
}

// Copies the sentences that SentenceLabel shows, one to a line and with a closing line break.
// Without a statement the clipboard keeps what it had.
void TUncertaintyForm::CopySentenceButtonClick()
{
    const tulve::UncertaintyStatement* statement = m_session->Statement();
    if (!statement)
        return;
    QGuiApplication::clipboard()->setText(
        tulve::QuotableSentences(*statement).join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void TUncertaintyForm::UnitEditFinished()
{
    const QString unit = tulve::UncertaintyUnits::Clean(UnitEdit->text());
    // The cleaned text goes back into the box, so that the user sees the unit that is stored and
    // used.
    UnitEdit->setText(unit);
    // editingFinished also comes when the focus leaves an untouched box. Comparing with the
    // session's unit, before ApplyUnitAndTarget changes it, avoids storing the same unit again.
    if (unit == m_session->Unit())
        return;
    m_units.Remember(m_projectFile, unit);
    ApplyUnitAndTarget();
}

// Hands resamples and seed to the session and returns whether the seed was usable. The resample
// count is set in either case. An empty box or 18446744073709551616, one past the largest seed,
// fails the conversion, and the session keeps its former seed. BootstrapButtonClick treats false
// as an error; ShowRun and LogScaleCheckBoxClick go on.
bool TUncertaintyForm::ApplySettings()
{
    m_session->SetResamples(ResamplesEdit->value());
    bool ok = false;
    const qulonglong seed = SeedEdit->text().trimmed().toULongLong(&ok);
    if (!ok)
        return false;
    m_session->SetSeed(seed);
    return true;
}

// Enlarges the window to fit the statement, until the user has chosen a size of their own. It
// measures the widgets as they are, so Apply must have filled them and sized the table's columns
// and rows first.
void TUncertaintyForm::FitToStatement()
{
    // Wide and tall enough for every column and row of the table and the
    // whole panel beside the chart, at the scale of the screen's fonts.
    if (m_userSized || StatementCells->rowCount() == 0)
        return;
    // A size other than the one set by the last fit means that the window was resized since.
    // m_userSized then stays set, and later statements leave the size alone. Before the first fit
    // m_fittedSize is invalid and there is nothing to compare.
    if (m_fittedSize.isValid() && size() != m_fittedSize) {
        m_userSized = true;
        return;
    }
    const QHeaderView* header = StatementTable->horizontalHeader();
    const int frame = 2 * StatementTable->frameWidth();
    const int tableWidth = header->length() + frame + 2;
    // The vertical header is hidden, but its length is still the sum of the row heights. Room for
    // a horizontal scroll bar is added whether or not one shows.
    const int tableHeight = header->height() + StatementTable->verticalHeader()->length() + frame +
                            StatementTable->horizontalScrollBar()->sizeHint().height();
    const QMargins margins = layout()->contentsMargins();
    const int widthNeeded = tableWidth + margins.left() + margins.right();
    // The panel's text wrapped to the width it gets beside the chart.
    const int panelWidth = std::max(FactsPanel->minimumSizeHint().width(), widthNeeded * 2 / 5);
    // The panel's hint less its label's hint leaves the title and margins, to which the height of
    // the wrapped text is added. With widthNeeded at 1000 the panel gets at least 400 pixels and
    // its text is wrapped to at least 376.
    const int factsHeight = FactsLabel->heightForWidth(panelWidth - 24) +
                            FactsPanel->sizeHint().height() - FactsLabel->sizeHint().height() + 8;
    const int lowerHeight = std::max(ChartView->sizeHint().height(), factsHeight);
    // The sentences wrapped beside their Copy button, across the window.
    const int quoteWidth = std::max(width(), widthNeeded) - margins.left() - margins.right() -
                           CopySentenceButton->sizeHint().width() - 40;
    const int quoteHeight = std::max(SentenceLabel->heightForWidth(quoteWidth),
                                     CopySentenceButton->sizeHint().height()) +
                            QuotePanel->sizeHint().height() - SentenceLabel->sizeHint().height() +
                            8 + layout()->spacing();
    int fixedHeight = 0;
    // One widget stands for each single-line row of the layout: settings, progress and buttons.
    for (QWidget* row : std::initializer_list<QWidget*>{LogScaleCheckBox, ProgressBar, CopyButton})
        fixedHeight += row->sizeHint().height() + layout()->spacing();
    fixedHeight += MessageLabel->sizeHint().height() + layout()->spacing();
    const int heightNeeded = tableHeight + quoteHeight + lowerHeight + fixedHeight + margins.top() +
                             margins.bottom() + 8;
    // Grows but does not shrink: a window of 980 x 700 that needs 1100 x 650 becomes 1100 x 700.
    resize(std::max(width(), widthNeeded), std::max(height(), heightNeeded));
    // Read back rather than computed, because resize keeps to the window's minimum and maximum
    // sizes. A computed value that was not reached would look like the user's own resize at the
    // next call.
    m_fittedSize = size();
}

// Redraws the whole window from the session and can be called at any time. With no statement the
// table and chart are emptied, the two text panels hidden, and copying, saving and printing
// disabled.
void TUncertaintyForm::Apply()
{
    const tulve::UncertaintyStatement* statement = m_session->Statement();
    StatementCells->SetStatement(statement);
    SentenceLabel->setText(statement ? tulve::QuotableSentences(*statement).join(QLatin1Char('\n'))
                                     : QString());
    QuotePanel->setVisible(statement != nullptr);
    StatementTable->resizeColumnsToContents();
    StatementTable->resizeRowsToContents();
    FactsLabel->setText(statement ? tulve::UncertaintyFacts(*statement).join(QLatin1Char('\n'))
                                  : QString());
    FactsPanel->setVisible(statement != nullptr);
    // Comes after the table, both labels and the panels' visibility are set, since it measures all
    // of them.
    FitToStatement();
    ChartView->SetBars(statement ? tulve::UncertaintyBars(*statement)
                                 : std::vector<tulve::UncertaintyBar>{},
                       m_session->LogScale());
    MessageLabel->setText(m_session->Message());
    const bool running = m_session->State() == UncertaintySession::BootstrapState::Running;
    CancelButton->setEnabled(running);
    // Disabled during a bootstrap, so a second one cannot be started from here before the first
    // ends or is cancelled.
    BootstrapButton->setEnabled(statement != nullptr && !running);
    CopyButton->setEnabled(statement != nullptr);
    SaveButton->setEnabled(statement != nullptr);
    PrintButton->setEnabled(statement != nullptr);
    SavePdfButton->setEnabled(statement != nullptr);
    SaveChartButton->setEnabled(statement != nullptr);
    // Depends on the run, not on the statement, so the scale can still be switched when there is a
    // run but no statement to show.
    LogScaleCheckBox->setEnabled(m_session->HasRun());
    // A finished bootstrap shows a full bar even if its last progress report came short of the
    // total. While one runs the bar is left to ApplyProgress; in the other states it is cleared.
    if (m_session->State() == UncertaintySession::BootstrapState::Done)
        ProgressBar->setValue(ProgressBar->maximum());
    else if (!running)
        ProgressBar->reset();
}

void TUncertaintyForm::ApplyProgress(long long done, long long total)
{
    // The bar counts in thousandths, so that any number of resamples fits an int.
    ProgressBar->setRange(0, 1000);
    // 2500 of 10000 resamples give 250. The product is formed in long long, since 1000 times the
    // 10,000,000 resamples allowed would overflow an int. A total of 0 shows an empty bar instead
    // of dividing by it.
    ProgressBar->setValue(total > 0 ? static_cast<int>(1000 * done / total) : 0);
}

void TUncertaintyForm::LogScaleCheckBoxClick()
{
    // Passes the current boxes on before the scale changes, as ShowRun does before a run. A bad
    // seed is ignored here, so the scale still switches.
    ApplySettings();
    m_session->SetLogScale(LogScaleCheckBox->isChecked());
}

void TUncertaintyForm::BootstrapButtonClick()
{
    // The seed decides the result, so a bootstrap does not start with an older seed than the one
    // in the box. The exception reaches the user as a message through RunGuarded.
    if (!ApplySettings())
        throw std::runtime_error("The seed must be a whole number from 0 to "
                                 "18446744073709551615.");
    m_session->StartBootstrap();
}

void TUncertaintyForm::CancelButtonClick()
{
    m_session->CancelBootstrap();
}

// The rows come from the table model and the facts from the session. They describe the same
// statement because Apply gives the model the session's current one.
void TUncertaintyForm::CopyButtonClick()
{
    const tulve::UncertaintyStatement* statement = m_session->Statement();
    if (!statement)
        return;
    // Rows that paste into spreadsheet columns, the panel's facts below them.
    QGuiApplication::clipboard()->setText(
        StatementCells->TabSeparated() + QLatin1Char('\n') +
        tulve::UncertaintyFacts(*statement).join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void TUncertaintyForm::SaveButtonClick()
{
    // The text serves only to tell whether there is anything to save before a path is asked for;
    // SaveCsv is given the path alone.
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
    m_session->SaveCsv(*path);
}

// A document of one part that points at the session's statement. Callers check that there is one
// first and use the result at once, because the statement can change with the next run or setting.
std::vector<tulve::StatementDocumentPart> TUncertaintyForm::DocumentParts() const
{
    return {{m_session->Statement()}};
}

void TUncertaintyForm::PrintButtonClick()
{
    if (!m_session->Statement())
        return;
    // A printer already set is used as it is. Otherwise one is made at the first print and kept,
    // so that choices made in the print dialog are still there the next time.
    if (!m_printer) {
        if (!m_ownPrinter)
            m_ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer = m_ownPrinter.get();
    }
    QPrinter& printer = *m_printer;
    // Print to File offers Results/Statement.pdf, never the file of the
    // report's or the chart's last print.
    tulve::PreparePrintJob(printer, QStringLiteral("Statement"), m_resultsFolder);
    if (!m_prompts.Print(printer))
        return;
    // Tested after the dialog, because that is where the user may choose Print to File and its
    // name. The page layout chosen there goes along to SavePdf.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Print to File: the PDF is made in memory and written as every save,
        // never by the PDF engine onto the path (a named pipe would hang it).
        m_session->SavePdf(printer.outputFileName(), printer.pageLayout());
        return;
    }
    // The statement is made for portrait pages; the printer keeps the
    // orientation it had for the report and the chart.
    const QPageLayout::Orientation before = printer.pageLayout().orientation();
    printer.setPageOrientation(QPageLayout::Portrait);
    const bool printed = tulve::PaintStatementDocument(printer, DocumentParts());
    // Restored before the result is tested, so that a failed print does not leave the printer in
    // portrait for the next job.
    printer.setPageOrientation(before);
    if (!printed)
        throw std::runtime_error(
            ("The statement could not be printed on " + printer.printerName() + ".").toStdString());
}

void TUncertaintyForm::SavePdfButtonClick()
{
    if (!m_session->Statement())
        return;
    tulve::FileDialogRequest request;
    request.Title = QStringLiteral("Save Uncertainty Statement as PDF");
    request.Filter = QStringLiteral("PDF files (*.pdf)");
    request.DefaultSuffix = QStringLiteral("pdf");
    request.Directory = m_resultsFolder;
    request.FileName = QStringLiteral("Statement.pdf");
    const std::optional<QString> path = m_prompts.SaveFile(request);
    if (!path)
        return;
    // No printer is involved, so no page layout is passed and SavePdf uses its default.
    m_session->SavePdf(*path);
}

void TUncertaintyForm::SaveChartButtonClick()
{
    if (!m_session->Statement())
        return;
    tulve::FileDialogRequest request;
    request.Title = QStringLiteral("Save Uncertainty Chart");
    // PNG stands first to agree with the default suffix and the proposed name. The chosen filter
    // is not passed on: SaveChart gets only the path and the size, so the format has to follow
    // from the path.
    request.Filter = QStringLiteral("PNG images (*.png);;SVG drawings (*.svg)");
    request.DefaultSuffix = QStringLiteral("png");
    request.Directory = m_resultsFolder;
    request.FileName = QStringLiteral("Statement chart.png");
    const std::optional<QString> path = m_prompts.SaveFile(request);
    if (!path)
        return;
    // The chart as it is on the screen, at its size there.
    m_session->SaveChart(*path, ChartView->size());
}
