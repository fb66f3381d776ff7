#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TriggerOther.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteDrawer.h"

using namespace platform;

namespace {

class Listener : public Component {
public:
    std::vector<std::string> events;
    void OnTriggerEnter(const TriggerOther& other) override { events.push_back("enter " + other.GameObject().Name()); }
    void OnTriggerExit(const TriggerOther& other) override { events.push_back("leave " + other.GameObject().Name()); }
};

class Tappable : public Component {
public:
    int downs = 0, clicks = 0;
    void OnPointerDown() override { ++downs; }
    void OnPointerUpAsButton() override { ++clicks; }
};

SceneObject* MakeCircle(const char* name, Vec2 at, float radius, bool trigger, SceneObject* parent = nullptr) {
    SceneObject* o = Engine::Get().CreateObject(name, parent);
    o->GetTransform().SetPosition(Vec3(at));
    auto* c = o->AddComponent<CircleCollider>();
    c->SetRadius(radius);
    c->SetTrigger(trigger);
    return o;
}

SceneObject* MakeCamera() {
    SceneObject* cam = Engine::Get().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    return cam;
}

} // namespace

TEST(TriggerEvents, AreaOnAChildReportsToItsBodyAndEndsSilentlyWhenHidden) {
    TestWorld w;
    SceneObject* tower = Engine::Get().CreateObject("tower");
    tower->AddComponent<PhysicsBody>();
    auto* heard = tower->AddComponent<Listener>();
    SceneObject* range = MakeCircle("Circle", {0, 0}, 1, true, tower);
    range->GetTransform().SetLocalScale({2, 2, 0}); // radius 1 at scale 1: the scale is the range
    SceneObject* enemy = MakeCircle("enemy", {5, 0}, 0.2f, false);
    w.Step();
    EXPECT_TRUE(heard->events.empty());
    enemy->GetTransform().SetPosition({2.1f, 0, 0});
    w.Step();
    EXPECT_EQ(heard->events, (std::vector<std::string>{"enter enemy"}));
    enemy->SetActive(false);
    w.Step();
    EXPECT_EQ(heard->events.size(), 1u) << "switching off ends the contact without a leave";
    enemy->SetActive(true);
    w.Step();
    EXPECT_EQ(heard->events.back(), "enter enemy") << "shown again, it enters afresh";
    enemy->GetTransform().SetPosition({3, 0, 0});
    w.Step();
    EXPECT_EQ(heard->events.back(), "leave enemy");
    Engine::Get().Destroy(range);
    w.Step(); // gone at the end of this frame
    enemy->GetTransform().SetPosition({0, 0, 0});
    w.Step(2);
    EXPECT_EQ(heard->events.size(), 3u);
}

TEST(TriggerEvents, ACallbackThatHidesTheOtherStopsItsPendingEnterElsewhere) {
    TestWorld w;
    struct Killer : Component {
        void OnTriggerEnter(const TriggerOther& other) override {
            if (other.GameObject().Name() == "victim") other.GameObject().SetActive(false);
        }
    };
    SceneObject* a = MakeCircle("a", {0, 0}, 1, true);
    a->AddComponent<Killer>();
    SceneObject* b = MakeCircle("b", {0.1f, 0}, 1, true);
    auto* heardB = b->AddComponent<Listener>();
    MakeCircle("victim", {0.05f, 0}, 0.1f, false);
    w.Step();
    EXPECT_EQ(heardB->events, (std::vector<std::string>{"enter a"}));
}

// Switched off and straight back on by a callback, the other is active again, but its contacts
// ended: the enter still pending elsewhere waits for the next step, and comes once.
TEST(TriggerEvents, ACallbackThatHidesAndShowsTheOtherDelaysItsPendingEnter) {
    TestWorld w;
    struct Blinker : Component {
        void OnTriggerEnter(const TriggerOther& other) override {
            if (other.GameObject().Name() != "victim" || done) return;
            done = true;
            other.GameObject().SetActive(false);
            other.GameObject().SetActive(true);
        }
        bool done = false;
    };
    SceneObject* a = MakeCircle("a", {0, 0}, 1, true);
    a->AddComponent<Blinker>();
    SceneObject* b = MakeCircle("b", {0.1f, 0}, 1, true);
    auto* heardB = b->AddComponent<Listener>();
    MakeCircle("victim", {0.05f, 0}, 0.1f, false);
    w.Step();
    EXPECT_EQ(heardB->events, (std::vector<std::string>{"enter a"}));
    w.Step();
    EXPECT_EQ(heardB->events, (std::vector<std::string>{"enter a", "enter victim"}));
    w.Step();
    EXPECT_EQ(heardB->events.size(), 2u);
}

TEST(HitTest, TopDrawnColliderWinsTriggersIgnoredBackgroundLast) {
    TestWorld w;
    MakeCamera();
    auto addSprite = [](SceneObject* o, int order) { o->AddComponent<SpriteDrawer>()->SetSortingOrder(order); };
    SceneObject* bg = Engine::Get().CreateObject("background");
    bg->AddComponent<BoxCollider>()->SetSize({20, 12});
    addSprite(bg, -100);
    SceneObject* spot = Engine::Get().CreateObject("spot");
    spot->AddComponent<BoxCollider>()->SetSize({2, 2});
    addSprite(spot, 5);
    SceneObject* range = MakeCircle("range", {0, 0}, 3, true);
    addSprite(range, 50);
    w.Step();
    PhysicsSystem& p = PhysicsSystem::Get();
    EXPECT_EQ(p.HitTest({0.5f, 0.5f}).object, spot);
    EXPECT_EQ(p.HitTest({1.0f, 1.0f}).object, spot) << "the edge counts";
    EXPECT_EQ(p.HitTest({2.5f, 0}).object, bg);
    EXPECT_FALSE(p.HitTest({30, 30}));
    spot->SetActive(false);
    EXPECT_EQ(p.HitTest({0.5f, 0.5f}).object, bg);
}

TEST(HitTest, PressAndReleaseOnAWorldColliderClicksIt) {
    TestWorld w;
    MakeCamera();
    SceneObject* o = Engine::Get().CreateObject("button");
    o->AddComponent<BoxCollider>()->SetSize({1, 1});
    auto* t = o->AddComponent<Tappable>();
    // The map centre is the middle of the 1920 x 1080 screen.
    w.Backend().QueueTap(960, 540);
    w.Step(2);
    EXPECT_EQ(t->downs, 1);
    EXPECT_EQ(t->clicks, 1);
    w.Backend().QueueTap(1500, 200);
    w.Step(2);
    EXPECT_EQ(t->downs, 1);
}

// Who hears an area is remembered between events; every change to it must still show at the next
// event: a listener added or destroyed, the area moved under another body, a nearer body put in
// between. Components without trigger steps of their own are passed by, which nobody can see.
TEST(TriggerEvents, WhoHearsAnAreaFollowsChangesBetweenEvents) {
    TestWorld w;
    std::vector<std::string> log;
    struct Named : Component {
        std::vector<std::string>* log = nullptr;
        std::string name;
        void OnTriggerEnter(const TriggerOther& other) override { log->push_back(name + " enter " + other.GameObject().Name()); }
        void OnTriggerExit(const TriggerOther& other) override { log->push_back(name + " leave " + other.GameObject().Name()); }
    };
    auto listen = [&](SceneObject* o, const char* name) {
        auto* n = o->AddComponent<Named>();
        n->log = &log;
        n->name = name;
        return n;
    };
    Engine& e = Engine::Get();
    SceneObject* tower = e.CreateObject("tower");
    tower->AddComponent<PhysicsBody>();
    Named* a = listen(tower, "A");
    SceneObject* range = MakeCircle("range", {0, 0}, 1, true, tower);
    listen(range, "R");
    SceneObject* enemy = MakeCircle("enemy", {5, 0}, 0.2f, false);
    auto inAndOut = [&] {
        enemy->GetTransform().SetPosition({0.5f, 0, 0});
        w.Step();
        enemy->GetTransform().SetPosition({5, 0, 0});
        w.Step();
    };
    inAndOut();
    EXPECT_EQ(log, (std::vector<std::string>{"R enter enemy", "A enter enemy", "R leave enemy", "A leave enemy"}));

    log.clear();
    listen(tower, "B");
    e.Destroy(a);
    w.Step();
    inAndOut();
    EXPECT_EQ(log, (std::vector<std::string>{"R enter enemy", "B enter enemy", "R leave enemy", "B leave enemy"}));

    log.clear();
    SceneObject* other = e.CreateObject("other tower");
    other->AddComponent<PhysicsBody>();
    listen(other, "C");
    range->GetTransform().SetParent(&other->GetTransform());
    inAndOut();
    EXPECT_EQ(log, (std::vector<std::string>{"R enter enemy", "C enter enemy", "R leave enemy", "C leave enemy"}));

    log.clear();
    SceneObject* mount = e.CreateObject("mount", other);
    range->GetTransform().SetParent(&mount->GetTransform());
    inAndOut();
    EXPECT_EQ(log, (std::vector<std::string>{"R enter enemy", "C enter enemy", "R leave enemy", "C leave enemy"}));
    log.clear();
    mount->AddComponent<PhysicsBody>();
    listen(mount, "D");
    inAndOut();
    EXPECT_EQ(log, (std::vector<std::string>{"R enter enemy", "D enter enemy", "R leave enemy", "D leave enemy"}));
}

// The frame's push keeps what it last gave the solver, so a change in a collider's outline,
// whichever way it comes (its own setters, its placement's or a parent's scale, a turn), must
// still reach the contacts: each change below brings the enemy into the range, and undoing it
// takes it out again.
TEST(TriggerEvents, EveryWayAnOutlineChangesReachesTheContacts) {
    struct Case {
        const char* what;
        bool box; // the enemy is a box, else a circle
        std::function<void(SceneObject& enemy, SceneObject& group, bool grown)> change;
    };
    const Case cases[] = {
        {"its radius", false,
         [](SceneObject& e, SceneObject&, bool grown) { e.GetComponent<CircleCollider>()->SetRadius(grown ? 1.5f : 0.2f); }},
        {"its offset", false,
         [](SceneObject& e, SceneObject&, bool grown) { e.GetComponent<CircleCollider>()->SetOffset({grown ? -1.5f : 0, 0}); }},
        {"its own scale", false,
         [](SceneObject& e, SceneObject&, bool grown) { e.GetTransform().SetLocalScale(grown ? Vec3(8, 1, 1) : Vec3(1, 1, 1)); }},
        {"a parent's scale", false,
         [](SceneObject&, SceneObject& g, bool grown) { g.GetTransform().SetLocalScale(grown ? Vec3(1, 8, 1) : Vec3(1, 1, 1)); }},
        {"a box's size", true,
         [](SceneObject& e, SceneObject&, bool grown) { e.GetComponent<BoxCollider>()->SetSize(grown ? Vec2(3.5f, 0.2f) : Vec2(0.2f, 0.2f)); }},
        {"a long box turning", true,
         [](SceneObject& e, SceneObject&, bool grown) {
             e.GetComponent<BoxCollider>()->SetSize({0.2f, 3.5f});
             e.GetTransform().SetLocalRotation(grown ? 90.0f : 0.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        SceneObject* range = MakeCircle("range", {0, 0}, 1, true);
        auto* heard = range->AddComponent<Listener>();
        // The group sits at the enemy's place, so its scale grows the enemy where it stands.
        SceneObject* group = Engine::Get().CreateObject("group");
        group->GetTransform().SetPosition({2.5f, 0, 0});
        SceneObject* enemy = Engine::Get().CreateObject("enemy", group);
        if (c.box)
            enemy->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f});
        else
            enemy->AddComponent<CircleCollider>()->SetRadius(0.2f);
        c.change(*enemy, *group, false);
        w.Step(2);
        EXPECT_TRUE(heard->events.empty());
        c.change(*enemy, *group, true);
        w.Step();
        EXPECT_EQ(heard->events, (std::vector<std::string>{"enter enemy"}));
        w.Step(2);
        c.change(*enemy, *group, false);
        w.Step();
        EXPECT_EQ(heard->events, (std::vector<std::string>{"enter enemy", "leave enemy"}));
    }
}

// A destroyed collider's proxy is handed to the next one made: that one must start from its own
// outline and place, not from what the push kept for the old one.
TEST(TriggerEvents, AColliderInAFreedProxyStartsFromItsOwnOutline) {
    TestWorld w;
    SceneObject* range = MakeCircle("range", {0, 0}, 1, true);
    auto* heard = range->AddComponent<Listener>();
    SceneObject* big = MakeCircle("big", {3, 0}, 2.5f, false);
    w.Step(2);
    ASSERT_EQ(heard->events, (std::vector<std::string>{"enter big"}));
    const ProxyId freed = big->GetComponent<CircleCollider>()->Proxy();
    Engine::Get().Destroy(big);
    w.Step();
    heard->events.clear();
    SceneObject* small = MakeCircle("small", {3, 0}, 0.2f, false);
    ASSERT_EQ(small->GetComponent<CircleCollider>()->Proxy(), freed);
    w.Step(2);
    EXPECT_TRUE(heard->events.empty()) << "the new collider is small and out of range";
    small->GetTransform().SetPosition({1, 0, 0});
    w.Step();
    EXPECT_EQ(heard->events, (std::vector<std::string>{"enter small"}));
}

// The push walks only switched-on colliders, and a crowd's walk asks ahead for their lines. Pools
// of switched-off units sit between the live ones, so what must hold, in a small battle and in a
// crowd, far past the first few dozen colliders: a live collider's moves still reach the
// contacts, a switched-off one's do not, and one switched back on is pushed again.
TEST(TriggerEvents, OnlySwitchedOnCollidersArePushedWhereverTheySitAmongTheOthers) {
    for (const int crowd : {200, 1500}) {
        SCOPED_TRACE(crowd);
        TestWorld w;
        std::vector<SceneObject*> units;
        for (int i = 0; i < crowd; ++i) {
            units.push_back(MakeCircle("unit", {100.0f + static_cast<float>(i % 50), 100.0f + static_cast<float>(i / 50)}, 0.1f, false));
            if (i % 3 != 0) units.back()->SetActive(false); // a pool: most of it waits switched off
        }
        SceneObject* range = MakeCircle("range", {0, 0}, 1, true);
        auto* heard = range->AddComponent<Listener>();
        const size_t last = static_cast<size_t>((crowd - 2) / 3 * 3); // the last one switched on
        SceneObject* live = units[last];
        SceneObject* parked = units[last + 1];
        live->SetName("live");
        parked->SetName("parked");
        w.Step(2);
        ASSERT_TRUE(heard->events.empty());
        live->GetTransform().SetPosition({0.5f, 0, 0});
        parked->GetTransform().SetPosition({-0.5f, 0, 0});
        w.Step();
        EXPECT_EQ(heard->events, (std::vector<std::string>{"enter live"}));
        parked->SetActive(true);
        w.Step();
        EXPECT_EQ(heard->events, (std::vector<std::string>{"enter live", "enter parked"}));
        parked->GetTransform().SetPosition({-5, 0, 0});
        live->SetActive(false);
        live->GetTransform().SetPosition({5, 0, 0});
        w.Step();
        EXPECT_EQ(heard->events, (std::vector<std::string>{"enter live", "enter parked", "leave parked"}));
        live->SetActive(true);
        live->GetTransform().SetPosition({0.2f, 0, 0});
        w.Step();
        EXPECT_EQ(heard->events.back(), "enter live") << "switched back on, it is pushed again";
    }
}

// A collider that stands still is passed by in the push until something of it changes. Whatever
// the change (its own placement, a parent's, its outline, two colliders sharing one placement),
// the next step must see it: each case stands still for a few frames first, then changes once.
TEST(TriggerEvents, AStandingColliderIsPushedAgainWhateverChangesIt) {
    struct Case {
        const char* what;
        std::function<SceneObject*()> build; // returns what `change` works on
        std::function<void(SceneObject*)> change;
        std::vector<std::string> heard;
    };
    auto child = [](SceneObject* parent) {
        SceneObject* o = MakeCircle("mover", {0, 0}, 0.5f, false, parent);
        o->GetTransform().SetLocalPosition({0, 0, 0});
        return o;
    };
    const std::vector<Case> cases = {
        {"moved itself", [] { return MakeCircle("mover", {3, 0}, 0.2f, false); },
         [](SceneObject* o) { o->GetTransform().SetPosition({0.5f, 0, 0}); }, {"enter mover"}},
        {"its parent moved", [&] { SceneObject* p = Engine::Get().CreateObject("parent"); p->GetTransform().SetPosition({3, 0, 0}); child(p); return p; },
         [](SceneObject* p) { p->GetTransform().SetPosition({0.5f, 0, 0}); }, {"enter mover"}},
        {"its parent grew", [&] { SceneObject* p = Engine::Get().CreateObject("parent"); p->GetTransform().SetPosition({2, 0, 0}); child(p); return p; },
         [](SceneObject* p) { p->GetTransform().SetLocalScale({3, 3, 1}); }, {"enter mover"}},
        {"its parent turned a box", [] {
             SceneObject* p = Engine::Get().CreateObject("parent");
             p->GetTransform().SetPosition({2.5f, 0, 0});
             p->GetTransform().SetRotation(90);
             SceneObject* o = Engine::Get().CreateObject("mover", p);
             o->AddComponent<BoxCollider>()->SetSize({4, 0.2f});
             return p; },
         [](SceneObject* p) { p->GetTransform().SetRotation(0); }, {"enter mover"}},
        {"its radius grew", [] { return MakeCircle("mover", {2, 0}, 0.2f, false); },
         [](SceneObject* o) { o->GetComponent<CircleCollider>()->SetRadius(1.5f); }, {"enter mover"}},
        {"its offset changed", [] { return MakeCircle("mover", {3, 0}, 0.2f, false); },
         [](SceneObject* o) { o->GetComponent<CircleCollider>()->SetOffset({-2.5f, 0}); }, {"enter mover"}},
        {"two colliders on one placement", [] {
             SceneObject* o = MakeCircle("mover", {3, 0}, 0.2f, false);
             o->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f});
             return o; },
         [](SceneObject* o) { o->GetTransform().SetPosition({0.5f, 0, 0}); }, {"enter mover", "enter mover"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;
        SceneObject* range = MakeCircle("range", {0, 0}, 1, true);
        auto* heard = range->AddComponent<Listener>();
        SceneObject* subject = c.build();
        w.Step(3);
        ASSERT_TRUE(heard->events.empty());
        c.change(subject);
        w.Step();
        EXPECT_EQ(heard->events, c.heard);
        w.Step(2);
        EXPECT_EQ(heard->events, c.heard) << "and stands still again";
    }
}

// Listeners learn who came in from dispatch's record of the collider, not from its object: the
// record must name the same object by the same handle, and follow its tag wherever the tag
// changes: between steps while the collider is in use, and in a callback, before the next
// listener of the same event hears it.
TEST(TriggerEvents, WhatListenersAreToldOfTheOtherFollowsItsTag) {
    TestWorld w;
    const uint32_t red = TriggerOther::TagKeyOf("red"), blue = TriggerOther::TagKeyOf("blue");
    ASSERT_NE(red, blue);
    EXPECT_EQ(TriggerOther::TagKeyOf("red"), red);
    struct Teller : Component {
        std::vector<std::string>* log = nullptr;
        std::string name;
        uint32_t red = 0, blue = 0;
        bool repaint = false; // paints what comes in blue, once heard
        void OnTriggerEnter(const TriggerOther& other) override {
            const Ref<SceneObject> ref(&other.GameObject());
            const Ref<SceneObject> told = other.Handle();
            const bool same = told.Get() == &other.GameObject() && told.HandleSlot() == ref.HandleSlot() &&
                              told.HandleGeneration() == ref.HandleGeneration();
            log->push_back(name + (same ? " " : " (another handle) ") +
                           (other.TagIs(red) ? "red" : other.TagIs(blue) ? "blue" : "other"));
            if (repaint) other.GameObject().SetTag("blue");
        }
    };
    std::vector<std::string> log;
    SceneObject* tower = Engine::Get().CreateObject("tower");
    tower->AddComponent<PhysicsBody>();
    auto listen = [&](SceneObject* o, const char* name) {
        auto* t = o->AddComponent<Teller>();
        t->log = &log;
        t->name = name;
        t->red = red;
        t->blue = blue;
        return t;
    };
    Teller* first = listen(MakeCircle("range", {0, 0}, 1, true, tower), "range");
    listen(tower, "tower");
    SceneObject* unit = MakeCircle("unit", {5, 0}, 0.2f, false);
    unit->SetTag("red"); // after its collider was made
    auto inAndOut = [&] {
        unit->GetTransform().SetPosition({0.5f, 0, 0});
        w.Step();
        unit->GetTransform().SetPosition({5, 0, 0});
        w.Step();
    };
    inAndOut();
    EXPECT_EQ(log, (std::vector<std::string>{"range red", "tower red"}));
    log.clear();
    unit->SetTag("green");
    inAndOut();
    EXPECT_EQ(log, (std::vector<std::string>{"range other", "tower other"}));
    log.clear();
    first->repaint = true;
    inAndOut();
    EXPECT_EQ(log, (std::vector<std::string>{"range other", "tower blue"}));
}
