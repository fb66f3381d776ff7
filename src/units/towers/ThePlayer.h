#pragma once
// One built tower (the game calls towers "players"). It keeps the enemies inside its range area in
// the order they came in, turns its turret toward the one that came first and fires on a fixed
// cadence. Five kinds hit on the spot; the rocket tower sends its one homing rocket instead.
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "platform/core/ArrivalList.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/PictureId.h"
#include "platform/render/SpriteDrawer.h"

class TheEnemy;  // units/enemies/
class TheRocket; // units/towers/

class ThePlayer : public platform::Component {
public:
    // Declared in two parts: first what a tower's frame step and its range's callbacks read
    // (from the template and of its working state), filling the lines right after the engine's
    // own, then the rest. Two hundred towers stepped in a crowded frame otherwise read seven
    // lines each, most of them for a word or two.

    // ---- read every frame ----
    PLAYER_TYPE m_ePlayerType = Soldier_1;            // the template gives the kind
    float m_quaGoalDirection = 0;  // facing the turret turns toward, degrees
    // Given: the turret, the part that turns. Only its tower turns it: a resting tower (see Update)
    // trusts that the turret still faces where it left it.
    platform::Ref<platform::SceneObject> m_tranPlayer;
    platform::Ref<platform::SceneObject> pEnemy; // current target
    float m_fTimeResetShot = 0.5f; // countdown to the next ready state
    float m_fTimeDelayShot = 0;    // seconds between shots, by kind
    int m_iDamBullet = 0;          // damage of one shot at the current level
    float angle = 0;               // last goal angle, degrees
    // Enemies inside the range area, in order of entry.
    platform::ArrivalList<platform::SceneObject> m_arrObjEnemy;
    platform::Vec3 moveDirection;  // last turret-to-target difference
    bool m_bShot = false;          // ready to fire
    platform::Vec2 pLaserScale;    // last scale given to the laser
    platform::Ref<platform::SceneObject> m_tranLaser;     // given: Soldier_1: the beam stretched to the target

    // ---- given by the template ----
    LEVEL m_eLevel = Level_1;                         // raised by the tower panel and the level-up skill
    int m_iPriceToSellMe = 10;     // working state: coins paid back on sale; Init sets half the build price
    std::string m_strNamePlayer;                      // shown by the tower panel
    std::vector<platform::PictureId> m_spLevel;       // one picture per level, index = LEVEL
    platform::Ref<platform::SpriteDrawer> m_sLevel;   // shows the current level's picture
    platform::Ref<platform::SceneObject> m_objBeamBullet; // switched on at every direct shot
    platform::Ref<platform::SceneObject> m_objRocket;     // Rocket: the tower's one rocket
    platform::Ref<platform::SceneObject> m_objExplosion;  // kept for the template; not used

    // ---- working state ----
    platform::Ref<TheEnemy> m_theEnemy;          // the enemy hit by the last direct shot
    platform::Ref<TheRocket> m_theRocket;        // the rocket's component, taken at each launch
    platform::Ref<ThePlayer> m_thePlayer;        // this tower, handed to its rocket
    platform::Ref<platform::SceneObject> m_tranThis;

    // ---- engine steps ----
    void Start() override;
    void Update() override;
    void OnTriggerEnter(const platform::TriggerOther& other) override;
    void OnTriggerExit(const platform::TriggerOther& other) override;

    // Applies m_eLevel: sparkle from Level_2 up, the level's picture and damage.
    void SetLevelForPlayer();

    // The kind's balance values, shared with the tower menu and the tests.
    static float DelayOf(PLAYER_TYPE pKind);
    static float RangeOf(PLAYER_TYPE pKind);
    static int PriceOf(PLAYER_TYPE pKind);
    // Damage of a kind at a level; 0 for a level or kind outside the tables.
    static int DamageOf(PLAYER_TYPE pKind, LEVEL pLevel);
    // The member name of a kind ("Soldier_1" ... "Rocket"), or "" for none of the six.
    static const char* NameOf(PLAYER_TYPE pKind);

private:
    // The countdown step as an operation of its own, with the reset value as argument; the frame
    // step runs the same countdown inline with m_fTimeDelayShot.
    void ResetTimeShot(float pTime);
    void Init();
    void TargetStep();
    // Turns the turret a step toward its goal; false when it already faces it (or has no turret).
    bool Rotation();
    void Shot();
    void SetShotBullet();
    void DirectHit();
    void Launch();
    void UpdateLaser();
};
