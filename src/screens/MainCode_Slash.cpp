/*
 * Leaves the splash by asking the engine for the menu.
 */
#include "screens/MainCode_Slash.h"

#include "battle/TheConstDefine.h"
#include "platform/core/Engine.h"

void MainCode_Slash::ChangeOtherScene() { platform::Engine::Get().LoadScene(TheConstDefine::NAME_SCENE_MENU); }
