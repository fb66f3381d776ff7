#pragma once
// The back key (Escape, the phone's back button) of one scene. It first closes the first open
// popup of its list (the list is in priority order: the popup drawn on top comes first); with
// none open it does what the scene asks: level selection goes back to world selection, world
// selection opens the first popup of the list, and the battle toggles its pause. In the battle it
// is the one reader of the key, so a press never both closes a popup and pauses.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

// Scoped: WorldSelection and Game would clash with the scene controllers' names.
enum class SceneName : int { LevelSelection = 0, WorldSelection = 1, Game = 2 };

class BackButton : public platform::Component {
public:
    // ---- given by the scene ----
    SceneName currentScene = SceneName::LevelSelection;
    std::vector<platform::Ref<platform::SceneObject>> activePopups;
    // Popups that only their own buttons may close (the daily gift waits for its pick): while one
    // is open the key does nothing, so no other panel opens over it.
    std::vector<platform::Ref<platform::SceneObject>> answerFirst;

    void Update() override;
    void HandleBackButtonPress();
};
