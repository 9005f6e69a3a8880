// tulve-cli's whole run on project files of 4,000,000 values (32000 x 25 x 5)
// and of 128,000 (1024 x 25 x 5), with and without outliers, beside the floor of reading such a
// file: the file read into memory and each of its numbers parsed with a plain std::from_chars. The
// counters give the ratios:
//   run_vs_floor     the whole run (a process started, the report written)
//   reader_vs_floor  ReadProjectFile with the values-as-typed sums, in-process
//   run_vs_baseline  the whole run beside another tulve-cli's, when the
//                    environment names one in TULVE_BASELINE_CLI (a build of
//                    an older tree), run on the same file in the same loop;
//                    report_identical is then 1 when both reports are the
//                    same bytes
// The files are generated once per run in a temporary folder and removed at
// the end; nothing large is kept in the tree.

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include <benchmark/benchmark.h>

#include "RandomDesigns.h"
#include "dataset/NestedDataset.h"
#include "dataset/TypedValueSums.h"
#include "files/ProjectFile.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("tulve-cli-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// The project of `sites` x 25 x 5 values, as a project file keeps them: the
// benchmarks' survey (one value in fifty an outlier), or plain nested normal
// scatter, on which the robust iteration settles in fewer passes.
std::filesystem::path ProjectOf(int sites, bool outliers)
{
    static std::map<std::pair<int, bool>, std::filesystem::path> made;
    if (auto found = made.find({sites, outliers}); found != made.end())
        return found->second;
    tulve::NestedDataset d = bench::Survey(sites, 25, 5);
    std::mt19937 random(7);
    std::normal_distribution<double> normal(0.0, 1.0);
    for (int i = 0; i < sites; ++i) {
        d.SetSiteReference(i, "S" + std::to_string(i + 1));
        const double site = 100 + 10 * normal(random);
        for (int j = 0; j < 25; ++j) {
            const double sample = site + 3 * normal(random);
            for (int k = 0; k < 5; ++k)
                d.SetValue(i, j, k,
                           bench::AsStored(outliers ? d.Value(i, j, k) : sample + normal(random)));
        }
    }
    const auto path =
        Folder() / ("survey-" + std::to_string(sites) + (outliers ? "o" : "") + ".prj");
    if (!tulve::WriteProjectFile(path, d, {sites, 25, 5}))
        std::abort();
    return made[{sites, outliers}] = path;
}

// The floor: the whole file into memory, every token found, every number
// parsed, nothing checked or kept but a sum.
double ParseFloor(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text(std::filesystem::file_size(path), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    const char* p = text.data();
    const char* const end = p + text.size();
    double sum = 0;
    auto space = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (p < end) {
        while (p < end && space(*p))
            ++p;
        const char* start = p;
        while (p < end && !space(*p))
            ++p;
        float value = 0;
        if (std::from_chars(start, p, value).ec == std::errc())
            sum += value;
    }
    return sum;
}

// Starts `program` on `path` with standard output to `output` and standard
// error to /dev/null and waits for it; the seconds it took.
double WholeRun(const std::string& program, const std::filesystem::path& path,
                const std::string& output = "/dev/null")
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string file = path.string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(file.c_str()), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
        std::abort();
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return seconds;
}

template <typename F> double Timed(F&& f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void CliBesideTheParsingFloor(benchmark::State& state)
{
    const int sites = static_cast<int>(state.range(0));
    const std::filesystem::path path = ProjectOf(sites, state.range(1) != 0);
    const char* baseline = std::getenv("TULVE_BASELINE_CLI");
    double floor = 0, run = 0, reader = 0, base = 0;
    for (auto _ : state) {
        // Interleaved, so that a busy moment of the machine falls on all.
        floor += Timed([&] { benchmark::DoNotOptimize(ParseFloor(path)); });
        reader += Timed([&] {
            tulve::TypedValueSums typed;
            auto read = tulve::ReadProjectFile(path, &typed);
            benchmark::DoNotOptimize(read);
        });
        const double seconds = WholeRun(TULVE_CLI, path);
        run += seconds;
        if (baseline)
            base += WholeRun(baseline, path);
        state.SetIterationTime(seconds);
    }
    state.counters["values"] = static_cast<double>(sites) * 25 * 5;
    state.counters["floor_ms"] = 1000 * floor / static_cast<double>(state.iterations());
    state.counters["run_vs_floor"] = run / floor;
    state.counters["reader_vs_floor"] = reader / floor;
    if (baseline) {
        state.counters["run_vs_baseline"] = run / base;
        // The speed counts only with the same report.
        const std::string ours = (Folder() / "ours.txt").string();
        const std::string theirs = (Folder() / "theirs.txt").string();
        WholeRun(TULVE_CLI, path, ours);
        WholeRun(baseline, path, theirs);
        std::ifstream a(ours, std::ios::binary), b(theirs, std::ios::binary);
        const std::string left((std::istreambuf_iterator<char>(a)),
                               std::istreambuf_iterator<char>());
        const std::string right((std::istreambuf_iterator<char>(b)),
                                std::istreambuf_iterator<char>());
        state.counters["report_identical"] = left == right && !left.empty() ? 1 : 0;
    }
}

} // namespace

// Arguments: sites, outliers (1) or none (0).
BENCHMARK(CliBesideTheParsingFloor)
    ->Args({1024, 1})
    ->Args({1024, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK(CliBesideTheParsingFloor)
    ->Args({32000, 1})
    ->Args({32000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
    return 0;
}
