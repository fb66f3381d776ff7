#pragma once
// The scene part of tower building: the six cards of the tower menu over a tapped build spot, the
// tower panel beside a tapped tower, the gem shop panel and the purchase panel. It fills the
// objects the battle scene already made for them and gives the controller its build-spot template.
namespace platform {
class SceneObject;
}
class Main_Gameplay;
class TheGameStatus;

// Life of the tower menu when nothing is chosen, seconds of game time.
inline constexpr float TOWER_MENU_LIFE = 6.0f;

void AddTowerMenuToScene(Main_Gameplay& pGameplay, TheGameStatus& pStatus);
