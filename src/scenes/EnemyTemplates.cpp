#include "scenes/EnemyTemplates.h"

#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/PhysicsLayers.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/Color.h"
#include "platform/render/PictureId.h"
#include "platform/render/SpriteDrawer.h"
#include "units/enemies/TheEnemy.h"

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// Drawing orders: ground units between the road and the towers, airplanes above everything that
// stands on the ground; every shadow lies on the ground.
constexpr int ORDER_SHADOW = 9;
constexpr int ORDER_GROUND_BODY = 12;
constexpr int ORDER_GROUND_BAR = 13; // the fill draws one above its frame
constexpr int ORDER_AIR_BODY = 52;
constexpr int ORDER_AIR_BAR = 53;

// The health bar's fill is 46 px wide and shrinks toward its left end.
constexpr float BAR_FILL_HALF_WIDTH = 0.23f;

const platform::Color kShadowTint = platform::Color::Rgba8(0, 0, 0, 90);

struct EnemyLook {
    const char* name;  // template and object name, also the picture "Enemies/<name>"
    ENEMY_TYPE type;
    EXTRA extra;
    int heart;         // base health; the spawner adds the wave's step and the difficulty
    float radius;      // what the towers' range areas see, map units
    float barY;        // height of the health bar over the unit's centre
    float barScale;    // bigger units carry a longer bar
    Vec2 shadow;       // shadow offset: a hand's breadth on the ground, far below the airplanes
};

// The troop truck and the super-heavy tank carry foot soldiers: killing them late on the road
// still leaves a squad to deal with, which rewards towers placed early along the road.
const EnemyLook LOOKS[] = {
    {"Soldier", Soldier, Normal, 100, 0.18f, 0.34f, 0.7f, {0.03f, -0.04f}},
    {"Car_1", Car_1, Normal, 160, 0.26f, 0.45f, 0.9f, {0.05f, -0.06f}},
    {"Car_2", Car_2, Normal, 220, 0.30f, 0.50f, 1.0f, {0.05f, -0.06f}},
    {"Car_3", Car_3, BringSoldier, 260, 0.34f, 0.62f, 1.0f, {0.06f, -0.07f}},
    {"Car_4", Car_4, Normal, 300, 0.33f, 0.58f, 1.0f, {0.06f, -0.07f}},
    {"Tank_1", Tank_1, Normal, 300, 0.30f, 0.48f, 1.0f, {0.05f, -0.06f}},
    {"Tank_2", Tank_2, Normal, 380, 0.34f, 0.54f, 1.1f, {0.06f, -0.07f}},
    {"Tank_3", Tank_3, Normal, 460, 0.36f, 0.58f, 1.1f, {0.06f, -0.07f}},
    {"Tank_4", Tank_4, Normal, 560, 0.40f, 0.64f, 1.2f, {0.07f, -0.08f}},
    {"Tank_5", Tank_5, BringSoldier, 680, 0.46f, 0.72f, 1.3f, {0.08f, -0.09f}},
    {"Airplane_1", AirPlane_1, Normal, 180, 0.38f, 0.55f, 1.0f, {0.35f, -0.45f}},
    {"Airplane_2", AirPlane_2, Normal, 240, 0.40f, 0.62f, 1.0f, {0.40f, -0.50f}},
    {"Airplane_3", AirPlane_3, Normal, 320, 0.55f, 0.72f, 1.2f, {0.45f, -0.55f}},
    {"Airplane_4", AirPlane_4, Normal, 420, 0.70f, 0.84f, 1.4f, {0.50f, -0.60f}},
};

bool IsAirplaneKind(ENEMY_TYPE t) { return t <= AirPlane_4; }

platform::SpriteDrawer* Drawer(SceneObject& o, platform::PictureId picture, int order) {
    auto* d = o.AddComponent<platform::SpriteDrawer>();
    d->SetPicture(picture);
    d->SetSortingOrder(order);
    return d;
}

SceneObject* Child(const char* name, SceneObject* parent, Vec3 local = {}) {
    SceneObject* o = platform::Engine::Get().CreateObject(name, parent);
    o->GetTransform().SetLocalPosition(local);
    return o;
}

SceneObject* BuildEnemy(const EnemyLook& look, SceneObject* parent) {
    const bool air = IsAirplaneKind(look.type);
    const bool soldier = look.type == Soldier;
    const std::string picture = std::string("Enemies/") + look.name;

    SceneObject* root = platform::Engine::Get().CreateObject(look.name, parent);
    root->SetTag(air ? "isEnemy_Airplane" : "isEnemy");

    // Seen by range areas and the home, never by a tap: a build spot under a passing tank must
    // still answer the finger.
    auto* hit = root->AddComponent<platform::CircleCollider>();
    hit->SetRadius(look.radius);
    hit->SetLayerBits(LAYER_ENEMY);

    // The drawn body turns; everything else on the unit stays upright.
    SceneObject* render = Child(soldier ? "Render_Soldier" : "Render", root);
    if (soldier) {
        std::vector<platform::PictureId> walk;
        for (int f : {1, 2, 3, 2}) walk.push_back(platform::PictureRegistry::Intern(picture + "_" + std::to_string(f)));
        Drawer(*render, walk.front(), ORDER_GROUND_BODY);
        render->AddComponent<platform::Animator>()->SetFrames(std::move(walk), 8.0f, true);
        // A touch larger than life, so a soldier still reads on a phone next to a tank.
        render->GetTransform().SetLocalScale({1.25f, 1.25f, 1.0f});
    } else {
        Drawer(*render, platform::PictureRegistry::Intern(picture), air ? ORDER_AIR_BODY : ORDER_GROUND_BODY);
    }

    // Under the body and turning with it; the unit itself keeps it at the offset every frame.
    SceneObject* shadow = Child("Shadow", render, {look.shadow.x, look.shadow.y, 0});
    if (soldier) {
        Drawer(*shadow, platform::PictureRegistry::Intern("Enemies/Shadow_Soldier"), ORDER_SHADOW);
    } else {
        Drawer(*shadow, platform::PictureRegistry::Intern(picture), ORDER_SHADOW)->SetColor(kShadowTint);
    }

    const int barOrder = air ? ORDER_AIR_BAR : ORDER_GROUND_BAR;
    SceneObject* bar = Child("BarHeart", root, {0, look.barY, 0});
    bar->GetTransform().SetLocalScale({look.barScale, look.barScale, 1});
    Drawer(*bar, platform::PictureRegistry::Intern("Enemies/BarHeart_Back"), barOrder);
    SceneObject* fill = Child("Fill", bar, {-BAR_FILL_HALF_WIDTH, 0, 0});
    Drawer(*fill, platform::PictureRegistry::Intern("Enemies/BarHeart_Fill"), barOrder + 1)->SetPivot({0.0f, 0.5f});

    auto* enemy = root->AddComponent<TheEnemy>();
    enemy->m_eEnemyType = look.type;
    enemy->m_eExtra = look.extra;
    enemy->m_iNumBringSoldier = 4;
    enemy->m_iHeart = look.heart;
    enemy->m_eRoad = air ? Road_Air : Road_1;
    enemy->m_tranRender = render;
    enemy->m_tranShadow = shadow;
    enemy->m_vShadow = look.shadow;
    enemy->m_tranBarHeart = bar;
    return root;
}

} // namespace

void RegisterEnemyTemplates() {
    for (const EnemyLook& look : LOOKS) {
        const EnemyLook* l = &look;
        const bool air = IsAirplaneKind(look.type);
        platform::Templates::Register({std::string("Prefabs/Em/") + look.name, look.name,
                                       air ? "isEnemy_Airplane" : "isEnemy",
                                       [l](SceneObject* parent) { return BuildEnemy(*l, parent); }});
    }
}
