/*
 * Shows two plots of one run on two tabs and prints or exports the tab in front. ShowRun takes the
 * plots out of the run and the form stores no pointer to it; ShowPlot then hands the data plot,
 * sorted or not, to its view. Printing and saving read from the views, not from m_plot, so they
 * follow the order on the screen. The sort, print and save handlers run through RunGuarded, and
 * the save handler reports a failure by throwing.
 */
#include "app/TDataPlotForm.h"

#include <optional>
#include <stdexcept>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/DataPlotView.h"
#include "app/Printing.h"
#include "app/SpreadPlotView.h"
#include "app/WindowPrompts.h"
#include "chart/ChartPrinting.h"
#include "chart/DataPlotRenderer.h"
#include "chart/SpreadPlotRenderer.h"
#include "session/DataPlotRun.h"
#include "session/RunGuarded.h"
#include "session/RunRecord.h"

namespace {

const QString kDataPlotJobTitle = QStringLiteral("Data Plot");
const QString kSpreadPlotJobTitle = QStringLiteral("Spread Plot");

} // namespace

TDataPlotForm::TDataPlotForm(tulve::WindowPrompts& prompts, std::function<QPrinter&()> printer,
                             QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_printer(std::move(printer))
{
    setObjectName(QStringLiteral("DataPlotForm"));
    setWindowTitle(QStringLiteral("Data Plot"));
    setModal(false);

    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setWordWrap(true);

    // Made without a parent: the scroll area takes this view, and the tab widget takes its pages
    // when they are added below.
    PlotView = new DataPlotView;
    PlotView->setObjectName(QStringLiteral("PlotView"));
    PlotScroll = new QScrollArea;
    PlotScroll->setObjectName(QStringLiteral("PlotScroll"));
    PlotScroll->setWidget(PlotView);
    // The view keeps its own size and is scrolled, instead of being squeezed into the window.
    PlotScroll->setWidgetResizable(false);
    PlotScroll->setAlignment(Qt::AlignCenter);
    SpreadView = new SpreadPlotView;
    SpreadView->setObjectName(QStringLiteral("SpreadView"));

    PlotTabs = new QTabWidget(this);
    PlotTabs->setObjectName(QStringLiteral("PlotTabs"));
    PlotTabs->addTab(PlotScroll, QStringLiteral("&Variability"));
    PlotTabs->addTab(SpreadView, QStringLiteral("S&pread against concentration"));

    SortCheckBox = new QCheckBox(QStringLiteral("S&ort by site mean"), this);
    SortCheckBox->setObjectName(QStringLiteral("SortCheckBox"));
    PrintButton = new QPushButton(QStringLiteral("&Print..."), this);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    SaveButton = new QPushButton(QStringLiteral("&Save As..."), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    CloseButton = new QPushButton(QStringLiteral("Cl&ose"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    // Buttons in a QDialog are auto-default unless told otherwise, so Enter would press one of
    // them.
    for (QPushButton* button : {PrintButton, SaveButton, CloseButton})
        button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SortCheckBox);
    buttons->addStretch();
    buttons->addWidget(PrintButton);
    buttons->addWidget(SaveButton);
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MessageLabel);
    layout->addWidget(PlotTabs, 1);
    layout->addLayout(buttons);
    resize(720, 540);

    // Turns a handler method into a slot that runs it inside RunGuarded. The member pointer is
    // captured by value, because the slot runs long after this lambda's argument is gone.
    auto guard = [this](void (TDataPlotForm::*handler)()) {
        return [this, handler] {
            tulve::RunGuarded(m_prompts, [this, handler] { (this->*handler)(); });
        };
    };
    // clicked comes only from the user's action; a setChecked() call in code would not run the
    // handler.
    connect(SortCheckBox, &QCheckBox::clicked, this, guard(&TDataPlotForm::SortCheckBoxClick));
    connect(PrintButton, &QPushButton::clicked, this, guard(&TDataPlotForm::PrintButtonClick));
    connect(SaveButton, &QPushButton::clicked, this, guard(&TDataPlotForm::SaveButtonClick));
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    connect(PlotView, &DataPlotView::PointDoubleClicked, this,
            [this](const tulve::DataPlotPoint& point) {
                // The point belongs to the plot on view, which may be sorted, so its cell is
                // looked up there and not in m_plot.
                Q_EMIT CellRequested(tulve::DataPlotCell(PlotView->Plot(), point));
            });
    // Starts in the state without a run: empty plots, the hint text, and the controls disabled.
    ShowRun(nullptr);
}

TDataPlotForm::~TDataPlotForm() = default;

void TDataPlotForm::ShowRun(const tulve::RunRecord* run)
{
    m_hasRun = run != nullptr;
    if (run) {
        tulve::DataPlotViews views = tulve::DataPlotOfRun(*run);
        // The plot is kept in grid order so that clearing the sort box can restore that order
        // without the run.
        m_plot = std::move(views.Plot);
        SpreadView->SetTrend(std::move(views.Spread));
        MessageLabel->setText(
            QStringLiteral("Run %1: every value as a dot; in red what the robust analysis pulled "
                           "in. Point at a value for its figures, double-click it to select it "
                           "on the Data tab.")
                .arg(run->Number));
    } else {
        m_plot = {};
        SpreadView->SetTrend({});
        MessageLabel->setText(
            QStringLiteral("Run the analysis first: the plot shows the data of the last Run."));
    }
    // Comes after both branches, so a new run is shown in the order the sort box already asks for.
    ShowPlot();
    PlotTabs->setEnabled(m_hasRun);
    SortCheckBox->setEnabled(m_hasRun);
    PrintButton->setEnabled(m_hasRun);
    SaveButton->setEnabled(m_hasRun);
}

void TDataPlotForm::ShowPlot()
{
    PlotView->SetPlot(SortCheckBox->isChecked() ? tulve::SortedBySiteMean(m_plot) : m_plot);
}

void TDataPlotForm::SortCheckBoxClick()
{
    ShowPlot();
}

bool TDataPlotForm::SpreadShown() const
{
    return PlotTabs->currentWidget() == SpreadView;
}

void TDataPlotForm::PrintButtonClick()
{
    // The button is disabled without a run, but the slot is public and can be called directly.
    if (!m_hasRun)
        return;
    QPrinter& printer = m_printer();
    const bool spread = SpreadShown();
    const QString title = spread ? kSpreadPlotJobTitle : kDataPlotJobTitle;
    // Done before the dialog opens, so that the dialog starts from this title and folder.
    tulve::PreparePrintJob(printer, title, m_resultsFolder);
    if (!m_prompts.Print(printer))
        return;
    // The page shows what a file shows: at most 60 sites.
    const tulve::DataPlot limited = tulve::LimitedDataPlot(PlotView->Plot());
    // The second painter holds `limited` by reference, so it must be used up before this method
    // returns.
    const tulve::ChartPainting paint =
        spread ? tulve::ChartPainting([this](QPainter& painter, const QRectF& rect) {
            tulve::PaintSpreadPlot(painter, SpreadView->Trend(), rect);
        })
               : tulve::ChartPainting([&limited](QPainter& painter, const QRectF& rect) {
                     tulve::PaintDataPlot(painter, limited, rect);
                 });
    // The spread plot has one fixed size; the data plot's size depends on the sites left in
    // `limited`.
    tulve::PrintPictureLandscape(
        paint, spread ? tulve::kSpreadPlotSize : tulve::DataPlotSize(limited), printer, title,
        spread ? QStringLiteral("spread plot") : QStringLiteral("data plot"));
}

void TDataPlotForm::SaveButtonClick()
{
    if (!m_hasRun)
        return;
    // Read once, so that the dialog's title and the plot that is written agree.
    const bool spread = SpreadShown();
    tulve::FileDialogRequest request;
    request.Title = spread ? QStringLiteral("Save Spread Plot") : QStringLiteral("Save Data Plot");
    request.Filter =
        QStringLiteral("PNG image (*.png);;SVG drawing (*.svg);;Windows bitmap (*.bmp)");
    request.DefaultSuffix = QStringLiteral("png");
    request.Directory = m_resultsFolder;
    const std::optional<QString> path = m_prompts.SaveFile(request);
    if (!path)
        return;
    QString error;
    // Takes the plot from the view, so the file follows the order chosen with the sort box.
    const bool written = spread ? tulve::ExportSpreadPlot(SpreadView->Trend(), *path, &error)
                                : tulve::ExportDataPlot(PlotView->Plot(), *path, &error);
    // The export reports by return value; throwing passes its text to the RunGuarded call around
    // this handler.
    if (!written)
        throw std::runtime_error(error.toStdString());
}
