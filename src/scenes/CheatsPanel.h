#pragma once
// The developers' two buttons (gems, next language) in a corner of every screen with a top bar:
// there in debug builds and in runs started with --cheats, never in a player's game otherwise.
namespace platform {
class SceneObject;
}

bool CheatsEnabled();
void SetCheatsEnabled(bool pOn);

// Adds the panel on a canvas of its own when cheats are on; null otherwise.
platform::SceneObject* AddCheatsPanelToScene();
