#include "scenes/TowerTemplates.h"

#include <string>

#include "battle/Main_Gameplay.h"
#include "effects/TheTimeLife.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/render/PictureId.h"
#include "platform/render/SpriteDrawer.h"
#include "units/towers/ThePlayer.h"
#include "units/towers/TheRocket.h"

using namespace platform;

namespace {

constexpr int ORDER_BASE = 20;
constexpr int ORDER_TURRET = 22;
constexpr int ORDER_SHOT = 30;

// Seconds a muzzle flash and the laser beam stay on after a shot.
constexpr float SHOT_LIFE = 0.1f;
constexpr float LASER_LIFE = 0.15f;
// The laser picture is 1 / 0.6 units long at scale 1: the tower stretches it by 0.6 x distance.
constexpr float LASER_LENGTH = 1.0f / 0.6f;
constexpr float LASER_WIDTH = 0.16f;
// Footprint that takes the taps on a tower: about the build spot's size.
constexpr float TAP_SIZE = 1.1f;

struct Kind {
    PLAYER_TYPE type;
    const char* path;
    const char* art;      // picture base name under Towers/
    const char* name;     // shown by the tower panel
    Vec2 muzzle;          // the barrel tip on the turret, map units (up is the facing)
};

const Kind kKinds[] = {
    // The soldiers hold their guns right of the body, so their muzzles sit off the centre line.
    {Soldier_1, TOWER_SOLDIER_1, "Soldier_1", "Laser Trooper", {0.12f, 0.45f}},
    {Soldier_2, TOWER_SOLDIER_2, "Soldier_2", "Rifleman", {0.12f, 0.44f}},
    {Soldier_3, TOWER_SOLDIER_3, "Soldier_3", "Machine Gunner", {0.02f, 0.38f}},
    {Canon, TOWER_CANON, "Canon", "Cannon", {0.0f, 0.62f}},
    {CanonAirplane, TOWER_CANON_AIRPLANE, "CanonAirplane", "Flak Cannon", {0.0f, 0.6f}},
    {Rocket, TOWER_ROCKET, "Rocket", "Rocket Launcher", {0.0f, 0.4f}},
};

SpriteDrawer* Picture(SceneObject& pObj, const std::string& pPicture, int pOrder) {
    auto* s = pObj.AddComponent<SpriteDrawer>();
    s->SetPicture(pPicture);
    s->SetSortingOrder(pOrder);
    return s;
}

SceneObject* Child(const char* pName, SceneObject* pParent, Vec2 pLocal = {}) {
    SceneObject* o = Engine::Get().CreateObject(pName, pParent);
    o->GetTransform().SetLocalPosition(Vec3(pLocal));
    return o;
}

// A shot object ends its own showing, so the tower only ever switches it on.
TheTimeLife* Life(SceneObject& pObj, float pSeconds) {
    auto* life = pObj.AddComponent<TheTimeLife>();
    life->m_eType = TheTimeLife::Actice;
    life->m_fTimeLife = pSeconds;
    return life;
}

SceneObject* BuildTower(const Kind& k, SceneObject* pParent) {
    const std::string art = std::string("Towers/") + k.art;
    SceneObject* root = Engine::Get().CreateObject(std::string("Player_") + k.art, pParent);
    root->SetTag("isPlayer");
    SpriteDrawer* base = Picture(*root, art + "_Level_1", ORDER_BASE);
    root->AddComponent<BoxCollider>()->SetSize({TAP_SIZE, TAP_SIZE});
    // The range area's callbacks reach the tower through this.
    root->AddComponent<PhysicsBody>();
    auto* player = root->AddComponent<ThePlayer>();
    player->m_ePlayerType = k.type;
    player->m_eLevel = Level_1;
    player->m_strNamePlayer = k.name;
    player->m_sLevel = base;
    for (int i = 1; i <= 7; ++i)
        player->m_spLevel.push_back(PictureRegistry::Intern(art + "_Level_" + std::to_string(i)));

    SceneObject* turret = Child("Turret", root);
    Picture(*turret, art + "_Turret", ORDER_TURRET);
    player->m_tranPlayer = turret;

    if (k.type == Soldier_1) {
        // The beam lies along the laser's own x axis, turned to the turret's up axis, and starts
        // at the muzzle so stretching it reaches the target.
        SceneObject* laser = Child("Laser", turret, k.muzzle);
        laser->GetTransform().SetLocalRotation(90.0f);
        SpriteDrawer* beam = Picture(*laser, "Towers/Laser", ORDER_SHOT);
        beam->SetPivot({0.0f, 0.5f});
        beam->SetSize({LASER_LENGTH, LASER_WIDTH});
        Life(*laser, LASER_LIFE)->pThePlayer = player;
        laser->SetActive(false);
        player->m_tranLaser = laser;
        player->m_objBeamBullet = laser;
    } else if (k.type != Rocket) {
        SceneObject* shot = Child("Shot", turret, k.muzzle);
        Picture(*shot, k.type == Canon || k.type == CanonAirplane ? "Towers/Shot_Canon" : "Towers/Shot", ORDER_SHOT);
        Life(*shot, SHOT_LIFE);
        shot->SetActive(false);
        player->m_objBeamBullet = shot;
    }

    SceneObject* circle = Child("Circle", root);
    auto* area = circle->AddComponent<CircleCollider>();
    area->SetTrigger(true);
    area->SetRadius(1.0f); // at scale 1; the tower scales "Circle" to its range

    if (k.type == Rocket) {
        SceneObject* rocketObj = Child("Rocket", root);
        Picture(*rocketObj, "Towers/Rocket", ORDER_SHOT);
        auto* rocket = rocketObj->AddComponent<TheRocket>();
        rocket->m_iDam = ROCKET_DAMAGE;
        rocket->m_fSpeed = 4.0f;
        rocketObj->SetActive(false); // parked until the first launch
        player->m_objRocket = rocketObj;
    }
    return root;
}

} // namespace

void RegisterTowerTemplates() {
    for (const Kind& k : kKinds) {
        const Kind* kind = &k;
        Templates::Register({k.path, std::string("Player_") + k.art, "isPlayer",
                             [kind](SceneObject* pParent) { return BuildTower(*kind, pParent); }});
    }
}

void GiveTowerTemplates(Main_Gameplay& pGameplay) {
    auto need = [](const char* pPath) {
        const Template* t = Templates::Find(pPath);
        if (!t) Log::Error(std::string("GiveTowerTemplates: no template ") + pPath + " (RegisterTowerTemplates not run?)");
        return t;
    };
    pGameplay.m_objPlayerSoldier_1 = need(TOWER_SOLDIER_1);
    pGameplay.m_objPlayerSoldier_2 = need(TOWER_SOLDIER_2);
    pGameplay.m_objPlayerSoldier_3 = need(TOWER_SOLDIER_3);
    pGameplay.m_objPlayerCanon = need(TOWER_CANON);
    pGameplay.m_PlayerCanonAirPlane = need(TOWER_CANON_AIRPLANE);
    pGameplay.m_PlayerRockKet = need(TOWER_ROCKET);
}
