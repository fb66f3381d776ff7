// Engine hot paths: the per-frame component dispatch against a plain loop doing the same work, and
// the scheduling of timed routines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "AllocCounter.h"
#include "BenchSummary.h"
#include "platform/backend/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

// The work both sides do, the shape of a unit's frame step: walk toward the next waypoint of a
// loop at a fixed speed, never overshooting, and take the next one on arrival.
constexpr int kWaypoints = 8;
const Vec2 kLoop[kWaypoints] = {{-8, -4}, {-2, -3}, {3, -4}, {8, -1}, {7, 3}, {1, 4}, {-4, 3}, {-8, 1}};

// A walker's whole state, shared by the engine run and the plain loop so both execute the same
// arithmetic. next indexes kLoop and must stay within 0 to kWaypoints - 1.
struct Walk {
    float x, y, speed;
    int next;
    void Step(float dt) {
        Vec2 target = kLoop[next];
        float dx = target.x - x, dy = target.y - y;
        float sq = dx * dx + dy * dy;
        float step = speed * dt;
        // Compared squared, so arrivals need no square root. It also catches a walker standing
        // exactly on its waypoint, which would otherwise divide by zero below. What is left of the
        // step on arrival is dropped, not carried toward the next waypoint.
        if (sq <= step * step) {
            x = target.x;
            y = target.y;
            next = (next + 1) % kWaypoints;
            return;
        }
        // Scales the offset to the step's length: with the target 3 right and 4 up, speed 2 and dt
        // 1/60, the step is 0.033 and k about 0.0067, moving 0.02 and 0.027.
        float k = step / std::sqrt(sq);
        x += dx * k;
        y += dy * k;
    }
};

class Walker final : public Component {
public:
    Walk w;
    void Update() override { w.Step(GameTime::DeltaTime()); }
};

// A braced list evaluates left to right, so the draws always happen in the same order and one seed
// gives repeatable walkers.
Walk RandomWalk() {
    return {Random::Range(-9.0f, 9.0f), Random::Range(-5.0f, 5.0f), Random::Range(0.5f, 2.0f),
            Random::Range(0, kWaypoints)};
}

// Starts from an emptied engine, so walkers of an earlier size don't add to the load. Uses the
// same seed as the plain loop.
void MakeWalkers(int n) {
    Engine::Get().Reset();
    Random::Seed(7);
    for (int i = 0; i < n; ++i) Engine::Get().CreateObject("w")->AddComponent<Walker>()->w = RandomWalk();
    Engine::Get().Frame(1.0 / 60, RawInput{}); // first runs
}

// Times whole engine frames, so the cost per item includes whatever the frame does besides calling
// Update.
void BM_ComponentDispatch(benchmark::State& state) {
    MakeWalkers(static_cast<int>(state.range(0)));
    RawInput in;
    for (auto _ : state) Engine::Get().Frame(1.0 / 60, in);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Get().Reset();
}
BENCHMARK(BM_ComponentDispatch)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_PlainLoop(benchmark::State& state) {
    Random::Seed(7);
    std::vector<Walk> walks;
    for (int i = 0; i < state.range(0); ++i) walks.push_back(RandomWalk());
    for (auto _ : state) {
        float dt = 1.0f / 60;
        for (Walk& w : walks) w.Step(dt);
        // Makes the compiler treat the walkers as used; otherwise it could drop the stepping,
        // whose result nobody reads.
        benchmark::DoNotOptimize(walks.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainLoop)->Arg(1000)->Arg(10000)->Arg(100000);

// A component whose routine does nothing but wait, so the measured time is scheduling rather than
// work.
class Sleeper final : public Component {
public:
    Routine Loop(float period) {
        while (true) co_await Wait(period);
    }
};

// Differing periods spread the wake-ups over the frames instead of resuming every routine at once.
void MakeSleepers(int n) {
    Engine::Get().Reset();
    Random::Seed(9);
    for (int i = 0; i < n; ++i) {
        auto* s = Engine::Get().CreateObject("s")->AddComponent<Sleeper>();
        s->StartRoutine(s->Loop(Random::Range(0.05f, 0.5f)));
    }
}

void BM_RoutineResume(benchmark::State& state) {
    MakeSleepers(static_cast<int>(state.range(0)));
    RawInput in;
    // 120 frames are 2 s of game time, four times the longest period, so the routines have been
    // through several waits before counting starts.
    for (int i = 0; i < 120; ++i) Engine::Get().Frame(1.0 / 60, in); // heaps at their steady size
    uint64_t allocBefore = AllocationCount();
    for (auto _ : state) Engine::Get().Frame(1.0 / 60, in);
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - allocBefore) / static_cast<double>(state.iterations());
    // Items here are the routines alive, not those resumed: most of them are still waiting in any
    // one frame.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Get().Reset();
}
BENCHMARK(BM_RoutineResume)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

// Times each frame alone and takes the middle one, so a few interrupted frames don't move the
// figure. frames must be positive; with 200 it returns the sorted element at index 100.
double MedianFrameMicros(int frames) {
    RawInput in;
    std::vector<double> t;
    for (int i = 0; i < frames; ++i) {
        auto a = std::chrono::steady_clock::now();
        Engine::Get().Frame(1.0 / 60, in);
        auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::micro>(b - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The counterpart of MedianFrameMicros without the engine, with the same median rule so the two
// can be divided.
double MedianPlainMicros(int n, int frames) {
    Random::Seed(7);
    std::vector<Walk> walks;
    for (int i = 0; i < n; ++i) walks.push_back(RandomWalk());
    std::vector<double> t;
    for (int f = 0; f < frames; ++f) {
        auto a = std::chrono::steady_clock::now();
        for (Walk& w : walks) w.Step(1.0f / 60);
        benchmark::DoNotOptimize(walks.data());
        auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::micro>(b - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Initialising this constant registers the printer before main runs; the value itself carries
// nothing.
const bool registered = [] {
    AddBenchSummary("engine", [] {
        for (int n : {1000, 10000, 100000}) {
            MakeWalkers(n);
            double ours = MedianFrameMicros(200);
            Engine::Get().Reset();
            double plain = MedianPlainMicros(n, 200);
            std::printf("dispatch %d: engine=%.1fus plain=%.1fus ratio=%.2fx\n", n, ours, plain,
                        plain > 0 ? ours / plain : 0.0);
        }
        for (int n : {100, 1000, 10000, 100000}) {
            MakeSleepers(n);
            RawInput in;
            for (int i = 0; i < 120; ++i) Engine::Get().Frame(1.0 / 60, in);
            uint64_t allocs = AllocationCount();
            // Average period 0.275 s: about n * (1/60) / 0.275 resumes per frame.
            auto a = std::chrono::steady_clock::now();
            const int frames = 300;
            for (int i = 0; i < frames; ++i) Engine::Get().Frame(1.0 / 60, in);
            auto b = std::chrono::steady_clock::now();
            // The span covers all 300 frames, so the time per resume printed below also bears each
            // frame's fixed cost, which weighs most with few routines.
            double us = std::chrono::duration<double, std::micro>(b - a).count() / frames;
            double resumesPerFrame = n * (1.0 / 60) / 0.275;
            std::printf("routines %d: %.1fus/frame, about %.1f ns/resume, allocations/frame=%.2f\n", n, us,
                        us * 1000.0 / resumesPerFrame, static_cast<double>(AllocationCount() - allocs) / frames);
            Engine::Get().Reset();
        }
    });
    return true;
}();

} // namespace
