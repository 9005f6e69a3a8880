#include "chartoptions/TPieChartOptionsForm.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

#include "chartoptions/ChartOptionsContext.h"
#include "chartoptions/LegendPage.h"
#include "chartoptions/PanelPage.h"
#include "chartoptions/SeriesPage.h"
#include "chartoptions/TitlesPage.h"

TPieChartOptionsForm* PieChartOptionsForm = nullptr;

namespace {

constexpr QSize kClientSize{409, 341};

} // namespace

TPieChartOptionsForm::TPieChartOptionsForm(tulve::Prompts& prompts, tulve::PieChart* chart,
                                           QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_context(std::make_unique<tulve::ChartOptionsContext>(prompts, chart))
{
    setObjectName(QStringLiteral("PieChartOptionsForm"));
    setWindowTitle(QStringLiteral("Chart Options"));
    setModal(false);
    // The main window's font, so that the dialog reads like the window it
    // belongs to; a window does not inherit it by itself.
    if (parent != nullptr)
        setFont(parent->font());

    ChartPageControl = new QTabWidget(this);
    ChartPageControl->setObjectName(QStringLiteral("ChartPageControl"));
    ChartSheet = new QWidget(ChartPageControl);
    ChartSheet->setObjectName(QStringLiteral("ChartSheet"));
    Chart2PageControl = new QTabWidget(ChartSheet);
    Chart2PageControl->setObjectName(QStringLiteral("Chart2PageControl"));
    TitlesSheet = new tulve::TitlesPage(*m_context, Chart2PageControl);
    PanelSheet = new tulve::PanelPage(*m_context, Chart2PageControl);
    LegendSheet = new tulve::LegendPage(*m_context, Chart2PageControl);
    Chart2PageControl->addTab(TitlesSheet, QStringLiteral("Titles"));
    Chart2PageControl->addTab(PanelSheet, QStringLiteral("Panel"));
    Chart2PageControl->addTab(LegendSheet, QStringLiteral("Legend"));
    auto* chartLayout = new QVBoxLayout(ChartSheet);
    chartLayout->setContentsMargins(4, 6, 4, 4);
    chartLayout->addWidget(Chart2PageControl);

    SeriesSheet = new tulve::SeriesPage(*m_context, ChartPageControl);
    ChartPageControl->addTab(ChartSheet, QStringLiteral("Chart"));
    ChartPageControl->addTab(SeriesSheet, QStringLiteral("Series"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ChartPageControl);
    setFixedSize(kClientSize.expandedTo(layout->minimumSize()));

    connect(ChartPageControl, &QTabWidget::currentChanged, this,
            [this] { m_context->Guarded([this] { ChartPageControlChange(); }); });
    // Activation is the focus coming to the dialog's window. A Qt tool
    // window counts as active whenever the main window is, so its own
    // activation events say nothing about the user coming back.
    m_context->SetActiveCheck([this] {
        return windowHandle() != nullptr && QGuiApplication::focusWindow() == windowHandle();
    });
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* window) { FocusWindowChanged(window); });

    FormCreate();
}

TPieChartOptionsForm::~TPieChartOptionsForm()
{
    if (PieChartOptionsForm == this)
        PieChartOptionsForm = nullptr;
}

tulve::PieSeries* TPieChartOptionsForm::CurrentSeries() const
{
    return m_context->CurrentSeries();
}

void TPieChartOptionsForm::FormCreate()
{
    setWindowIcon(QApplication::windowIcon());
    ChartPageControl->setCurrentWidget(ChartSheet);
    Chart2PageControl->setCurrentWidget(TitlesSheet);
}

void TPieChartOptionsForm::FocusWindowChanged(QWindow* window)
{
    // A popup (a drop-down list, a context menu) is part of the window it
    // opens from: going into it and back is no leaving.
    if (window == nullptr || m_context->PromptOpen() || window->type() == Qt::Popup)
        return;
    const bool wasHere = m_lastFocus != nullptr && m_lastFocus == windowHandle();
    m_lastFocus = window;
    // Coming back from one of the dialog's own prompts is not the user's
    // return either; coming to any other window ends that prompt's claim.
    const bool fromPrompt = m_context->TakePromptClosed();
    if (window == windowHandle() && !wasHere && !fromPrompt)
        m_context->Guarded([this] { FormActivate(); });
}

void TPieChartOptionsForm::FormActivate()
{
    TitlesSheet->Load();
    LegendSheet->Load();
    SeriesSheet->FillSeriesBox();
    if (SeriesSheet->SeriesComboBox->count() > 0) {
        const tulve::ChartOptionsContext::LoadScope loading(*m_context);
        SeriesSheet->SeriesComboBox->setCurrentIndex(0);
    }
    SeriesSheet->SeriesComboBoxChange();
    PanelSheet->Load();
}

void TPieChartOptionsForm::ChartPageControlChange()
{
    if (ChartPageControl->currentWidget() == SeriesSheet)
        SeriesSheet->ShowGeneralSheet();
}
