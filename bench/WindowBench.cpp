// The window's long commands at the design's limit, 32000 sites x 25 samples x
// 5 analyses = 4,000,000 values, against tulve-cli's whole run on the same
// file: Open, Run and Save As of the real main window (offscreen, every
// dialog answered at once), each iteration ending with the window repainted.
// Each window benchmark reports `x_cli`, its time over the CLI's run measured
// first in the same program; the target is at most 1.5.
//
// Run it from the build tree: build/test/bench/tulve_window_bench. A smaller
// design for a quick look: TULVE_BENCH_SITES=1024 (128,000 values). With
// TULVE_BENCH_PROJECT=FILE the design is made there once and kept, so that the
// window's peak memory can be set beside the CLI's on the same file:
//   /usr/bin/time -v tulve_window_bench --benchmark_filter='WindowOpen|WindowRun'
//   /usr/bin/time -v tulve-cli FILE

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/TMainForm.h"
#include "app/WindowPrompts.h"
#include "dataset/NestedDataset.h"
#include "files/ProjectFile.h"
#include "session/Prompts.h"

namespace {

constexpr int kSamples = 25;
constexpr int kAnalyses = 5;

int Sites()
{
    const int sites = qEnvironmentVariableIntValue("TULVE_BENCH_SITES");
    return sites >= 2 && sites <= tulve::NestedDataset::kMaxCount ? sites : 32000;
}

// A survey's values with six significant digits, as a project file keeps them.
void MakeProject(const QString& path)
{
    std::mt19937_64 random(19);
    std::normal_distribution<double> normal(0.0, 1.0);
    tulve::NestedDataset dataset;
    dataset.Resize(Sites(), kSamples, kAnalyses);
    for (int site = 0; site < dataset.SiteCount(); ++site) {
        dataset.SetSiteReference(site, "S" + std::to_string(site + 1));
        const double centre = 100.0 + 10.0 * normal(random);
        for (int sample = 0; sample < kSamples; ++sample) {
            const double mean = centre + 2.0 * normal(random);
            for (int analysis = 0; analysis < kAnalyses; ++analysis) {
                char text[32];
                std::snprintf(text, sizeof text, "%g", mean + 0.5 * normal(random));
                dataset.SetValue(site, sample, analysis, std::strtof(text, nullptr));
            }
        }
    }
    if (!tulve::WriteProjectFile(path.toStdString(), dataset, {Sites(), kSamples, kAnalyses}))
        std::abort();
}

struct Folder
{
    Folder()
    {
        QDir(dir.path()).mkdir(QStringLiteral("Projects"));
        const QString kept = qEnvironmentVariable("TULVE_BENCH_PROJECT");
        if (!kept.isEmpty())
            project = QFileInfo(kept).absoluteFilePath();
        if (!QFileInfo::exists(project))
            MakeProject(project);
    }

    QTemporaryDir dir;
    QString project = dir.filePath(QStringLiteral("Projects/survey.prj"));
    QString saved = dir.filePath(QStringLiteral("Projects/saved.prj"));
};

Folder& TheFolder()
{
    static Folder folder;
    return folder;
}

double g_cliSeconds = 0.0;

// Answers every dialog at once: the file dialogs with the benchmark's files,
// every question No; notices are dismissed.
class AnsweringPrompts : public tulve::WindowPrompts
{
public:
    void Notice(const QString&) override {}
    bool Question(const QString&) override { return false; }
    tulve::QuestionAnswer QuestionWithCancel(const QString&) override
    {
        return tulve::QuestionAnswer::No;
    }
    void Error(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    std::optional<QString> OpenFile(const tulve::FileDialogRequest&) override
    {
        return TheFolder().project;
    }
    std::optional<QString> SaveFile(const tulve::FileDialogRequest&) override
    {
        return TheFolder().saved;
    }
    std::optional<QString> InputQuery(const QString&, const QString&, const QString&) override
    {
        return {};
    }
    std::optional<QColor> Colour(const QColor&) override { return {}; }
    std::optional<QFont> Font(const QFont&) override { return {}; }
    bool Print(QPrinter&) override { return false; }
    bool PrintSetup(QPrinter&) override { return false; }
    void ShowModal(QDialog&) override {}
};

// The main window in the benchmark's folder, shown and started.
std::unique_ptr<TMainForm> ShownWindow()
{
    QDir::setCurrent(TheFolder().dir.path());
    auto form = std::make_unique<TMainForm>(std::make_unique<AnsweringPrompts>());
    form->show();
    form->Timer1Timer();
    QApplication::processEvents();
    return form;
}

// Times `step` on the wall clock, the window's repaint included.
template <typename Step> double Seconds(Step step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    QApplication::processEvents();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Report(benchmark::State& state, double total)
{
    if (g_cliSeconds > 0.0 && state.iterations() > 0)
        state.counters["x_cli"] = total / static_cast<double>(state.iterations()) / g_cliSeconds;
}

void CliWholeRun(benchmark::State& state)
{
    const std::string command =
        std::string(TULVE_CLI) + " '" + TheFolder().project.toStdString() + "' > /dev/null";
    double total = 0.0;
    for (auto _ : state) {
        const double seconds = Seconds([&] {
            if (std::system(command.c_str()) != 0)
                state.SkipWithError("tulve-cli failed");
        });
        state.SetIterationTime(seconds);
        total += seconds;
    }
    g_cliSeconds = total / static_cast<double>(state.iterations());
}

// Every iteration but the first opens over a loaded project, as a second
// Open does.
void WindowOpen(benchmark::State& state)
{
    auto form = ShownWindow();
    double total = 0.0;
    for (auto _ : state) {
        const double seconds = Seconds([&] { form->FileOpen->trigger(); });
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Report(state, total);
}

void WindowRun(benchmark::State& state)
{
    auto form = ShownWindow();
    form->FileOpen->trigger();
    double total = 0.0;
    for (auto _ : state) {
        form->PageControl1->setCurrentIndex(0);
        QApplication::processEvents();
        const double seconds = Seconds([&] { form->RunRun->trigger(); });
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Report(state, total);
}

void WindowSaveAs(benchmark::State& state)
{
    auto form = ShownWindow();
    form->FileOpen->trigger();
    double total = 0.0;
    for (auto _ : state) {
        const double seconds = Seconds([&] { form->FileSaveAs->trigger(); });
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Report(state, total);
}

} // namespace

BENCHMARK(CliWholeRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WindowOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WindowRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WindowSaveAs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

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
