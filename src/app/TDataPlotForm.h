#pragma once

#include <functional>

#include <QDialog>

#include "chart/DataPlot.h"
#include "session/GridEdits.h"

class QCheckBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;
class QTabWidget;
class DataPlotView;
class SpreadPlotView;

namespace tulve {
class WindowPrompts;
struct RunRecord;
} // namespace tulve

// The modeless "Data Plot" window of Tools > "Data Plot...": the variability
// chart of the last Run (every site, scrolled) and, on a second tab, the
// spread against concentration; the sites stand in grid order or, with "Sort
// by site mean", by their means. A value's tool tip names it; a double click
// asks the main window to select its cell on the Data tab (CellRequested).
// Print prints the shown tab on one landscape page of the window's printer;
// Save As writes it as PNG, SVG or BMP through the safe writer, the data plot
// as tulve-cli --plot does.
//
// Every dialog goes through `prompts`, and `printer` gives the main window's
// shared printer; both must outlive the window. The controls are public for
// the tests.
class TDataPlotForm : public QDialog
{
    Q_OBJECT

public:
    TDataPlotForm(tulve::WindowPrompts& prompts, std::function<QPrinter&()> printer,
                  QWidget* parent = nullptr);
    ~TDataPlotForm() override;

    // Shows the plots of `run`; null says that a Run comes first.
    void ShowRun(const tulve::RunRecord* run);
    // The folder the save and print dialogs start in.
    void SetResultsFolder(const QString& folder) { m_resultsFolder = folder; }

    QLabel* MessageLabel = nullptr;
    QTabWidget* PlotTabs = nullptr;
    QScrollArea* PlotScroll = nullptr;
    DataPlotView* PlotView = nullptr;
    SpreadPlotView* SpreadView = nullptr;
    QCheckBox* SortCheckBox = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* CloseButton = nullptr;

Q_SIGNALS:
    void CellRequested(const tulve::GridRange& cell);

public Q_SLOTS:
    void SortCheckBoxClick();
    void PrintButtonClick();
    void SaveButtonClick();

private:
    bool SpreadShown() const;
    void ShowPlot();

    tulve::WindowPrompts& m_prompts;
    std::function<QPrinter&()> m_printer;
    QString m_resultsFolder;
    bool m_hasRun = false;
    tulve::DataPlot m_plot; // every site, in grid order
};
