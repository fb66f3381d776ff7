#pragma once
// A second, simpler tower panel: level-up and sell buttons for the tower the scene hands it, with
// the level-up price coming from the button.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

class Main_ChoosingPlayer : public platform::Component {
public:
    // The panel, set when it first runs.
    static inline Main_ChoosingPlayer* Instance = nullptr;

    platform::Ref<platform::SceneObject> m_objPlayer;      // the tower the panel acts on; the scene gives it
    const platform::Template* m_objPlayerPos = nullptr;    // build spot re-created where the tower is sold

    void Start() override;
    void OnDestroy() override;

    void Bu_Back();
    void Bu_LevelUp(int pPrice);
    void Bu_Sell();
};
