#include "wallet/TheBarTop.h"

#include "audio/TheAudio.h"
#include "battle/TheConstDefine.h"
#include "platform/core/AppContext.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/render/DrawList.h"
#include "platform/storage/KeyValueStore.h"
#include "wallet/TheCoinAndGem.h"

using platform::Log;

namespace {
const platform::StaticState::Registration reset([] { TheBarTop::Instance = nullptr; });

void PlayClick() {
    if (TheAudio* sound = TheAudio::Instance_So) sound->Click(1.0f);
}

void Show(const platform::Ref<platform::SceneObject>& pObject) {
    if (platform::SceneObject* o = pObject.Get()) o->SetActive(true);
}

// The stored balance; the store itself when the scene has no player store (a screen under test).
int StoredGems() {
    if (TheCoinAndGem* wallet = TheCoinAndGem::Instance) return wallet->GetGemUser();
    platform::KeyValueStore* prefs = platform::AppContext::Prefs();
    return prefs ? prefs->GetInt(TheCoinAndGem::KEY_GEM_USER, 0) : 0;
}
} // namespace

void TheBarTop::Awake() { Instance = this; }

void TheBarTop::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TheBarTop::Start() {
    // What every bar needs from its scene; a missing piece is the scene's defect, and the bar
    // simply leaves that control dead.
    const std::string where = "TheBarTop on " + GameObject().Name() + ": the scene gives no ";
    if (!m_buSetting) Log::Warning(where + "m_buSetting");
    if (!m_Quit) Log::Warning(where + "m_Quit");
    if (!m_buBack) Log::Warning(where + "m_buBack");
    if (!m_objScreenQuit) Log::Warning(where + "m_objScreenQuit");
    if (m_buSpine && !m_objScreenSpin) Log::Warning(where + "m_objScreenSpin");
    if (!m_objAddAniText) Log::Warning(where + "m_objAddAniText");
    if (!m_txtGem) Log::Warning(where + "m_txtGem");

    ListenButton();
    ResizeText();
    ShowGem();
}

void TheBarTop::ShowGem() {
    if (platform::Label* gem = m_txtGem.Get()) gem->SetText(std::to_string(StoredGems()));
}

void TheBarTop::TurnOnAnimationText(int pGem, bool pPlus) {
    platform::SceneObject* ani = m_objAddAniText.Get();
    if (!ani) return;
    // Off and on again, so a gain that comes while the last one still rises starts over.
    ani->SetActive(false);
    ani->SetActive(true);
    if (platform::Label* text = ani->GetComponentInChildren<platform::Label>())
        text->SetText((pPlus ? "+ " : "- ") + std::to_string(pGem));
}

bool TheBarTop::CheckShowingPopup() const {
    for (bool showing : m_listShowingPopup)
        if (showing) return true;
    return false;
}

void TheBarTop::AddShowingPopup() { m_listShowingPopup.push_back(true); }

void TheBarTop::RemoveShowingPopup() {
    for (auto it = m_listShowingPopup.begin(); it != m_listShowingPopup.end(); ++it)
        if (*it) {
            m_listShowingPopup.erase(it);
            return;
        }
}

int TheBarTop::FontSizeForWidth(int pScreenWidth) { return pScreenWidth / 35; }

void TheBarTop::ResizeText() {
    // Font sizes are pixels of the reference screen; the backend scales them to the window.
    if (platform::Label* ani = m_txtGemAni.Get())
        ani->SetFontSize(static_cast<float>(FontSizeForWidth(platform::kReferenceWidth)));
}

void TheBarTop::ListenButton() {
    platform::Button* spin = m_buSpine.Get();
    platform::Button* setting = m_buSetting.Get();
    platform::Button* quit = m_Quit.Get();
    platform::Button* back = m_buBack.Get();
    // The like button stays unwired: the bar offers it, but there is no page to send the player to.
    for (platform::Button* b : {spin, setting, quit, back}) {
        if (!b) continue;
        platform::Ref<TheBarTop> self(this);
        b->AddListener([self, b] {
            if (self) self->SetFunctionButton(b);
        });
    }
}

std::string TheBarTop::BackSceneName(BACK_SCENE pBack) {
    switch (pBack) {
    case BACK_SCENE::Menu: return TheConstDefine::NAME_SCENE_MENU;
    // Level selection goes back to the map of worlds, not to itself.
    case BACK_SCENE::LevelSelection: return TheConstDefine::NAME_SCENE_WORLD_SELECTION;
    case BACK_SCENE::Gameplay: return TheConstDefine::NAME_SCENE_GAMEPLAY;
    case BACK_SCENE::None:
    case BACK_SCENE::WorlSelection: break;
    }
    return "";
}

void TheBarTop::SetFunctionButton(platform::Button* pButton) {
    if (!pButton) return;
    if (pButton == m_buSpine.Get()) {
        PlayClick();
        Show(m_objScreenSpin);
    } else if (pButton == m_buSetting.Get()) {
        PlayClick();
        Show(m_objScreenSetting);
    } else if (pButton == m_Quit.Get()) {
        PlayClick();
        Show(m_objScreenQuit);
    } else if (pButton == m_buBack.Get()) {
        PlayClick();
        const std::string scene = BackSceneName(m_eBackScene);
        if (!scene.empty()) platform::Engine::Get().LoadScene(scene);
    }
}
