#include "battle/Main_Gameplay.h"

#include <algorithm>

#include "battle/PhysicsLayers.h"
#include "battle/TheConstDefine.h"
#include "battle/TheGameConfig.h"
#include "battle/TheGameStatus.h"
#include "battle/TheIndexLevelManager.h"
#include "levels/CurrentWorldProgress.h"
#include "levels/LevelTemplateLoader.h"
#include "levels/TheLoadXmlManager.h"
#include "levels/ThePrefabLevel.h"
#include "units/enemies/TheEnemy.h"
#include "units/enemies/TheEnemyConfig.h"
#include "audio/TheAudio.h"
#include "effects/ObjectPolling.h"
#include "localisation/Localisation.h"
#include "localisation/TranslateKey.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "units/towers/ThePlayer.h"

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
    if (const Template* level = LevelTemplateLoader::FindLevel(path)) {
        Instantiate(*level);
    } else if (Engine::Get().ActiveSceneName() == TheConstDefine::NAME_SCENE_GAMEPLAY &&
               Engine::Get().HasScene(TheConstDefine::NAME_SCENE_LEVEL_SELECTION)) {
        // The loader has said why; an empty field is no battle, so back to choosing a level.
        Engine::Get().LoadScene(TheConstDefine::NAME_SCENE_LEVEL_SELECTION);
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
    m_raycastHit = PhysicsSystem::Get().HitTest(InputMouse.XY(), LAYER_MASK_TAP);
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
        m_thePlayerChoosingProperties = hit.GetComponent<ThePlayer>();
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

namespace {

// An airplane kind drawn again as the last airplane of the wave is redrawn, up to this many draws.
constexpr int MAX_DRAWS_OF_KIND = 10;

void ShowWaveCounter(Main_Gameplay& pBattle, int pWave, int pNumOfWave) {
    if (Label* l = pBattle.m_txtWave.Get()) l->SetText(std::to_string(pWave + 1) + " / " + std::to_string(pNumOfWave));
}

void DeclareWin(Main_Gameplay& pBattle) {
    TheGameStatus* status = TheGameStatus::Instance;
    // A second pending wave step after the last wave must not start a second victory (and pay
    // its gems twice).
    if (status && status->m_eGamestatus == Winning) return;
    if (status) {
        status->m_eGamestatus = Winning;
        status->SetGameStatus();
    }

    const int world = TheIndexLevelManager::INDEX_WORKD;
    const int levelIndex = TheIndexLevelManager::INDEX_LEVEL;
    std::vector<int>& stars = CurrentWorldProgress::m_ListStart;
    std::vector<int>& marks = CurrentWorldProgress::m_ListLabelDiffcuft;
    // Lists of another world (or none yet: a battle opened straight from the command line) are
    // read again from this world's file, so only this world's own values are written back to it.
    if (!CurrentWorldProgress::HoldsLevel(world, levelIndex)) CurrentWorldProgress::LoadWorld(world);
    if (!CurrentWorldProgress::HoldsLevel(world, levelIndex)) {
        Log::Error("Main_Gameplay: the progress of world " + std::to_string(world + 1) + " has no level " +
                   std::to_string(levelIndex + 1) + ", the win is not saved");
        return;
    }
    // Stars are what the player has earned: a replay won with fewer keeps the best. The mark
    // tells the difficulty of the last win.
    stars[levelIndex] = std::max(stars[levelIndex], pBattle.GetStar());
    marks[levelIndex] = std::clamp(TheGameConfig::GAME_DIFFICULT, 0, 2) + 1;
    TheLoadXmlManager::SaveStarsAndMarksToXml(stars, marks);
}

const Template* DrawKind(Main_Gameplay& pBattle, const std::vector<const Template*>& pKinds) {
    const Template* kind = nullptr;
    for (int draw = 0; draw < MAX_DRAWS_OF_KIND; ++draw) {
        kind = pKinds[Random::Range(0, static_cast<int>(pKinds.size()))];
        if (!kind || kind->tag != "isEnemy_Airplane") break;
        if (kind != pBattle.m_preEnemy) {
            // Two groups of one wave should not be the same airplane, while there is a choice.
            if (TheAudio::Instance_Mu) TheAudio::Instance_Mu->Sound_AirplaneMove();
            pBattle.m_preEnemy = kind;
            break;
        }
    }
    return kind;
}

int TakeFreeRoad(ThePrefabLevel& pLevel) {
    if (pLevel.m_iIIIINumOfRoad < 1) return 1;
    std::vector<bool>& full = pLevel.m_arrRoadFullCheck;
    for (int r = 0; r < pLevel.m_iIIIINumOfRoad && r < static_cast<int>(full.size()); ++r) {
        if (!full[r]) {
            full[r] = true;
            return r + 1;
        }
    }
    return pLevel.m_iIIIINumOfRoad + 1;
}

void SetKindParameters(Main_Gameplay& pBattle, const std::string& pName) {
    struct Kind {
        const char* name;
        float delay;
        int step;
    };
    static constexpr Kind table[] = {
        {"Soldier", TheEnemyConfig::TIME_DELAY_ENEMY_MOVE_SOLDIER, TheEnemyConfig::STEP_BLOOD_SOLIDER},
        {"Tank_1", TheEnemyConfig::TIME_DELAY_ENEMY_MOVE_TANK_1, TheEnemyConfig::STEP_BLOOD_EACH_WAVE_TANK_1},
        {"Tank_2", TheEnemyConfig::TIME_DELAY_ENEMY_MOVE_TANK_2, TheEnemyConfig::STEP_BLOOD_EACH_WAVE_TANK_2},
        {"Tank_3", TheEnemyConfig::TIME_DELAY_ENEMY_MOVE_TANK_3, TheEnemyConfig::STEP_BLOOD_EACH_WAVE_TANK_3},
        {"Tank_4", TheEnemyConfig::TIME_DELAY_ENEMY_MOVE_TANK_4, TheEnemyConfig::STEP_BLOOD_EACH_WAVE_TANK_4},
        {"Tank_5", TheEnemyConfig::TIME_DELAY_ENEMY_MOVE_TANK_5, TheEnemyConfig::STEP_BLOOD_EACH_WAVE_TANK_5},
        {"Car_1", TheEnemyConfig::TIME_DELAY_ENEMY_MOVE_CAR_1, TheEnemyConfig::STEP_BLOOD_EACH_WAVE_CAR_1},
        {"Car_2", TheEnemyConfig::TIME_DELAY_ENEMY_MOVE_CAR_2, TheEnemyConfig::STEP_BLOOD_EACH_WAVE_CAR_2},
        {"Car_3", TheEnemyConfig::TIME_DELAY_ENEMY_MOVE_CAR_3, TheEnemyConfig::STEP_BLOOD_EACH_WAVE_CAR_3},
        {"Car_4", TheEnemyConfig::TIME_DELAY_ENEMY_MOVE_CAR_4, TheEnemyConfig::STEP_BLOOD_EACH_WAVE_CAR_4},
        {"Airplane_1", TheEnemyConfig::TIME_DELAY_ENEMY_MOVE_AIRPLANE_1, TheEnemyConfig::STEP_BLOOD_EACH_WAVE_AIRPLANE_1},
        {"Airplane_2", TheEnemyConfig::TIME_DELAY_ENEMY_MOVE_AIRPLANE_2, TheEnemyConfig::STEP_BLOOD_EACH_WAVE_AIRPLANE_2},
        {"Airplane_3", TheEnemyConfig::TIME_DELAY_ENEMY_MOVE_AIRPLANE_3, TheEnemyConfig::STEP_BLOOD_EACH_WAVE_AIRPLANE_3},
        {"Airplane_4", TheEnemyConfig::TIME_DELAY_ENEMY_MOVE_AIRPLANE_4, TheEnemyConfig::STEP_BLOOD_EACH_WAVE_AIRPLANE_4},
    };
    for (const Kind& k : table) {
        if (pName == k.name) {
            pBattle.m_fTimeDelayMove = k.delay;
            pBattle.m_pHesoBlood = k.step;
            return;
        }
    }
}

void SpawnOne(Main_Gameplay& pBattle, const Template& pKind, int pRoad, int pIndex, int pWave) {
    SceneObject* object = Instantiate(pKind, Vec3{40.0f, 40.0f, 0.0f}, 0.0f);
    pBattle.pEnemy = object;
    TheEnemy* enemy = object ? object->GetComponent<TheEnemy>() : nullptr;
    pBattle.pTheEnemy = enemy;
    if (!enemy) {
        // Not a unit: it never counts itself onto the wave, so it must not stay on the map either.
        Log::Error("Main_Gameplay: enemy template \"" + pKind.path + "\" makes no TheEnemy");
        if (object) Engine::Get().Destroy(object);
        return;
    }

    if (pKind.tag == "isEnemy_Airplane") {
        enemy->m_eRoad = Road_Air;
    } else if (pRoad >= 1 && pRoad <= 4) {
        enemy->m_eRoad = static_cast<ROAD>(Road_1 + (pRoad - 1));
    }
    if (SceneObject* group = pBattle.m_tranGroupEnemy.Get()) object->GetTransform().SetParent(&group->GetTransform());
    enemy->m_fDelayMove = pBattle.m_fTimeDelayMove * static_cast<float>(pIndex) + 0.5f;

    const int base = enemy->m_iHeart + pBattle.m_pHesoBlood * pWave;
    const int scaled = base + static_cast<int>(pBattle.m_iDifficult * static_cast<float>(base));
    enemy->m_iHeart = static_cast<int>(pBattle.m_iBallandFactor * static_cast<float>(scaled));
}

} // namespace

// ---- wave loop: waits for a wave to be cleared, releases the next, declares the win ----

void Main_Gameplay::LoadWave() { StartRoutine(Wait(0.5f)); }

Routine Main_Gameplay::Wait(float pTime) {
    co_await platform::Wait(pTime);
    Sub_LoadWave();
}

void Main_Gameplay::Sub_LoadWave() {
    Log::Info("LOAD WAVE!");
    ThePrefabLevel* level = m_thePrefabLevel;
    if (!level) {
        Log::Error("Main_Gameplay: no level in the battle, there are no waves to release");
        return;
    }
    const int numOfWave = level->m_iIIIINumOfWave;
    ShowWaveCounter(*this, m_iCurrentWave, numOfWave);

    if (m_iTotalEnemyOnWave > 0) return; // the wave is still being fought

    TheGameStatus* status = TheGameStatus::Instance;
    if (m_iCurrentHeart <= 0) {
        if (status) {
            status->m_eGamestatus = Losing;
            status->SetGameStatus();
        }
        return;
    }

    if (m_iCurrentWave >= numOfWave - 1) {
        DeclareWin(*this);
        return;
    }

    m_iCurrentWave += 1;
    ShowWaveCounter(*this, m_iCurrentWave, numOfWave);
    SetActive(m_objBoardWave, true);
    if (Label* board = m_txtWaveBattle.Get()) {
        if (m_iCurrentWave < numOfWave - 1) {
            board->SetText(Localisation::GetString("Wave") + " " + std::to_string(m_iCurrentWave + 1));
        } else {
            // One phrase, not "Last" + lower-cased "Wave": word order and capitals differ by
            // language ("Letzte Welle", "คลื่นสุดท้าย"), so each table says it whole.
            board->SetText(Localisation::GetString(TranslateKey::LastWave));
            PlaySoundtrack();
        }
    }
    if (TheAudio::Instance_So) TheAudio::Instance_So->MoveBoard(1.0f);
    level->ResetArrBoolCheckFullRoad();
    m_preEnemy = nullptr;
    SpawnEnemiesForCurrentWave();

    if (m_iTotalEnemyOnWave <= 0) {
        // Nothing was released (no enemy kind, or no road group in this wave): no enemy will ever
        // ask for the next wave, so ask now instead of leaving the battle stuck.
        Log::Warning("Main_Gameplay: wave " + std::to_string(m_iCurrentWave + 1) + " released no enemy");
        LoadWave();
    }
}

void Main_Gameplay::SpawnEnemiesForCurrentWave() {
    ThePrefabLevel* level = m_thePrefabLevel;
    if (!level) return;
    const int wave = m_iCurrentWave;
    if (wave < 0 || wave >= static_cast<int>(level->m_arrNumOfRoadOnWave.size())) {
        Log::Error("Main_Gameplay: the level has no road groups for wave " + std::to_string(wave + 1));
        return;
    }
    const std::vector<const Template*>& kinds = level->m_listEnemyOnThisLevel;
    if (kinds.empty()) return; // logged by the level when it loaded its kinds

    const int groups = level->m_arrNumOfRoadOnWave[wave];
    for (int i = 0; i < groups; ++i) {
        // Never set back: once a fourth group has come, every later group of the battle is weaker.
        if (i == 3) m_iBallandFactor = TheGameConfig::BALLAND_FACTOR_WAVE_3;
        else if (i >= 4) m_iBallandFactor = TheGameConfig::BALLAND_FACTOR_WAVE_4;

        const int road = TakeFreeRoad(*level);

        const Template* kind = nullptr;
        int drawn = 0;
        if (wave == 0) {
            kind = kinds[0];
            drawn = Random::Range(TheGameConfig::NUM_SOLDIER_ENEMY_WAVE_0_MIN, TheGameConfig::NUM_SOLDIER_ENEMY_WAVE_0_MAX);
        } else {
            kind = DrawKind(*this, kinds);
            if (kind && kind->name == "Soldier") {
                drawn = Random::Range(TheGameConfig::NUM_SOLDIER_ENEMY_EVERY_WAVE_MIN,
                                      TheGameConfig::NUM_SOLDIER_ENEMY_EVERY_WAVE_MAX);
            } else {
                if (TheAudio::Instance_Mu) TheAudio::Instance_Mu->Sound_TankMove();
                drawn = Random::Range(TheGameConfig::NUM_ENEMY_EVERY_WAVE_MIN, TheGameConfig::NUM_ENEMY_EVERY_WAVE_MAX);
            }
        }
        m_objEnemy = kind;
        if (!kind) continue;
        SetKindParameters(*this, kind->name);

        for (int k = 0; k <= drawn; ++k) SpawnOne(*this, *kind, road, k, wave);
    }
}

// The tower menu and tower panel operations (Show, Choosing, InputCallProperties,
// PlayerProperities_Sell, PlayerProperities_LevelUp) live in Main_Gameplay_Towers.cpp.
