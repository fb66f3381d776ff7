#pragma once
// The battle's one effect store. When the battle scene starts it makes every short-lived effect
// (explosions, flashes, range rings, level-up sparkles) once, parks them far off the map, and from
// then on only switches them on and moves them. An effect is free exactly while it is inactive;
// each one switches itself off when its life is over, the store never does.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

class ObjectPolling : public platform::Component {
public:
    // The store of the battle scene created last; set when it is created.
    static inline ObjectPolling* Instance = nullptr;

    // Where every pooled object is made; far outside anything the camera shows.
    platform::Vec2 HIDE_POSION{500.0f, 500.0f};

    // ---- templates the scene gives ----
    const platform::Template* m_preShadowExplosion = nullptr;
    const platform::Template* m_preFireBullet_Soldier = nullptr;
    const platform::Template* m_preFireBullet_Canon = nullptr;
    const platform::Template* m_preFireBullet_Airplane = nullptr;
    const platform::Template* m_preFireBullet_Rocket = nullptr;
    const platform::Template* m_preCircleDistance = nullptr;
    const platform::Template* m_objEffLevelUp = nullptr;
    const platform::Template* m_objExplosionAirplane = nullptr;
    const platform::Template* m_objLight = nullptr;    // the home makes its own light from it
    const platform::Template* m_preBloodDie = nullptr; // given by the scene, not used yet

    // Templates of the three single instances. The live objects, made when the store is created,
    // are the public fields below, which the home, the towers and the tower panel drive directly.
    const platform::Template* m_prePropertiesTemplate = nullptr;
    const platform::Template* m_preSmockingBuildingTemplate = nullptr;
    const platform::Template* m_preHomeExplosionByAirplaneTemplate = nullptr;
    platform::Ref<platform::SceneObject> m_preProperties;
    platform::Ref<platform::SceneObject> m_preSmockingBuilding;
    platform::Ref<platform::SceneObject> m_preHomeExplosionByAirplane;

    // ---- pools ----
    std::vector<platform::Ref<platform::SceneObject>> m_arrShadowExplosion;
    std::vector<platform::Ref<platform::SceneObject>> m_arrFireBullet_Soldier;
    std::vector<platform::Ref<platform::SceneObject>> m_arrFireBullet_Canon;
    std::vector<platform::Ref<platform::SceneObject>> m_arrFireBullet_Airplane;
    std::vector<platform::Ref<platform::SceneObject>> m_arrFireBullet_Rocket;
    std::vector<platform::Ref<platform::SceneObject>> m_arrCircleDistance;
    std::vector<platform::Ref<platform::SceneObject>> m_arrEffLevelUp;
    std::vector<platform::Ref<platform::SceneObject>> m_arrExplosionAirplane;
    // Hearts-lost texts: placed by the scene, not made by the store.
    std::vector<platform::Ref<platform::SceneObject>> m_arrTextBlood;

    void Awake() override;
    void OnDestroy() override;

    // Makes every pool and the three single instances; runs once, from Awake.
    void Init();
    void Init_ShadowExplosion(int pCount);
    void Init_FireBullet_Soldier(int pCount);
    void Init_CircleDistance(int pCount);
    void Init_LevelUp(int pCount);
    void Init_ExplosionAirplane(int pCount);

    void ShowShadowExplosion(platform::Vec2 pPos, platform::Vec3 pScale);
    void ShowExplosionAirplane(platform::Vec2 pPos);
    // pId: 1 soldier, 2 cannon, 3 anti-air, 4 rocket; any other id shows nothing.
    void ShowFireBullet_Soldier(int pId, platform::Vec2 pPos);
    void ShowCircleDistance(platform::Vec2 pPos, float pScale);
    void ShowEffLevelUp(platform::Vec2 pPos);
    void ShowTextBlood(int pAmount);
    void ShowExploisionAtHomeByAirplane(platform::Vec2 pPos);

private:
    // A pool of pCount fresh copies, parked at HIDE_POSION under the store's object.
    std::vector<platform::Ref<platform::SceneObject>> MakePool(const platform::Template* pTemplate, int pCount,
                                                               const char* pFieldName);
    platform::Ref<platform::SceneObject> MakeSingle(const platform::Template* pTemplate, const char* pFieldName);
    // The lowest-index inactive object of the pool, or null when every one is showing.
    static platform::SceneObject* FirstFree(const std::vector<platform::Ref<platform::SceneObject>>& pPool);
    static void Place(platform::SceneObject& pObj, platform::Vec2 pPos);
};
