#pragma once
// The panel that ends a won battle: it stops the battle controller, brings in the stars one after
// another, names the place and the level, shows kills and misses, turns the coins left into gems
// (stored the moment they are earned) and offers the way on: the same level, level selection or
// world selection.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

class Main_Gameplay;

class Screen_Win : public platform::Component {
public:
    static inline Screen_Win* Instance = nullptr;

    // ---- given by the scene ----
    std::vector<platform::Ref<platform::SceneObject>> objectsToDisable;
    platform::Ref<Main_Gameplay> _mainGameplay;
    platform::Ref<platform::Button> m_buRestart;
    platform::Ref<platform::Button> m_buLevelSelection;
    platform::Ref<platform::Button> m_buMenu;
    std::vector<platform::Ref<platform::SceneObject>> m_arrObjStar; // at least three, inactive, each with an image
    platform::Ref<platform::Label> m_txtTitle;
    platform::Ref<platform::Label> m_txtNameWorld;
    platform::Ref<platform::Label> m_txtLevel;
    platform::Ref<platform::Label> m_txtRestart;
    platform::Ref<platform::Label> m_txtLevelSelection;
    platform::Ref<platform::Label> m_txtMenu;
    platform::Ref<platform::Label> m_txtKilled;
    platform::Ref<platform::Label> m_txtMiss;
    platform::Ref<platform::Label> m_txtContent_3;
    platform::Ref<platform::Label> m_txtContent_4; // coins left, then "0 $"
    platform::Ref<platform::Label> m_txtContent_5; // gems earned

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void ShowStar(int pNumStar);
    void ShowInfo();
    platform::Routine IE_ShowStar(float pTime, platform::Ref<platform::SceneObject> pStar);
    platform::Routine IE_GetGem(float pTime);

    void ListenButton();
    void SetButton(platform::Button* pButton);
    void ResizeText();

    // Gems for the coins left: one per 20 coins, and never less than one.
    static int GemReward(int pCoins);
private:
    // A win pays once, however often the info is asked for.
    bool rewardPaid_ = false;
    int reward_ = 0;
};
