// The frame step passes over switched-off and idle components without visiting them; what the
// battle relies on is that whoever does step, steps in creation order and on the same frame as
// when every component was asked in turn.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TestWorld.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Animator.h"
#include "platform/render/PictureId.h"
#include "platform/render/SpriteDrawer.h"

using namespace platform;

namespace {

std::vector<int> stepped;

// Notes its number when stepped, then runs whatever the test gave it for this frame.
class Stepper : public Component {
public:
    explicit Stepper(int n) : number(n) {}
    int number;
    std::function<void()> then;
    void Update() override {
        stepped.push_back(number);
        if (then) std::exchange(then, nullptr)();
    }
    void Idle(bool idle) { SetUpdateIdle(idle); }
};

class FrameStepTest : public ::testing::Test {
protected:
    void SetUp() override { stepped.clear(); }

    // Each stepper on an object of its own, so switching one object off sends one away.
    std::vector<Stepper*> Make(int count) {
        std::vector<Stepper*> out;
        for (int i = 0; i < count; ++i)
            out.push_back(Engine::Get().CreateObject("s" + std::to_string(i))->AddComponent<Stepper>(i));
        world_.Step(); // their first runs
        stepped.clear();
        return out;
    }
    std::vector<int> Step() {
        stepped.clear();
        world_.Step();
        return stepped;
    }

    TestWorld world_;
};

std::vector<int> Numbers(const std::vector<Stepper*>& all, const std::function<bool(int)>& keep) {
    std::vector<int> out;
    for (Stepper* s : all)
        if (keep(s->number)) out.push_back(s->number);
    return out;
}

TEST_F(FrameStepTest, SwitchedOffAndDestroyedComponentsLeaveTheStepAndComeBackInTheirPlace) {
    // Three words of places, so the skipping crosses word boundaries.
    std::vector<Stepper*> all = Make(150);
    auto off = [](int n) { return n % 3 == 1 || (n >= 64 && n < 128); };
    for (Stepper* s : all)
        if (off(s->number)) s->GameObject().SetActive(false);
    EXPECT_EQ(Step(), Numbers(all, [&](int n) { return !off(n); }));

    // Back on in reverse order: each steps in its creation place, not at the end.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->number % 2 == 0) (*it)->GameObject().SetActive(true);
    auto on = [&](int n) { return !off(n) || n % 2 == 0; };
    EXPECT_EQ(Step(), Numbers(all, on));

    // Destroying most of them compacts the list; the rest keep their order and can still leave
    // and come back.
    std::vector<Stepper*> kept;
    for (Stepper* s : all)
        if (s->number % 5 == 0)
            kept.push_back(s);
        else
            Engine::Get().Destroy(&s->GameObject());
    world_.Step();
    EXPECT_EQ(Step(), Numbers(kept, on));
    for (Stepper* s : kept) s->GameObject().SetActive(true);
    kept[1]->GameObject().SetActive(false);
    EXPECT_EQ(Step(), Numbers(kept, [](int n) { return n != 5; }));
    kept[1]->GameObject().SetActive(true);
    EXPECT_EQ(Step(), Numbers(kept, [](int) { return true; }));
}

TEST_F(FrameStepTest, AComponentWokenDuringThePassStepsThisFrameOnlyIfItsTurnIsStillToCome) {
    std::vector<Stepper*> s = Make(5);
    s[1]->GameObject().SetActive(false);
    s[3]->GameObject().SetActive(false);
    s[4]->Idle(true);
    EXPECT_EQ(Step(), (std::vector<int>{0, 2}));

    // 0 wakes 3 (still to come) and puts 2 to sleep; 2 wakes 1 and 4 (1 has had its turn).
    s[0]->then = [&] {
        s[3]->GameObject().SetActive(true);
        s[2]->Idle(true);
    };
    EXPECT_EQ(Step(), (std::vector<int>{0, 3}));
    s[2]->Idle(false);
    s[2]->then = [&] {
        s[1]->GameObject().SetActive(true);
        s[4]->Idle(false);
    };
    EXPECT_EQ(Step(), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(Step(), (std::vector<int>{0, 1, 2, 3, 4}));

    // Idle and switched off at once: it steps again only when both are over.
    s[1]->Idle(true);
    s[1]->GameObject().SetActive(false);
    s[1]->GameObject().SetActive(true);
    EXPECT_EQ(Step(), (std::vector<int>{0, 2, 3, 4}));
    s[1]->GameObject().SetActive(false);
    s[1]->Idle(false);
    EXPECT_EQ(Step(), (std::vector<int>{0, 2, 3, 4}));
    s[1]->GameObject().SetActive(true);
    EXPECT_EQ(Step(), (std::vector<int>{0, 1, 2, 3, 4}));
}

// Kinds of component nothing else uses, so each one's first appearance opens a new type's list.
template <int N>
class FreshKind : public Component {
public:
    void Update() override { stepped.push_back(1000 + N); }
};

template <int... N>
void AddFreshKinds(SceneObject* o, std::integer_sequence<int, N...>) {
    (o->AddComponent<FreshKind<N>>(), ...);
}

TEST_F(FrameStepTest, KindsFirstUsedInsideAStepDoNotUpsetTheListBeingStepped) {
    std::vector<Stepper*> s = Make(3);
    // More kinds than the engine has so far, so its table of kinds has to grow under the step.
    s[0]->then = [] { AddFreshKinds(Engine::Get().CreateObject("fresh"), std::make_integer_sequence<int, 160>{}); };
    EXPECT_EQ(Step(), (std::vector<int>{0, 1, 2}));
    const std::vector<int> next = Step();
    ASSERT_EQ(next.size(), 3u + 160u);
    EXPECT_EQ(std::vector<int>(next.begin(), next.begin() + 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(next[3], 1000);
    EXPECT_EQ(next.back(), 1159);
}

// A kind that asks for its memory ahead of its turn; here the asking is only noted.
std::vector<const Component*> askedAhead;
class Forethought : public Component {
public:
    explicit Forethought(int n) : number(n) {}
    int number;
    void Update() override { stepped.push_back(number); }
    void PrefetchHot() const { askedAhead.push_back(this); }
};

TEST_F(FrameStepTest, AKindThatAsksAheadIsAskedForLiveOnesOnlyAndStepsAsBefore) {
    // A crowd long enough for the walk to ask ahead at all.
    std::vector<Forethought*> all;
    for (int i = 0; i < static_cast<int>(kUpdateFetchFrom) + 100; ++i)
        all.push_back(Engine::Get().CreateObject("f" + std::to_string(i))->AddComponent<Forethought>(i));
    world_.Step();
    // Some gone (their places read empty until the list is compacted), some switched off.
    std::vector<int> expected;
    std::vector<const Component*> gone;
    for (Forethought* f : all) {
        if (f->number % 7 == 3) {
            gone.push_back(f);
            Engine::Get().Destroy(&f->GameObject());
        } else if (f->number % 5 == 1) {
            f->GameObject().SetActive(false);
        } else {
            expected.push_back(f->number);
        }
    }
    world_.Step();
    askedAhead.clear();
    EXPECT_EQ(Step(), expected);
    ASSERT_FALSE(askedAhead.empty()) << "the walk never used the kind's own hints";
    for (const Component* c : askedAhead) {
        EXPECT_TRUE(std::find(all.begin(), all.end(), c) != all.end()) << "asked ahead for another kind";
        EXPECT_TRUE(std::find(gone.begin(), gone.end(), c) == gone.end()) << "asked ahead for a destroyed place";
    }
}

TEST_F(FrameStepTest, AnAnimatorPlayedToItsEndTurnsPagesAgainWhenPlayedOrGivenNewPages) {
    SceneObject* o = Engine::Get().CreateObject("flash");
    auto* drawer = o->AddComponent<SpriteDrawer>();
    drawer->SetSize({1, 1});
    const std::vector<PictureId> pages{PictureRegistry::Intern("Test/f1"), PictureRegistry::Intern("Test/f2")};
    auto* animator = o->AddComponent<Animator>();
    animator->SetFrames(pages, 6.0f, false); // a page every 10 frames, once
    world_.Step(30);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(drawer->Picture(), pages[1]);

    animator->Play();
    EXPECT_EQ(drawer->Picture(), pages[0]);
    world_.Step(12);
    EXPECT_EQ(drawer->Picture(), pages[1]);
    world_.Step(20);
    EXPECT_FALSE(animator->IsPlaying());

    const std::vector<PictureId> loop{PictureRegistry::Intern("Test/l1"), PictureRegistry::Intern("Test/l2")};
    animator->SetFrames(loop, 6.0f, true);
    world_.Step(12);
    EXPECT_EQ(drawer->Picture(), loop[1]);
    world_.Step(10);
    EXPECT_EQ(drawer->Picture(), loop[0]);
    EXPECT_TRUE(animator->IsPlaying());
}

} // namespace

// A kind that keeps its everyday step in the walk's dense entries: the entry counts the frames,
// and on every third of its own the component itself is due.
class Ticker final : public Component {
public:
    explicit Ticker(int n) : number(n) {}
    int number;
    std::function<void()> then;
    struct Dense {
        int frames = 0;
    };
    static bool StepDense(Dense& d) { return ++d.frames % 3 != 0; }
    static bool DueNext(const Dense& d) { return (d.frames + 1) % 3 == 0; }
    void StepDue(Dense&) {
        stepped.push_back(number);
        if (then) std::exchange(then, nullptr)();
    }
    void Update() override {
        Dense& d = Engine::DenseOf(*this);
        if (!StepDense(d)) StepDue(d);
    }
    int Frames() const { return Engine::DenseOf(*this).frames; }
};

TEST_F(FrameStepTest, AKindSteppedFromDenseEntriesKeepsEachEntryWithItsComponentThroughCompaction) {
    // What each live ticker's entry must read, and who must be due, frame by frame.
    std::vector<std::pair<Ticker*, int>> live;
    auto make = [&](int from, int count) {
        for (int i = from; i < from + count; ++i) {
            auto* t = Engine::Get().CreateObject("t" + std::to_string(i))->AddComponent<Ticker>(i);
            Engine::DenseOf(*t).frames = i % 3; // not all due on the same frames
            live.emplace_back(t, i % 3);
        }
    };
    // `going`: destroyed before the frame, so stepped in it and gone after it.
    auto stepAndCheck = [&](const char* when, const std::function<bool(int)>& going = nullptr) {
        std::vector<int> due;
        for (auto& [t, frames] : live)
            if (++frames % 3 == 0) due.push_back(t->number);
        if (going) std::erase_if(live, [&](const auto& each) { return going(each.first->number); });
        EXPECT_EQ(Step(), due) << when;
        for (auto& [t, frames] : live) ASSERT_EQ(t->Frames(), frames) << when << ", ticker " << t->number;
    };
    // Long enough for the walk to ask ahead, before and after.
    make(0, 2000);
    stepAndCheck("first frame");

    // Two in three go at the end of the next frame (they still step in it), which leaves the
    // list with more empty places than full ones: it is compacted, and the entries must move
    // with their components.
    auto going = [](int number) { return number % 3 != 0; };
    for (auto& [t, frames] : live)
        if (going(t->number)) Engine::Get().Destroy(&t->GameObject());
    stepAndCheck("frame of the destruction", going);
    make(2000, 600);

    // One made during the walk grows the entries under it; it steps from the next frame on.
    Ticker* late = nullptr;
    live[5].first->then = [&] {
        late = Engine::Get().CreateObject("late")->AddComponent<Ticker>(9999);
    };
    while (!late) stepAndCheck("frame that makes one");
    live.emplace_back(late, 0);
    for (int i = 0; i < 4; ++i) stepAndCheck("frames after");
}
