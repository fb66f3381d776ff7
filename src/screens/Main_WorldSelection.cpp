/*
 * Sets up the hub and keeps the chosen difficulty. Awake checks the daily gift, restores the
 * difficulty, makes sure there is a music player and replaces the sound player; Delay later
 * switches the music to the menu's. A difficulty press enters through WorldSelection, which clamps
 * the value, hands it to the battle settings, stores it and has the ticks repainted from the
 * store.
 */
#include "screens/Main_WorldSelection.h"

#include <algorithm>
#include <string>

#include "audio/TheAudio.h"
#include "battle/TheGameConfig.h"
#include "platform/core/AppContext.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/render/DrawList.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "wallet/TheCoinAndGem.h"

using namespace platform;

namespace {
const StaticState::Registration reset([] { Main_WorldSelection::Instance = nullptr; });

// No store at all reads the same as a missing key: 0, easy.
int StoredDifficulty() {
    KeyValueStore* prefs = AppContext::Prefs();
    return prefs ? prefs->GetInt(Main_WorldSelection::KEY_GAME_DIFFICULT, 0) : 0;
}

void SetFace(const Ref<Button>& pButton, PictureId pFace) {
    if (Button* b = pButton.Get())
        if (Image* image = b->GameObject().GetComponent<Image>()) image->SetSprite(pFace);
}
} // namespace

// A value of 7 comes back as 2 and -1 as 0; pWhere only names the source in the warning.
int Main_WorldSelection::ClampDifficulty(int pDifficult, const char* pWhere) {
    const int clamped = std::clamp(pDifficult, 0, 2);
    if (clamped != pDifficult)
        Log::Warning(std::string("Main_WorldSelection: difficulty ") + std::to_string(pDifficult) + " from " + pWhere +
                     " is out of range, using " + std::to_string(clamped));
    return clamped;
}

void Main_WorldSelection::Awake() {
    GameTime::SetKeepScreenOn(true);
    Instance = this;
    GiftDaily();
    ResizeFont();
    TheGameConfig::GAME_DIFFICULT = ClampDifficulty(StoredDifficulty(), "the store");
    SetButtonTick();

    Engine& e = Engine::Get();
    SceneObject* music = e.FindWithTag("isMusic");
    // A music player that is already there is kept; the template is used only when the tag finds
    // none.
    if (!music) {
        if (m_preMusic)
            music = Instantiate(*m_preMusic);
        else
            Log::Error("Main_WorldSelection: the scene gives no music player template");
        StartRoutine(Delay());
    }
    Log::Info(std::string("music player: ") + (music ? music->Name() : "none"));
    // A kept player that is marked as coming from the battle also needs the switch to menu music;
    // one without the mark is left playing as it is.
    if (music)
        if (TheAudio* audio = music->GetComponent<TheAudio>(); audio && audio->IsFromGameScene) StartRoutine(Delay());

    // The sound player is renewed on every visit, and with it its engine-noise counts.
    for (SceneObject* old : e.FindAllWithTag("isSound")) e.Destroy(old);
    if (m_preSound)
        Instantiate(*m_preSound);
    else
        Log::Error("Main_WorldSelection: the scene gives no sound player template");
    Log::Info("gggggggggggggggggggggggggggg");
}

void Main_WorldSelection::Start() {
    if (Label* l = txtUserName.Get()) l->SetFontSize(static_cast<float>(kReferenceHeight / 30));
}

void Main_WorldSelection::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

Routine Main_WorldSelection::Delay() {
    // The players publish themselves on their first run, after this scene's creation.
    co_await Wait(0.5f);
    // Both instances are looked up after the wait, not before it, because they may not be set when
    // the routine starts.
    if (TheAudio* music = TheAudio::Instance_Mu) music->PlaySoundMenu();
    if (TheAudio* sound = TheAudio::Instance_So) sound->Stop_SoundExtral();
}

void Main_WorldSelection::ResizeFont() {
    const float size = static_cast<float>(kReferenceWidth / 40);
    for (const Ref<Label>* l : {&m_txtEasy, &m_txtNormal, &m_txtHard})
        if (Label* label = l->Get()) label->SetFontSize(size);
}

void Main_WorldSelection::GiftDaily() {
    TheCoinAndGem* store = TheCoinAndGem::Instance;
    if (!store) {
        Log::Error("Main_WorldSelection: no player store, the daily gift cannot be checked");
        return;
    }
    const CivilDate today = Clock::TodayUtc();
    // Field by field, as the gift has always been offered: a clock set back follows these tests.
    bool offer = false;
    // With 20 May stored, 3 June of the same year passes on the month although its day is smaller,
    // and 1 January of the next year passes on the year. The same date passes no test.
    if (today.year > store->Time_GetYear())
        offer = true;
    else if (today.month > store->Time_GetMonth())
        offer = true;
    else if (today.day > store->Time_GetDay())
        offer = true;
    if (!offer) return;
    if (SceneObject* gift = m_objScreenGiftDaily.Get()) gift->SetActive(true);
    // The date is saved when the gift is offered, not when it is picked, so a second visit that
    // day finds equal fields and offers nothing.
    store->Time_SaveYear(today.year);
    store->Time_SaveMonth(today.month);
    store->Time_SaveDay(today.day);
}

void Main_WorldSelection::SetButtonTick() {
    // A damaged stored value plays as its clamped difficulty; the tick shows that one.
    const int chosen = std::clamp(StoredDifficulty(), 0, 2);
    // Bounded by the list as well as by 3, so a scene with fewer buttons is painted as far as it
    // goes. A stored 7 puts the tick on the third button.
    for (int i = 0; i < static_cast<int>(m_arrButtonDiffcult.size()) && i < 3; ++i)
        SetFace(m_arrButtonDiffcult[static_cast<size_t>(i)], i == chosen ? m_sTick : m_sNoTick);
}

void Main_WorldSelection::WorldSelection(int pDIFFICULT) {
    if (TheAudio* sound = TheAudio::Instance_So) sound->Click(1.0f);
    const int difficult = ClampDifficulty(pDIFFICULT, "a difficulty button");
    // Set apart from the store, so the next battle follows the press even when nothing can be
    // saved.
    TheGameConfig::GAME_DIFFICULT = difficult;
    if (KeyValueStore* prefs = AppContext::Prefs()) {
        prefs->SetInt(KEY_GAME_DIFFICULT, difficult);
        prefs->Save();
    } else {
        Log::Error("Main_WorldSelection: no store, the difficulty is not kept");
    }
    // Has to follow the save: the tick is read back from the store, not from GAME_DIFFICULT.
    SetButtonTick();
}
