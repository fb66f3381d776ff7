/*
 * Makes a tower pick an enemy in range, turn its turret towards it and shoot at a fixed pace. The
 * trigger events keep a list of enemies in range, and each Update during play takes a target from
 * it, turns, fires and reloads, in that order. Start sets the tower up by kind; SetLevelForPlayer
 * must run after every change of m_eLevel, because the shots use the damage it stores. A tower
 * with nothing to do switches its own Update off, and OnTriggerEnter switches it on again.
 */
#include "units/towers/ThePlayer.h"

#include <cmath>
#include <string>

#include "audio/TheAudio.h"
#include "battle/TheGameConfig.h"
#include "battle/TheGameStatus.h"
#include "effects/ObjectPolling.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TriggerOther.h"
#include "units/enemies/TheEnemy.h"
#include "units/towers/TheRocket.h"

using namespace platform;

namespace {

// The turret turns by a fixed amount each frame, not each second: a tower at a lower frame rate
// turns more slowly on purpose, as it always has.
constexpr float TURN_PER_FRAME = 6.0f;
// Compared with a squared length, so it stands for a distance of 0.00001 map units.
constexpr float NEAR_ZERO_SQR = 1e-10f;
// Two facings count as equal when their rotations agree to within this dot product.
constexpr float SAME_FACING_DOT = 0.999999f;
// The laser picture is 1 / 0.6 map units long at scale 1, so this factor makes it reach the target.
constexpr float LASER_STRETCH = 0.6f;

// No status object counts as not playing.
bool BattlePlaying() { return TheGameStatus::Instance && TheGameStatus::Instance->m_eGamestatus == Playing; }

TheAudio* Sounds() { return TheAudio::Instance_So; }

// The enemies' two tags, as trigger dispatch names them.
const uint32_t kEnemyTagKey = TriggerOther::TagKeyOf("isEnemy");
const uint32_t kAirplaneTagKey = TriggerOther::TagKeyOf("isEnemy_Airplane");

// Dot product of the two rotations about the map's perpendicular axis, as unit quaternions.
float FacingDot(float pA, float pB) { return std::fabs(std::cos(WrapDegrees(pA - pB) * 0.5f * kDeg2Rad)); }

// Dereferences without a check, so callers must test the handle first, as Shot and UpdateLaser do
// with pEnemy.
Vec2 PositionOf(const Ref<SceneObject>& pObj) { return pObj->GetTransform().Position().XY(); }

} // namespace

float ThePlayer::DelayOf(PLAYER_TYPE pKind) {
    switch (pKind) {
    case Soldier_1: return TheGameConfig::TIME_DELAY_SHOT_SOLDIER_1;
    case Soldier_2: return TheGameConfig::TIME_DELAY_SHOT_SOLDIER_2;
    case Soldier_3: return TheGameConfig::TIME_DELAY_SHOT_SOLDIER_3;
    case Canon: return TheGameConfig::TIME_DELAY_SHOT_CANON;
    case CanonAirplane: return TheGameConfig::TIME_DELAY_SHOT_CANONAIRPLANE;
    case Rocket: return TheGameConfig::TIME_DELAY_SHOT_ROCKET;
    }
    return 0;
}

float ThePlayer::RangeOf(PLAYER_TYPE pKind) {
    switch (pKind) {
    case Soldier_1: return TheGameConfig::DISTANCE_PLAYER_OF_SOLIDER_1;
    case Soldier_2: return TheGameConfig::DISTANCE_PLAYER_OF_SOLIDER_2;
    case Soldier_3: return TheGameConfig::DISTANCE_PLAYER_OF_SOLIDER_3;
    case Canon: return TheGameConfig::DISTANCE_PLAYER_OF_CANON;
    case CanonAirplane: return TheGameConfig::DISTANCE_PLAYER_OF_CANONARIPLANE;
    case Rocket: return TheGameConfig::DISTANCE_PLAYER_OF_ROCKET;
    }
    return 0;
}

// An unknown kind costs 0 here, while TheChoosingPlayer::PriceOfKind answers -1 for it.
int ThePlayer::PriceOf(PLAYER_TYPE pKind) {
    switch (pKind) {
    case Soldier_1: return TheGameConfig::PRICE_PLAYER_OF_SOLIDER_1;
    case Soldier_2: return TheGameConfig::PRICE_PLAYER_OF_SOLIDER_2;
    case Soldier_3: return TheGameConfig::PRICE_PLAYER_OF_SOLIDER_3;
    case Canon: return TheGameConfig::PRICE_PLAYER_OF_CANON;
    case CanonAirplane: return TheGameConfig::PRICE_PLAYER_OF_CANONARIPLANE;
    case Rocket: return TheGameConfig::PRICE_PLAYER_OF_ROCKET;
    }
    return 0;
}

int ThePlayer::DamageOf(PLAYER_TYPE pKind, LEVEL pLevel) {
    using C = TheGameConfig;
    // The row is the kind's number and the column the level's number, both from 0, so level number
    // 2 reads the LEVEL_3 entry. Reordering PLAYER_TYPE or LEVEL without reordering this table
    // would silently give towers the wrong damage.
    static const int kTable[6][7] = {
        {C::DAM_SOLDIER_LEVEL_1, C::DAM_SOLDIER_LEVEL_2, C::DAM_SOLDIER_LEVEL_3, C::DAM_SOLDIER_LEVEL_4,
         C::DAM_SOLDIER_LEVEL_5, C::DAM_SOLDIER_LEVEL_6, C::DAM_SOLDIER_LEVEL_7},
        {C::DAM_SOLDIER_PE_LEVEL_1, C::DAM_SOLDIER_PE_LEVEL_2, C::DAM_SOLDIER_PE_LEVEL_3, C::DAM_SOLDIER_PE_LEVEL_4,
         C::DAM_SOLDIER_PE_LEVEL_5, C::DAM_SOLDIER_PE_LEVEL_6, C::DAM_SOLDIER_PE_LEVEL_7},
        {C::DAM_SOLDIER_QU_LEVEL_1, C::DAM_SOLDIER_QU_LEVEL_2, C::DAM_SOLDIER_QU_LEVEL_3, C::DAM_SOLDIER_QU_LEVEL_4,
         C::DAM_SOLDIER_QU_LEVEL_5, C::DAM_SOLDIER_QU_LEVEL_6, C::DAM_SOLDIER_QU_LEVEL_7},
        {C::DAM_CANON_LEVEL_1, C::DAM_CANON_LEVEL_2, C::DAM_CANON_LEVEL_3, C::DAM_CANON_LEVEL_4,
         C::DAM_CANON_LEVEL_5, C::DAM_CANON_LEVEL_6, C::DAM_CANON_LEVEL_7},
        {C::DAM_CANON_AIRPLANE_LEVEL_1, C::DAM_CANON_AIRPLANE_LEVEL_2, C::DAM_CANON_AIRPLANE_LEVEL_3,
         C::DAM_CANON_AIRPLANE_LEVEL_4, C::DAM_CANON_AIRPLANE_LEVEL_5, C::DAM_CANON_AIRPLANE_LEVEL_6,
         C::DAM_CANON_AIRPLANE_LEVEL_7},
        {C::DAM_ROCKET_LEVEL_1, C::DAM_ROCKET_LEVEL_2, C::DAM_ROCKET_LEVEL_3, C::DAM_ROCKET_LEVEL_4,
         C::DAM_ROCKET_LEVEL_5, C::DAM_ROCKET_LEVEL_6, C::DAM_ROCKET_LEVEL_7},
    };
    const int kind = static_cast<int>(pKind);
    const int level = static_cast<int>(pLevel);
    // Both numbers are checked because an enum can hold a value outside its names, which would
    // read past the table.
    if (kind < 0 || kind > 5 || level < 0 || level > 6) return 0;
    return kTable[kind][level];
}

// The empty string is the mark of an unknown kind: Init and the menu card's log text both test for
// it.
const char* ThePlayer::NameOf(PLAYER_TYPE pKind) {
    switch (pKind) {
    case Soldier_1: return "Soldier_1";
    case Soldier_2: return "Soldier_2";
    case Soldier_3: return "Soldier_3";
    case Canon: return "Canon";
    case CanonAirplane: return "CanonAirplane";
    case Rocket: return "Rocket";
    }
    return "";
}

void ThePlayer::Start() {
    m_tranThis = &GameObject();
    m_thePlayer = this;
    Init();
    SetLevelForPlayer();
    if (ObjectPolling* store = ObjectPolling::Instance) {
        // The store holds one smoke object for all towers. If it is still showing for another
        // tower, it stays there and this one is placed without smoke.
        if (SceneObject* smoke = store->m_preSmockingBuilding.Get(); smoke && !smoke->ActiveSelf()) {
            smoke->SetActive(true);
            smoke->GetTransform().SetPosition(GetTransform().Position());
        }
    }
    if (TheAudio* s = Sounds()) s->Sound_UsingPlayer(1.0f);
}

void ThePlayer::Init() {
    // A template that lacks a part is a defect of the scene; the tower still works with what it has.
    struct Given {
        const char* name;
        bool present;
    };
    // A part needed by one kind only counts as present for the others: a Canon without m_tranLaser
    // gives no warning, a Soldier_1 without it does. The beam is the reverse, needed by all but
    // Rocket.
    const Given given[] = {
        {"m_tranPlayer", bool(m_tranPlayer)},
        {"m_sLevel", bool(m_sLevel)},
        {"m_spLevel (seven pictures)", m_spLevel.size() == 7},
        {"m_objBeamBullet", m_ePlayerType == Rocket || bool(m_objBeamBullet)},
        {"m_tranLaser", m_ePlayerType != Soldier_1 || bool(m_tranLaser)},
        {"m_objRocket", m_ePlayerType != Rocket || bool(m_objRocket)},
    };
    for (const Given& g : given)
        if (!g.present) Log::Warning(std::string("ThePlayer ") + GameObject().Name() + ": the template gives no " + g.name);

    if (SceneObject* turret = m_tranPlayer.Get())
        turret->GetTransform().SetRotation(static_cast<float>(Random::Range(0, 360)));

    // An unknown kind stops here, before range, reload time and sale price are set, so those keep
    // the values they had.
    if (std::string(NameOf(m_ePlayerType)).empty()) {
        Log::Warning("ThePlayer " + GameObject().Name() + ": unknown tower kind " +
                     std::to_string(static_cast<int>(m_ePlayerType)));
        return;
    }
    const float range = RangeOf(m_ePlayerType);
    m_fTimeDelayShot = DelayOf(m_ePlayerType);
    if (ObjectPolling* store = ObjectPolling::Instance)
        store->ShowCircleDistance(GetTransform().Position().XY(), range);
    // The range number is used directly as the scale: a range of 2.5 scales the circle by 2.5 on
    // both axes.
    if (SceneObject* circle = GameObject().FindChild("Circle"))
        circle->GetTransform().SetLocalScale(Vec3(range, range, 0.0f));
    else
        Log::Warning("ThePlayer " + GameObject().Name() + ": the template has no \"Circle\" child");
    // Whole-number half of the build price: a tower bought for 75 sells for 37. SetLevelForPlayer
    // does not touch it, so a level-up leaves the sale price as it is.
    m_iPriceToSellMe = PriceOf(m_ePlayerType) / 2;
}

// Applies the level already stored in m_eLevel; the caller raises that first. A level out of range
// changes nothing, not even the damage.
void ThePlayer::SetLevelForPlayer() {
    const int k = static_cast<int>(m_eLevel);
    if (k < Level_1 || k > Level_7) return;
    // Start also comes through here, so the check keeps a new Level_1 tower from showing the
    // level-up effect.
    if (m_eLevel >= Level_2 && ObjectPolling::Instance)
        ObjectPolling::Instance->ShowEffLevelUp(GetTransform().Position().XY());
    // The size check lets a template with fewer than seven pictures keep its last picture while
    // the damage still rises.
    if (SpriteDrawer* drawer = m_sLevel.Get(); drawer && k < static_cast<int>(m_spLevel.size()))
        drawer->SetPicture(m_spLevel[k]);
    m_iDamBullet = DamageOf(m_ePlayerType, m_eLevel);
}

void ThePlayer::OnTriggerEnter(const TriggerOther& other) {
    // What came in is told from dispatch's record of it: a crowd walking into range would
    // otherwise cost a visit to each newcomer's object and tag.
    if (!other.TagIs(kEnemyTagKey) && !other.TagIs(kAirplaneTagKey)) return;
    // Added at the end, so the list stays in order of arrival, which TargetStep relies on to pick
    // the enemy that came first.
    m_arrObjEnemy.PushBack(other.Handle());
    // The trigger step comes before the frame steps, so a resting tower steps again this frame,
    // exactly when it would have seen the newcomer anyway.
    SetUpdateIdle(false);
}

void ThePlayer::OnTriggerExit(const TriggerOther& other) {
    // Dropping the target here stops the shooting at once; the next TargetStep looks for another
    // enemy.
    if (pEnemy.Get() == &other.GameObject()) pEnemy = nullptr;
    m_arrObjEnemy.RemoveFirstLater(other.Handle());
}

void ThePlayer::Update() {
    // Outside play the reload stands still too, while the trigger events still keep the list up to
    // date.
    if (!BattlePlaying()) return;
    TargetStep();
    const bool turned = Rotation();
    Shot();
    if (!m_bShot) {
        // Runs in the firing frame as well, so that frame counts towards the wait. Time beyond
        // zero is not carried over: with a delay of 0.25 s and frames of 0.1 s the timer goes
        // 0.15, 0.05, -0.05, and the tower fires again on the following frame, 0.3 s after the
        // last shot.
        m_fTimeResetShot -= GameTime::DeltaTime();
        if (m_fTimeResetShot <= 0) {
            m_bShot = true;
            m_fTimeResetShot = m_fTimeDelayShot;
        }
    }
    if (m_ePlayerType == Soldier_1) UpdateLaser();
    // Nothing in range, loaded, and the turret at rest: every later step would change nothing
    // until an enemy comes in, so the tower rests until then. Most towers of a battle spend most
    // frames this way.
    if (!turned && m_bShot && !pEnemy && m_arrObjEnemy.Empty()) SetUpdateIdle(true);
}

// Works on the same timer as Update, so calling it in a frame where Update also counts down takes
// the frame time off twice. pTime is the length of the next wait, not of the current one.
void ThePlayer::ResetTimeShot(float pTime) {
    if (m_bShot) return;
    m_fTimeResetShot -= GameTime::DeltaTime();
    if (m_fTimeResetShot <= 0) {
        m_bShot = true;
        m_fTimeResetShot = pTime;
    }
}

void ThePlayer::TargetStep() {
    // A target is kept until it leaves the range or is switched off. The replacement is the first
    // entry whose object still exists, not the nearest enemy.
    if (!pEnemy) {
        for (const Ref<SceneObject>& e : m_arrObjEnemy) {
            if (e) {
                pEnemy = e;
                break;
            }
        }
    }
    SceneObject* target = pEnemy.Get();
    if (!target) return;
    if (!target->ActiveInHierarchy()) {
        // Killed or gone at the end of its road without leaving the area first.
        m_arrObjEnemy.RemoveFirst(target);
        // Rotation and Shot go without a target for the rest of this frame, and the next entry is
        // tried on the next one, so each switched-off enemy at the head of the list costs a frame.
        pEnemy = nullptr;
        return;
    }
    SceneObject* turret = m_tranPlayer.Get();
    if (!turret) return;
    moveDirection = turret->GetTransform().Position() - target->GetTransform().Position();
    // With the enemy practically on the turret there is no direction to compute, so the last goal
    // stays.
    if (moveDirection.SqrMagnitude() < NEAR_ZERO_SQR) return;
    // The vector points from the enemy to the turret, and the offset turns that into the picture's
    // rotation. An enemy straight above gives -90 - 270 = -360, the same facing as 0; one straight
    // to the right gives 180 - 270 = -90.
    angle = std::atan2(moveDirection.y, moveDirection.x) * kRad2Deg - 270.0f;
    m_quaGoalDirection = angle;
}

// Returns true only when the turret moved, which keeps Update from resting the tower in the middle
// of a turn.
bool ThePlayer::Rotation() {
    SceneObject* turret = m_tranPlayer.Get();
    if (!turret) return false;
    Transform& t = turret->GetTransform();
    const float current = t.Rotation();
    // The limit is met within about 0.16 degrees, and full turns do not matter, so -360 and 0
    // count as the same facing.
    if (FacingDot(current, m_quaGoalDirection) > SAME_FACING_DOT) return false;
    // Wrapping picks the shorter way round: from 350 to 10 the difference is 20, not -340. The
    // turret steps to 356, 362 and 368, and the last 2 degrees are set exactly, so it cannot swing
    // past the goal.
    const float delta = WrapDegrees(m_quaGoalDirection - current);
    if (std::fabs(delta) <= TURN_PER_FRAME) t.SetRotation(m_quaGoalDirection);
    else t.SetRotation(current + (delta > 0 ? TURN_PER_FRAME : -TURN_PER_FRAME));
    return true;
}

void ThePlayer::Shot() {
    // The turret's facing is not checked: a loaded tower fires as soon as it has a target, even
    // while still turning.
    if (!m_bShot || !pEnemy) return;
    SetShotBullet();
    m_bShot = false;
}

void ThePlayer::SetShotBullet() {
    TheAudio* s = Sounds();
    ObjectPolling* store = ObjectPolling::Instance;
    const Vec2 at = PositionOf(pEnemy);
    // The flash appears at the enemy's position, not at the tower's muzzle.
    auto flash = [&](int pId) {
        if (store) store->ShowFireBullet_Soldier(pId, at);
    };
    switch (m_ePlayerType) {
    case Soldier_1:
        DirectHit();
        break;
    case Soldier_2:
        if (s) s->SoldierShot(0.3f);
        flash(1);
        DirectHit();
        break;
    case Soldier_3:
        if (s) s->SoldierShotMachine(0.4f);
        flash(1);
        DirectHit();
        break;
    case Canon:
        if (s) s->ShotCanon(0.8f);
        flash(2);
        DirectHit();
        break;
    case CanonAirplane:
        if (s) s->ShotAirPlane(0.8f);
        flash(3);
        DirectHit();
        break;
    case Rocket:
        if (s) s->ShotRocket(0.5f);
        Launch();
        break;
    }
}

// The damage lands in the same frame, with no projectile in between. A target without a TheEnemy
// component still lights the beam but takes nothing.
void ThePlayer::DirectHit() {
    if (SceneObject* beam = m_objBeamBullet.Get()) beam->SetActive(true);
    m_theEnemy = pEnemy->GetComponent<TheEnemy>();
    if (TheEnemy* enemy = m_theEnemy.Get()) {
        // Set before the hit, so the enemy already knows its shooter while HitButllet runs.
        enemy->pthePlayerShotMe = this;
        enemy->HitButllet(m_iDamBullet);
    }
}

void ThePlayer::Launch() {
    SceneObject* rocket = m_objRocket.Get();
    if (!rocket) return;
    // One rocket per tower: a launch while it is still flying pulls it back and re-aims it.
    rocket->SetActive(true);
    rocket->GetTransform().SetPosition(Vec3(GetTransform().Position().XY()));
    m_theRocket = rocket->GetComponent<TheRocket>();
    if (TheRocket* r = m_theRocket.Get()) {
        // No damage is dealt here; the rocket is given its target and the tower that fired it.
        r->m_tranTarget = pEnemy;
        r->m_PlayerShotMe = this;
    }
}

void ThePlayer::UpdateLaser() {
    SceneObject* laser = m_tranLaser.Get();
    if (!laser || !laser->ActiveInHierarchy() || !pEnemy) return;
    const Vec2 d = PositionOf(pEnemy) - laser->GetTransform().Position().XY();
    // For an enemy 5 map units away the scale is 0.6 * 5 = 3, and a picture 1 / 0.6 units long
    // drawn at scale 3 covers exactly 5.
    pLaserScale = Vec2(LASER_STRETCH * d.Magnitude(), 1.0f);
    laser->GetTransform().SetLocalScale(Vec3(pLaserScale.x, pLaserScale.y, 0.0f));
}
