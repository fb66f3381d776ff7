/*
 * Drives the battle's status from button taps, switching the clock speed and the panels to match.
 * SetButton and TogglePause change m_eGamestatus themselves, while SetGameStatus only reacts to
 * it, so Winning or Losing must be stored before that call. A loss shows its panel at once; a win
 * goes through a routine that waits first and then asks Main_Gameplay for the stars.
 */
#include "battle/TheGameStatus.h"

#include "audio/TheAudio.h"
#include "battle/Main_Gameplay.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/ui/Image.h"
#include "screens/Screen_Win.h"

using namespace platform;

namespace {

const StaticState::Registration reset([] { TheGameStatus::Instance = nullptr; });

// An absent object is skipped silently, so callers need no check of their own; Start is where the
// missing named ones are reported.
void SetActive(const Ref<SceneObject>& pObject, bool pOn) {
    if (SceneObject* o = pObject.Get()) o->SetActive(pOn);
}

// ---- calls into the sound player and the victory panel ----
void LoseSound() {
    if (TheAudio::Instance_So) TheAudio::Instance_So->Sound_LOSE(1.0f);
}
void WinSound() {
    if (TheAudio::Instance_So) TheAudio::Instance_So->Sound_WIN(1.0f);
}
void ShowVictory(int pStars) {
    if (Screen_Win* win = Screen_Win::Instance) {
        win->ShowStar(pStars);
        win->ShowInfo();
    } else {
        Log::Warning("TheGameStatus: the battle has no victory panel; no stars, no gems");
    }
}

} // namespace

void TheGameStatus::Awake() { Instance = this; }

void TheGameStatus::OnDestroy() {
    // Clears the pointer only if it is still its own: when a newer object has already registered
    // in Awake, the old one's destruction must not wipe it.
    if (Instance == this) Instance = nullptr;
}

void TheGameStatus::Start() {
    struct Given {
        const char* name;
        bool present;
    };
    // Missing references only cause warnings and the battle goes on, because each later use checks
    // its reference again.
    const Given given[] = {
        {"m_buStartGame", bool(m_buStartGame)}, {"m_buFastSpeed", bool(m_buFastSpeed)},
        {"m_buPause", bool(m_buPause)},         {"m_objWin", bool(m_objWin)},
        {"m_objLose", bool(m_objLose)},         {"m_objPause", bool(m_objPause)},
        {"m_objTextPause", bool(m_objTextPause)},
    };
    for (const Given& g : given)
        if (!g.present) Log::Warning(std::string("TheGameStatus: the scene gives no ") + g.name);
    ListenButton();
}

void TheGameStatus::ListenButton() {
    // One dispatcher for all three, so the state rules live in one place.
    for (const Ref<Button>* b : {&m_buStartGame, &m_buFastSpeed, &m_buPause}) {
        if (Button* button = b->Get()) {
            // The listener keeps a checked reference instead of the plain pointer, so a button
            // that is gone arrives in SetButton as null and is ignored.
            Ref<Button> pressed(button);
            button->AddListener([this, pressed] { SetButton(pressed.Get()); });
        }
    }
}

void TheGameStatus::SetFace(const Ref<Button>& pButton, PictureId pPicture) {
    if (Button* b = pButton.Get())
        if (Image* face = b->GameObject().GetComponent<Image>()) face->SetSprite(pPicture);
}

void TheGameStatus::SetButton(Button* pButton) {
    // Needed before the comparisons: a null button would equal an unset m_buStartGame and start
    // the battle.
    if (!pButton) return;
    if (pButton == m_buStartGame.Get()) {
        if (m_eGamestatus == Loading || m_eGamestatus == WaittingUser) {
            // Reached on the first start and also when resuming from a halt, so LoadWave is called
            // each time. The status is set first, so LoadWave already runs in Playing.
            m_eGamestatus = Playing;
            if (Main_Gameplay::Instance) Main_Gameplay::Instance->LoadWave();
            SetFace(m_buStartGame, m_spPause);
            SetActive(m_objTextPause, false);
        } else if (m_eGamestatus == Playing) {
            // Halting keeps the clock running: units stand still because they act only in Playing.
            m_eGamestatus = WaittingUser;
            SetFace(m_buStartGame, m_spStart);
            SetActive(m_objTextPause, true);
        }
    } else if (pButton == m_buFastSpeed.Get()) {
        if (m_eGamestatus != Playing) return;
        // The exact comparison works because the speeds written here are the literals 1 and 2, and
        // the 0 of a pause is kept out by the Playing check above.
        if (GameTime::TimeScale() == 1.0f) {
            GameTime::SetTimeScale(2.0f);
            SetFace(m_buFastSpeed, m_spSpeedFast);
            Log::Info("SPEED GAME FAST!");
        } else {
            GameTime::SetTimeScale(1.0f);
            SetFace(m_buFastSpeed, m_spSpeedNormal);
            Log::Info("SPEED GAME NORMAL!");
        }
    } else if (pButton == m_buPause.Get()) {
        TogglePause();
    }
}

void TheGameStatus::TogglePause() {
    if (m_eGamestatus == Pausing) {
        m_eGamestatus = Playing;
        GameTime::SetTimeScale(1.0f);
        SetActive(m_objPause, false);
    } else if (m_eGamestatus == Playing) {
        m_eGamestatus = Pausing;
        // Unlike the halt from the start button, a pause stops the scaled clock as well as
        // changing the status.
        GameTime::SetTimeScale(0.0f);
        SetActive(m_objPause, true);
        for (const Ref<SceneObject>& o : activeUIElements) SetActive(o, false);
    } else if (m_eGamestatus == Winning || m_eGamestatus == Losing) {
        // The battle is over: the victory or defeat panel has the screen, and a pause panel on top
        // of it would offer a resume of nothing.
        return;
    } else {
        SetActive(m_objPause, true);
        Log::Info("Pausing is not allowed at this game status.");
    }
}

// Call it once per finished battle: each call in Winning starts another victory routine. In the
// other statuses, apart from Losing, it does nothing.
void TheGameStatus::SetGameStatus() {
    if (m_eGamestatus == Losing) {
        GameTime::SetTimeScale(1.0f);
        LoseSound();
        SetActive(m_objLose, true);
    } else if (m_eGamestatus == Winning) {
        // Puts the clock back to normal before the routine starts, so a battle won at double speed
        // does not carry 2.0 into the victory panel.
        GameTime::SetTimeScale(1.0f);
        StartRoutine(IE_WINNER());
    }
}

Routine TheGameStatus::IE_WINNER() {
    co_await platform::Wait(1.0f);
    WinSound();
    SetActive(m_objWin, true);
    // The controller is looked up after the wait, since it may be gone by then, and the stars come
    // from the hearts left at that moment.
    if (Main_Gameplay::Instance) ShowVictory(Main_Gameplay::Instance->GetStar());
}

Routine TheGameStatus::IE_ShowInterstitial(float pTime) { co_await platform::Wait(pTime); }

// The Playing check matters because TogglePause works both ways: called while already Pausing, it
// would resume the battle just as the application goes to the background.
void TheGameStatus::OnApplicationPause(bool paused) {
    // Only a running battle pauses itself; coming back leaves the pause panel for the player.
    if (paused && m_eGamestatus == Playing) TogglePause();
}
