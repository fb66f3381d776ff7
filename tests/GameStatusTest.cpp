/*
 * Drives the battle's states through the start, speed and pause buttons and the back key, and
 * checks the state together with what the player sees and hears: clock scale, button faces,
 * panels, log lines and one-shot sounds. Each test builds a StatusScene, which loads the scene,
 * steps it once and keeps the status object. Tests then press buttons, or write m_eGamestatus
 * themselves and call SetGameStatus to make it take effect. A press acts at once, but queued input
 * and delayed effects need the world to step.
 */
#include <algorithm>
#include <string>

#include "TestWorld.h"
#include "audio/TheAudio.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheGameStatus.h"
#include "battle/TheIndexLevelManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/render/PictureId.h"
#include "platform/ui/Image.h"
#include "scenes/GameplayScene.h"

using namespace platform;

namespace {

// The battle scene on a level without the tutorial, with a sound player for the win and lose sounds.
class StatusScene {
public:
    // Capture starts before the load so that the scene's own lines are caught too, and the level
    // index is set before it because index 0 would open the tutorial. The status pointer is read
    // only after a step has given the new objects their first run.
    StatusScene() {
        Log::SetStderr(false);
        Log::StartCapture();
        TheIndexLevelManager::INDEX_LEVEL = 1;
        RegisterGameplayScene();
        Engine::Get().LoadSceneNow("Gameplay");
        SceneObject* sound = Engine::Get().CreateObject("Sound");
        sound->SetTag("isSound");
        sound->AddComponent<AudioSource>();
        TheAudio* audio = sound->AddComponent<TheAudio>();
        audio->m_auLOSE = AudioClip::Load("Sounds/Lose");
        audio->M_auWIN = AudioClip::Load("Sounds/Win");
        w.Step();
        s = TheGameStatus::Instance;
    }
    // Log settings are global, so they are put back here; this also runs when a failed ASSERT
    // leaves the test early.
    ~StatusScene() {
        Log::StopCapture();
        Log::SetStderr(true);
    }

    // Clicks the button directly, with no screen position and no step, so a panel lying over the
    // button makes no difference.
    void Press(const Ref<Button>& b) { b->Click(); }
    PictureId Face(const Ref<Button>& b) const { return b->GameObject().GetComponent<Image>()->Sprite(); }
    bool Shown(const Ref<SceneObject>& o) const { return o && o->ActiveSelf(); }
    // Matches whole lines and counts from the start of the capture, so later checks in a test
    // expect running totals.
    int Logged(const std::string& line) const {
        const auto& all = Log::Captured();
        return static_cast<int>(std::count(all.begin(), all.end(), line));
    }
    // Matches part of the file name, case included, and also gives a running total.
    int OneShots(const char* name) const {
        int n = 0;
        for (const AudioEvent& e : w.Backend().AudioEvents())
            if (e.kind == AudioEvent::Kind::OneShot && e.file.find(name) != std::string::npos) ++n;
        return n;
    }
    // The key press is only queued; the step delivers it, so one frame passes with each call.
    void BackKey() {
        RawInput in;
        in.backKeyDown = true;
        w.Backend().QueueInput(in);
        w.Step();
    }

    // Mutable so that the const OneShots can reach the backend through it.
    mutable TestWorld w;
    TheGameStatus* s = nullptr;
};

} // namespace

// The start button toggles between WaittingUser and Playing. Each entry into Playing asks for a
// wave after a delay; halting asks for none.
TEST(GameStatus, StartHaltsAndResumesAndEachResumeAsksForAWave) {
    StatusScene t;
    ASSERT_EQ(t.s->m_eGamestatus, WaittingUser);

    t.Press(t.s->m_buStartGame);
    EXPECT_EQ(t.s->m_eGamestatus, Playing);
    EXPECT_EQ(t.Face(t.s->m_buStartGame), t.s->m_spPause);
    EXPECT_FALSE(t.Shown(t.s->m_objTextPause));
    t.w.StepSeconds(0.6); // the wave step follows half a second later
    EXPECT_EQ(t.Logged("LOAD WAVE!"), 1);

    // A value that neither a pause (0) nor a resume (1) would leave, so it shows whether halting
    // touches the clock.
    GameTime::SetTimeScale(2);
    t.Press(t.s->m_buStartGame);
    EXPECT_EQ(t.s->m_eGamestatus, WaittingUser);
    EXPECT_EQ(t.Face(t.s->m_buStartGame), t.s->m_spStart);
    EXPECT_TRUE(t.Shown(t.s->m_objTextPause));
    EXPECT_EQ(GameTime::TimeScale(), 2.0f); // halting leaves the clock alone

    t.Press(t.s->m_buStartGame);
    EXPECT_EQ(t.s->m_eGamestatus, Playing);
    EXPECT_FALSE(t.Shown(t.s->m_objTextPause));
    t.w.StepSeconds(0.6);
    EXPECT_EQ(t.Logged("LOAD WAVE!"), 2);

    // In the other states the start button does nothing.
    for (GAME_STATUS other : {Pausing, Winning, Losing}) {
        t.s->m_eGamestatus = other;
        t.Press(t.s->m_buStartGame);
        EXPECT_EQ(t.s->m_eGamestatus, other);
    }
    // Waits past the half-second delay, so a request wrongly scheduled by one of those presses
    // would have been logged by now.
    t.w.StepSeconds(0.6);
    EXPECT_EQ(t.Logged("LOAD WAVE!"), 2);
}

TEST(GameStatus, SpeedButtonWorksOnlyWhilePlaying) {
    StatusScene t;
    for (GAME_STATUS state : {Loading, WaittingUser, Pausing}) {
        t.s->m_eGamestatus = state;
        // Pausing gets the 0 that a real pause sets, so a press that restarted the clock would
        // show.
        const float scale = state == Pausing ? 0.0f : 1.0f;
        GameTime::SetTimeScale(scale);
        t.Press(t.s->m_buFastSpeed);
        EXPECT_EQ(GameTime::TimeScale(), scale) << state;
        EXPECT_EQ(t.Face(t.s->m_buFastSpeed), t.s->m_spSpeedNormal) << state;
    }
}

// The button goes by the clock, not by its face. The scale runs 1, 2 (fast), 0 (pause), 1 (resume,
// face still fast), 2 (press), 1 (press), and only at the last press do clock and face agree on
// normal again.
TEST(GameStatus, FastSpeedSurvivesAPauseOnlyOnTheButtonFace) {
    StatusScene t;
    t.Press(t.s->m_buStartGame);
    t.Press(t.s->m_buFastSpeed);
    EXPECT_EQ(GameTime::TimeScale(), 2.0f);
    EXPECT_EQ(t.Logged("SPEED GAME FAST!"), 1);

    t.Press(t.s->m_buPause);
    EXPECT_EQ(t.s->m_eGamestatus, Pausing);
    EXPECT_EQ(GameTime::TimeScale(), 0.0f);
    EXPECT_TRUE(t.Shown(t.s->m_objPause));

    t.BackKey(); // the back key toggles as the pause button does
    EXPECT_EQ(t.s->m_eGamestatus, Playing);
    EXPECT_EQ(GameTime::TimeScale(), 1.0f);
    EXPECT_FALSE(t.Shown(t.s->m_objPause));
    EXPECT_EQ(t.Face(t.s->m_buFastSpeed), t.s->m_spSpeedFast);

    t.Press(t.s->m_buFastSpeed); // scale is 1 again, so this is "fast" once more
    EXPECT_EQ(GameTime::TimeScale(), 2.0f);
    t.Press(t.s->m_buFastSpeed);
    EXPECT_EQ(GameTime::TimeScale(), 1.0f);
    EXPECT_EQ(t.Face(t.s->m_buFastSpeed), t.s->m_spSpeedNormal);
    // The resume also brought the scale to 1 but logs no such line, so only the last press counts.
    EXPECT_EQ(t.Logged("SPEED GAME NORMAL!"), 1);
}

TEST(GameStatus, PauseHidesTheTransientPopups) {
    StatusScene t;
    // With an empty list both loops would pass without checking anything.
    ASSERT_FALSE(t.s->activeUIElements.empty());
    for (const auto& o : t.s->activeUIElements) o->SetActive(true);
    t.Press(t.s->m_buStartGame);
    t.Press(t.s->m_buPause);
    for (const auto& o : t.s->activeUIElements) EXPECT_FALSE(t.Shown(o)) << o->Name();
}

TEST(GameStatus, BackKeyBeforeTheStartOnlyOpensThePausePanel) {
    for (GAME_STATUS state : {Loading, WaittingUser}) {
        // A fresh scene for each state, because the panel stays open after the press and another
        // press would close it.
        StatusScene t;
        t.s->m_eGamestatus = state;
        t.BackKey();
        EXPECT_TRUE(t.Shown(t.s->m_objPause)) << state;
        EXPECT_EQ(t.s->m_eGamestatus, state);
        EXPECT_EQ(GameTime::TimeScale(), 1.0f);
        EXPECT_EQ(t.Logged("Pausing is not allowed at this game status."), 1);
    }
}

TEST(GameStatus, LosingTwicePlaysTheSoundTwiceAndKeepsThePanel) {
    StatusScene t;
    GameTime::SetTimeScale(2);
    // Writing the field alone changes nothing on screen; SetGameStatus acts on it, and does so
    // again on a repeated call with the same state.
    t.s->m_eGamestatus = Losing;
    t.s->SetGameStatus();
    t.s->SetGameStatus();
    EXPECT_EQ(t.OneShots("Lose"), 2);
    EXPECT_TRUE(t.Shown(t.s->m_objLose));
    EXPECT_EQ(GameTime::TimeScale(), 1.0f);
}

TEST(GameStatus, VictoryPanelComesOneSecondAfterTheWin) {
    StatusScene t;
    // Starting from 2 shows that the win itself puts the clock back to 1, before the panel's delay
    // has run.
    GameTime::SetTimeScale(2);
    t.s->m_eGamestatus = Winning;
    t.s->SetGameStatus();
    EXPECT_EQ(GameTime::TimeScale(), 1.0f);
    // 0.9 and then 0.2 seconds make 1.1, so the two checks stand on either side of the one-second
    // mark. The sound waits for the panel too.
    t.w.StepSeconds(0.9);
    EXPECT_FALSE(t.Shown(t.s->m_objWin));
    EXPECT_EQ(t.OneShots("Win"), 0);
    t.w.StepSeconds(0.2);
    EXPECT_TRUE(t.Shown(t.s->m_objWin));
    EXPECT_EQ(t.OneShots("Win"), 1);
    EXPECT_EQ(t.s->m_eGamestatus, Winning);
}
