#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/physics/NaiveTriggerSolver.h"
#include "platform/physics/PreparedShape.h"
#include "platform/physics/TriggerSolver.h"

using namespace platform;

namespace platform {
void PrintTo(const ContactEvent& e, std::ostream* os) {
    *os << (e.entered ? "enter(" : "leave(") << e.area << " sees " << e.other << ")";
}
} // namespace platform

namespace {

constexpr uint32_t kAll = 0xFFFFFFFFu;

Shape Circle(float x, float y, float r) { return Shape::MakeCircle({x, y}, r); }
Shape Box(float x, float y, float hx, float hy, float deg = 0) { return Shape::MakeBox({x, y}, {hx, hy}, deg); }

ContactEvent Enter(ProxyId a, ProxyId o) { return {a, o, true}; }
ContactEvent Leave(ProxyId a, ProxyId o) { return {a, o, false}; }

template <class S>
std::vector<ContactEvent> StepOnce(S& s) {
    std::vector<ContactEvent> out;
    s.Step(out);
    return out;
}

} // namespace

// ---- The rules, checked on both solvers so the reference itself is known to be right. ----

template <class S>
class TriggerRules : public ::testing::Test {};
using Solvers = ::testing::Types<TriggerSolver, NaiveTriggerSolver>;
TYPED_TEST_SUITE(TriggerRules, Solvers);

TYPED_TEST(TriggerRules, TouchingCountsAndLeavesComeBeforeEntriesEachSorted) {
    TypeParam s;
    const ProxyId a = s.Add(Circle(0, 0, 2), true, 0, kAll, 1);
    const ProxyId b = s.Add(Circle(10, 0, 2), true, 0, kAll, 2);
    const ProxyId o1 = s.Add(Circle(3, 0, 1), false, 1, 0, 3); // touches a exactly
    const ProxyId o2 = s.Add(Circle(10, 0, 0.5f), false, 1, 0, 4);
    EXPECT_EQ(StepOnce(s), (std::vector<ContactEvent>{Enter(a, o1), Enter(b, o2)}));
    EXPECT_TRUE(s.InContact(a, o1));
    EXPECT_FALSE(s.InContact(o1, a));

    s.SetShape(o1, Circle(10, 1, 1));
    s.SetShape(o2, Circle(0, 0, 0.5f));
    EXPECT_EQ(StepOnce(s), (std::vector<ContactEvent>{Leave(a, o1), Leave(b, o2), Enter(a, o2), Enter(b, o1)}));
    EXPECT_TRUE(StepOnce(s).empty());
}

TYPED_TEST(TriggerRules, LayersMasksAndOwnersDecideWhoIsSeen) {
    struct Case {
        uint32_t areaMask, layer, areaOwner, otherOwner;
        bool seen;
    };
    const Case cases[] = {
        {0b0110, 0b0100, 1, 2, true},
        {0b0110, 0b1001, 1, 2, false},
        {kAll, 0b0001, 7, 7, false}, // its own object
        {0, kAll, 1, 2, false},
    };
    for (const Case& c : cases) {
        TypeParam s;
        const ProxyId area = s.Add(Circle(0, 0, 2), true, 0, c.areaMask, c.areaOwner);
        const ProxyId other = s.Add(Box(0.5f, 0, 0.5f, 0.5f, 30), false, c.layer, kAll, c.otherOwner);
        const std::vector<ContactEvent> want =
            c.seen ? std::vector<ContactEvent>{Enter(area, other)} : std::vector<ContactEvent>{};
        EXPECT_EQ(StepOnce(s), want) << "mask " << c.areaMask << " layer " << c.layer;
    }
}

TYPED_TEST(TriggerRules, AreasSeeAreasButPlainCollidersSeeNothing) {
    TypeParam s;
    const ProxyId a = s.Add(Circle(0, 0, 2), true, 1, 1, 1);
    const ProxyId b = s.Add(Box(1, 0, 1, 1, 45), true, 1, 1, 2);
    s.Add(Circle(0, 0, 5), false, 0, kAll, 3); // not a trigger: its mask means nothing
    EXPECT_EQ(StepOnce(s), (std::vector<ContactEvent>{Enter(a, b), Enter(b, a)}));
}

TYPED_TEST(TriggerRules, DisablingIsSilentOnBothSidesAndEnablingEntersAgain) {
    TypeParam s;
    const ProxyId area = s.Add(Circle(0, 0, 2), true, 1, 1, 1);
    const ProxyId other = s.Add(Circle(1, 0, 0.5f), true, 1, 1, 2); // an area too, inside `area`
    ASSERT_EQ(StepOnce(s), (std::vector<ContactEvent>{Enter(area, other), Enter(other, area)}));

    s.SetEnabled(other, false);
    EXPECT_TRUE(StepOnce(s).empty());
    EXPECT_FALSE(s.InContact(area, other));
    EXPECT_FALSE(s.InContact(other, area));
    s.SetEnabled(other, true);
    EXPECT_EQ(StepOnce(s), (std::vector<ContactEvent>{Enter(area, other), Enter(other, area)}));

    // Gone, moved away and back while disabled: no leave, one fresh entry.
    s.SetEnabled(area, false);
    s.SetShape(area, Circle(50, 0, 2));
    EXPECT_TRUE(StepOnce(s).empty());
    s.SetShape(area, Circle(0, 0, 2));
    s.SetEnabled(area, true);
    EXPECT_EQ(StepOnce(s), (std::vector<ContactEvent>{Enter(area, other), Enter(other, area)}));

    // Disabled and moved out in the same frame, then enabled: nothing at all.
    s.SetEnabled(other, false);
    s.SetShape(other, Circle(20, 0, 0.5f));
    s.SetEnabled(other, true);
    EXPECT_TRUE(StepOnce(s).empty());
}

TYPED_TEST(TriggerRules, RemoveIsSilentAndFreesTheIdForTheNextAdd) {
    TypeParam s;
    const ProxyId area = s.Add(Circle(0, 0, 2), true, 0, 1, 1);
    const ProxyId first = s.Add(Circle(1, 0, 0.5f), false, 1, 0, 2);
    const ProxyId second = s.Add(Circle(1, 1, 0.5f), false, 1, 0, 3);
    ASSERT_EQ(StepOnce(s).size(), 2u);
    s.Remove(first);
    s.Remove(second);
    EXPECT_TRUE(StepOnce(s).empty());
    EXPECT_EQ(s.Add(Circle(30, 0, 1), false, 1, 0, 4), second); // most recently freed first
    EXPECT_EQ(s.Add(Circle(0, 0, 1), false, 1, 0, 5), first);
    EXPECT_EQ(StepOnce(s), (std::vector<ContactEvent>{Enter(area, first)}));
    s.Remove(area);
    EXPECT_TRUE(StepOnce(s).empty());
    EXPECT_FALSE(s.InContact(area, first));
}

TYPED_TEST(TriggerRules, HitTestFindsEnabledPlainCollidersOnTheMask) {
    TypeParam s;
    const ProxyId tilted = s.Add(Box(5, 5, 2, 1, 30), false, 1, 0, 1);
    const ProxyId square = s.Add(Box(0, 0, 1, 1), false, 2, 0, 2);
    const ProxyId round = s.Add(Circle(10, 0, 1), false, 1, 0, 3);
    s.Add(Circle(0, 0, 40), true, 1, kAll, 4); // trigger areas never answer a click
    const ProxyId hidden = s.Add(Box(20, 0, 1, 1), false, 1, 0, 5);
    s.SetEnabled(hidden, false);

    const Vec2 c{5, 5};
    struct Case {
        Vec2 point;
        uint32_t mask;
        std::vector<ProxyId> want;
    };
    const Case cases[] = {
        {c + Rotate({1.9f, 0.9f}, 30), kAll, {tilted}},  // inside near a corner
        {c + Rotate({2.1f, 0.0f}, 30), kAll, {}},        // just past an end
        {c + Vec2{2.0f, 1.05f}, kAll, {}},               // inside its bounds, outside the box
        {{1, 1}, kAll, {square}},                        // corner
        {{1, 0.5f}, kAll, {square}},                     // edge
        {{1.0001f, 0}, kAll, {}},
        {{11, 0}, kAll, {round}},                        // on the circle
        {{0, 0}, 1, {}},                                 // wrong layer
        {{20, 0}, kAll, {}},                             // disabled
    };
    for (const Case& k : cases) {
        std::vector<ProxyId> got;
        s.HitTest(k.point, k.mask, got);
        EXPECT_EQ(got, k.want) << k.point.x << "," << k.point.y;
    }
}

// ---- Geometry: the verdicts, and the clearance every skipped re-check relies on. ----

TEST(TriggerGeometry, RotatedOutlinesDecideNotTheirBounds) {
    struct Case {
        Shape a, b;
        bool overlap;
    };
    const Case cases[] = {
        {Box(0, 0, 1, 1, 45), Box(1.5f, 1.5f, 1, 1, 45), false}, // diamonds side by side on the diagonal
        {Box(0, 0, 1, 1, 45), Box(1.3f, 0, 1, 1), true},
        {Box(0, 0, 1, 1, 45), Circle(1.2f, 1.2f, 0.3f), false},  // off a diamond's flank, in its bounds
        {Box(0, 0, 1, 1, 45), Circle(1.7f, 0, 0.3f), true},
        {Box(0, 0, 1, 1), Box(2, 0.5f, 1, 1), true},               // faces touching
        {Box(0, 0, 1, 1, 90), Box(0, 1.5f, 1, 0.5f, -180), true},  // right angles are exact
        {Box(0, 0, 2, 1), Circle(2, 2, 1), true},                  // touches an edge
        {Box(0, 0, 2, 1), Circle(3, 2, 1), false},                 // near a corner
        {Box(0, 0, 2, 1), Circle(0.5f, 0.2f, 0.1f), true},         // deep inside
    };
    for (const Case& c : cases) {
        const PreparedShape a = PreparedShape::From(c.a), b = PreparedShape::From(c.b);
        EXPECT_EQ(ShapesOverlap(a, b), c.overlap) << c.b.center.x << "," << c.b.center.y;
        EXPECT_EQ(ShapesOverlap(b, a), c.overlap);
        EXPECT_EQ(ProbeShapes(a, b).overlap, c.overlap);
    }
}

TEST(TriggerGeometry, MovingLessThanTheClearanceNeverFlipsTheVerdict) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0, 1);
    auto randomShape = [&]() {
        const Vec2 c{u(rng) * 6 - 3, u(rng) * 6 - 3};
        if (u(rng) < 0.5f) return Circle(c.x, c.y, 0.1f + 2 * u(rng));
        return Box(c.x, c.y, 0.1f + 2 * u(rng), 0.1f + 2 * u(rng), 360 * u(rng));
    };
    for (int i = 0; i < 20000; ++i) {
        const PreparedShape a = PreparedShape::From(randomShape());
        PreparedShape b = PreparedShape::From(randomShape());
        const ShapeProbe p = ProbeShapes(a, b);
        const Vec2 dir = Rotate({1, 0}, 360 * u(rng));
        const float len = p.clearance * 0.999f * u(rng);
        b.cx += dir.x * len;
        b.cy += dir.y * len;
        ASSERT_EQ(ShapesOverlap(a, b), p.overlap) << "case " << i;
    }
}

// ---- The solver against the reference on long random runs. ----

namespace {

struct Scenario {
    const char* name;
    uint32_t seed;
    int steps;
    int bodies;
    float triggerShare, boxShare, areaMoveShare;
    float teleport, reshape, toggle, addRemove; // per body and step
    float cellSize;
    bool snapped; // positions and sizes on a 1/8 grid: exact touches all the time
    float worldW, worldH;
    Vec2 origin = {};
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class TriggerOracle : public ::testing::TestWithParam<Scenario> {};

struct Body {
    ProxyId id;
    Shape shape;
    Vec2 velocity;
    bool trigger, enabled, moves;
};

// `examined`, when given, receives how many proxies each step looked at again.
void PlayAgainstAllPairs(const Scenario& sc, std::vector<size_t>* examined = nullptr) {
    std::mt19937 rng(sc.seed);
    std::uniform_real_distribution<float> u(0, 1);
    auto snap = [&](float v) { return sc.snapped ? std::round(v * 8) / 8 : v; };
    auto chance = [&](float p) { return u(rng) < p; };
    auto randomShape = [&](bool trigger) {
        const Vec2 c = sc.origin + Vec2{snap(u(rng) * sc.worldW), snap(u(rng) * sc.worldH)};
        const float scale = trigger ? (chance(0.1f) ? 6.0f : 2.0f) : 0.5f;
        if (chance(sc.boxShare)) {
            const float deg = sc.snapped ? 90.0f * float(int(u(rng) * 4)) : (chance(0.5f) ? 0 : 360 * u(rng));
            return Box(c.x, c.y, snap(scale * (0.25f + u(rng))), snap(scale * (0.25f + u(rng))), deg);
        }
        return Circle(c.x, c.y, snap(scale * (0.25f + u(rng))));
    };
    auto randomVelocity = [&]() {
        return Vec2{snap(0.25f * (u(rng) - 0.5f)), snap(0.25f * (u(rng) - 0.5f))};
    };

    TriggerSolver fast(sc.cellSize);
    NaiveTriggerSolver naive;
    std::vector<Body> bodies;
    auto add = [&]() {
        Body b;
        b.trigger = chance(sc.triggerShare);
        b.shape = randomShape(b.trigger);
        b.velocity = randomVelocity();
        b.enabled = true;
        b.moves = !b.trigger || chance(sc.areaMoveShare);
        const uint32_t layer = 1u << int(u(rng) * 3), mask = 1 + uint32_t(u(rng) * 7);
        const uint32_t owner = uint32_t(u(rng) * sc.bodies / 3); // some share an object
        b.id = fast.Add(b.shape, b.trigger, layer, mask, owner);
        ASSERT_EQ(naive.Add(b.shape, b.trigger, layer, mask, owner), b.id);
        bodies.push_back(b);
    };
    for (int i = 0; i < sc.bodies; ++i) add();

    std::vector<ContactEvent> got, want;
    for (int step = 0; step < sc.steps; ++step) {
        for (Body& b : bodies) {
            if (b.moves) {
                b.shape.center += b.velocity;
                if (chance(0.02f)) b.velocity = randomVelocity();
                const Vec2 local = b.shape.center - sc.origin;
                if (local.x < 0 || local.x > sc.worldW) b.velocity.x = -b.velocity.x;
                if (local.y < 0 || local.y > sc.worldH) b.velocity.y = -b.velocity.y;
            }
            if (chance(sc.teleport)) b.shape.center = randomShape(b.trigger).center;
            if (chance(sc.reshape)) b.shape = randomShape(b.trigger);
            fast.SetShape(b.id, b.shape);
            naive.SetShape(b.id, b.shape);
            if (chance(sc.toggle)) {
                b.enabled = !b.enabled;
                fast.SetEnabled(b.id, b.enabled);
                naive.SetEnabled(b.id, b.enabled);
            }
        }
        if (chance(sc.addRemove * sc.bodies) && !bodies.empty()) {
            const size_t i = size_t(u(rng) * bodies.size()) % bodies.size();
            fast.Remove(bodies[i].id);
            naive.Remove(bodies[i].id);
            bodies.erase(bodies.begin() + long(i));
        }
        if (chance(sc.addRemove * sc.bodies)) add();

        got.clear();
        want.clear();
        fast.Step(got);
        naive.Step(want);
        ASSERT_EQ(got, want) << sc.name << ": step " << step;
        if (examined) examined->push_back(fast.LastExamined());

        if (step % 25 == 0) {
            for (const Body& a : bodies)
                for (const Body& o : bodies)
                    ASSERT_EQ(fast.InContact(a.id, o.id), naive.InContact(a.id, o.id)) << "step " << step;
            for (int k = 0; k < 20; ++k) {
                const Vec2 p = sc.origin + Vec2{snap(u(rng) * sc.worldW), snap(u(rng) * sc.worldH)};
                const uint32_t mask = 1 + uint32_t(u(rng) * 7);
                std::vector<ProxyId> hitFast, hitNaive;
                fast.HitTest(p, mask, hitFast);
                naive.HitTest(p, mask, hitNaive);
                ASSERT_EQ(hitFast, hitNaive) << "step " << step;
            }
        }
    }
}

} // namespace

TEST_P(TriggerOracle, SameEventsInTheSameOrderAsAllPairs) { PlayAgainstAllPairs(GetParam()); }

struct FourLanes {
    FourLanes() { TriggerSolver::AllowWideLanes(false); }
    ~FourLanes() { TriggerSolver::AllowWideLanes(true); }
};

// Where the processor has eight lanes the test above never runs the four-lane code on long lists,
// yet that is what other processors and the browser build run.
TEST_P(TriggerOracle, FourLanesGiveTheSameEventsAsAllPairs) {
    FourLanes four;
    PlayAgainstAllPairs(GetParam());
}

// The lane counts must agree on more than the events: on every zone, or a wider walk that stops
// short (or runs long) would only show as looks at other steps, or as events missed later.
TEST_P(TriggerOracle, EightAndFourLanesLookAgainAtTheSameSteps) {
    std::vector<size_t> wide, four;
    PlayAgainstAllPairs(GetParam(), &wide);
    {
        FourLanes narrow;
        PlayAgainstAllPairs(GetParam(), &four);
    }
    EXPECT_EQ(wide, four);
}

INSTANTIATE_TEST_SUITE_P(
    RandomRuns, TriggerOracle,
    ::testing::Values(
        // name, seed, steps, bodies, triggers, boxes, moving areas, teleport, reshape, toggle, add/remove, cell, snapped, w, h
        Scenario{"game-like", 11, 400, 120, 0.25f, 0.2f, 0.1f, 0.002f, 0.001f, 0.004f, 0.0005f, 2.0f, false, 20, 12},
        Scenario{"areas-roam", 12, 300, 100, 0.5f, 0.4f, 1.0f, 0.01f, 0.005f, 0.01f, 0.001f, 2.0f, false, 16, 10},
        Scenario{"exact-touches", 13, 300, 90, 0.3f, 0.5f, 0.5f, 0.005f, 0.005f, 0.01f, 0.001f, 1.5f, true, 12, 8},
        Scenario{"tiny-cells", 14, 250, 80, 0.4f, 0.5f, 0.5f, 0.01f, 0.01f, 0.01f, 0.001f, 0.125f, false, 16, 10},
        Scenario{"huge-cells", 15, 250, 80, 0.4f, 0.5f, 0.5f, 0.01f, 0.01f, 0.01f, 0.001f, 50.0f, false, 16, 10},
        Scenario{"churn", 16, 300, 60, 0.4f, 0.3f, 0.3f, 0.05f, 0.05f, 0.1f, 0.005f, 2.0f, false, 12, 8},
        Scenario{"crowd", 17, 150, 600, 0.15f, 0.2f, 0.1f, 0.001f, 0.001f, 0.003f, 0.0002f, 2.0f, false, 40, 24},
        // Ranges packed as on a crowded map: each point inside dozens, so a cell's round areas
        // come in long runs, and every step brings entries and leaves.
        Scenario{"packed-ranges", 19, 200, 400, 0.5f, 0.05f, 0.05f, 0.001f, 0.001f, 0.003f, 0.0005f, 2.0f, false, 10, 6},
        // More round areas near one cell than a proxy's contacts are kept as bits for.
        Scenario{"overfull-cells", 20, 150, 700, 0.6f, 0.05f, 0.05f, 0.001f, 0.001f, 0.003f, 0.0005f, 2.0f, false, 6, 4},
        Scenario{"far-out", 18, 200, 60, 0.4f, 0.4f, 0.5f, 0.01f, 0.01f, 0.01f, 0.001f, 2.0f, false, 16, 10, {30000, -20000}}),
    [](const ::testing::TestParamInfo<Scenario>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == '-') ch = '_';
        return n;
    });
