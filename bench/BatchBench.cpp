// Batch play as a player of it gets it: the game binary runs World 1's thirty levels with the
// built-in player in one process (`--headless --autoplay --world 1 --levels 1-30`), timed from
// outside, process start included. Each run gets a fresh save folder, so every run plays the same
// battles (a batch's wins are saved and change the next batch's start).
//
// SIEGELINE_BATCH_BENCH_RUNS sets the number of runs (default 5; the median is reported).
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSummary.h"
#include "GameProcess.h"

namespace {

struct Run {
    bool ok = false;
    double wallSeconds = 0, cpuSeconds = 0;
    std::string output;
};

Run RunBinary(const std::vector<std::string>& args) {
    Run r;
    GameProcess game;
    if (!SpawnGame(args, {}, false, game)) return r;
    char buffer[4096];
    for (ssize_t n; (n = read(game.output, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        r.output.append(buffer, static_cast<size_t>(n));
    }
    const GameExit exit = WaitGame(game);
    r.ok = exit.ok;
    r.wallSeconds = exit.wallSeconds;
    r.cpuSeconds = exit.cpuSeconds;
    return r;
}

// The number after "name=" in the batch's summary line, or -1.
double Field(const std::string& out, const char* name) {
    const size_t line = out.rfind("batch: ");
    if (line == std::string::npos) return -1;
    const std::string key = std::string(" ") + name + "=";
    const size_t at = out.find(key, line);
    return at == std::string::npos ? -1 : std::atof(out.c_str() + at + key.size());
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Batch() {
    int runs = 5;
    if (const char* env = std::getenv("SIEGELINE_BATCH_BENCH_RUNS")) runs = std::max(1, std::atoi(env));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("siegeline-bench-batch-" + std::to_string(getpid()));
    std::vector<double> walls, cpus;
    double sim = 0, battles = 0, wins = 0;
    for (int i = 0; i < runs; ++i) {
        std::filesystem::remove_all(dir);
        Run r = RunBinary({"--headless", "--autoplay", "--world", "1", "--levels", "1-30", "--save-dir", dir.string()});
        if (!r.ok || Field(r.output, "sim_seconds") <= 0) {
            std::printf("batch autoplay W1 levels 1-30: the game did not run to the end\n");
            std::filesystem::remove_all(dir);
            return;
        }
        sim = Field(r.output, "sim_seconds");
        battles = Field(r.output, "battles");
        wins = Field(r.output, "wins");
        walls.push_back(r.wallSeconds);
        cpus.push_back(r.cpuSeconds);
    }
    // Start to the first frame of a battle, for how much of the batch is the process's start.
    std::vector<double> starts;
    for (int i = 0; i < 5; ++i) {
        Run r = RunBinary({"--headless", "--world", "1", "--level", "1", "--frames", "1", "--save-dir", dir.string()});
        if (r.ok) starts.push_back(r.wallSeconds);
    }
    std::filesystem::remove_all(dir);
    const auto [lo, hi] = std::minmax_element(walls.begin(), walls.end());
    const double wall = Median(walls);
    std::printf("batch autoplay W1 levels 1-30 (one process, fresh save folder, %d runs): %.0f battles, %.0f won, "
                "%.1fs of play in median %.3fs wall (%.3f..%.3f), CPU %.3fs: %.0fx real time; process start to "
                "first frame %.1fms of it\n",
                runs, battles, wins, sim, wall, *lo, *hi, Median(cpus), wall > 0 ? sim / wall : 0.0,
                Median(starts) * 1000);
    std::fflush(stdout);
}

const bool registered = [] {
    AddBenchSummary("batch", &Batch);
    return true;
}();

} // namespace
