#include "screens/BackButton.h"

#include "battle/TheConstDefine.h"
#include "battle/TheGameStatus.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "screens/ResumeOffer.h"

void BackButton::Update() {
    if (platform::Input::BackKeyDown()) HandleBackButtonPress();
}

void BackButton::HandleBackButtonPress() {
    for (const platform::Ref<platform::SceneObject>& popup : answerFirst)
        if (platform::SceneObject* o = popup.Get(); o && o->ActiveInHierarchy()) return;
    // The start-up offer of a lost battle sits over every scene and is answered by its two buttons.
    if (ResumeOffer::Instance && ResumeOffer::Instance->IsActiveAndEnabled()) return;
    TheGameStatus* status = currentScene == SceneName::Game ? TheGameStatus::Instance : nullptr;
    for (const platform::Ref<platform::SceneObject>& popup : activePopups) {
        if (platform::SceneObject* o = popup.Get(); o && o->ActiveSelf()) {
            // The pause panel of a paused battle closes by resuming, or the battle would stay frozen.
            if (status && o == status->m_objPause.Get() && status->m_eGamestatus == Pausing)
                status->TogglePause();
            else
                o->SetActive(false);
            return;
        }
    }
    switch (currentScene) {
    case SceneName::LevelSelection:
        platform::Engine::Get().LoadScene(TheConstDefine::NAME_SCENE_WORLD_SELECTION);
        break;
    case SceneName::Game:
        // The battle's state machine owns its pause: during play this pauses, before the start it
        // only shows the panel, which the next press closes again.
        if (status) {
            status->TogglePause();
            break;
        }
        [[fallthrough]];
    case SceneName::WorldSelection:
        // An empty list has nothing to open.
        if (!activePopups.empty())
            if (platform::SceneObject* first = activePopups.front().Get()) first->SetActive(true);
        break;
    }
}
