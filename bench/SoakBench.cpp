// A long session in one process: a thousand battles one after another, each a fresh load of the
// battle scene as a player's "Restart" or next level makes it. What matters is what the process
// keeps: the resident memory after the first few battles and after the last, and the growth per
// battle. A leak of one object per battle shows here long before a player's phone runs out.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "BattleHarness.h"
#include "BenchSummary.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheGameConfig.h"
#include "battle/TheGameStatus.h"
#include "battle/TheIndexLevelManager.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "units/towers/TowerPlacement.h"

using namespace platform;

namespace {

long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

void Defend() {
    const PLAYER_TYPE kinds[] = {Soldier_3, Canon, Soldier_2, CanonAirplane, Rocket, Soldier_1};
    int i = 0;
    for (SceneObject* spot : Engine::Get().FindAllWithTag("isSoliderPos"))
        TowerPlacement::PlaceTowerOnSpot(spot, kinds[i++ % 6]);
}

// One battle on the scene just loaded, to its end (or an hour of game time).
GAME_STATUS PlayOut(BattleHarness& h) {
    if (!Main_Gameplay::Instance || !TheGameStatus::Instance) return Loading;
    if (SceneObject* tutorial = Main_Gameplay::Instance->m_objPopupTutorial.Get()) tutorial->SetActive(false);
    Defend();
    TheGameStatus::Instance->SetButton(TheGameStatus::Instance->m_buStartGame.Get());
    const double t0 = GameTime::Time();
    while (GameTime::Time() - t0 < 3600) {
        h.World().Step(60);
        GAME_STATUS s = TheGameStatus::Instance->m_eGamestatus;
        if (s == Winning || s == Losing) {
            h.World().Step(90); // the victory routine and its panel, as a player would see them
            return s;
        }
    }
    return TheGameStatus::Instance->m_eGamestatus;
}

void Soak() {
    const char* env = std::getenv("SIEGELINE_SOAK_BATTLES");
    const int battles = env && std::atoi(env) > 0 ? std::atoi(env) : 1000;
    constexpr int kWarmUp = 10;
    Log::SetStderr(false);
    BattleHarness h("bench-soak");
    h.World().Backend().SetRecording(false);
    h.World().SetDrawing(false);
    GameLaunch launch;
    launch.world = 1;
    launch.level = 1;
    if (!h.Open(launch)) {
        std::printf("soak: the first battle could not be opened\n");
        return;
    }
    long warm = 0;
    int wins = 0, losses = 0;
    auto a = std::chrono::steady_clock::now();
    for (int b = 0; b < battles; ++b) {
        TheIndexLevelManager::INDEX_WORKD = 0;
        TheIndexLevelManager::INDEX_LEVEL = b % 30;
        TheGameConfig::GAME_DIFFICULT = b % 3;
        if (b > 0 && !Engine::Get().LoadSceneNow("Gameplay")) break;
        GAME_STATUS end = PlayOut(h);
        wins += end == Winning;
        losses += end == Losing;
        if (b + 1 == kWarmUp) warm = ResidentKilobytes();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    const long last = ResidentKilobytes();
    std::printf("soak: %d battles in one process (%d won, %d lost) in %.1f s; resident memory %ld KiB after %d "
                "battles, %ld KiB after %d: growth %+ld KiB (%+.2f KiB per battle)\n",
                battles, wins, losses, wall, warm, kWarmUp, last, battles, last - warm,
                battles > kWarmUp ? static_cast<double>(last - warm) / (battles - kWarmUp) : 0.0);
    std::fflush(stdout);
}

const bool registered = [] {
    AddBenchSummary("soak", &Soak);
    return true;
}();

} // namespace
