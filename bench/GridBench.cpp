// The data grid at the largest designs the spinners allow: growing it, copying
// it into the dataset and back, and scrolling through it must stay interactive.
// The transfers are measured at 128,000 and 4,000,000 cells, each in the
// locale the window uses (the system's) and in a comma-decimal one.

#include <optional>
#include <string>

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>

#include "dataset/NestedDataset.h"
#include "session/DataGridModel.h"
#include "session/GridEdits.h"
#include "session/GridTransfer.h"
#include "session/Prompts.h"

namespace {

constexpr int kSites = 32000;

// The second argument of the transfer benchmarks: 0 the system's locale, as
// the window reads its cells, 1 German, whose decimal separator is a comma.
QLocale BenchLocale(benchmark::State& state)
{
    return state.range(1) == 0 ? QLocale() : QLocale(QLocale::German, QLocale::Germany);
}

// The first argument: samples x analyses per site, 2 x 2 (128,000 cells) or
// 25 x 5 (4,000,000).
tulve::NestedDataset BenchDataset(benchmark::State& state)
{
    const int perSite = static_cast<int>(state.range(0));
    tulve::NestedDataset dataset;
    if (perSite == 4)
        dataset.Resize(kSites, 2, 2);
    else
        dataset.Resize(kSites, 25, 5);
    const int analyses = dataset.AnalysisCount();
    for (int site = 0; site < kSites; ++site) {
        dataset.SetSiteReference(site, "S" + std::to_string(site + 1));
        for (int sample = 0; sample < dataset.SampleCount(); ++sample)
            for (int analysis = 0; analysis < analyses; ++analysis)
                dataset.SetValue(
                    site, sample, analysis,
                    static_cast<float>(10.0 + site % 97 * 0.25 + sample * analyses + analysis));
    }
    return dataset;
}

void SetCellCounter(benchmark::State& state, const tulve::NestedDataset& dataset)
{
    state.counters["cells"] = static_cast<double>(dataset.Values().size());
}

// A grid of 32000 sites of 2 x 2 filled as a user's survey would be.
void FillGrid(tulve::DataGridModel& grid)
{
    grid.Reshape(kSites, 2, 2);
    for (int row = 1; row <= kSites; ++row) {
        grid.SetCell(0, row, QStringLiteral("S%1").arg(row));
        for (int column = 1; column < 5; ++column)
            grid.SetCell(column, row, QString::number(10.0 + row % 97 * 0.25 + column));
    }
}

QTableView* ShownView(tulve::DataGridModel& grid)
{
    auto* view = new QTableView;
    view->setModel(&grid);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(18);
    view->resize(639, 353);
    view->show();
    QApplication::processEvents();
    return view;
}

void GrowGridTo32000Sites(benchmark::State& state)
{
    tulve::DataGridModel grid;
    grid.Reshape(2, 2, 2);
    QTableView* view = ShownView(grid);
    for (auto _ : state) {
        grid.Reshape(kSites, 2, 2);
        QApplication::processEvents();
        state.PauseTiming();
        grid.Reshape(2, 2, 2);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    delete view;
}

// The grid of an opened project: every cell as the file gave it.
void GridToDataset(benchmark::State& state)
{
    const QLocale locale = BenchLocale(state);
    tulve::NestedDataset dataset = BenchDataset(state);
    tulve::DataGridModel grid;
    grid.Reshape(kSites, dataset.SampleCount(), dataset.AnalysisCount());
    tulve::DatasetToGrid(dataset, grid, locale);
    for (auto _ : state)
        tulve::GridToDataset(grid, dataset, locale);
    SetCellCounter(state, dataset);
}

// Every value typed, in a form that is not the grid's own ("10.250"), so each
// cell is read by the locale's number reader.
void TypedGridToDataset(benchmark::State& state)
{
    const QLocale locale = BenchLocale(state);
    tulve::NestedDataset dataset = BenchDataset(state);
    tulve::DataGridModel grid;
    grid.SetLocale(locale);
    grid.Reshape(kSites, dataset.SampleCount(), dataset.AnalysisCount());
    const int columns = grid.ColCount();
    for (int row = 1; row <= kSites; ++row)
        for (int column = 1; column < columns; ++column)
            grid.SetCell(column, row,
                         locale.toString(10.0 + row % 97 * 0.25 + column, 'f', 3)
                             .remove(locale.groupSeparator()));
    for (auto _ : state)
        tulve::GridToDataset(grid, dataset, locale);
    SetCellCounter(state, dataset);
}

void DatasetToGrid(benchmark::State& state)
{
    const QLocale locale = BenchLocale(state);
    const tulve::NestedDataset dataset = BenchDataset(state);
    tulve::DataGridModel grid;
    grid.Reshape(kSites, dataset.SampleCount(), dataset.AnalysisCount());
    for (auto _ : state)
        tulve::DatasetToGrid(dataset, grid, locale);
    SetCellCounter(state, dataset);
}

// A third analysis for every sample of a full grid: every value moves to keep
// its sample and analysis, and back again, where the cut-off ones return.
void ChangeAnalysesOf32000Sites(benchmark::State& state)
{
    tulve::DataGridModel grid;
    FillGrid(grid);
    QTableView* view = ShownView(grid);
    for (auto _ : state) {
        grid.Reshape(kSites, 2, 3);
        QApplication::processEvents();
        grid.Reshape(kSites, 2, 2);
        QApplication::processEvents();
    }
    delete view;
}

// One analysis fewer at the largest design and back: 800,000 values go
// aside and return, each to its sample and analysis.
void ChangeAnalysesAt4MCells(benchmark::State& state)
{
    tulve::NestedDataset dataset;
    dataset.Resize(kSites, 25, 5);
    tulve::DataGridModel grid;
    grid.Reshape(kSites, 25, 5);
    tulve::DatasetToGrid(dataset, grid, QLocale());
    QTableView* view = ShownView(grid);
    for (auto _ : state) {
        grid.Reshape(kSites, 25, 4);
        QApplication::processEvents();
        grid.Reshape(kSites, 25, 5);
        QApplication::processEvents();
    }
    delete view;
}

// The sites spinner from 32000 to 2 at the largest design and back: every
// value of the sites cut off is kept aside and returns.
void ShrinkSitesAt4MCells(benchmark::State& state)
{
    tulve::NestedDataset dataset;
    dataset.Resize(kSites, 25, 5);
    tulve::DataGridModel grid;
    grid.Reshape(kSites, 25, 5);
    tulve::DatasetToGrid(dataset, grid, QLocale());
    QTableView* view = ShownView(grid);
    for (auto _ : state) {
        grid.Reshape(2, 25, 5);
        QApplication::processEvents();
        grid.Reshape(kSites, 25, 5);
        QApplication::processEvents();
    }
    delete view;
}

// Answers nothing: a benchmark paste never asks.
class SilentPrompts : public tulve::Prompts
{
public:
    void Notice(const QString&) override {}
    bool Question(const QString&) override { return false; }
    tulve::QuestionAnswer QuestionWithCancel(const QString&) override
    {
        return tulve::QuestionAnswer::No;
    }
    void Error(const QString&) override {}
    std::optional<QString> OpenFile(const tulve::FileDialogRequest&) override { return {}; }
    std::optional<QString> SaveFile(const tulve::FileDialogRequest&) override { return {}; }
    std::optional<QString> InputQuery(const QString&, const QString&, const QString&) override
    {
        return {};
    }
    std::optional<QColor> Colour(const QColor&) override { return {}; }
    std::optional<QFont> Font(const QFont&) override { return {}; }
};

// A spreadsheet's 32000 rows of a reference and four values pasted into a
// fresh 2-site grid on screen: the sites grow in one step, the block is read
// and written, and the view repaints.
void Paste32000Rows(benchmark::State& state)
{
    QString text;
    for (int row = 1; row <= kSites; ++row)
        text += QStringLiteral("S%1\t%2\t%3\t%4\t%5\n")
                    .arg(row)
                    .arg(10.0 + row % 97 * 0.25)
                    .arg(11.5)
                    .arg(12.25)
                    .arg(13.0 + row % 13);
    tulve::DataGridModel grid;
    grid.Reshape(2, 2, 2);
    QTableView* view = ShownView(grid);
    SilentPrompts prompts;
    tulve::GridEdits edits(grid, prompts, [&grid](int sites) {
        grid.Reshape(sites, 2, 2);
        return true;
    });
    const QLocale locale;
    for (auto _ : state) {
        edits.Paste(text, 0, 1, locale);
        QApplication::processEvents();
        state.PauseTiming();
        grid.Reshape(2, 2, 2);
        grid.StartNewModel();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    delete view;
}

// One page down and a repaint, as a user paging through the sites sees it.
void ScrollOnePage(benchmark::State& state)
{
    tulve::DataGridModel grid;
    FillGrid(grid);
    QTableView* view = ShownView(grid);
    QScrollBar* bar = view->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(
            bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
        view->viewport()->repaint();
    }
    delete view;
}

} // namespace

BENCHMARK(GrowGridTo32000Sites)->Unit(benchmark::kMillisecond);
// {values per site, locale}: 4 or 125 values, the system's locale or German.
BENCHMARK(GridToDataset)->Unit(benchmark::kMillisecond)->ArgsProduct({{4, 125}, {0, 1}});
BENCHMARK(TypedGridToDataset)->Unit(benchmark::kMillisecond)->ArgsProduct({{4}, {0, 1}});
BENCHMARK(DatasetToGrid)->Unit(benchmark::kMillisecond)->ArgsProduct({{4, 125}, {0, 1}});
BENCHMARK(ChangeAnalysesOf32000Sites)->Unit(benchmark::kMillisecond);
BENCHMARK(ChangeAnalysesAt4MCells)->Unit(benchmark::kMillisecond);
BENCHMARK(ShrinkSitesAt4MCells)->Unit(benchmark::kMillisecond);
BENCHMARK(Paste32000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollOnePage)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
