// Whole battles as the game runs them, on the headless backend: how fast a battle simulates, and
// what a crowded frame costs with every system at work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "BattleHarness.h"
#include "BenchBattles.h"
#include "BenchSummary.h"
#include "battle/TheGameStatus.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

struct BattleRun {
    double simSeconds = 0, wallSeconds = 0;
    GAME_STATUS end = Loading;
};

BattleRun SimulateLevel(int level) {
    BattleRun r;
    BattleHarness h("bench-battle");
    if (!OpenBattle(h, level, false)) return r;
    DefendEverySpot();
    StartBattle();
    double t0 = GameTime::Time();
    auto a = std::chrono::steady_clock::now();
    while (GameTime::Time() - t0 < 3600) {
        h.World().Step(60);
        GAME_STATUS s = TheGameStatus::Instance->m_eGamestatus;
        if (s == Winning || s == Losing) {
            r.end = s;
            break;
        }
    }
    auto b = std::chrono::steady_clock::now();
    r.simSeconds = GameTime::Time() - t0;
    r.wallSeconds = std::chrono::duration<double>(b - a).count();
    return r;
}

void BM_WholeBattleLevel10(benchmark::State& state) {
    for (auto _ : state) {
        BattleRun r = SimulateLevel(10);
        state.counters["sim_s"] = r.simSeconds;
        state.counters["x_realtime"] = r.wallSeconds > 0 ? r.simSeconds / r.wallSeconds : 0;
    }
}
BENCHMARK(BM_WholeBattleLevel10)->Unit(benchmark::kMillisecond)->Iterations(3);

// 200 towers on a grid and a crowd walking the level's roads, hearts unlimited. The measured
// frames start after the warm-up (14 s) and end at 19 s, before the quickest soldier reaches the
// home (about 24 s away).
constexpr int kStressFrames = 300;

struct Crowd {
    BattleHarness h{"bench-stress"};
    int enemies = 0;
    bool ok = false;
    explicit Crowd(int count) : enemies(count) {
        if (!OpenBattle(h, 20, std::getenv("STRESS_NODRAW") == nullptr)) return; // drawn, as in the window
        ok = BuildStressCrowd(h, count) > 150 && Walking() == count;
    }
    int Walking() const { return WalkingEnemies(); }
};

void BM_StressFrame200x5000(benchmark::State& state) {
    Crowd c(5000);
    if (!c.ok) {
        state.SkipWithError("the stress scene could not be built");
        return;
    }
    uint64_t allocs = AllocationCount();
    for (auto _ : state) c.h.World().Step();
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StressFrame200x5000)->Unit(benchmark::kMicrosecond)->Iterations(kStressFrames);

struct StressFigures {
    double median = 0, p90 = 0, allocsPerFrame = 0;
    double physics = 0, updates = 0, draw = 0;
    int walking = 0;
    bool ok = false;
};

double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Frame times of the steady state, each frame timed alone: input, triggers, every component, the
// routines and the draw list.
StressFigures MeasureCrowd(int enemies) {
    StressFigures f;
    Crowd c(enemies);
    if (!c.ok) {
        std::printf("stress 200 towers x %d enemies: scene could not be built (%d walking)\n", enemies,
                    c.Walking());
        return f;
    }
    std::vector<double> t, physics, updates, draw;
    t.reserve(kStressFrames);
    physics.reserve(kStressFrames);
    updates.reserve(kStressFrames);
    draw.reserve(kStressFrames);
    Engine::PhaseTimes phases;
    Engine::Get().SetPhaseTimes(&phases);
    uint64_t allocs = AllocationCount();
    for (int i = 0; i < kStressFrames; ++i) {
        const Engine::PhaseTimes before = phases;
        auto a = std::chrono::steady_clock::now();
        c.h.World().Step();
        auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::micro>(b - a).count());
        physics.push_back(phases.physics - before.physics);
        updates.push_back(phases.updates - before.updates);
        // Everything outside the engine's frame: the draw list and the backend's handling of it.
        draw.push_back(t.back() - (phases.physics - before.physics) - (phases.updates - before.updates) -
                       (phases.after - before.after));
    }
    f.allocsPerFrame = static_cast<double>(AllocationCount() - allocs) / kStressFrames;
    Engine::Get().SetPhaseTimes(nullptr);
    f.walking = c.Walking();
    std::sort(t.begin(), t.end());
    f.median = t[t.size() / 2];
    f.p90 = t[t.size() * 9 / 10];
    f.physics = MedianOf(physics);
    f.updates = MedianOf(updates);
    f.draw = MedianOf(draw);
    f.ok = true;
    return f;
}

// This machine's speed drifts for minutes at a time, so one pass over the crowds can catch 5,000 in a
// quick spell and 10,000 in a slow one. Each crowd is measured in several rounds, the sizes taken in
// turn within a round, and the figures are medians over the rounds; the growth is the median of the
// rounds' own ratios, each taken from two crowds measured seconds apart.
void PrintCrowd(int enemies, const std::vector<StressFigures>& rounds) {
    std::vector<double> med, p90, physics, updates, draw;
    double allocs = 0;
    int walking = enemies;
    std::string each;
    for (const StressFigures& f : rounds) {
        med.push_back(f.median);
        p90.push_back(f.p90);
        physics.push_back(f.physics);
        updates.push_back(f.updates);
        draw.push_back(f.draw);
        allocs = std::max(allocs, f.allocsPerFrame); // the worst round: one allocating round must show
        walking = std::min(walking, f.walking);
        if (!each.empty()) each += ' ';
        each += std::to_string(static_cast<int>(f.median + 0.5));
    }
    std::printf("stress 200 towers x %d enemies: median %.0fus/frame (p90 %.0fus), allocations/frame=%.2f, "
                "walking=%d/%d, rounds %s us\n",
                enemies, MedianOf(med), MedianOf(p90), allocs, walking, enemies, each.c_str());
    std::printf("stress 200 towers x %d enemies by phase: median physics %.0fus, updates %.0fus, draw list %.0fus\n",
                enemies, MedianOf(physics), MedianOf(updates), MedianOf(draw));
    std::fflush(stdout);
}

bool ListsSize(const char* list, int n) {
    for (const char* p = list; *p;) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p) return false;
        if (v == n) return true;
        p = *end == ',' ? end + 1 : end;
    }
    return false;
}

const bool registered = [] {
    AddBenchSummary("battle", [] {
        BattleRun r = SimulateLevel(10);
        std::printf("battle W1L10: %s after %.0f simulated s in %.3f wall s = %.0fx real time\n",
                    r.end == Winning ? "won" : r.end == Losing ? "lost" : "unfinished", r.simSeconds,
                    r.wallSeconds, r.wallSeconds > 0 ? r.simSeconds / r.wallSeconds : 0.0);
    });
    AddBenchSummary("stress", [] {
        // SIEGELINE_STRESS_SIZES=5000,10000 measures only those crowds, for quicker profiling runs;
        // SIEGELINE_STRESS_ROUNDS sets how many rounds (3 unless told).
        const char* only = std::getenv("SIEGELINE_STRESS_SIZES");
        int roundCount = 3;
        if (const char* env = std::getenv("SIEGELINE_STRESS_ROUNDS")) roundCount = std::clamp(std::atoi(env), 1, 50);
        std::vector<int> sizes;
        for (int n : {1250, 2500, 5000, 10000})
            if (!only || ListsSize(only, n)) sizes.push_back(n);
        std::vector<std::vector<StressFigures>> figures(sizes.size());
        std::vector<double> growth;
        std::string each;
        for (int r = 0; r < roundCount; ++r) {
            double five = 0, ten = 0;
            for (size_t i = 0; i < sizes.size(); ++i) {
                const StressFigures f = MeasureCrowd(sizes[i]);
                if (!f.ok) return; // already said why
                figures[i].push_back(f);
                if (sizes[i] == 5000) five = f.median;
                if (sizes[i] == 10000) ten = f.median;
            }
            if (five > 0 && ten > 0) {
                growth.push_back(ten / five);
                char buf[16];
                std::snprintf(buf, sizeof buf, "%.2f", ten / five);
                if (!each.empty()) each += ' ';
                each += buf;
            }
        }
        for (size_t i = 0; i < sizes.size(); ++i) PrintCrowd(sizes[i], figures[i]);
        if (!growth.empty())
            std::printf("stress growth 5000 -> 10000 enemies: %.2fx (rounds %s)\n", MedianOf(growth), each.c_str());
    });
    return true;
}();

} // namespace
