/*
 * Builds the battle's effects in code and registers each builder as a template under its resource
 * path. A builder makes a root object, gives it a picture, a picture row or a text, usually adds a
 * lifetime, and switches it off. Registration has to come first, because the store and the
 * hearts-lost numbers both look their templates up by path. The store then receives template
 * pointers and makes its own copies, while the numbers are instantiated here and returned as
 * objects.
 */
#include "scenes/EffectTemplates.h"

#include <string>

#include "effects/ObjectPolling.h"
#include "effects/ExplosionShadow.h"
#include "effects/TheTimeLife.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/render/Animator.h"
#include "platform/render/Color.h"
#include "platform/render/PictureId.h"
#include "platform/render/SpriteDrawer.h"
#include "platform/render/TextMesh.h"

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// Drawing orders: rings lie on the ground under everything, blasts stand above the units, and the
// airborne ones and the numbers above those.
constexpr int ORDER_GROUND_MARK = 3;
constexpr int ORDER_LIGHT = 4;
// Two below the blast, so the fire covers the scorch mark it belongs to; the blood picture shares
// this order.
constexpr int ORDER_SCORCH = 38;
constexpr int ORDER_BLAST = 40;
constexpr int ORDER_SMOKE = 42;
constexpr int ORDER_FLASH = 45;
constexpr int ORDER_SPARKLE = 46;
// Above the ground effects, which end at 46, and below the air blasts at 60.
constexpr int ORDER_HOME_BLAST = 55;
constexpr int ORDER_AIR_BLAST = 60;
constexpr int ORDER_TEXT = 70;

// Picture names count from 1: base "Effects/LevelUp" with count 4 gives Effects/LevelUp_1 to
// Effects/LevelUp_4. The files must follow that numbering.
std::vector<platform::PictureId> Frames(const std::string& base, int count) {
    std::vector<platform::PictureId> ids;
    for (int i = 1; i <= count; ++i) ids.push_back(platform::PictureRegistry::Intern(base + "_" + std::to_string(i)));
    return ids;
}

// Returns the drawer so that a caller can go on to set its size.
platform::SpriteDrawer* Picture(SceneObject& obj, const std::string& picture, int order) {
    auto* s = obj.AddComponent<platform::SpriteDrawer>();
    s->SetPicture(picture);
    s->SetSortingOrder(order);
    return s;
}

// A picture row played once (or looped) on the object's own drawer.
void Animate(SceneObject& obj, const std::string& base, int count, float fps, bool loop, int order) {
    // The count must be at least 1, since the first frame is read below. That read also has to
    // come before the list is moved into the animator.
    std::vector<platform::PictureId> frames = Frames(base, count);
    auto* s = obj.AddComponent<platform::SpriteDrawer>();
    s->SetPicture(frames.front());
    s->SetSortingOrder(order);
    obj.AddComponent<platform::Animator>()->SetFrames(std::move(frames), fps, loop);
}

// Every pooled effect ends its own showing by switching itself off, free for the store again.
void Life(SceneObject& obj, float seconds) {
    // The time should outlast the picture row, or the effect vanishes before its last frame.
    // Level-up, for example, plays 4 frames at 10 per second, 0.4 seconds, and lives 0.5.
    auto* life = obj.AddComponent<TheTimeLife>();
    life->m_eType = TheTimeLife::Actice;
    life->m_fTimeLife = seconds;
}

SceneObject* Root(const char* name, SceneObject* parent) {
    return platform::Engine::Get().CreateObject(name, parent);
}

// Pooled effects are made switched off: free at once, and nothing plays at the parking place.
SceneObject* Parked(SceneObject* obj) {
    // Called last in a builder, once the object has its children and components.
    obj->SetActive(false);
    return obj;
}

SceneObject* BuildShadowExplosion(SceneObject* parent) {
    SceneObject* root = Root("ShadowExplosion", parent);
    Picture(*root, "Effects/ExplosionShadow", ORDER_SCORCH);
    SceneObject* fire = platform::Engine::Get().CreateObject("Fire", root);
    // 6 frames at 18 per second take a third of a second, so the fire is through before the 0.6
    // second fade ends. Being a child, it goes off together with the root.
    Animate(*fire, "Effects/GroundExplosion", 6, 18.0f, false, ORDER_BLAST);
    // The scorch fades out under the blast and takes the whole effect off with it.
    root->AddComponent<ExplosionShadow>()->m_fTime = 0.6f;
    return Parked(root);
}

// One builder for all the muzzle flashes, which differ only in name, picture and time.
SceneObject* BuildFlash(const char* name, const char* picture, float life, SceneObject* parent) {
    SceneObject* root = Root(name, parent);
    Picture(*root, picture, ORDER_FLASH);
    Life(*root, life);
    return Parked(root);
}

SceneObject* BuildCircleDistance(SceneObject* parent) {
    SceneObject* root = Root("CircleDistance", parent);
    // Radius 1 at scale 1, so a scale of the tower's range matches its "Circle" area.
    Picture(*root, "Effects/RangeRing", ORDER_GROUND_MARK)->SetSize({2.0f, 2.0f});
    Life(*root, 1.2f);
    return Parked(root);
}

SceneObject* BuildLevelUp(SceneObject* parent) {
    SceneObject* root = Root("EffLevelUp", parent);
    Animate(*root, "Effects/LevelUp", 4, 10.0f, false, ORDER_SPARKLE);
    Life(*root, 0.5f);
    return Parked(root);
}

SceneObject* BuildExplosionAirplane(SceneObject* parent) {
    SceneObject* root = Root("ExplosionAirplane", parent);
    Animate(*root, "Effects/AirExplosion", 5, 14.0f, false, ORDER_AIR_BLAST);
    Life(*root, 0.45f);
    return Parked(root);
}

SceneObject* BuildProperties(SceneObject* parent) {
    // The tower panel sizes the first child to the tower's range and switches the marker itself.
    SceneObject* root = Root("Properties", parent);
    // The ring has to stay the first child: one created before it would be given the range size
    // instead. There is no lifetime here, because the marker stays until it is switched off from
    // outside.
    SceneObject* ring = platform::Engine::Get().CreateObject("Ring", root);
    Picture(*ring, "Effects/RangeMarker", ORDER_GROUND_MARK)->SetSize({2.0f, 2.0f});
    return Parked(root);
}

SceneObject* BuildSmockingBuilding(SceneObject* parent) {
    SceneObject* root = Root("SmockingBuilding", parent);
    // 4 frames at 8 per second last 0.5 seconds, just inside the 0.55 second lifetime.
    Animate(*root, "Effects/BuildSmoke", 4, 8.0f, false, ORDER_SMOKE);
    Life(*root, 0.55f);
    return Parked(root);
}

SceneObject* BuildHomeExplosion(SceneObject* parent) {
    SceneObject* root = Root("HomeExplosionByAirplane", parent);
    // Uses the airplane blast's pictures, but slower and 1.6 times as large: 5 frames at 10 per
    // second take 0.5 seconds, so it lives 0.6 instead of 0.45.
    Animate(*root, "Effects/AirExplosion", 5, 10.0f, false, ORDER_HOME_BLAST);
    root->GetTransform().SetLocalScale({1.6f, 1.6f, 1.0f});
    Life(*root, 0.6f);
    return Parked(root);
}

SceneObject* BuildLight(SceneObject* parent) {
    // Made by the home and left on for the whole battle: a slow two-picture glow.
    SceneObject* root = Root("Light", parent);
    // Two frames at 1.5 per second make one glow cycle about 1.33 seconds long. This is the one
    // looping row, and the object is returned switched on with no lifetime.
    Animate(*root, "Effects/HomeLight", 2, 1.5f, true, ORDER_LIGHT);
    return root;
}

SceneObject* BuildBloodDie(SceneObject* parent) {
    SceneObject* root = Root("BloodDie", parent);
    Picture(*root, "Effects/BloodDie", ORDER_SCORCH);
    Life(*root, 0.8f);
    return Parked(root);
}

SceneObject* BuildTextBlood(SceneObject* parent) {
    SceneObject* root = Root("TextBlood", parent);
    auto* text = root->AddComponent<platform::TextMesh>();
    text->SetText("- 0");
    text->SetCharacterSize(0.45f);
    text->SetColor(platform::Color::Rgba8(200, 52, 44));
    text->SetOutline(true);
    text->SetSortingOrder(ORDER_TEXT);
    // The number shows for one second, then goes off like the pooled effects.
    Life(*root, 1.0f);
    return Parked(root);
}

// The result may be null when nothing is registered under the path, so registration must run
// before this is used.
const platform::Template* Need(const char* path) { return platform::Templates::Find(path); }

} // namespace

void RegisterEffectTemplates() {
    using platform::Templates;
    Templates::Register({EFFECT_SHADOW_EXPLOSION, "ShadowExplosion", "Untagged", &BuildShadowExplosion});
    // A template's builder receives only the parent, so a small lambda supplies each flash's own
    // name, picture and time. They run from 0.12 seconds for the soldier to 0.3 for the airplane
    // and rocket.
    Templates::Register({EFFECT_FIRE_BULLET_SOLDIER, "FireBullet_Soldier", "Untagged", [](SceneObject* p) {
                             return BuildFlash("FireBullet_Soldier", "Effects/FlashSoldier", 0.12f, p);
                         }});
    Templates::Register({EFFECT_FIRE_BULLET_CANON, "FireBullet_Canon", "Untagged", [](SceneObject* p) {
                             return BuildFlash("FireBullet_Canon", "Effects/FlashCanon", 0.25f, p);
                         }});
    Templates::Register({EFFECT_FIRE_BULLET_AIRPLANE, "FireBullet_Airplane", "Untagged", [](SceneObject* p) {
                             return BuildFlash("FireBullet_Airplane", "Effects/FlashAirplane", 0.3f, p);
                         }});
    Templates::Register({EFFECT_FIRE_BULLET_ROCKET, "FireBullet_Rocket", "Untagged", [](SceneObject* p) {
                             return BuildFlash("FireBullet_Rocket", "Effects/FlashRocket", 0.3f, p);
                         }});
    Templates::Register({EFFECT_CIRCLE_DISTANCE, "CircleDistance", "Untagged", &BuildCircleDistance});
    Templates::Register({EFFECT_LEVEL_UP, "EffLevelUp", "Untagged", &BuildLevelUp});
    Templates::Register({EFFECT_EXPLOSION_AIRPLANE, "ExplosionAirplane", "Untagged", &BuildExplosionAirplane});
    Templates::Register({EFFECT_PROPERTIES, "Properties", "Untagged", &BuildProperties});
    Templates::Register({EFFECT_SMOCKING_BUILDING, "SmockingBuilding", "Untagged", &BuildSmockingBuilding});
    Templates::Register(
        {EFFECT_HOME_EXPLOSION_BY_AIRPLANE, "HomeExplosionByAirplane", "Untagged", &BuildHomeExplosion});
    Templates::Register({EFFECT_LIGHT, "Light", "Untagged", &BuildLight});
    Templates::Register({EFFECT_BLOOD_DIE, "BloodDie", "Untagged", &BuildBloodDie});
    Templates::Register({EFFECT_TEXT_BLOOD, "TextBlood", "Untagged", &BuildTextBlood});
}

// Passes on what the lookup returns without checking it, so a null would reach the store. The
// hearts-lost template is left out, because those objects come ready-made from
// CreateTextBloodObjects.
void GiveEffectTemplates(ObjectPolling& pStore) {
    pStore.m_preShadowExplosion = Need(EFFECT_SHADOW_EXPLOSION);
    pStore.m_preFireBullet_Soldier = Need(EFFECT_FIRE_BULLET_SOLDIER);
    pStore.m_preFireBullet_Canon = Need(EFFECT_FIRE_BULLET_CANON);
    pStore.m_preFireBullet_Airplane = Need(EFFECT_FIRE_BULLET_AIRPLANE);
    pStore.m_preFireBullet_Rocket = Need(EFFECT_FIRE_BULLET_ROCKET);
    pStore.m_preCircleDistance = Need(EFFECT_CIRCLE_DISTANCE);
    pStore.m_objEffLevelUp = Need(EFFECT_LEVEL_UP);
    pStore.m_objExplosionAirplane = Need(EFFECT_EXPLOSION_AIRPLANE);
    pStore.m_prePropertiesTemplate = Need(EFFECT_PROPERTIES);
    pStore.m_preSmockingBuildingTemplate = Need(EFFECT_SMOCKING_BUILDING);
    pStore.m_preHomeExplosionByAirplaneTemplate = Need(EFFECT_HOME_EXPLOSION_BY_AIRPLANE);
    pStore.m_objLight = Need(EFFECT_LIGHT);
    pStore.m_preBloodDie = Need(EFFECT_BLOOD_DIE);
}

// The list comes back empty when the template is not registered or pCount is zero or less, so
// callers should go by its size and not by pCount.
std::vector<platform::Ref<SceneObject>> CreateTextBloodObjects(SceneObject* pParent, Vec3 pPosition, int pCount) {
    std::vector<platform::Ref<SceneObject>> out;
    const platform::Template* t = Need(EFFECT_TEXT_BLOOD);
    if (!t) return out;
    // With pCount 3 the numbers stand 0, 0.4 and 0.8 above pPosition.
    for (int i = 0; i < pCount; ++i) {
        // A small step upward keeps two losses in quick succession readable.
        Vec3 at = pPosition + Vec3(0.0f, 0.4f * static_cast<float>(i), 0.0f);
        out.emplace_back(platform::Instantiate(*t, at, 0.0f, pParent));
    }
    return out;
}
