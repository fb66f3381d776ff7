#include "skills/Skill_HomeDefense.h"

#include "platform/core/Random.h"
#include "platform/physics/TriggerOther.h"
#include "units/enemies/TheEnemy.h"

using platform::Ref;
using platform::SceneObject;

void Skill_HomeDefense::OnEnable() { StartRoutine(Wait()); }

platform::Routine Skill_HomeDefense::Wait() {
    // Without blasts there is no show to end, so the object stays up until someone hides it.
    if (m_arrExplosion.empty()) co_return;
    for (size_t i = 0;; ++i) {
        co_await platform::Wait(platform::Random::Range(0.2f, 0.3f));
        if (SceneObject* blast = m_arrExplosion[i].Get()) blast->SetActive(true);
        if (i + 1 == m_arrExplosion.size()) {
            co_await platform::Wait(1.0f);
            // Hiding the object ends this show and every blow-up still waiting.
            GameObject().SetActive(false);
            co_return;
        }
    }
}

void Skill_HomeDefense::OnTriggerEnter(const platform::TriggerOther& other) {
    SceneObject& entering = other.GameObject();
    if (entering.CompareTag("isEnemy") || entering.CompareTag("isEnemy_Airplane"))
        StartRoutine(IE_Destroy(Ref<SceneObject>(&entering)));
}

platform::Routine Skill_HomeDefense::IE_Destroy(Ref<SceneObject> pEnemy) {
    co_await platform::Wait(platform::Random::Range(0.5f, 1.0f));
    // An enemy a tower finished meanwhile still blows up where it fell; one that is gone for good
    // (its battle ended) has nothing left to show.
    SceneObject* enemy = pEnemy.Get();
    if (!enemy) co_return;
    if (TheEnemy* unit = enemy->GetComponent<TheEnemy>()) unit->Explosion();
    enemy->SetActive(false);
}
