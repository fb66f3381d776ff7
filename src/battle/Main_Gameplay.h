#pragma once
// The controller of the battle scene: it prepares the battle, keeps the counters (coins, hearts,
// kills, misses, waves), turns taps on the map into "open the tower menu", "open the tower panel"
// or "close both", declares the loss when the hearts run out and computes the stars of a win.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/PictureId.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

class ThePrefabLevel; // the level's assembler (levels/)
class ThePlayer;      // a built tower (units/towers/)
class TheEnemy;       // an enemy unit (units/enemies/)

class Main_Gameplay : public platform::Component {
public:
    // The one controller of the battle scene, set when it is created.
    static inline Main_Gameplay* Instance = nullptr;
    // While true, taps on the battlefield are ignored (pause and shop panels set it).
    static inline bool m_bShowPopUp = false;

    // ---- counters and battle state ----
    int m_iCurrentCoin = 0;          // the scene gives the start coins
    int m_iCurrentHeart = 0;         // BLOOD_PLAYER, set at battle start
    int m_iKilled = 0;
    int m_iMiss = 0;
    int m_iCurrentWave = 0;          // the scene gives -1: "no wave released yet"
    int m_iTotalEnemyOnWave = 0;
    float m_iDifficult = 0;          // difficulty factor, set at battle start
    float m_iBallandFactor = 0;      // the scene gives 1
    float m_fTimeDelayMove = 0;
    int m_pHesoBlood = 0;
    const platform::Template* m_objEnemy = nullptr;
    const platform::Template* m_preEnemy = nullptr;
    platform::Ref<platform::SceneObject> pEnemy;
    platform::Ref<TheEnemy> pTheEnemy;
    ThePrefabLevel* m_thePrefabLevel = nullptr;
    std::vector<platform::Ref<platform::SceneObject>> m_listRoad_1;
    std::vector<platform::Ref<platform::SceneObject>> m_listRoad_2;
    std::vector<platform::Ref<platform::SceneObject>> m_listRoad_3;
    std::vector<platform::Ref<platform::SceneObject>> m_listRoad_4;
    std::vector<platform::Ref<platform::SceneObject>> m_listRoad_AirPlane;

    // ---- selection state ----
    platform::Vec3 InputMouse;
    platform::HitResult m_raycastHit;
    platform::Ref<platform::SceneObject> m_objPlaceToBuildPlayer;
    platform::Ref<ThePlayer> m_thePlayerChoosingProperties;
    bool m_bShowHanger = false;

    // ---- given by the scene ----
    const platform::Template* m_objPlayerSoldier_1 = nullptr;
    const platform::Template* m_objPlayerSoldier_2 = nullptr;
    const platform::Template* m_objPlayerSoldier_3 = nullptr;
    const platform::Template* m_objPlayerCanon = nullptr;
    const platform::Template* m_PlayerCanonAirPlane = nullptr;
    const platform::Template* m_PlayerRockKet = nullptr;
    const platform::Template* m_objPlayerPos = nullptr;
    const platform::Template* m_objSoldier = nullptr;
    platform::PictureId m_pSpriterPointToBuildPlayer{};
    platform::Ref<platform::SceneObject> m_tranGroupEnemy;
    platform::Ref<platform::SceneObject> m_objGroupPlayer;
    platform::Ref<platform::SceneObject> m_objCircle;
    platform::Ref<platform::SceneObject> m_objPopupProperties;
    platform::Ref<platform::Label> m_txtPropertieNamePlayer;
    platform::Ref<platform::Image> m_imaPropertieBarDam;
    platform::Ref<platform::SceneObject> m_objPopupTutorial;
    platform::Ref<platform::SceneObject> m_objBoardWave;
    platform::Ref<platform::Label> m_txtWave;
    platform::Ref<platform::Label> m_txtWaveBattle;
    platform::Ref<platform::Label> m_txtCurrentCoin;
    platform::Ref<platform::Label> m_txtCurrentHeart;

    // ---- engine steps ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- operations ----
    void Unit();                              // battle set-up
    void AddCoinAndShowOutText(int pCoin);    // the only way coins change
    int GetStar() const;                      // 1..3 by the hearts left

    // Wave loop.
    void LoadWave();
    platform::Routine Wait(float pTime);
    void Sub_LoadWave();
    void SpawnEnemiesForCurrentWave();

    // Tower menu and tower panel.
    void Show();
    void Choosing();
    void InputCallProperties(platform::SceneObject* pPlayer);
    void PlayerProperities_Sell();
    void PlayerProperities_LevelUp();

    // Resource path of a level template, worlds and levels counted from 0.
    static std::string LevelTemplatePath(int pWorld, int pLevel);

private:
    // The object of the last tap's hit, checked: m_raycastHit holds plain pointers that a later
    // call (Choosing from a button) must not follow once the object is gone.
    platform::Ref<platform::SceneObject> lastHit_;

    void ShowHearts();
    void CloseMenus();
};
