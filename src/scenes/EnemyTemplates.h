#pragma once
// Templates of the fourteen enemy kinds, found by the level as "Prefabs/Em/" + kind name: the foot
// soldier, four cars, five tanks and four airplanes. Each is a TheEnemy with its drawn body, shadow,
// health bar and the small collider the towers' range areas see.

// Resource path of the foot soldier; the battle controller's m_objSoldier (what carriers release).
inline constexpr char ENEMY_SOLDIER[] = "Prefabs/Em/Soldier";

void RegisterEnemyTemplates();
