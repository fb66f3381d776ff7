#include "scenes/Game.h"

#include "platform/core/Engine.h"
#include "scenes/DemoScene.h"

namespace {
bool exitRequested = false;
int exitCodeValue = 0;
} // namespace

std::string RegisterGame(const GameLaunch& launch) {
    exitRequested = false;
    exitCodeValue = 0;
    RegisterDemoScene();
    if (!launch.scene.empty()) return launch.scene;
    return "Demo";
}

bool GameWantsExit(int& exitCode) {
    if (!exitRequested) return false;
    exitCode = exitCodeValue;
    return true;
}
