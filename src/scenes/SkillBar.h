#pragma once
// The battle's skill bar: four skill buttons along the bottom strip with their recharge overlays
// and uses badges, the coin-factor badge, the ice overlay over the map, and the templates of the
// two skill objects (home defence and level-up) the bar makes when the battle starts.
#include "platform/core/SceneObject.h"

class TheSkillManager;

// Resource paths of the skill objects' templates.
inline constexpr char SKILL_HOME_DEFENSE[] = "Prefabs/Skills/HomeDefense";
inline constexpr char SKILL_LEVEL_UP[] = "Prefabs/Skills/LevelUp";
// How many explosion pictures the home-defence object carries ("Explosion_1" ... in show order).
inline constexpr int SKILL_HOME_DEFENSE_EXPLOSIONS = 8;

// AddSkillBarToScene registers them itself; this is for whoever needs the templates without a bar.
void RegisterSkillTemplates();

// Builds the bar inside pBar (a canvas rect spanning the bottom strip right of the left HUD strip)
// and the ice overlay on the map. Call it after the battle controller has been added, so the
// level (with its home) exists when the bar first runs.
TheSkillManager* AddSkillBarToScene(platform::SceneObject* pBar);
