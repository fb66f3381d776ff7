#pragma once
// The battles the benchmarks play, shared so that every summary measures the same scene: a real
// level opened on the headless backend, a defence on every spot, and the stress crowd.
#include "BattleHarness.h"

// World 1's `level` on normal, the tutorial put away; frames drawn only with `drawFrames`.
bool OpenBattle(BattleHarness& h, int level, bool drawFrames);
// Presses the battle's start button.
void StartBattle();
// A defence on every build spot, mixing the kinds that reach ground units and airplanes.
void DefendEverySpot();

// The crowd leaves in its first 8 s; after this many frames every unit is on the road and the
// whole crowd has come in among the towers.
constexpr int kStressWarmUpFrames = 840;
// On the battle just opened (World 1, level 20): 200 towers on a grid and `enemies` soldiers and
// tanks walking the level's roads, hearts unlimited, started and warmed up. Returns the towers
// made, or -1 when the scene lacks what the crowd is built from.
int BuildStressCrowd(BattleHarness& h, int enemies);
// Units on the road now: a crowd measurement is honest only while this is the whole crowd.
int WalkingEnemies();
