#include "scenes/Game.h"

#include "battle/TheGameConfig.h"
#include "battle/TheIndexLevelManager.h"
#include "levels/InitDataToSDAndroid.h"
#include "levels/LevelTemplateFile.h"
#include "localisation/Localisation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "scenes/AudioTemplates.h"
#include "scenes/BootScene.h"
#include "scenes/CheatsPanel.h"
#include "scenes/DemoScene.h"
#include "scenes/EffectTemplates.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/GameplayScene.h"
#include "scenes/TowerTemplates.h"

namespace {
bool exitRequested = false;
int exitCodeValue = 0;
} // namespace

std::string RegisterGame(const GameLaunch& launch) {
    exitRequested = false;
    exitCodeValue = 0;

    // registrations
    RegisterDemoScene();
    RegisterAudioTemplates();
    RegisterEffectTemplates();
    RegisterTowerTemplates();
    RegisterEnemyTemplates();
    RegisterLevelTemplates();
    RegisterGameplayScene();

    // The progress files must be in place before any screen reads them.
    InitDataToSDAndroid::CopyMissingDefaults(InitDataToSDAndroid::ShippedDefaults());

    if (launch.cheats) SetCheatsEnabled(true);
    if (!launch.language.empty()) Localisation::SetLanguageOverride(launch.language);
    Localisation::InitializeLocalisation();

    // What world and level selection would have chosen.
    if (launch.world > 0) {
        TheIndexLevelManager::INDEX_WORKD = launch.world - 1;
        TheIndexLevelManager::INDEX_LEVEL = launch.level - 1;
    }
    if (launch.difficulty == "easy") TheGameConfig::GAME_DIFFICULT = 0;
    if (launch.difficulty == "normal") TheGameConfig::GAME_DIFFICULT = 1;
    if (launch.difficulty == "hard") TheGameConfig::GAME_DIFFICULT = 2;

    // Until the menus exist the game opens straight into a battle: the chosen one, or the first.
    std::string target = launch.scene.empty() ? "Gameplay" : launch.scene;
    if (!platform::Engine::Get().HasScene(target)) {
        platform::Log::Error("no scene named '" + target + "'");
        return target; // the app reports it and exits
    }
    RegisterBootScene(target);
    return "Boot";
}

bool GameWantsExit(int& exitCode) {
    if (!exitRequested) return false;
    exitCode = exitCodeValue;
    return true;
}
