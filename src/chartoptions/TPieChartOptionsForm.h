#pragma once

#include <memory>

#include <QDialog>
#include <QPointer>
#include <QWindow>

class QTabWidget;

namespace tulve {
class ChartOptionsContext;
class LegendPage;
class PanelPage;
class PieChart;
class PieSeries;
class Prompts;
class SeriesPage;
class TitlesPage;
} // namespace tulve

// The "Chart Options" dialog: a modeless tool window that restyles a chart
// while the user looks at it. The "Chart" tab holds the Titles, Panel and
// Legend sheets, the "Series" tab the series box with the General, Format and
// Marks sheets; each sheet is a page class of its own with its controls and
// handlers under their designed names.
//
// It works on the chart it is given (the main window's Chart1) and on the
// chart's series picked in the series box (Series1), neither owned, and
// keeps no copy of their settings: FormActivate reloads every control from
// the chart whenever the dialog becomes the active window, that is whenever
// the focus comes to its window from elsewhere, the Panel and Legend sheets
// repaint their swatches when shown, and every change is written to the
// chart at once. Closing only hides it. The return of the focus from one of
// its own prompts (a colour or font dialog, a warning, an error message) is
// not a return of the user and reloads nothing.
//
// Every dialog and message goes through `prompts`, which must outlive it.
class TPieChartOptionsForm : public QDialog
{
    Q_OBJECT

public:
    TPieChartOptionsForm(tulve::Prompts& prompts, tulve::PieChart* chart,
                         QWidget* parent = nullptr);
    ~TPieChartOptionsForm() override;

    // The series the Series tab edits; null until the first activation
    // picks one.
    tulve::PieSeries* CurrentSeries() const;

    QTabWidget* ChartPageControl = nullptr;
    QWidget* ChartSheet = nullptr;
    QTabWidget* Chart2PageControl = nullptr;
    tulve::TitlesPage* TitlesSheet = nullptr;
    tulve::PanelPage* PanelSheet = nullptr;
    tulve::LegendPage* LegendSheet = nullptr;
    tulve::SeriesPage* SeriesSheet = nullptr;

public Q_SLOTS:
    void FormActivate();
    void ChartPageControlChange();

private:
    void FormCreate();
    void FocusWindowChanged(QWindow* window);

    std::unique_ptr<tulve::ChartOptionsContext> m_context;
    // The window that had the focus last, popups aside.
    QPointer<QWindow> m_lastFocus;
};

// The dialog of the running program's main window (the designed instance
// name), set by the main window that creates it; null while there is none.
extern TPieChartOptionsForm* PieChartOptionsForm;
