/*
 * Runs one enemy unit from its creation to its switch-off. Awake counts it onto the wave, Start
 * copies its road and the values of its kind, and Update then waits out the delay, walks toward
 * the current waypoint, turns the body and moves the shadow. Hits arrive through HitButllet and
 * can end in BeKill, while the last waypoint ends in DestroyThisEnemy; both finish by switching
 * the object off, so OnDisable is the one place that takes back the wave count and the sound loop
 * entry. Battle, audio, status and skill bar are reached through static instances, which are
 * tested for null before use.
 */
#include "units/enemies/TheEnemy.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "audio/TheAudio.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheGameStatus.h"
#include "effects/ObjectPolling.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/core/TransformStore.h"
#include "platform/ui/Label.h"
#include "skills/TheSkillManager.h"
#include "units/enemies/TheEnemyConfig.h"

using namespace platform;

namespace {

// Square of a distance of 0.00001 map units: closer than this a waypoint counts as reached, and a
// direction counts as having no length.
constexpr float REACHED_SQR = 1e-10f;

// Which engine loop of the sound player a kind keeps running while it is alive.
enum class Family { None, Car, Tank, Airplane };

struct KindValues {
    float speedMovable;
    float speedRotation;
    float dam;
    int coin;
    Vec3 scaleShadow;
    Family family;
};

constexpr Vec3 SHADOW_SOLDIER{0.5f, 0.5f, 0.5f};
constexpr Vec3 SHADOW_VEHICLE{1.0f, 1.0f, 1.0f};
constexpr Vec3 SHADOW_NONE{0.0f, 0.0f, 0.0f};

// Builds one row by pasting the suffix into four config names: CAR_1 reads SPEED_MOVABLE_OF_CAR_1,
// SPEED_ROTATION_OF_CAR_1, DAM_OF_CAR_1 and PRICE_ENEMY_OF_CAR_1. A new kind needs all four
// constants.
#define ENEMY_KIND(SUFFIX, SHADOW, FAMILY)                                                                  \
    KindValues {                                                                                            \
        TheEnemyConfig::SPEED_MOVABLE_OF_##SUFFIX, TheEnemyConfig::SPEED_ROTATION_OF_##SUFFIX,              \
            TheEnemyConfig::DAM_OF_##SUFFIX, TheEnemyConfig::PRICE_ENEMY_OF_##SUFFIX, SHADOW, Family::FAMILY \
    }

// Indexed by ENEMY_TYPE: airplanes 0-3, cars 4-7, the soldier 8, tanks 9-13.
const KindValues KINDS[] = {
    ENEMY_KIND(AIRPLANE_1, SHADOW_NONE, Airplane), ENEMY_KIND(AIRPLANE_2, SHADOW_NONE, Airplane),
    ENEMY_KIND(AIRPLANE_3, SHADOW_NONE, Airplane), ENEMY_KIND(AIRPLANE_4, SHADOW_NONE, Airplane),
    ENEMY_KIND(CAR_1, SHADOW_VEHICLE, Car),        ENEMY_KIND(CAR_2, SHADOW_VEHICLE, Car),
    ENEMY_KIND(CAR_3, SHADOW_VEHICLE, Car),        ENEMY_KIND(CAR_4, SHADOW_VEHICLE, Car),
    ENEMY_KIND(SOLIDER, SHADOW_SOLDIER, None),
    ENEMY_KIND(TANK_1, SHADOW_VEHICLE, Tank),      ENEMY_KIND(TANK_2, SHADOW_VEHICLE, Tank),
    ENEMY_KIND(TANK_3, SHADOW_VEHICLE, Tank),      ENEMY_KIND(TANK_4, SHADOW_VEHICLE, Tank),
    ENEMY_KIND(TANK_5, SHADOW_VEHICLE, Tank),
};
#undef ENEMY_KIND
constexpr int KIND_COUNT = static_cast<int>(sizeof(KINDS) / sizeof(KINDS[0]));
// Catches a missing or surplus row but not two rows swapped; the order must be kept in step with
// the enum by hand.
static_assert(KIND_COUNT == Tank_5 + 1, "one row per enemy kind");

Family FamilyOf(ENEMY_TYPE pType) {
    const int i = static_cast<int>(pType);
    return (i >= 0 && i < KIND_COUNT) ? KINDS[i].family : Family::None;
}

std::vector<bool>* LoopList(TheAudio& pSound, Family pFamily) {
    switch (pFamily) {
    case Family::Car: return &pSound.m_listControlSoundCar;
    case Family::Tank: return &pSound.m_listControlSoundTank;
    case Family::Airplane: return &pSound.m_listControlAirplane;
    case Family::None: break;
    }
    return nullptr;
}

void PlayLoopOf(TheAudio& pSound, Family pFamily) {
    switch (pFamily) {
    case Family::Car: pSound.Play_Sound_Car(); break;
    case Family::Tank: pSound.Play_Sound_Tank(); break;
    case Family::Airplane: pSound.Play_Sound_Airplane(); break;
    case Family::None: break;
    }
}

const std::vector<Ref<SceneObject>>* RoadOf(const Main_Gameplay& pBattle, ROAD pRoad) {
    switch (pRoad) {
    case Road_1: return &pBattle.m_listRoad_1;
    case Road_2: return &pBattle.m_listRoad_2;
    case Road_3: return &pBattle.m_listRoad_3;
    case Road_4: return &pBattle.m_listRoad_4;
    case Road_Air: return &pBattle.m_listRoad_AirPlane;
    }
    return nullptr;
}

bool IsPlaying() {
    const TheGameStatus* status = TheGameStatus::Instance;
    return status && status->m_eGamestatus == Playing;
}

} // namespace

float TheEnemy::MovementFactor() {
    return TheSkillManager::Instance ? TheSkillManager::Instance->m_fHeSo_Freeze : 1.0f;
}

int TheEnemy::CoinFactor() { return TheSkillManager::Instance ? TheSkillManager::Instance->m_iHesoCoin : 1; }

bool TheEnemy::IsAirplane() const { return GameObject().CompareTag("isEnemy_Airplane"); }

// On failure pOut keeps its value; Movable relies on this when a waypoint is gone.
bool TheEnemy::WaypointPosition(int pIndex, Vec2& pOut) const {
    if (pIndex < 0 || pIndex >= static_cast<int>(m_listRoad.size())) return false;
    const SceneObject* point = m_listRoad[pIndex].Get();
    if (!point) return false;
    pOut = point->GetTransform().Position().XY();
    return true;
}

void TheEnemy::CheckHotLayout() {
    // What a walking step reads must stay within the two lines from kArenaLineStart; a field
    // added to the engine's part or moved in here would quietly cost every unit a third line.
    // (Held to on 64-bit builds; the browser's smaller pointers pack it tighter anyway.)
    constexpr bool wide = sizeof(void*) == 8;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(!wide || offsetof(TheEnemy, ownSlot_) == kArenaLineStart);
    static_assert(offsetof(TheEnemy, m_ani) + sizeof(m_ani) <= kArenaLineStart + 128);
#pragma GCC diagnostic pop
}

// ---- engine steps ----

void TheEnemy::Awake() {
    // Counted the moment it exists, so a wave cannot look cleared between a carrier's death and
    // the first run of the soldiers it drops.
    if (Main_Gameplay* battle = Main_Gameplay::Instance) {
        battle->m_iTotalEnemyOnWave += 1;
        countedOnWave_ = true;
    }
}

void TheEnemy::Start() {
    // Init has to come before the soldier branch below, because it overwrites the speed which that
    // branch varies. Health is not among the values it sets, so the maximum is what the template
    // or spawner gave before this first run.
    SetRoad();
    Init();
    m_iMaxHeart = m_iHeart;
    m_tranThis = &GameObject();

    if (m_eEnemyType == Soldier) {
        if (SceneObject* render = GameObject().FindChild("Render_Soldier")) m_ani = render->GetComponent<Animator>();
        // A little spread, so a group of soldiers does not march as one block.
        m_fSpeedMovable *= Random::Range(0.9f, 1.1f);
        m_fDelayMove *= Random::Range(0.9f, 1.1f);
    }

    // A soldier dropped further along keeps the target its carrier handed over.
    if (m_iIndexRoad == 0) WaypointPosition(0, pNextPoision);

    if (m_listRoad.empty()) {
        // A broken level: with nowhere to walk the unit would hold its wave open for ever.
        Log::Error("TheEnemy: " + GameObject().Name() + " has no waypoints on road " +
                   std::to_string(static_cast<int>(m_eRoad)) + "; it leaves play");
        GameObject().SetActive(false);
        return;
    }
    if (!m_tranRender) Log::Warning("TheEnemy: the template of " + GameObject().Name() + " gives no m_tranRender");
    if (!m_tranBarHeart) Log::Warning("TheEnemy: the template of " + GameObject().Name() + " gives no m_tranBarHeart");
}

void TheEnemy::SetRoad() {
    const Main_Gameplay* battle = Main_Gameplay::Instance;
    if (!battle) {
        Log::Warning("TheEnemy: no battle controller, no road to walk");
        return;
    }
    if (const std::vector<Ref<SceneObject>>* road = RoadOf(*battle, m_eRoad))
        m_listRoad.insert(m_listRoad.end(), road->begin(), road->end());
}

void TheEnemy::Init() {
    const int i = static_cast<int>(m_eEnemyType);
    if (i < 0 || i >= KIND_COUNT) {
        Log::Error("TheEnemy: unknown enemy kind " + std::to_string(i) + " on " + GameObject().Name());
        return;
    }
    const KindValues& k = KINDS[i];
    m_fSpeedMovable = k.speedMovable;
    m_fSpeedRotation = k.speedRotation;
    m_iDam = k.dam;
    m_iCoin = k.coin;
    m_vScaleShadow = k.scaleShadow;

    if (k.family == Family::None) return;
    if (TheAudio* sound = TheAudio::Instance_So) {
        // LoopList cannot return null here, since family None has already left. The entry goes in
        // before the play call, and the flag lets OnDisable take out just this one.
        LoopList(*sound, k.family)->push_back(true);
        inLoopList_ = true;
        PlayLoopOf(*sound, k.family);
    }
}

void TheEnemy::Update() {
    // Outside play, a missing status object included, the unit stands still and its walk animation
    // is stopped.
    if (!IsPlaying()) {
        if (Animator* ani = m_ani.Get()) GiveWalkSpeed(*ani, 0.0f);
        return;
    }

    if (!m_bMove) {
        DelayTimeMove();
        if (!m_bMove) return;
    }

    // The road's end switches the unit off; nothing of it is to be moved after that. Nothing else
    // in a step can switch it off, so the flag is only read then.
    if (!Movable() && !GameObject().ActiveInHierarchy()) return;

    if (SceneObject* render = m_tranRender.Get()) {
        TransformStore& store = TransformStore::Get();
        const uint32_t body = SlotOf(m_tranRender, *render, renderSlot_);
        const float facing = store.WorldRotation(body);
        const float maxStep = GameTime::DeltaTime() * m_fSpeedRotation; // turning ignores the freeze
        // Takes the shorter way round: from facing 350 to goal 10 the difference of -340 wraps to
        // 20, so the body turns by a positive step. Once the rest fits in one step it lands
        // exactly on the goal instead of swinging past it.
        const float remaining = WrapDegrees(m_quaGoalDirection - facing);
        if (std::fabs(remaining) <= maxStep) store.SetWorldRotation(body, m_quaGoalDirection);
        else store.SetWorldRotation(body, facing + (remaining > 0 ? maxStep : -maxStep));

        if (SceneObject* shadow = m_tranShadow.Get()) {
            const Vec3 at = store.WorldPosition(body);
            store.SetWorldPosition(SlotOf(m_tranShadow, *shadow, shadowSlot_), {at.x + m_vShadow.x, at.y + m_vShadow.y, 0.0f});
        }
    }
    // Its shadow, body and health bar are drawn this frame: their placements are worked out now,
    // from lines this step has just read, rather than one by one in the draw walk.
    TransformStore::Get().EnsureTree(OwnSlot());

    if (Animator* ani = m_ani.Get()) GiveWalkSpeed(*ani, MovementFactor());
}

void TheEnemy::DelayTimeMove() {
    if (m_bMove) return;
    // A freeze slows the wait as well: at factor 0.3 a delay of 1 second lasts about 3.3.
    if (m_fDelayMove > 0) m_fDelayMove -= GameTime::DeltaTime() * MovementFactor();
    if (m_fDelayMove <= 0) {
        m_bMove = true;
        Vec2 first;
        // Only a unit starting at the head of its road is put on the first waypoint; soldiers
        // dropped further along begin where their carrier died.
        if (m_iIndexRoad == 0 && WaypointPosition(0, first)) GetTransform().SetPosition({first.x, first.y, 0.0f});
    }
}

bool TheEnemy::Movable() {
    TransformStore& store = TransformStore::Get();
    const uint32_t self = OwnSlot();
    const float step = GameTime::DeltaTime() * m_fSpeedMovable * MovementFactor();
    const Vec3 goal{pNextPoision.x, pNextPoision.y, 0.0f};
    Vec3 now = MoveTowards(store.WorldPosition(self), goal, step);
    now.z = 0.0f;
    store.SetWorldPosition(self, now);

    // MoveTowards stops at the goal, so the rest of a step is not carried past a corner and at
    // most one waypoint is reached per call.
    if ((now - goal).SqrMagnitude() >= REACHED_SQR) return true;

    if (m_iIndexRoad >= static_cast<int>(m_listRoad.size()) - 1) {
        DestroyThisEnemy();
        return false;
    }
    m_iIndexRoad += 1;
    Vec2 target = pNextPoision;
    // If the waypoint is gone, the target stays the point just reached: Rotation returns at once
    // for lack of distance, and the next call arrives without moving and tries the following
    // index.
    if (!WaypointPosition(m_iIndexRoad, target))
        Log::Warning("TheEnemy: waypoint " + std::to_string(m_iIndexRoad) + " of road " +
                     std::to_string(static_cast<int>(m_eRoad)) + " is gone; walking on to the next");
    else if (m_eEnemyType == Soldier) {
        target.x += Random::Range(-0.1f, 0.1f);
        target.y += Random::Range(-0.1f, 0.1f);
    }
    pNextPoision = target;
    Rotation(target);
    return true;
}

void TheEnemy::Rotation(Vec2 pTarget) {
    // Runs from the target back to the unit, which is why 90 degrees are added rather than
    // subtracted: for a target straight above, d is (0, -1), the arc tangent gives -90 and the
    // angle is 0; for one to the right it is 180 + 90 = 270, the same as -90.
    const Vec2 d = GetTransform().Position().XY() - pTarget;
    if (d.SqrMagnitude() < REACHED_SQR) return;
    // The picture's local up axis points at the target.
    const float angle = std::atan2(d.y, d.x) * kRad2Deg + 90.0f;
    m_quaGoalDirection = angle;
    p_fAngle = angle;
    p_vMoveDirection = d;
}

// ---- hits and the three ways out ----

void TheEnemy::HitButllet(int pDam) {
    // A shot or rocket that lands on a unit already out of play must not pay its kill a second time.
    if (!GameObject().ActiveInHierarchy()) return;
    m_iHeart -= pDam;
    if (m_iHeart < 0) {
        BeKill();
        return;
    }
    // Both operands are cast, since whole-number division would give 0 for a positive value below
    // the maximum: 30 of 40 must become 0.75. A maximum of 0 gives an empty bar.
    m_vScaleBar.x = m_iMaxHeart > 0 ? static_cast<float>(m_iHeart) / static_cast<float>(m_iMaxHeart) : 0.0f;
    if (SceneObject* bar = m_tranBarHeart.Get())
        if (Transform* fill = bar->GetTransform().GetChild(0))
            fill->SetLocalScale({m_vScaleBar.x, m_vScaleBar.y, 0.0f});
}

void TheEnemy::BeKill() {
    Main_Gameplay* battle = Main_Gameplay::Instance;

    // The soldiers are made before the carrier is switched off, so they are counted while it still
    // is. A last carrier with 4 soldiers takes the count from 1 to 5 and then to 4, and no new
    // wave is asked for.
    if (m_eExtra == BringSoldier) {
        const Template* soldier = battle ? battle->m_objSoldier : nullptr;
        if (!soldier) {
            Log::Warning("TheEnemy: the scene gives no m_objSoldier; " + GameObject().Name() + " releases nobody");
        } else {
            Transform* parent = GetTransform().Parent();
            const Vec3 here = GetTransform().Position();
            const float facing = m_tranRender ? m_tranRender->GetTransform().Rotation() : GetTransform().Rotation();
            for (int i = 0; i < m_iNumBringSoldier; ++i) {
                SceneObject* obj = Instantiate(*soldier, here, 0.0f, parent ? &parent->GameObject() : nullptr);
                TheEnemy* e = obj ? obj->GetComponent<TheEnemy>() : nullptr;
                if (!e) continue;
                // These values must be in place before the soldier's own Start, which picks the
                // road and the first target from them.
                e->m_iIndexRoad = m_iIndexRoad;
                e->pNextPoision = pNextPoision;
                e->m_eRoad = m_eRoad;
                // Four soldiers get delays of 0, 0.5, 1 and 1.5 seconds, which their Start then
                // varies by up to a tenth.
                e->m_fDelayMove = 0.5f * static_cast<float>(i);
                e->m_quaGoalDirection = m_quaGoalDirection;
                if (SceneObject* render = e->m_tranRender.Get()) render->GetTransform().SetRotation(facing);
            }
        }
    }

    // Coins and the kill are booked before the switch-off, because that can call LoadWave through
    // OnDisable.
    if (battle) battle->AddCoinAndShowOutText(m_iCoin * CoinFactor());
    Explosion();
    if (battle) battle->m_iKilled += 1;
    GameObject().SetActive(false);
}

void TheEnemy::Explosion() {
    if (TheAudio* sound = TheAudio::Instance_So) {
        if (m_eEnemyType == Soldier) sound->EnemySoldierdie(1.0f);
        else sound->Sound_Explosion(1.0f);
    }
    if (ObjectPolling* store = ObjectPolling::Instance) {
        const Vec2 here = GetTransform().Position().XY();
        // Chosen by the object's tag, not by m_eEnemyType, so an airplane's template must carry
        // the matching tag.
        if (IsAirplane()) store->ShowExplosionAirplane(here);
        else store->ShowShadowExplosion(here, m_vScaleShadow);
    }
}

void TheEnemy::DestroyThisEnemy() {
    // Airplanes paid when they flew out of the home's area; the end of the air road is free.
    if (!IsAirplane()) {
        if (Main_Gameplay* battle = Main_Gameplay::Instance) {
            // The fraction is dropped: 2.9 costs 2 hearts.
            const int lost = static_cast<int>(m_iDam);
            battle->m_iCurrentHeart -= lost;
            if (ObjectPolling::Instance) ObjectPolling::Instance->ShowTextBlood(lost);
            if (battle->m_iCurrentHeart <= 0) {
                // Held at 0 before the label is written below, so it shows no negative number.
                battle->m_iCurrentHeart = 0;
                if (TheGameStatus* status = TheGameStatus::Instance) {
                    status->m_eGamestatus = Losing;
                    status->SetGameStatus();
                }
            }
            if (TheAudio::Instance_So) TheAudio::Instance_So->HomeLostBlood(0.8f);
            if (Label* l = battle->m_txtCurrentHeart.Get()) l->SetText(std::to_string(battle->m_iCurrentHeart));
            battle->m_iMiss += 1;
        }
    }
    GameObject().SetActive(false);
}

void TheEnemy::OnDisable() {
    Main_Gameplay* battle = Main_Gameplay::Instance;
    // Units may also be switched off while the application shuts down; without this test the last
    // one would load a wave.
    if (m_oApplicationQuitting || !battle) return;

    if (countedOnWave_) {
        countedOnWave_ = false;
        const int before = battle->m_iTotalEnemyOnWave;
        battle->m_iTotalEnemyOnWave -= 1;
        // Only the step from 1 to 0 asks for the next wave; a count already at 0 or below does
        // not.
        if (before == 1) battle->LoadWave();
    }

    if (inLoopList_) {
        inLoopList_ = false;
        const Family family = FamilyOf(m_eEnemyType);
        if (TheAudio* sound = TheAudio::Instance_So) {
            std::vector<bool>* list = LoopList(*sound, family);
            // Init pushes the same value for each unit, so it does not matter which entry is
            // removed.
            if (list && !list->empty()) list->pop_back();
            PlayLoopOf(*sound, family);
        }
    }
}

void TheEnemy::OnApplicationQuit() { m_oApplicationQuitting = true; }
