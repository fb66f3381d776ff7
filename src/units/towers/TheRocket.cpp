#include "units/towers/TheRocket.h"

#include <algorithm>
#include <cmath>

#include "audio/TheAudio.h"
#include "battle/TheGameStatus.h"
#include "effects/ObjectPolling.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "units/enemies/TheEnemy.h"
#include "units/towers/ThePlayer.h"

using namespace platform;

namespace {

constexpr float NEAR_ZERO_SQR = 1e-10f;
constexpr float SAME_FACING_DOT = 0.999999f;
// The picture swings toward its goal by this fraction of the way per second of play.
constexpr float TURN_RATE = 10.0f;

bool BattlePlaying() { return TheGameStatus::Instance && TheGameStatus::Instance->m_eGamestatus == Playing; }

// A facing about the map's perpendicular axis as the two live parts of its unit quaternion.
struct Facing {
    float w, z;
};
Facing ToFacing(float pDegrees) {
    const float half = pDegrees * 0.5f * kDeg2Rad;
    return {std::cos(half), std::sin(half)};
}
float ToDegrees(Facing pF) { return 2.0f * std::atan2(pF.z, pF.w) * kRad2Deg; }

// Normalised interpolation between two facings by pT, the short way round.
float Nlerp(float pFrom, float pTo, float pT) {
    Facing a = ToFacing(pFrom), b = ToFacing(pTo);
    if (a.w * b.w + a.z * b.z < 0) b = {-b.w, -b.z};
    Facing r{a.w + (b.w - a.w) * pT, a.z + (b.z - a.z) * pT};
    const float len = std::sqrt(r.w * r.w + r.z * r.z);
    if (len <= 0) return pTo;
    return ToDegrees({r.w / len, r.z / len});
}

float FacingDot(float pA, float pB) {
    const Facing a = ToFacing(pA), b = ToFacing(pB);
    return std::fabs(a.w * b.w + a.z * b.z);
}

// A target still in play: on the map and not yet killed. A rocket that arrives after its target
// left play must not hand over its damage, or the kill (and its coins) would count twice.
bool InPlay(const SceneObject* pTarget, const TheEnemy* pEnemy) {
    return pTarget && pEnemy && pTarget->ActiveInHierarchy() && pEnemy->m_iHeart >= 0;
}

} // namespace

void TheRocket::Start() {
    if (SceneObject* target = m_tranTarget.Get()) _mtheEnemy = target->GetComponent<TheEnemy>();
    m_tranThis = &GameObject();
    if (m_iDam <= 0) Log::Warning("TheRocket " + GameObject().Name() + ": the template gives no m_iDam");
}

void TheRocket::Update() {
    if (!BattlePlaying()) return;
    // A target switched off still exists and stands still: the rocket then flies to where it left play.
    if (SceneObject* target = m_tranTarget.Get()) m_vTarget = target->GetTransform().Position();
    Move();
    if (!GameObject().ActiveSelf()) return; // it hit and parked itself
    Rotation();
}

void TheRocket::Move() {
    Transform& t = GetTransform();
    const Vec3 goal(m_vTarget.x, m_vTarget.y, 0.0f);
    const float step = GameTime::DeltaTime() * m_fSpeed;
    const Vec3 from(t.Position().x, t.Position().y, 0.0f);
    t.SetPosition(MoveTowards(from, goal, step));
    // Arrival is judged in the map plane: the rocket flies at depth 0, and a target drawn at another
    // depth must still be reachable.
    if ((t.Position() - goal).SqrMagnitude() < NEAR_ZERO_SQR) Impact();
}

void TheRocket::Impact() {
    if (TheAudio* s = TheAudio::Instance_So) s->Explosion(0.5f);
    SceneObject* target = m_tranTarget.Get();
    _mtheEnemy = target ? target->GetComponent<TheEnemy>() : nullptr;
    if (TheEnemy* enemy = _mtheEnemy.Get(); InPlay(target, enemy)) enemy->HitButllet(m_iDam);
    if (ObjectPolling* store = ObjectPolling::Instance)
        store->ShowFireBullet_Soldier(4, GetTransform().Position().XY());
    GameObject().SetActive(false);
}

void TheRocket::Rotation() {
    Transform& t = GetTransform();
    m_vMoveDirection = t.Position() - m_vTarget;
    if (m_vMoveDirection.SqrMagnitude() >= NEAR_ZERO_SQR) {
        pAngle = std::atan2(m_vMoveDirection.y, m_vMoveDirection.x) * kRad2Deg + 90.0f;
        m_quaGoalDirection = pAngle;
    }
    const float current = t.Rotation();
    if (FacingDot(current, m_quaGoalDirection) > SAME_FACING_DOT) return;
    t.SetRotation(Nlerp(current, m_quaGoalDirection, std::min(GameTime::DeltaTime() * TURN_RATE, 1.0f)));
}
