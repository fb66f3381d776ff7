#pragma once
// The scenes before the battle: the splash, "Menu", "WorldSelection" and "LevelSelection".
inline constexpr char NAME_SCENE_SPLASH[] = "Splash";

void RegisterSplashScene();
void RegisterMenuScene();
void RegisterWorldSelectionScene();
void RegisterLevelSelectionScene();

// The recipes themselves, for tests that build a scene without the scene loader.
void BuildSplashScene();
void BuildMenuScene();
void BuildWorldSelectionScene();
void BuildLevelSelectionScene();
