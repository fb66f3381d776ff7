// World placements kept lazily in the placement store, and the arrival-ordered reference list the
// towers keep their targets in.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "TestWorld.h"
#include "platform/core/ArrivalList.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

void ExpectAt(const SceneObject* o, float x, float y) {
    const Vec3 p = o->GetTransform().Position();
    EXPECT_NEAR(p.x, x, 1e-5f) << o->Name();
    EXPECT_NEAR(p.y, y, 1e-5f) << o->Name();
}

} // namespace

// Every placement read, then an ancestor moved: the ones below it must follow, however deep and
// whichever was read last, without anyone marking them.
TEST(Placement, DescendantsFollowAnAncestorMovedAfterTheyWereRead) {
    TestWorld world;
    Engine& e = Engine::Get();
    SceneObject* root = e.CreateObject("root");
    SceneObject* mid = e.CreateObject("mid", root);
    SceneObject* leaf = e.CreateObject("leaf", mid);
    SceneObject* other = e.CreateObject("other", root);
    mid->GetTransform().SetLocalPosition({1, 0, 0});
    leaf->GetTransform().SetLocalPosition({0, 1, 0});
    other->GetTransform().SetLocalPosition({0, -1, 0});
    ExpectAt(leaf, 1, 1);
    ExpectAt(other, 0, -1);

    root->GetTransform().SetLocalPosition({10, 0, 0});
    ExpectAt(mid, 11, 0); // the middle read first: the leaf must still see the change
    ExpectAt(leaf, 11, 1);
    root->GetTransform().SetLocalRotation(90);
    ExpectAt(leaf, 9, 1); // (1, 1) turned a quarter: (-1, 1)
    ExpectAt(other, 11, 0);
    EXPECT_NEAR(leaf->GetTransform().Rotation(), 90.0f, 1e-5f);

    // A world position set through a parent that then moves again (the cached inverse must go).
    leaf->GetTransform().SetPosition({0, 0, 0});
    ExpectAt(leaf, 0, 0);
    root->GetTransform().SetLocalScale({2, 2, 1});
    mid->GetTransform().SetLocalPosition({2, 0, 0});
    leaf->GetTransform().SetPosition({5, 5, 0});
    ExpectAt(leaf, 5, 5);
    EXPECT_NEAR(leaf->GetTransform().InverseTransformPoint({5, 5, 0}).x, 0.0f, 1e-5f);

    // Reparenting keeps the world place; moving the new parent moves it.
    leaf->GetTransform().SetParent(&other->GetTransform());
    ExpectAt(leaf, 5, 5);
    other->GetTransform().Translate({1, 0, 0});
    ExpectAt(leaf, 6, 5);
}

// A tree made in one go is marked as a row of entries. A part moved out of it must stop being
// marked with it: otherwise moving the old tree leaves the part out of date and its new child
// not, and the part's new parent moving later passes the child by.
TEST(Placement, PartTakenOutOfATreeMadeInOneGoIsNoLongerMarkedWithIt) {
    TestWorld world;
    Engine& e = Engine::Get();
    SceneObject* unit = e.CreateObject("unit");
    SceneObject* body = e.CreateObject("body", unit);
    SceneObject* part = e.CreateObject("part", body);
    SceneObject* other = e.CreateObject("other");
    part->GetTransform().SetParent(&other->GetTransform(), false);
    SceneObject* leaf = e.CreateObject("leaf", part);
    leaf->GetTransform().SetLocalPosition({0, 1, 0});
    ExpectAt(leaf, 0, 1);
    ExpectAt(body, 0, 0);

    unit->GetTransform().SetLocalPosition({5, 0, 0});
    other->GetTransform().SetLocalPosition({0, 3, 0});
    ExpectAt(leaf, 0, 4);
    ExpectAt(body, 5, 0);
}

// A destroyed object's entry is reused by the next one made; nothing of the old placement or its
// parent may show through.
TEST(Placement, ReusedEntryStartsFresh) {
    TestWorld world;
    Engine& e = Engine::Get();
    SceneObject* parent = e.CreateObject("parent");
    parent->GetTransform().SetLocalPosition({3, 3, 0});
    SceneObject* gone = e.CreateObject("gone", parent);
    gone->GetTransform().SetLocalPosition({1, 1, 0});
    gone->GetTransform().SetLocalRotation(45);
    ExpectAt(gone, 4, 4);
    e.Destroy(gone);
    world.Step();
    SceneObject* fresh = e.CreateObject("fresh");
    ExpectAt(fresh, 0, 0);
    EXPECT_EQ(fresh->GetTransform().Rotation(), 0.0f);
    EXPECT_EQ(fresh->GetTransform().LocalScale(), (Vec3{1, 1, 1}));
}

namespace {

void CheckPlacementsAgainstFreshTrees(bool madeInRows) {
    TestWorld world;
    Engine& e = Engine::Get();
    std::mt19937 rng(madeInRows ? 17 : 13);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto coord = [&] { return std::uniform_real_distribution<float>(-50.0f, 50.0f)(rng); };
    constexpr int kCount = 24;
    std::vector<SceneObject*> o;
    // Depth first: each one under the last made or one of its ancestors, or a new root.
    auto parentFor = [&](int i) -> SceneObject* {
        if (i == 0) return nullptr;
        if (!madeInRows) return o[size_t(pick(i))];
        if (pick(6) == 0) return nullptr;
        Transform* t = &o[size_t(i - 1)]->GetTransform();
        for (int up = pick(3); up > 0 && t->Parent(); --up) t = t->Parent();
        return &t->GameObject();
    };
    for (int i = 0; i < kCount; ++i) o.push_back(e.CreateObject("n" + std::to_string(i), parentFor(i)));
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return u;
    };
    auto same = [&](Vec3 a, Vec3 b) { return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z); };
    auto readSome = [&] {
        for (int k = 0; k < 6; ++k) {
            const Transform& t = o[size_t(pick(kCount))]->GetTransform();
            switch (pick(5)) {
            case 0: (void)t.Position(); break;
            case 1: (void)t.Rotation(); break;
            case 2: (void)t.LossyScale(); break;
            case 3: TransformStore::Get().EnsureTree(t.Slot()); break; // as a walking unit does
            default: (void)t.InverseTransformPoint({1, 2, 0}); break;
            }
        }
    };

    for (int round = 0; round < 30; ++round) {
        for (int op = 0; op < 60; ++op) {
            Transform& t = o[size_t(pick(kCount))]->GetTransform();
            switch (pick(7)) {
            case 0: t.SetLocalPosition({coord(), coord(), coord()}); break;
            case 1: t.SetLocalRotation(coord() * 7.0f); break;
            case 2: t.SetLocalScale(pick(8) == 0 ? Vec3{0, 1, 1} : Vec3{coord() / 20.0f, coord() / 20.0f, 1}); break;
            case 3: {
                const Vec3 to{coord(), coord(), 0};
                t.SetPosition(to);
                if (Transform* parent = t.Parent()) {
                    const Vec2 local = parent->LocalToWorld().Inverse().Apply(to.XY());
                    ASSERT_TRUE(same(t.LocalPosition(), {local.x, local.y, to.z - parent->Position().z}))
                        << "round " << round << " op " << op;
                }
                break;
            }
            case 4: {
                Transform& to = o[size_t(pick(kCount))]->GetTransform();
                t.SetParent(&to, pick(2) == 0); // refused when it would make a cycle
                break;
            }
            case 5: {
                // A part with nothing below it goes, and a new one takes its entry.
                const int i = pick(kCount);
                if (o[size_t(i)]->GetTransform().ChildCount() != 0) break;
                e.Destroy(o[size_t(i)]);
                world.Step();
                int p = pick(kCount);
                if (p == i) p = -1;
                o[size_t(i)] = e.CreateObject("again", p < 0 ? nullptr : o[size_t(p)]);
                o[size_t(i)]->GetTransform().SetLocalPosition({coord(), coord(), 0});
                break;
            }
            default: t.Translate({coord() / 10.0f, coord() / 10.0f, 0}); break;
            }
            readSome();
        }
        // Every other round, each tree brought up to date from its root in one go, as walking
        // units do with theirs before the draw reads them.
        if (round % 2 == 1)
            for (SceneObject* n : o)
                if (!n->GetTransform().Parent()) TransformStore::Get().EnsureTree(n->GetTransform().Slot());
        // The same local values and parents in fresh entries, computed in one go.
        std::vector<SceneObject*> fresh(kCount, nullptr);
        std::function<SceneObject*(int)> copy = [&](int i) {
            if (fresh[size_t(i)]) return fresh[size_t(i)];
            const Transform& t = o[size_t(i)]->GetTransform();
            SceneObject* parent = nullptr;
            if (t.Parent())
                for (int j = 0; j < kCount; ++j)
                    if (&o[size_t(j)]->GetTransform() == t.Parent()) parent = copy(j);
            SceneObject* c = e.CreateObject("copy", parent);
            c->GetTransform().SetLocalPosition(t.LocalPosition());
            c->GetTransform().SetLocalRotation(t.LocalRotation());
            c->GetTransform().SetLocalScale(t.LocalScale());
            return fresh[size_t(i)] = c;
        };
        for (int i = 0; i < kCount; ++i) {
            const Transform& a = o[size_t(i)]->GetTransform();
            const Transform& b = copy(i)->GetTransform();
            const Affine2 ma = a.LocalToWorld(), mb = b.LocalToWorld();
            for (auto [x, y] : {std::pair{ma.a, mb.a}, {ma.b, mb.b}, {ma.c, mb.c}, {ma.d, mb.d}, {ma.tx, mb.tx},
                                {ma.ty, mb.ty}, {a.Rotation(), b.Rotation()}, {a.Position().z, b.Position().z}})
                ASSERT_EQ(bits(x), bits(y)) << "round " << round << " entry " << i;
            ASSERT_TRUE(same(a.LossyScale(), b.LossyScale())) << "round " << round << " entry " << i;
            ASSERT_TRUE(same(a.InverseTransformPoint({3, -4, 1}), b.InverseTransformPoint({3, -4, 1})))
                << "round " << round << " entry " << i;
        }
        for (SceneObject* c : fresh) e.Destroy(c);
        world.Step();
    }
}

} // namespace

// Placements brought up to date in part (a moved entry recomputes only its translation and keeps
// its inverse's shape) must be bit for bit what a fresh tree with the same local values computes:
// a long random run of moves, turns, size changes (down to zero, where there is no inverse), world
// positions set through a parent, reparenting and parts destroyed and made again, read in between
// in a random way (whole trees brought up to date among them), checked against a tree rebuilt
// from scratch. Once with parents picked anywhere,
// once with the trees made depth first as recipes make them, so their entries lie in rows that
// the churn then breaks up.
TEST(Placement, PartlyRecomputedPlacementsMatchAFreshTreeBitForBit) {
    for (const bool madeInRows : {false, true}) {
        SCOPED_TRACE(madeInRows ? "made depth first" : "parents anywhere");
        CheckPlacementsAgainstFreshTrees(madeInRows);
    }
}
// A walking unit brings its whole tree up to date in its own step, before anything reads it.
// Two units made alike go through the same moves, turns and size changes; one has its tree
// brought up to date after each, the other is only read. Every placement must agree bit for bit:
// a part placed before its parent would keep its parent's old position. Once with the tree as a
// recipe makes it (its entries in a row), once with a part taken out and put back, so the tree
// is walked through its links.
TEST(Placement, TreeBroughtUpToDateAtOnceMatchesOneReadLazily) {
    for (const bool inRow : {true, false}) {
        SCOPED_TRACE(inRow ? "entries in a row" : "linked");
        TestWorld world;
        Engine& e = Engine::Get();
        struct Unit {
            SceneObject *group, *unit, *body, *shadow, *bar, *fill;
        };
        auto make = [&] {
            Unit u;
            u.group = e.CreateObject("group");
            u.group->GetTransform().SetLocalPosition({-3.5f, 2.25f, 1});
            u.group->GetTransform().SetLocalScale({0.75f, 0.75f, 1});
            u.unit = e.CreateObject("unit", u.group);
            u.body = e.CreateObject("body", u.unit);
            u.shadow = e.CreateObject("shadow", u.body);
            u.bar = e.CreateObject("bar", u.unit);
            u.fill = e.CreateObject("fill", u.bar);
            u.body->GetTransform().SetLocalScale({1.25f, 1.25f, 1});
            u.shadow->GetTransform().SetLocalPosition({0.1f, -0.15f, 0});
            u.bar->GetTransform().SetLocalPosition({0, 0.6f, 0});
            u.bar->GetTransform().SetLocalScale({0.8f, 0.8f, 1});
            u.fill->GetTransform().SetLocalPosition({-0.5f, 0, 0});
            if (!inRow) {
                u.shadow->GetTransform().SetParent(nullptr, false);
                u.shadow->GetTransform().SetParent(&u.body->GetTransform(), false);
            }
            return u;
        };
        Unit eager = make(), lazy = make();
        std::mt19937 rng(5);
        auto coord = [&] { return std::uniform_real_distribution<float>(-20.0f, 20.0f)(rng); };
        auto bits = [](float f) {
            uint32_t u;
            std::memcpy(&u, &f, sizeof u);
            return u;
        };
        for (int step = 0; step < 200; ++step) {
            const int what = std::uniform_int_distribution<int>(0, 5)(rng);
            const Vec3 to{coord(), coord(), 0};
            const float degrees = coord() * 9.0f;
            for (Unit* u : {&eager, &lazy}) {
                switch (what) {
                case 0: u->body->GetTransform().SetRotation(degrees); break;
                case 1: u->fill->GetTransform().SetLocalScale({to.x / 20.0f, 1, 0}); break;
                case 2: u->group->GetTransform().SetLocalRotation(degrees / 50.0f); break;
                default:
                    u->unit->GetTransform().SetPosition(to);
                    u->shadow->GetTransform().SetPosition(u->body->GetTransform().Position() + Vec3{0.1f, -0.15f, 0});
                    break;
                }
            }
            TransformStore::Get().EnsureTree(eager.unit->GetTransform().Slot());
            const Unit* pair[] = {&eager, &lazy};
            for (int k = 0; k < 5; ++k) {
                const SceneObject* a = (&pair[0]->unit)[k];
                const SceneObject* b = (&pair[1]->unit)[k];
                const Affine2 ma = a->GetTransform().LocalToWorld(), mb = b->GetTransform().LocalToWorld();
                for (auto [x, y] : {std::pair{ma.a, mb.a}, {ma.b, mb.b}, {ma.c, mb.c}, {ma.d, mb.d}, {ma.tx, mb.tx},
                                    {ma.ty, mb.ty}, {a->GetTransform().Rotation(), b->GetTransform().Rotation()},
                                    {a->GetTransform().Position().z, b->GetTransform().Position().z}})
                    ASSERT_EQ(bits(x), bits(y)) << "step " << step << " part " << a->Name();
            }
        }
    }
}

TEST(ArrivalList, KeepsArrivalOrderAndRemovesTheFirstEntryOfATarget) {
    TestWorld world;
    Engine& e = Engine::Get();
    std::vector<SceneObject*> o;
    for (int i = 0; i < 40; ++i) o.push_back(e.CreateObject("o" + std::to_string(i)));
    auto order = [](const ArrivalList<SceneObject>& l) {
        std::vector<std::string> names;
        for (const Ref<SceneObject>& r : l)
            if (r) names.push_back(r->Name());
        return names;
    };

    ArrivalList<SceneObject> list;
    list.PushBack(o[0]);
    list.PushBack(o[1]);
    list.PushBack(o[0]); // in twice: it came back before its first entry was taken out
    list.PushBack(o[2]);
    EXPECT_TRUE(list.RemoveFirst(o[1]));  // from the middle
    EXPECT_TRUE(list.RemoveFirst(o[0]));  // the front
    EXPECT_FALSE(list.RemoveFirst(o[3])); // never in
    EXPECT_EQ(order(list), (std::vector<std::string>{"o0", "o2"}));
    EXPECT_TRUE(list.RemoveFirst(o[0]));
    EXPECT_TRUE(list.RemoveFirst(o[2]));
    EXPECT_TRUE(list.Empty());

    // Many taken from the middle and the front while more arrive: order holds throughout.
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) list.PushBack(o[i]);
    for (int i = 0; i < 40; i += 3) EXPECT_TRUE(list.RemoveFirst(o[i]));
    for (int i = 1; i < 10; i += 3) EXPECT_TRUE(list.RemoveFirst(o[i]));
    for (int i = 0; i < 5; ++i) list.PushBack(o[i]);
    for (int i = 0; i < 40; ++i)
        if (i % 3 != 0 && !(i < 10 && i % 3 == 1)) expected.push_back("o" + std::to_string(i));
    for (int i = 0; i < 5; ++i) expected.push_back("o" + std::to_string(i));
    EXPECT_EQ(order(list), expected);

    // A destroyed target reads empty and is skipped like a taken-out one.
    e.Destroy(o[2]);
    world.Step();
    expected.erase(std::find(expected.begin(), expected.end(), "o2"));
    expected.erase(std::find(expected.begin(), expected.end(), "o2"));
    EXPECT_EQ(order(list), expected);
}

// Against the plain meaning (a vector searched from the front) over a long random run: lists of
// hundreds with duplicates, removals anywhere, destroyed targets and new objects taking their
// handle slots, so the index sees growth, squeezing, shared slots and probe runs closing up.
TEST(ArrivalList, AgreesWithAFrontSearchThroughChurn) {
    TestWorld world;
    Engine& e = Engine::Get();
    std::mt19937 rng(7);
    auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
    std::vector<SceneObject*> pool;
    int made = 0;
    for (int i = 0; i < 300; ++i) pool.push_back(e.CreateObject("o" + std::to_string(made++)));

    ArrivalList<SceneObject> list;
    std::vector<Ref<SceneObject>> model;
    auto removeFromModel = [&](const SceneObject* t) {
        for (Ref<SceneObject>& r : model)
            if (r.Is(t)) {
                r.Reset();
                return true;
            }
        return false;
    };
    auto live = [](auto& entries) {
        std::vector<const SceneObject*> out;
        for (const Ref<SceneObject>& r : entries)
            if (r) out.push_back(r.Get());
        return out;
    };
    for (int round = 0; round < 40; ++round) {
        for (int op = 0; op < 400; ++op) {
            SceneObject* t = pool[pick(pool.size())];
            if (pick(100) < 55) {
                list.PushBack(t);
                model.emplace_back(t);
            } else {
                ASSERT_EQ(list.RemoveFirst(t), removeFromModel(t)) << "round " << round << " op " << op;
            }
        }
        // Some targets go and fresh objects come, most of them into the freed handle slots.
        for (int k = 0; k < 12; ++k) {
            const size_t at = pick(pool.size());
            e.Destroy(pool[at]);
            pool.erase(pool.begin() + std::ptrdiff_t(at));
        }
        world.Step();
        for (int k = 0; k < 12; ++k) pool.push_back(e.CreateObject("o" + std::to_string(made++)));
        ASSERT_EQ(live(list), live(model)) << "round " << round;
        // Now and then drain most of it, so the list empties, hands its room back and starts over.
        if (round % 10 == 9)
            for (SceneObject* t : pool)
                while (list.RemoveFirst(t)) ASSERT_TRUE(removeFromModel(t));
    }
    EXPECT_EQ(live(list), live(model));
}

// Ranges along a road, each list against its own plain model: a crowd comes in at one end and
// mostly leaves in order, so lists hand room back at the front while others grow at the back, and
// now and then a list goes away altogether. Room one list handed back must never show up in
// another list's entries.
TEST(ArrivalList, ListsSharingTheirRoomKeepTheirOwnEntries) {
    TestWorld world;
    Engine& e = Engine::Get();
    std::mt19937 rng(11);
    auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
    std::vector<SceneObject*> crowd;
    for (int i = 0; i < 500; ++i) crowd.push_back(e.CreateObject("u" + std::to_string(i)));

    constexpr size_t kLists = 6;
    std::vector<std::unique_ptr<ArrivalList<SceneObject>>> lists;
    std::vector<std::vector<SceneObject*>> models(kLists);
    for (size_t i = 0; i < kLists; ++i) lists.push_back(std::make_unique<ArrivalList<SceneObject>>());
    auto entries = [](const ArrivalList<SceneObject>& l) {
        std::vector<SceneObject*> out;
        for (const Ref<SceneObject>& r : l)
            if (r) out.push_back(r.Get());
        return out;
    };
    for (int round = 0; round < 60; ++round) {
        for (int op = 0; op < 600; ++op) {
            const size_t i = pick(kLists);
            std::vector<SceneObject*>& m = models[i];
            if (m.empty() || pick(100) < 52) {
                SceneObject* t = crowd[pick(crowd.size())];
                lists[i]->PushBack(t);
                m.push_back(t);
            } else {
                // Mostly one of the first few, sometimes anyone.
                const size_t at = pick(100) < 80 ? pick(std::min<size_t>(m.size(), 4)) : pick(m.size());
                SceneObject* t = m[at];
                ASSERT_TRUE(lists[i]->RemoveFirst(t));
                m.erase(std::find(m.begin(), m.end(), t));
            }
        }
        for (size_t i = 0; i < kLists; ++i) {
            ASSERT_EQ(entries(*lists[i]), models[i]) << "round " << round << " list " << i;
            EXPECT_EQ(lists[i]->Empty(), models[i].empty());
        }
        if (round % 7 == 6) {
            const size_t gone = pick(kLists);
            lists[gone] = std::make_unique<ArrivalList<SceneObject>>();
            models[gone].clear();
        }
    }
}
