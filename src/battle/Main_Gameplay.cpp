#include "battle/Main_Gameplay.h"

#include "battle/TheGameConfig.h"
#include "battle/TheGameStatus.h"
#include "battle/TheIndexLevelManager.h"
#include "audio/TheAudio.h"
#include "effects/ObjectPolling.h"
#include "localisation/Localisation.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {

const StaticState::Registration reset([] {
    Main_Gameplay::Instance = nullptr;
    Main_Gameplay::m_bShowPopUp = false;
});

void SetActive(const Ref<SceneObject>& pObject, bool pOn) {
    if (SceneObject* o = pObject.Get()) o->SetActive(pOn);
}

// The closing area: the map proper, right of the HUD strip and above the skill bar.
constexpr float CLOSE_AREA_MIN_X = -6.7f;
constexpr float CLOSE_AREA_MIN_Y = -3.0f;

// ---- calls into the audio players and the effect store; each may be absent in a bare scene ----
void StopVehicleLoops() {
    if (TheAudio::Instance_So) TheAudio::Instance_So->Stop_SoundExtral();
}
void PlaySoundtrack() {
    if (TheAudio::Instance_Mu) TheAudio::Instance_Mu->PlaySoundtrack();
}
void TouchSound() {
    if (TheAudio::Instance_So) TheAudio::Instance_So->Sound_TouchPlayerPos(1.0f);
}
void HideRangeMarker() {
    if (ObjectPolling::Instance) SetActive(ObjectPolling::Instance->m_preProperties, false);
}

} // namespace

std::string Main_Gameplay::LevelTemplatePath(int pWorld, int pLevel) {
    return "Data/Levels/World_" + std::to_string(pWorld + 1) + "/Level_" + std::to_string(pLevel + 1);
}

void Main_Gameplay::Awake() { Instance = this; }

void Main_Gameplay::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Main_Gameplay::Start() {
    // Anything the scene forgot shows up here once, instead of as a silent no-op later.
    struct Given {
        const char* name;
        bool present;
    };
    const Given given[] = {
        {"m_txtCurrentCoin", bool(m_txtCurrentCoin)},   {"m_txtCurrentHeart", bool(m_txtCurrentHeart)},
        {"m_txtWave", bool(m_txtWave)},                 {"m_txtWaveBattle", bool(m_txtWaveBattle)},
        {"m_objBoardWave", bool(m_objBoardWave)},       {"m_objGroupPlayer", bool(m_objGroupPlayer)},
        {"m_objCircle", bool(m_objCircle)},             {"m_objPopupProperties", bool(m_objPopupProperties)},
        {"m_objPopupTutorial", bool(m_objPopupTutorial)}, {"m_tranGroupEnemy", bool(m_tranGroupEnemy)},
    };
    for (const Given& g : given)
        if (!g.present) Log::Warning(std::string("Main_Gameplay: the scene gives no ") + g.name);

    StopVehicleLoops();
    Unit();
    PlaySoundtrack();

    if (TheIndexLevelManager::INDEX_WORKD == 0 && TheIndexLevelManager::INDEX_LEVEL == 0)
        SetActive(m_objPopupTutorial, true);

    if (Label* l = m_txtWaveBattle.Get())
        l->SetText(Localisation::GetString("Wave") + " " + std::to_string(m_iCurrentWave + 2));
}

void Main_Gameplay::Unit() {
    GameTime::SetTargetFrameRate(60);
    GameTime::SetKeepScreenOn(true);

    m_iCurrentHeart = TheGameConfig::BLOOD_PLAYER;
    ShowHearts();
    if (Label* l = m_txtCurrentCoin.Get()) l->SetText(std::to_string(m_iCurrentCoin));

    const std::string path =
        LevelTemplatePath(TheIndexLevelManager::INDEX_WORKD, TheIndexLevelManager::INDEX_LEVEL);
    if (const Template* level = Templates::Find(path)) {
        Instantiate(*level);
    } else {
        // A missing level is broken game data: say which one, and leave an empty battlefield.
        Log::Error("Main_Gameplay: no level template at \"" + path + "\"");
    }

    switch (TheGameConfig::GAME_DIFFICULT) {
    case 0: m_iDifficult = TheGameConfig::GAME_DIFFICULT_EASY; break;
    case 1: m_iDifficult = TheGameConfig::GAME_DIFFICULT_NORMAL; break;
    case 2: m_iDifficult = TheGameConfig::GAME_DIFFICULT_HARD; break;
    default: break;
    }
}

void Main_Gameplay::Update() {
    if (m_iCurrentHeart <= 0) {
        TheGameStatus* status = TheGameStatus::Instance;
        if (status && status->m_eGamestatus != Winning) {
            // Declared once: repeating it every frame would replay the lose sound each frame
            // until the defeat panel switches this component off.
            if (status->m_eGamestatus != Losing) {
                status->m_eGamestatus = Losing;
                status->SetGameStatus();
            }
            return;
        }
    }

    if (!Input::PointerDown()) return;
    Camera* camera = Camera::Main();
    if (!camera) return;
    InputMouse = camera->ScreenToWorld(Input::PointerPosition());
    m_raycastHit = PhysicsSystem::Get().HitTest(InputMouse.XY());
    lastHit_ = m_raycastHit.object;
    if (!m_raycastHit || m_bShowPopUp) return;

    SceneObject& hit = *m_raycastHit.object;
    if (hit.CompareTag("isSoliderPos")) {
        TouchSound();
        m_objPlaceToBuildPlayer = &hit;
        if (SceneObject* circle = m_objCircle.Get()) circle->GetTransform().SetPosition(hit.GetTransform().Position());
        HideRangeMarker();
        Show();
        SetActive(m_objPopupProperties, false);
        m_bShowHanger = true;
    } else if (hit.CompareTag("isPlayer")) {
        TouchSound();
        m_thePlayerChoosingProperties = nullptr; // wire: hit.GetComponent<ThePlayer>();
        InputCallProperties(&hit);
    } else if ((InputMouse.x > CLOSE_AREA_MIN_X && InputMouse.y > CLOSE_AREA_MIN_Y) || hit.CompareTag("isBackground")) {
        CloseMenus();
    }
}

void Main_Gameplay::CloseMenus() {
    SetActive(m_objPopupProperties, false);
    HideRangeMarker();
    SetActive(m_objGroupPlayer, false);
}

void Main_Gameplay::ShowHearts() {
    if (Label* l = m_txtCurrentHeart.Get()) l->SetText(std::to_string(m_iCurrentHeart));
}

void Main_Gameplay::AddCoinAndShowOutText(int pCoin) {
    m_iCurrentCoin += pCoin;
    if (Label* l = m_txtCurrentCoin.Get()) l->SetText(std::to_string(m_iCurrentCoin));
}

int Main_Gameplay::GetStar() const {
    const int t1 = static_cast<int>(static_cast<float>(TheGameConfig::BLOOD_PLAYER) * 0.3f);
    const int t2 = static_cast<int>(static_cast<float>(TheGameConfig::BLOOD_PLAYER) * 0.85f);
    if (m_iCurrentHeart < t1) return 1;
    if (m_iCurrentHeart > t2) return 3;
    return 2;
}

// ---- wave loop: the composition of waves comes with the spawner ----

void Main_Gameplay::LoadWave() { Log::Debug("wave loop not built yet"); }

Routine Main_Gameplay::Wait(float pTime) {
    co_await platform::Wait(pTime);
    Sub_LoadWave();
}

void Main_Gameplay::Sub_LoadWave() { Log::Debug("wave loop not built yet"); }

void Main_Gameplay::SpawnEnemiesForCurrentWave() { Log::Debug("wave loop not built yet"); }

// ---- tower menu and panel: opening them; building, upgrading and selling come with the towers ----

void Main_Gameplay::Show() {
    SetActive(m_objGroupPlayer, true);
    if (SceneObject* circle = m_objCircle.Get()) {
        circle->SetActive(true);
        if (SceneObject* hit = lastHit_.Get()) circle->GetTransform().SetPosition(hit->GetTransform().Position());
    }
}

void Main_Gameplay::Choosing() {
    Show();
    m_bShowHanger = true;
}

void Main_Gameplay::InputCallProperties(SceneObject* pPlayer) {
    SetActive(m_objPopupProperties, true);
    Log::Debug("tower panel contents not built yet");
}

void Main_Gameplay::PlayerProperities_Sell() { Log::Debug("tower sale not built yet"); }

void Main_Gameplay::PlayerProperities_LevelUp() { Log::Debug("tower level-up not built yet"); }
