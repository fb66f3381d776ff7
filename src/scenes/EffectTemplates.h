#pragma once
// Templates of every effect the battle's effect store pools, its three single effects, the home's
// light, and the hearts-lost numbers. Pooled effects start switched off and end each showing by
// themselves, so the store only ever switches them on.
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

class ObjectPolling;

// Resource paths of the effect templates.
inline constexpr char EFFECT_SHADOW_EXPLOSION[] = "Prefabs/Effects/ShadowExplosion";
inline constexpr char EFFECT_FIRE_BULLET_SOLDIER[] = "Prefabs/Effects/FireBullet_Soldier";
inline constexpr char EFFECT_FIRE_BULLET_CANON[] = "Prefabs/Effects/FireBullet_Canon";
inline constexpr char EFFECT_FIRE_BULLET_AIRPLANE[] = "Prefabs/Effects/FireBullet_Airplane";
inline constexpr char EFFECT_FIRE_BULLET_ROCKET[] = "Prefabs/Effects/FireBullet_Rocket";
inline constexpr char EFFECT_CIRCLE_DISTANCE[] = "Prefabs/Effects/CircleDistance";
inline constexpr char EFFECT_LEVEL_UP[] = "Prefabs/Effects/EffLevelUp";
inline constexpr char EFFECT_EXPLOSION_AIRPLANE[] = "Prefabs/Effects/ExplosionAirplane";
inline constexpr char EFFECT_PROPERTIES[] = "Prefabs/Effects/Properties";
inline constexpr char EFFECT_SMOCKING_BUILDING[] = "Prefabs/Effects/SmockingBuilding";
inline constexpr char EFFECT_HOME_EXPLOSION_BY_AIRPLANE[] = "Prefabs/Effects/HomeExplosionByAirplane";
inline constexpr char EFFECT_LIGHT[] = "Prefabs/Effects/Light";
inline constexpr char EFFECT_BLOOD_DIE[] = "Prefabs/Effects/BloodDie";
inline constexpr char EFFECT_TEXT_BLOOD[] = "Prefabs/Effects/TextBlood";

void RegisterEffectTemplates();

// Gives a freshly added store every template it makes its effects from. Call it in the battle
// scene's recipe right after adding the store, before the build ends (the store makes its pools
// when it is created).
void GiveEffectTemplates(ObjectPolling& pStore);

// Makes pCount hearts-lost numbers, switched off, stacked upward from pPosition under pParent
// (may be null), for the store's m_arrTextBlood.
std::vector<platform::Ref<platform::SceneObject>> CreateTextBloodObjects(platform::SceneObject* pParent,
                                                                         platform::Vec3 pPosition, int pCount);
