// The data grid at the largest designs the spinners allow: growing it, copying
// it into the dataset and back, and scrolling through it must stay interactive.

#include "dataset/NestedDataset.h"
#include "session/DataGridModel.h"
#include "session/GridTransfer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QScrollBar>
#include <QTableView>

namespace {

constexpr int kSites = 32000;

// A grid of 32000 sites of 2 x 2 filled as a user's survey would be.
void FillGrid(tulve::DataGridModel& grid)
{
    grid.SetColCount(5);
    grid.SetRowCount(kSites + 1);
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
    grid.SetColCount(5);
    grid.SetRowCount(3);
    QTableView* view = ShownView(grid);
    for (auto _ : state) {
        grid.SetRowCount(kSites + 1);
        QApplication::processEvents();
        state.PauseTiming();
        grid.SetRowCount(3);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    delete view;
}

void GridToDataset32000Sites(benchmark::State& state)
{
    tulve::DataGridModel grid;
    FillGrid(grid);
    tulve::NestedDataset dataset;
    dataset.Resize(kSites, 2, 2);
    const QLocale locale(QLocale::English);
    for (auto _ : state)
        tulve::GridToDataset(grid, dataset, locale);
}

void DatasetToGrid32000Sites(benchmark::State& state)
{
    tulve::DataGridModel grid;
    FillGrid(grid);
    tulve::NestedDataset dataset;
    dataset.Resize(kSites, 2, 2);
    const QLocale locale(QLocale::English);
    tulve::GridToDataset(grid, dataset, locale);
    for (auto _ : state)
        tulve::DatasetToGrid(dataset, grid, locale);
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
BENCHMARK(GridToDataset32000Sites)->Unit(benchmark::kMillisecond);
BENCHMARK(DatasetToGrid32000Sites)->Unit(benchmark::kMillisecond);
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
