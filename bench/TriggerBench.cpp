// Trigger areas at game scale: tower range circles watching enemies that walk the roads.
// Three contestants do the same frame: push this frame's shapes, then find the contact changes.
//   ours  - TriggerSolver (temporal coherence: only proxies that left their safe zone look again)
//   naive - NaiveTriggerSolver (every area against every proxy)
//   box2d - sensor fixtures in a b2World, counted through a contact listener
// Only that frame work is timed; walking the enemies (the scenario) is not. The entries for ours
// also show step_us, the Step call alone, without pushing the shapes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "AllocCounter.h"
#include "BenchSummary.h"
#include "platform/physics/NaiveTriggerSolver.h"
#include "platform/physics/TriggerSolver.h"

#if SIEGELINE_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr uint32_t kEnemyLayer = 1;

struct Size {
    int towers, enemies;
    std::string Label() const { return std::to_string(towers) + "x" + std::to_string(enemies); }
};
constexpr Size kSizes[] = {{20, 200}, {50, 1000}, {200, 2000}, {500, 5000}, {1000, 20000}};

// The map grows with the enemy count so density stays that of a full 19.2 x 10.8 screen holding
// 200 enemies (about one per square unit) and keeps its aspect: 500x5000 plays on 96 x 54,
// 1000x20000 on 192 x 108. Enemies walk wiggly roads across the map (one road per 3.6 units of
// height) at 0.5..2 units/s; towers stand beside the roads; a home box at the far end and one
// tilted skill box add the big areas of a real level. Enemies that reach home, and a few that
// die on the way, go back to the pool (disabled) and come out again at a road start a
// second later.
class Scenario {
public:
    struct Enemy {
        int road;
        float along, speed, side, radius;
        int down; // steps left in the pool; 0: walking
        Vec2 position;
    };

    explicit Scenario(Size size, uint32_t seed = 1234) : rng_(seed) {
        const float scale = std::sqrt(size.enemies / 200.0f);
        width_ = 19.2f * scale;
        height_ = 10.8f * scale;
        const int roads = std::max(2, int(std::lround(height_ / 3.6f)));
        for (int r = 0; r < roads; ++r) {
            std::vector<Vec2> pts;
            const float y = (r + 0.5f) * height_ / roads;
            for (float x = -1; x < width_ + 4; x += 4) pts.push_back({x, y + Uniform(-1.2f, 1.2f)});
            roads_.push_back(pts);
        }
        for (int i = 0; i < size.towers; ++i) {
            const int road = int(Uniform(0, float(roads))) % roads;
            const float along = Uniform(0, 1) * RoadLength(road);
            const float side = (Uniform(0, 1) < 0.5f ? -1.0f : 1.0f) * Uniform(0.8f, 2.5f);
            const Vec2 at = OnRoad(road, along, side);
            areas_.push_back(Shape::MakeCircle(at, Uniform(1.5f, 3.5f)));
        }
        areas_.push_back(Shape::MakeBox({width_ - 1.0f, height_ / 2}, {1.0f, height_ / 2}));
        areas_.push_back(Shape::MakeBox({width_ / 2, height_ / 2}, {2.5f, 1.5f}, 30));
        for (int i = 0; i < size.enemies; ++i) {
            Enemy e{int(Uniform(0, float(roads))) % roads, 0, Uniform(0.5f, 2.0f), Uniform(-0.4f, 0.4f),
                    Uniform(0.2f, 0.5f), 0, {}};
            e.along = Uniform(0, 1) * RoadLength(e.road);
            e.position = OnRoad(e.road, e.along, e.side);
            enemies_.push_back(e);
        }
    }

    // One game step: walkers move on, some go to the pool, pooled ones come back.
    void Advance() {
        wentDown_.clear();
        cameUp_.clear();
        for (size_t i = 0; i < enemies_.size(); ++i) {
            Enemy& e = enemies_[i];
            if (e.down > 0) {
                if (--e.down == 0) {
                    e.road = int(Uniform(0, float(roads_.size()))) % int(roads_.size());
                    e.along = 0;
                    e.position = OnRoad(e.road, 0, e.side);
                    cameUp_.push_back(uint32_t(i));
                }
                continue;
            }
            e.along += e.speed * kDt;
            if (e.along >= RoadLength(e.road) || Uniform(0, 1) < 1.0f / (60 * 120)) {
                e.down = 60;
                wentDown_.push_back(uint32_t(i));
                continue;
            }
            e.position = OnRoad(e.road, e.along, e.side);
        }
    }

    const std::vector<Shape>& Areas() const { return areas_; }
    const std::vector<Enemy>& Enemies() const { return enemies_; }
    const std::vector<uint32_t>& WentDown() const { return wentDown_; }
    const std::vector<uint32_t>& CameUp() const { return cameUp_; }
    Shape EnemyShape(size_t i) const { return Shape::MakeCircle(enemies_[i].position, enemies_[i].radius); }

private:
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    float RoadLength(int r) const { return 4.0f * float(roads_[size_t(r)].size() - 1); }
    // Point at `along` (measured in x) with `side` units of sideways offset.
    Vec2 OnRoad(int r, float along, float side) const {
        const std::vector<Vec2>& p = roads_[size_t(r)];
        const size_t seg = std::min(size_t(along / 4.0f), p.size() - 2);
        const float t = along / 4.0f - float(seg);
        const Vec2 a = p[seg], b = p[seg + 1];
        const Vec2 d = b - a;
        const Vec2 n = Vec2{-d.y, d.x} / d.Magnitude();
        return a + d * t + n * side;
    }

    std::mt19937 rng_;
    float width_ = 0, height_ = 0;
    std::vector<std::vector<Vec2>> roads_;
    std::vector<Shape> areas_;
    std::vector<Enemy> enemies_;
    std::vector<uint32_t> wentDown_, cameUp_;
};

// One contestant: Build once, then Frame per step (the timed part).
template <class Solver>
class SolverRunner {
public:
    explicit SolverRunner(const Scenario& sc) {
        uint32_t owner = 1;
        for (const Shape& a : sc.Areas()) areaIds_.push_back(solver_.Add(a, true, 0, kEnemyLayer, owner++));
        for (size_t i = 0; i < sc.Enemies().size(); ++i)
            enemyIds_.push_back(solver_.Add(sc.EnemyShape(i), false, kEnemyLayer, 0, owner++));
        events_.reserve(4096);
    }
    void Frame(const Scenario& sc) {
        for (uint32_t i : sc.WentDown()) solver_.SetEnabled(enemyIds_[i], false);
        for (size_t i = 0; i < areaIds_.size(); ++i) solver_.SetShape(areaIds_[i], sc.Areas()[i]);
        const std::vector<Scenario::Enemy>& enemies = sc.Enemies();
        for (size_t i = 0; i < enemies.size(); ++i)
            if (enemies[i].down == 0) solver_.SetShape(enemyIds_[i], sc.EnemyShape(i));
        for (uint32_t i : sc.CameUp()) solver_.SetEnabled(enemyIds_[i], true);
        events_.clear();
        const auto t0 = std::chrono::steady_clock::now();
        solver_.Step(events_);
        stepTime_ += std::chrono::steady_clock::now() - t0;
        for (const ContactEvent& e : events_) enters_ += e.entered;
        if constexpr (std::is_same_v<Solver, TriggerSolver>) examined_ += solver_.LastExamined();
    }
    // Time spent in Step alone, without pushing the shapes.
    std::chrono::steady_clock::duration StepTime() const { return stepTime_; }
    const std::vector<ContactEvent>& Events() const { return events_; }
    size_t Enters() const { return enters_; }
    size_t Examined() const { return examined_; }

private:
    Solver solver_;
    std::vector<ProxyId> areaIds_, enemyIds_;
    std::vector<ContactEvent> events_;
    size_t enters_ = 0, examined_ = 0;
    std::chrono::steady_clock::duration stepTime_{};
};

#if SIEGELINE_HAVE_BOX2D
class CountingListener : public b2ContactListener {
public:
    void BeginContact(b2Contact*) override { ++begins; }
    void EndContact(b2Contact*) override { ++ends; }
    size_t begins = 0, ends = 0;
};

// Its fastest sensor-only setup that still reports contacts. Box2D makes contacts only where a
// body is dynamic, so kinematic enemies against static sensors would never touch; here the
// enemies are dynamic bodies that never sleep (moved by SetTransform alone they would fall
// asleep and stop being tested), moved with SetTransform each step, and ranges and big areas are
// static sensors. (Kinematic enemies against sleeping dynamic sensors timed the same.) Filter
// bits keep enemies from pairing with each other; continuous collision is off; one velocity and
// one position iteration, as there are no solid contacts to solve. Map units are metres already:
// enemies 0.2..0.5 m, ranges 1.5..3.5 m, which is the size range Box2D is tuned for.
class Box2DRunner {
public:
    explicit Box2DRunner(const Scenario& sc) : world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
        world_->SetContactListener(&listener_);
        world_->SetContinuousPhysics(false);
        for (const Shape& a : sc.Areas()) {
            b2BodyDef bd;
            bd.type = b2_staticBody;
            bd.position.Set(a.center.x, a.center.y);
            bd.angle = a.rotationDeg * kDeg2Rad;
            b2Body* body = world_->CreateBody(&bd);
            b2CircleShape circle;
            b2PolygonShape box;
            b2FixtureDef fd;
            if (a.kind == Shape::Kind::Circle) {
                circle.m_radius = a.radius;
                fd.shape = &circle;
            } else {
                box.SetAsBox(a.halfExtents.x, a.halfExtents.y);
                fd.shape = &box;
            }
            fd.isSensor = true;
            fd.filter.categoryBits = 0x1;
            fd.filter.maskBits = 0x2;
            body->CreateFixture(&fd);
        }
        for (size_t i = 0; i < sc.Enemies().size(); ++i) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.allowSleep = false;
            bd.fixedRotation = true;
            bd.position.Set(sc.Enemies()[i].position.x, sc.Enemies()[i].position.y);
            b2Body* body = world_->CreateBody(&bd);
            b2CircleShape circle;
            circle.m_radius = sc.Enemies()[i].radius;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.filter.categoryBits = 0x2;
            fd.filter.maskBits = 0x1;
            body->CreateFixture(&fd);
            enemies_.push_back(body);
        }
    }
    void Frame(const Scenario& sc) {
        for (uint32_t i : sc.WentDown()) enemies_[i]->SetEnabled(false);
        const std::vector<Scenario::Enemy>& enemies = sc.Enemies();
        for (size_t i = 0; i < enemies.size(); ++i)
            if (enemies[i].down == 0) enemies_[i]->SetTransform({enemies[i].position.x, enemies[i].position.y}, 0);
        for (uint32_t i : sc.CameUp()) enemies_[i]->SetEnabled(true);
        world_->Step(kDt, 1, 1);
    }
    size_t Enters() const { return listener_.begins; }

private:
    CountingListener listener_;
    std::unique_ptr<b2World> world_;
    std::vector<b2Body*> enemies_;
};
#endif

using Clock = std::chrono::steady_clock;

using Ours = SolverRunner<TriggerSolver>;
using Naive = SolverRunner<NaiveTriggerSolver>;

// Steps to time per measurement, so the slow contestants finish in reasonable time (the naive
// one at 1000x20000 gets a handful).
template <class Runner>
int StepsFor(Size s) {
    const double pairs = double(s.towers + 2) * double(s.towers + 2 + s.enemies);
    if constexpr (std::is_same_v<Runner, Naive>)
        return std::clamp(int(1.5e8 / pairs), 4, 400);
    else if constexpr (std::is_same_v<Runner, Ours>)
        return 600;
    else
        return std::clamp(int(1e6 / s.enemies), 20, 300);
}

// Untimed steps first: ours past the first full look at every proxy and a few looks more (a
// heading needs two), Box2D past its pair building; the naive one has nothing to settle.
template <class Runner>
int WarmUpFor() {
    if constexpr (std::is_same_v<Runner, Naive>)
        return 2;
    else
        return 90;
}

template <class Runner>
void BM_Triggers(benchmark::State& state, Size size) {
    Scenario sc(size);
    Runner runner(sc);
    for (int i = 0; i < WarmUpFor<Runner>(); ++i) {
        sc.Advance();
        runner.Frame(sc);
    }
    const size_t enters0 = runner.Enters();
    size_t examined0 = 0;
    Clock::duration step0{};
    if constexpr (std::is_same_v<Runner, Ours>) {
        examined0 = runner.Examined();
        step0 = runner.StepTime();
    }
    uint64_t allocs = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        sc.Advance();
        const uint64_t a = AllocationCount();
        const Clock::time_point t0 = Clock::now();
        runner.Frame(sc);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        allocs += AllocationCount() - a;
        ++steps;
    }
    const double n = double(std::max<int64_t>(steps, 1));
    state.counters["enters/step"] = double(runner.Enters() - enters0) / n;
    state.counters["allocs/step"] = double(allocs) / n;
    if constexpr (std::is_same_v<Runner, Ours>) {
        state.counters["examined/step"] = double(runner.Examined() - examined0) / n;
        state.counters["step_us"] = std::chrono::duration<double, std::micro>(runner.StepTime() - step0).count() / n;
    }
}

struct Timing {
    double frame = 0; // push the shapes and step
    double step = 0;  // the Step call alone (ours only)
};

// Median over a few runs of the mean frame time, in microseconds.
template <class Runner>
Timing MeasureMicros(Size size) {
    Scenario sc(size);
    Runner runner(sc);
    const int steps = StepsFor<Runner>(size);
    for (int i = 0; i < WarmUpFor<Runner>(); ++i) {
        sc.Advance();
        runner.Frame(sc);
    }
    std::vector<double> runs, stepRuns;
    for (int r = 0; r < 5; ++r) {
        Clock::duration total{}, step0{};
        if constexpr (std::is_same_v<Runner, Ours>) step0 = runner.StepTime();
        const int n = std::max(steps / 5, 2);
        for (int i = 0; i < n; ++i) {
            sc.Advance();
            const Clock::time_point t0 = Clock::now();
            runner.Frame(sc);
            total += Clock::now() - t0;
        }
        runs.push_back(std::chrono::duration<double, std::micro>(total).count() / n);
        if constexpr (std::is_same_v<Runner, Ours>)
            stepRuns.push_back(std::chrono::duration<double, std::micro>(runner.StepTime() - step0).count() / n);
    }
    std::sort(runs.begin(), runs.end());
    std::sort(stepRuns.begin(), stepRuns.end());
    Timing t;
    t.frame = runs[runs.size() / 2];
    if (!stepRuns.empty()) t.step = stepRuns[stepRuns.size() / 2];
    return t;
}

// Ours and the reference must agree event for event on the very scenario being timed.
bool SameEventsAsNaive(Size size, int steps, int* firstDiff) {
    Scenario sc(size);
    Ours ours(sc);
    Naive naive(sc);
    for (int i = 0; i < steps; ++i) {
        sc.Advance();
        ours.Frame(sc);
        naive.Frame(sc);
        if (ours.Events() != naive.Events()) {
            *firstDiff = i;
            return false;
        }
    }
    return true;
}

void PrintSummary(Size size) {
    int diff = -1;
    const int checkSteps = size.enemies >= 20000 ? 40 : 300;
    if (!SameEventsAsNaive(size, checkSteps, &diff))
        std::printf("WARNING triggers %s: ours and naive report different events at step %d\n",
                    size.Label().c_str(), diff);
    const Timing t = MeasureMicros<Ours>(size);
    const double ours = t.frame;
    const double naive = MeasureMicros<Naive>(size).frame;
#if SIEGELINE_HAVE_BOX2D
    const double box2d = MeasureMicros<Box2DRunner>(size).frame;
    std::printf("triggers %s: ours=%.1fus (step %.1fus) naive=%.1fus box2d=%.1fus vs_box2d=%.1fx vs_naive=%.1fx\n",
                size.Label().c_str(), ours, t.step, naive, box2d, box2d / ours, naive / ours);
#else
    std::printf("triggers %s: ours=%.1fus (step %.1fus) naive=%.1fus box2d=n/a vs_box2d=n/a vs_naive=%.1fx\n",
                size.Label().c_str(), ours, t.step, naive, naive / ours);
#endif
    std::fflush(stdout);
}

template <class Runner>
void Register(const char* variant, Size size) {
    const std::string name = std::string("BM_Triggers/") + variant + "/" + size.Label();
    benchmark::RegisterBenchmark(name.c_str(), [size](benchmark::State& st) { BM_Triggers<Runner>(st, size); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(StepsFor<Runner>(size));
}

const bool kRegistered = [] {
    for (const Size& s : kSizes) {
        Register<Ours>("ours", s);
        Register<Naive>("naive", s);
#if SIEGELINE_HAVE_BOX2D
        Register<Box2DRunner>("box2d", s);
#endif
    }
    AddBenchSummary("triggers", [] {
        for (const Size& s : kSizes) PrintSummary(s);
    });
    return true;
}();

} // namespace
