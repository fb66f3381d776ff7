/*
 * Runs coroutines on a component and checks when they wake and what ends them. A routine runs at
 * once up to its first Wait; after that each TestWorld step moves game time on by a frame of 1/60
 * s, times the time scale. Ticker records its wake-ups or steps, and the tests compare those
 * records with the number of frames stepped. LiveCount and RunningRoutineCount then show whether
 * an ended routine was really let go.
 */
#include <vector>

#include "TestWorld.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

class Ticker : public Component {
public:
    std::vector<double> ticks; // game time of each wake-up
    Routine Every(float seconds, int times) {
        for (int i = 0; i < times; ++i) {
            co_await Wait(seconds);
            ticks.push_back(GameTime::Time());
        }
    }
    // The coroutine keeps just the pointer, so the vector must outlive the routine. The numbers
    // pushed here and in Outer give the order in which the two bodies ran.
    Routine Inner(std::vector<int>* log) {
        log->push_back(1);
        co_await Wait(0.5f);
        log->push_back(2);
    }
    Routine Outer(std::vector<int>* log) {
        log->push_back(0);
        co_await Inner(log);
        log->push_back(3);
    }
    // Switching the object off does not cut the body short at that line; it runs on to the next
    // co_await and must not come back from it.
    Routine HideSelfThenContinue(bool* reachedAfter) {
        co_await Wait(0.1f);
        GameObject().SetActive(false);
        co_await Wait(0.1f);
        *reachedAfter = true;
    }
};

} // namespace

TEST(Routine, WaitsCountScaledGameTime) {
    // Frames of 1/60 s until a 0.5 s wait is over.
    struct Case {
        float scale;
        int framesToWake; // -1: never
    };
    // Half a second is 30 frames at normal speed and 15 at double speed. At scale 0 game time
    // stands still, so the loop gives up after 200 frames and the case counts as -1.
    for (Case c : {Case{1.0f, 30}, Case{2.0f, 15}, Case{0.0f, -1}}) {
        TestWorld w;
        auto* t = Engine::Get().CreateObject("t")->AddComponent<Ticker>();
        GameTime::SetTimeScale(c.scale);
        t->StartRoutine(t->Every(0.5f, 1));
        int frames = 0;
        while (t->ticks.empty() && frames < 200) {
            w.Step();
            ++frames;
        }
        EXPECT_EQ(t->ticks.empty() ? -1 : frames, c.framesToWake) << "time scale " << c.scale;
        // The time scale is static, so it is set back for whatever runs next.
        GameTime::SetTimeScale(1);
    }
}

TEST(Routine, PauseStallsAPendingWaitWithoutShorteningIt) {
    TestWorld w;
    auto* t = Engine::Get().CreateObject("t")->AddComponent<Ticker>();
    t->StartRoutine(t->Every(0.5f, 1));
    w.Step(15); // a quarter second
    GameTime::SetTimeScale(0);
    w.Step(600);
    EXPECT_TRUE(t->ticks.empty());
    GameTime::SetTimeScale(1);
    // Together with the 15 frames before the pause this makes 29, one short of the 30 needed. The
    // next two steps reach 31, which leaves a frame for rounding.
    w.Step(14);
    EXPECT_TRUE(t->ticks.empty());
    w.Step(2);
    EXPECT_EQ(t->ticks.size(), 1u);
}

TEST(Routine, SwitchingTheObjectOffEndsItButDisablingTheComponentDoesNot) {
    TestWorld w;
    SceneObject* o = Engine::Get().CreateObject("t");
    auto* t = o->AddComponent<Ticker>();
    t->StartRoutine(t->Every(0.1f, 1000));
    t->SetEnabled(false);
    w.Step(30);
    size_t ticks = t->ticks.size();
    EXPECT_GT(ticks, 0u) << "a disabled component's routine goes on";
    o->SetActive(false);
    // Checked before another step: switching the object off ends the routine at once, not at its
    // next wake-up.
    EXPECT_EQ(t->RunningRoutineCount(), 0);
    o->SetActive(true);
    // Thirty frames would hold about five waits of 0.1 s, so a resumed routine would show up as
    // new ticks.
    w.Step(30);
    EXPECT_EQ(t->ticks.size(), ticks) << "switching back on does not resume an ended routine";
    EXPECT_EQ(RoutineScheduler::Get().LiveCount(), 0);
}

TEST(Routine, ARoutineThatHidesItsOwnObjectEndsAtItsNextWait) {
    TestWorld w;
    auto* t = Engine::Get().CreateObject("t")->AddComponent<Ticker>();
    bool reached = false;
    t->StartRoutine(t->HideSelfThenContinue(&reached));
    // Both waits of 0.1 s would be over after about 12 frames, so 30 give the flag ample time to
    // be set if the routine lived on.
    w.Step(30);
    EXPECT_FALSE(reached);
    EXPECT_EQ(RoutineScheduler::Get().LiveCount(), 0);
}

TEST(Routine, AwaitedRoutineRunsInsideItsCallerAndDestroyEndsBoth) {
    TestWorld w;
    SceneObject* o = Engine::Get().CreateObject("t");
    auto* t = o->AddComponent<Ticker>();
    std::vector<int> log;
    t->StartRoutine(t->Outer(&log));
    EXPECT_EQ(log, (std::vector<int>{0, 1})) << "starts at once, up to the first wait";
    w.StepSeconds(0.6);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));

    std::vector<int> log2;
    t->StartRoutine(t->Outer(&log2));
    // Destroyed while Inner is in its wait. Sixty frames are twice that wait, so a missing 2 or 3
    // means that neither routine went on.
    Engine::Get().Destroy(o);
    w.Step(60);
    EXPECT_EQ(log2, (std::vector<int>{0, 1}));
    EXPECT_EQ(RoutineScheduler::Get().LiveCount(), 0);
}

TEST(Routine, StopRoutineEndsOnlyThatOne) {
    TestWorld w;
    auto* t = Engine::Get().CreateObject("t")->AddComponent<Ticker>();
    RoutineHandle a = t->StartRoutine(t->Every(0.1f, 1000));
    t->StartRoutine(t->Every(0.1f, 1000));
    t->StopRoutine(a);
    w.Step(60);
    EXPECT_EQ(t->RunningRoutineCount(), 1);
    // One second holds ten waits of 0.1 s, or nine if rounding costs a frame here and there. Both
    // routines write to the same list, so if the stopped one still ran there would be about twice
    // as many.
    EXPECT_GE(t->ticks.size(), 9u);
    EXPECT_LE(t->ticks.size(), 10u);
}
