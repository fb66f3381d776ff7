#pragma once
// The six tower templates the battle builds on its build spots: three soldier towers (laser,
// rifle, machine gun), the cannon, the anti-air cannon and the rocket launcher. Each is a base
// that shows the level picture, a turret that turns, a shot object on the turret's muzzle (the
// laser beam for the laser soldier), the range area "Circle" and, for the launcher, its one rocket.

class Main_Gameplay;

// Resource paths of the tower templates.
inline constexpr char TOWER_SOLDIER_1[] = "Prefabs/Player/Soldier_1";
inline constexpr char TOWER_SOLDIER_2[] = "Prefabs/Player/Soldier_2";
inline constexpr char TOWER_SOLDIER_3[] = "Prefabs/Player/Soldier_3";
inline constexpr char TOWER_CANON[] = "Prefabs/Player/Canon";
inline constexpr char TOWER_CANON_AIRPLANE[] = "Prefabs/Player/CanonAirplane";
inline constexpr char TOWER_ROCKET[] = "Prefabs/Player/Rocket";

// Damage of the launcher's rocket; the rocket keeps it at every tower level.
inline constexpr int ROCKET_DAMAGE = 250;

void RegisterTowerTemplates();

// Gives the battle controller its six tower templates (the scene's part of tower building).
void GiveTowerTemplates(Main_Gameplay& pGameplay);
