/*
 * Fills the pools from the scene's templates in Awake and then answers most Show calls the same
 * way: FirstFree picks an inactive object, SetActive switches it on and Place moves it to the
 * requested spot. When a pool has nothing free the request is dropped, so the counts chosen in
 * Init cap how many copies of an effect can show at once. Nothing here switches an object off; a
 * slot comes back only after the object has become inactive by other means.
 */
#include "effects/ObjectPolling.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Label.h"

using platform::Ref;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

namespace {
const platform::StaticState::Registration reset([] { ObjectPolling::Instance = nullptr; });
} // namespace

void ObjectPolling::Awake() {
    Instance = this;
    Init();
}

void ObjectPolling::OnDestroy() {
    // A newer store may already have put itself into Instance from its own Awake; clearing without
    // this test would cut off that one.
    if (Instance == this) Instance = nullptr;
}

void ObjectPolling::Init() {
    Init_ShadowExplosion(20);
    // The count goes to each of the four fire pools, so 10 here means up to 40 objects.
    Init_FireBullet_Soldier(10);
    Init_CircleDistance(5);
    Init_LevelUp(30);
    Init_ExplosionAirplane(5);
    m_preProperties = MakeSingle(m_prePropertiesTemplate, "m_preProperties");
    m_preSmockingBuilding = MakeSingle(m_preSmockingBuildingTemplate, "m_preSmockingBuilding");
    m_preHomeExplosionByAirplane = MakeSingle(m_preHomeExplosionByAirplaneTemplate, "m_preHomeExplosionByAirplane");
}

void ObjectPolling::Init_ShadowExplosion(int pCount) {
    m_arrShadowExplosion = MakePool(m_preShadowExplosion, pCount, "m_preShadowExplosion");
}

void ObjectPolling::Init_FireBullet_Soldier(int pCount) {
    m_arrFireBullet_Soldier = MakePool(m_preFireBullet_Soldier, pCount, "m_preFireBullet_Soldier");
    m_arrFireBullet_Canon = MakePool(m_preFireBullet_Canon, pCount, "m_preFireBullet_Canon");
    m_arrFireBullet_Airplane = MakePool(m_preFireBullet_Airplane, pCount, "m_preFireBullet_Airplane");
    m_arrFireBullet_Rocket = MakePool(m_preFireBullet_Rocket, pCount, "m_preFireBullet_Rocket");
}

void ObjectPolling::Init_CircleDistance(int pCount) {
    m_arrCircleDistance = MakePool(m_preCircleDistance, pCount, "m_preCircleDistance");
}

void ObjectPolling::Init_LevelUp(int pCount) {
    m_arrEffLevelUp = MakePool(m_objEffLevelUp, pCount, "m_objEffLevelUp");
}

void ObjectPolling::Init_ExplosionAirplane(int pCount) {
    m_arrExplosionAirplane = MakePool(m_objExplosionAirplane, pCount, "m_objExplosionAirplane");
}

// A missing template gives an empty pool, in which FirstFree finds nothing, so the matching Show
// call quietly does nothing. The copies are not deactivated here: one that starts active is not
// free until it has been switched off.
std::vector<Ref<SceneObject>> ObjectPolling::MakePool(const platform::Template* pTemplate, int pCount,
                                                      const char* pFieldName) {
    std::vector<Ref<SceneObject>> pool;
    if (!pTemplate) {
        // The battle goes on without this effect rather than stopping on a scene defect.
        platform::Log::Error(std::string("ObjectPolling: the scene gave no ") + pFieldName);
        return pool;
    }
    // A negative count cast to size_t would ask for an enormous reserve; with 0 here and the loop
    // below making nothing, it just yields an empty pool.
    pool.reserve(pCount > 0 ? static_cast<size_t>(pCount) : 0);
    for (int i = 0; i < pCount; ++i) {
        SceneObject* obj = platform::Instantiate(*pTemplate, Vec3(HIDE_POSION.x, HIDE_POSION.y, 0.0f), 0.0f);
        // A failed copy ends the filling early, leaving a shorter pool without empty handles.
        if (!obj) break;
        obj->GetTransform().SetParent(&GetTransform(), true);
        pool.emplace_back(obj);
    }
    return pool;
}

// The object is not put under the store's own object as pooled ones are. The handle is empty when
// the template is missing, so users have to test it before use.
Ref<SceneObject> ObjectPolling::MakeSingle(const platform::Template* pTemplate, const char* pFieldName) {
    if (!pTemplate) {
        // The suffix makes the message name the template field: "m_preProperties" is logged as
        // "m_prePropertiesTemplate".
        platform::Log::Error(std::string("ObjectPolling: the scene gave no ") + pFieldName + "Template");
        return {};
    }
    return Ref<SceneObject>(platform::Instantiate(*pTemplate, Vec3(HIDE_POSION.x, HIDE_POSION.y, 0.0f), 0.0f));
}

SceneObject* ObjectPolling::FirstFree(const std::vector<Ref<SceneObject>>& pPool) {
    // Free means inactive; the lowest index wins so the same few objects get reused first.
    for (const Ref<SceneObject>& slot : pPool) {
        SceneObject* obj = slot.Get();
        // An object already waiting to be destroyed may be inactive too, but handing it out would
        // show an effect that is about to vanish.
        if (obj && !obj->ActiveInHierarchy() && !obj->IsDestroyPending()) return obj;
    }
    return nullptr;
}

void ObjectPolling::Place(SceneObject& pObj, Vec2 pPos) { pObj.GetTransform().SetPosition(Vec3(pPos.x, pPos.y, 0.0f)); }

void ObjectPolling::ShowShadowExplosion(Vec2 pPos, Vec3 pScale) {
    SceneObject* obj = FirstFree(m_arrShadowExplosion);
    if (!obj) return;
    obj->SetActive(true);
    // Set on every showing, because a reused object still carries the scale of its previous use.
    obj->GetTransform().SetLocalScale(pScale);
    Place(*obj, pPos);
}

void ObjectPolling::ShowExplosionAirplane(Vec2 pPos) {
    SceneObject* obj = FirstFree(m_arrExplosionAirplane);
    if (!obj) return;
    obj->SetActive(true);
    Place(*obj, pPos);
}

void ObjectPolling::ShowFireBullet_Soldier(int pId, Vec2 pPos) {
    const std::vector<Ref<SceneObject>>* pool = nullptr;
    switch (pId) {
    case 1: pool = &m_arrFireBullet_Soldier; break;
    case 2: pool = &m_arrFireBullet_Canon; break;
    case 3: pool = &m_arrFireBullet_Airplane; break;
    case 4: pool = &m_arrFireBullet_Rocket; break;
    default: return;
    }
    SceneObject* obj = FirstFree(*pool);
    if (!obj) return;
    obj->SetActive(true);
    Place(*obj, pPos);
}

void ObjectPolling::ShowCircleDistance(Vec2 pPos, float pScale) {
    SceneObject* obj = FirstFree(m_arrCircleDistance);
    if (!obj) return;
    obj->SetActive(true);
    obj->GetTransform().SetLocalScale(Vec3(pScale, pScale, 0.0f));
    Place(*obj, pPos);
}

void ObjectPolling::ShowEffLevelUp(Vec2 pPos) {
    SceneObject* obj = FirstFree(m_arrEffLevelUp);
    if (!obj) return;
    obj->SetActive(true);
    Place(*obj, pPos);
}

// Leaves the position alone, so the number appears wherever the scene put that text. An amount of
// 3 reads "- 3"; the minus is part of the text, so pass the loss as a positive number.
void ObjectPolling::ShowTextBlood(int pAmount) {
    SceneObject* obj = FirstFree(m_arrTextBlood);
    if (!obj) return;
    obj->SetActive(true);
    const std::string text = "- " + std::to_string(pAmount);
    // The hearts-lost numbers stand on the map; a canvas label is accepted as well.
    if (auto* mesh = obj->GetComponentInChildren<platform::TextMesh>(true)) mesh->SetText(text);
    else if (auto* label = obj->GetComponentInChildren<platform::Label>(true)) label->SetText(text);
}

void ObjectPolling::ShowExploisionAtHomeByAirplane(Vec2 pPos) {
    SceneObject* obj = m_preHomeExplosionByAirplane.Get();
    // There is a single object for this effect: while it is still showing, a second airplane's
    // explosion is skipped rather than restarted or moved.
    if (!obj || obj->ActiveInHierarchy()) return;
    obj->SetActive(true);
    Place(*obj, pPos);
}
