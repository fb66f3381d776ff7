#pragma once
// The battle's state machine: which state the battle is in, the start/halt, speed and pause
// buttons, the back key, the global time scale and the victory and defeat panels.
#include <vector>

#include "battle/BattleTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/PictureId.h"
#include "platform/ui/Button.h"

class TheGameStatus : public platform::Component {
public:
    // The one state holder of the battle scene, set when it is created.
    static inline TheGameStatus* Instance = nullptr;

    GAME_STATUS m_eGamestatus = Loading; // the scene gives the start state

    platform::Ref<platform::Button> m_buStartGame;
    platform::Ref<platform::Button> m_buFastSpeed;
    platform::Ref<platform::Button> m_buPause;
    platform::PictureId m_spStart{};
    platform::PictureId m_spPause{};
    platform::PictureId m_spSpeedNormal{};
    platform::PictureId m_spSpeedFast{};
    platform::Ref<platform::SceneObject> m_objWin;
    platform::Ref<platform::SceneObject> m_objLose;
    platform::Ref<platform::SceneObject> m_objPause;
    platform::Ref<platform::SceneObject> m_objShop;
    platform::Ref<platform::SceneObject> m_objIAP;
    platform::Ref<platform::SceneObject> m_objTextPause;
    std::vector<platform::Ref<platform::SceneObject>> activeUIElements;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Focus lost or sent to the background mid-battle: pause as the pause button would.
    void OnApplicationPause(bool paused) override;

    // Carries out what the state just written into m_eGamestatus means (only Losing and Winning do).
    void SetGameStatus();
    void SetButton(platform::Button* pButton);
    void ListenButton();
    void TogglePause();
    platform::Routine IE_WINNER();
    platform::Routine IE_ShowInterstitial(float pTime);

private:
    void SetFace(const platform::Ref<platform::Button>& pButton, platform::PictureId pPicture);
};
