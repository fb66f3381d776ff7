#include "screens/BackButton.h"

#include "battle/TheConstDefine.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

void BackButton::Update() {
    if (platform::Input::BackKeyDown()) HandleBackButtonPress();
}

void BackButton::HandleBackButtonPress() {
    for (const platform::Ref<platform::SceneObject>& popup : activePopups) {
        if (platform::SceneObject* o = popup.Get(); o && o->ActiveSelf()) {
            o->SetActive(false);
            return;
        }
    }
    switch (currentScene) {
    case SceneName::LevelSelection:
        platform::Engine::Get().LoadScene(TheConstDefine::NAME_SCENE_WORLD_SELECTION);
        break;
    case SceneName::WorldSelection:
    case SceneName::Game:
        // An empty list has nothing to open; the battle's list always holds its pause panel.
        if (!activePopups.empty())
            if (platform::SceneObject* first = activePopups.front().Get()) first->SetActive(true);
        break;
    }
}
