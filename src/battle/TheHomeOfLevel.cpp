/*
 * Turns an airplane leaving the home's trigger into lost hearts: the exit handler filters by tag,
 * reads the damage off the enemy unit and passes it to AirplanePassed, which changes the shared
 * battle counters and reports a defeat at zero. The effect store, sound player and state holder
 * are each reached through their Instance and skipped when null; without a Main_Gameplay a passing
 * airplane changes nothing.
 */
#include "battle/TheHomeOfLevel.h"

#include "units/enemies/TheEnemy.h"

#include "audio/TheAudio.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheGameStatus.h"
#include "effects/ObjectPolling.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TriggerOther.h"

using namespace platform;

namespace {

// ---- calls into the effect store, the sound player and the enemy unit ----
void PlaceLight(const Transform& pHome) {
    if (ObjectPolling* pool = ObjectPolling::Instance)
        if (pool->m_objLight) Instantiate(*pool->m_objLight, pHome.Position(), pHome.Rotation());
}
void HomeExplosion(Vec2 pAt) {
    if (ObjectPolling::Instance) ObjectPolling::Instance->ShowExploisionAtHomeByAirplane(pAt);
}
void HeartsLostText(int pAmount) {
    if (ObjectPolling::Instance) ObjectPolling::Instance->ShowTextBlood(pAmount);
}
void HomeLostSound() {
    if (TheAudio::Instance_So) TheAudio::Instance_So->HomeLostBlood(0.8f);
}
// A tagged object without a TheEnemy costs 0 hearts, yet the explosion, sound and miss count still
// follow.
float DamageOf(const SceneObject& pAirplane) {
    const TheEnemy* e = pAirplane.GetComponent<TheEnemy>();
    return e ? e->m_iDam : 0.0f;
}

} // namespace

void TheHomeOfLevel::Start() { PlaceLight(GetTransform()); }

void TheHomeOfLevel::OnTriggerExit(const TriggerOther& other) {
    SceneObject& o = other.GameObject();
    if (!o.CompareTag("isEnemy_Airplane")) return;
    AirplanePassed(static_cast<int>(DamageOf(o)));
}

void TheHomeOfLevel::AirplanePassed(int pDamage) {
    Main_Gameplay* battle = Main_Gameplay::Instance;
    if (!battle) return;
    HomeExplosion(GetTransform().Position().XY());
    battle->m_iCurrentHeart -= pDamage;
    HeartsLostText(pDamage);
    if (battle->m_iCurrentHeart <= 0) {
        // Clamped before the label is written: 2 hearts minus 5 gives -3, stored and shown as 0.
        battle->m_iCurrentHeart = 0;
        if (TheGameStatus* status = TheGameStatus::Instance) {
            status->m_eGamestatus = Losing;
            status->SetGameStatus();
        }
    }
    HomeLostSound();
    if (Label* l = battle->m_txtCurrentHeart.Get()) l->SetText(std::to_string(battle->m_iCurrentHeart));
    battle->m_iMiss += 1;
}
