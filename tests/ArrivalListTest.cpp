// Towers' arrival lists found by their shared table, held against the plain meaning they had when
// a removal searched each list from its front: the same entries survive, in the same order.
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/core/ArrivalList.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

// A list as it used to be: references in arrival order, a removal blanking the first one that
// still refers to its target.
struct FrontSearch {
    std::vector<Ref<SceneObject>> entries;
    bool RemoveFirst(const SceneObject* t) {
        for (Ref<SceneObject>& r : entries)
            if (r.Is(t)) {
                r.Reset();
                return true;
            }
        return false;
    }
};

template <class Entries>
std::vector<const SceneObject*> Survivors(const Entries& entries) {
    std::vector<const SceneObject*> out;
    for (const Ref<SceneObject>& r : entries)
        if (r) out.push_back(r.Get());
    return out;
}

struct Churn {
    const char* what;
    unsigned seed;
    size_t lists;
    size_t crowd;        // objects to pick targets from (small: many entries of the same target)
    int pushPercent;     // the rest are removals
    int laterPercent;    // of the removals, how many are noted for later (the rest answer at once)
    int frontPercent;    // of the removals, how many pick one of a list's first few entries
    int readsPerRound;   // lists looked at in the middle of a round
    int destroyPerRound; // targets destroyed, and as many fresh objects made, after each round
};

} // namespace

// Random runs of arrivals, departures noted for later, departures answered at once, looks at the
// lists in between, destroyed targets whose handle slots come back as new objects, lists that go
// away with notes still waiting, and runs of notes longer than the note store. Each case leans on
// a different part: long lists that squeeze, lists that keep emptying, the same target in many
// times, and crowds mostly leaving from the front.
TEST(ArrivalList, TableRemovalKeepsTheSurvivorsAndOrderOfAFrontSearch) {
    const Churn cases[] = {
        {"long lists, removals anywhere", 3, 4, 900, 58, 80, 10, 2, 20},
        {"short lists that keep emptying", 5, 12, 60, 50, 60, 50, 6, 4},
        {"few targets, each in many times", 8, 3, 12, 55, 70, 30, 3, 2},
        {"crowds leaving from the front", 13, 6, 400, 52, 90, 90, 1, 12},
        {"only noted removals, no looks", 21, 5, 300, 54, 100, 40, 0, 10},
    };
    for (const Churn& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        Engine& e = Engine::Get();
        std::mt19937 rng(c.seed);
        auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
        auto chance = [&](int percent) { return int(pick(100)) < percent; };
        std::vector<SceneObject*> crowd;
        int made = 0;
        for (size_t i = 0; i < c.crowd; ++i) crowd.push_back(e.CreateObject("t" + std::to_string(made++)));

        std::vector<std::unique_ptr<ArrivalList<SceneObject>>> lists;
        std::vector<FrontSearch> models(c.lists);
        for (size_t i = 0; i < c.lists; ++i) lists.push_back(std::make_unique<ArrivalList<SceneObject>>());
        auto same = [&](size_t i) { return Survivors(*lists[i]) == Survivors(models[i].entries); };

        for (int round = 0; round < 30; ++round) {
            // More than the note store holds, so some rounds carry notes out in the middle.
            for (int op = 0; op < 1500; ++op) {
                const size_t i = pick(c.lists);
                FrontSearch& m = models[i];
                ArrivalList<SceneObject>& l = *lists[i];
                if (m.entries.empty() || chance(c.pushPercent)) {
                    SceneObject* t = crowd[pick(crowd.size())];
                    l.PushBack(t);
                    m.entries.emplace_back(t);
                    continue;
                }
                // A target from the list's first few live entries, or anyone in the crowd (which
                // may be in the list further back, in twice, or not at all).
                const SceneObject* t = crowd[pick(crowd.size())];
                if (chance(c.frontPercent)) {
                    const std::vector<const SceneObject*> live = Survivors(m.entries);
                    if (!live.empty()) t = live[pick(std::min<size_t>(live.size(), 4))];
                }
                if (chance(c.laterPercent)) {
                    l.RemoveFirstLater(t);
                    m.RemoveFirst(t);
                } else {
                    ASSERT_EQ(l.RemoveFirst(t), m.RemoveFirst(t)) << "round " << round << " op " << op;
                }
            }
            for (int k = 0; k < c.readsPerRound; ++k) {
                const size_t i = pick(c.lists);
                ASSERT_TRUE(same(i)) << "round " << round << " list " << i;
            }
            // Targets go with notes about them still waiting; most fresh objects take their slots.
            for (int k = 0; k < c.destroyPerRound && crowd.size() > 1; ++k) {
                const size_t at = pick(crowd.size());
                e.Destroy(crowd[at]);
                crowd.erase(crowd.begin() + std::ptrdiff_t(at));
            }
            world.Step();
            for (int k = 0; k < c.destroyPerRound; ++k) crowd.push_back(e.CreateObject("t" + std::to_string(made++)));
            // Now and then a list goes away with notes still waiting, and a fresh one takes its place.
            if (round % 6 == 5) {
                const size_t gone = pick(c.lists);
                lists[gone]->PushBack(crowd[pick(crowd.size())]);
                lists[gone]->RemoveFirstLater(crowd[pick(crowd.size())]);
                lists[gone] = std::make_unique<ArrivalList<SceneObject>>();
                models[gone].entries.clear();
            }
        }
        for (size_t i = 0; i < c.lists; ++i) {
            ASSERT_TRUE(same(i)) << "list " << i;
            if (lists[i]->Empty()) {
                EXPECT_TRUE(Survivors(models[i].entries).empty()) << "list " << i;
            }
        }
        // Emptied through removals alone, each list hands its room back and starts over cleanly.
        for (size_t i = 0; i < c.lists; ++i) {
            for (const SceneObject* t : Survivors(models[i].entries)) lists[i]->RemoveFirstLater(t);
            lists[i]->PushBack(crowd[0]);
            EXPECT_EQ(Survivors(*lists[i]), std::vector<const SceneObject*>{crowd[0]}) << "list " << i;
        }
    }
}

// A crowd far bigger than the first room: the table and the pool grow several times while the
// lists hold entries (rows move to each new table, the last table's room becomes segments), and
// every entry is still found afterwards, the first of each target's copies first.
TEST(ArrivalList, GrowingPastItsFirstRoomKeepsEveryEntry) {
    TestWorld world;
    Engine& e = Engine::Get();
    std::vector<SceneObject*> crowd;
    for (int i = 0; i < 3000; ++i) crowd.push_back(e.CreateObject("c" + std::to_string(i)));
    constexpr int kCopies = 12;
    ArrivalList<SceneObject> a, b;
    std::vector<const SceneObject*> expectA, expectB;
    for (int copy = 0; copy < kCopies; ++copy)
        for (SceneObject* t : crowd) {
            a.PushBack(t);
            b.PushBack(t);
        }
    // From a, the first copy of every third target; from b, the first two copies of every other.
    for (size_t i = 0; i < crowd.size(); i += 3) a.RemoveFirstLater(crowd[i]);
    for (size_t i = 0; i < crowd.size(); i += 2) {
        b.RemoveFirstLater(crowd[i]);
        EXPECT_TRUE(b.RemoveFirst(crowd[i]));
    }
    for (int copy = 0; copy < kCopies; ++copy)
        for (size_t i = 0; i < crowd.size(); ++i) {
            if (!(copy == 0 && i % 3 == 0)) expectA.push_back(crowd[i]);
            if (!(copy < 2 && i % 2 == 0)) expectB.push_back(crowd[i]);
        }
    EXPECT_EQ(Survivors(a), expectA);
    EXPECT_EQ(Survivors(b), expectB);
    // Emptied entry by entry, from the front and from the middle alike.
    for (int copy = 0; copy < kCopies; ++copy)
        for (size_t i = crowd.size(); i-- > 0;) a.RemoveFirstLater(crowd[i]);
    EXPECT_TRUE(a.Empty());
}
