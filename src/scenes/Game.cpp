#include "scenes/Game.h"

#include "battle/TheGameConfig.h"
#include "battle/TheIndexLevelManager.h"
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
#include "scenes/MenuScenes.h"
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
    RegisterSplashScene();
    RegisterMenuScene();
    RegisterWorldSelectionScene();
    RegisterLevelSelectionScene();

    if (launch.cheats) SetCheatsEnabled(true);
    if (!launch.language.empty()) Localisation::SetLanguageOverride(launch.language);
    Localisation::InitializeLocalisation();

    // What world and level selection would have chosen. The campaign chooses them on the screens.
    if (launch.world > 0 && !launch.campaign) {
        TheIndexLevelManager::INDEX_WORKD = launch.world - 1;
        TheIndexLevelManager::INDEX_LEVEL = launch.level - 1;
    }
    if (!launch.campaign) {
        if (launch.difficulty == "easy") TheGameConfig::GAME_DIFFICULT = 0;
        if (launch.difficulty == "normal") TheGameConfig::GAME_DIFFICULT = 1;
        if (launch.difficulty == "hard") TheGameConfig::GAME_DIFFICULT = 2;
    }

    // The normal start is the splash; a chosen battle or scene opens directly.
    std::string target = launch.scene;
    if (target.empty()) target = launch.world > 0 && !launch.campaign ? "Gameplay" : NAME_SCENE_SPLASH;
    if (!platform::Engine::Get().HasScene(target)) {
        platform::Log::Error("no scene named '" + target + "'");
        return target; // the app reports it and exits
    }
    // The splash is a first scene by design; the others find through the boot scene what the
    // screens before them would have made.
    if (target == NAME_SCENE_SPLASH) return target;
    RegisterBootScene(target);
    return "Boot";
}

bool GameWantsExit(int& exitCode) {
    if (!exitRequested) return false;
    exitCode = exitCodeValue;
    return true;
}
