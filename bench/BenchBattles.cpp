/*
 * Opens a level on the harness, puts towers on it, starts it and counts who is walking. Callers
 * must open the battle first and go on only if that succeeded, since the other steps use the
 * Main_Gameplay and TheGameStatus singletons without checking them. The stress crowd is built
 * while the battle is still unstarted, then started and warmed up here, so its caller can measure
 * at once.
 */
#include "BenchBattles.h"

#include "battle/Main_Gameplay.h"
#include "battle/TheGameStatus.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "scenes/EnemyTemplates.h"
#include "units/enemies/TheEnemy.h"
#include "units/towers/TowerPlacement.h"

using namespace platform;

bool OpenBattle(BattleHarness& h, int level, bool drawFrames) {
    Log::SetStderr(false);
    GameLaunch launch;
    launch.world = 1;
    launch.level = level;
    launch.difficulty = "normal";
    h.World().Backend().SetRecording(false); // a simulation, not a test: nobody reads the frames
    h.World().SetDrawing(drawFrames);
    // The order matters: the singletons are tested only after Open has succeeded.
    if (!h.Open(launch) || !Main_Gameplay::Instance || !TheGameStatus::Instance) return false;
    if (SceneObject* tutorial = Main_Gameplay::Instance->m_objPopupTutorial.Get()) tutorial->SetActive(false);
    return true;
}

void StartBattle() { TheGameStatus::Instance->SetButton(TheGameStatus::Instance->m_buStartGame.Get()); }

void DefendEverySpot() {
    const PLAYER_TYPE kinds[] = {Soldier_3, Canon, Soldier_2, CanonAirplane, Rocket, Soldier_1};
    int i = 0;
    for (SceneObject* spot : Engine::Get().FindAllWithTag("isSoliderPos"))
        TowerPlacement::PlaceTowerOnSpot(spot, kinds[i++ % 6]);
}

int BuildStressCrowd(BattleHarness& h, int enemies) {
    Main_Gameplay& g = *Main_Gameplay::Instance;
    const PLAYER_TYPE kinds[] = {Soldier_1, Soldier_2, Soldier_3, Canon, CanonAirplane, Rocket};
    const Template* spotTemplate = Templates::Find("Prefabs/PlayerPos");
    const Template* soldier = Templates::Find(ENEMY_SOLDIER);
    const Template* tank = Templates::Find("Prefabs/Em/Tank_1");
    if (!spotTemplate || !soldier || !tank) return -1;
    int made = 0;
    for (int gy = 0; gy < 10; ++gy)
        for (int gx = 0; gx < 20; ++gx) {
            SceneObject* spot = Instantiate(*spotTemplate, Vec3{-6.0f + gx * 0.75f, -2.5f + gy * 0.7f, 0}, 0);
            h.World().Step();
            // The kind advances only when a tower was really placed, so a refused spot doesn't
            // disturb the mix and the result counts towers, not spots.
            if (TowerPlacement::PlaceTowerOnSpot(spot, kinds[made % 6])) ++made;
        }
    for (int i = 0; i < enemies; ++i) {
        SceneObject* e = Instantiate(i % 4 ? *soldier : *tank, Vec3{500, 500, 0}, 0, g.m_tranGroupEnemy.Get());
        if (auto* u = e->GetComponent<TheEnemy>()) {
            // Tanks are every fourth index, hence always even, so they all take Road_1 and Road_2
            // carries soldiers alone.
            u->m_eRoad = i % 2 ? Road_2 : Road_1;
            // Departures spread evenly over 8 s: with 5000 enemies, number 2500 leaves after 4 s.
            u->m_fDelayMove = 8.0f * static_cast<float>(i) / static_cast<float>(enemies);
            u->m_iHeart = 1000000; // they must survive the measurement
        }
    }
    g.m_iCurrentHeart = 1000000000;
    StartBattle();
    h.World().Step(kStressWarmUpFrames);
    return made;
}

int WalkingEnemies() {
    int n = 0;
    for (const char* tag : {"isEnemy", "isEnemy_Airplane"})
        for (SceneObject* o : Engine::Get().FindAllWithTag(tag))
            if (const TheEnemy* u = o->GetComponent<TheEnemy>(); u && u->m_bMove) ++n;
    return n;
}
