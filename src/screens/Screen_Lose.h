#pragma once
// The panel that ends a lost battle: it stops the battle controller and offers the same level
// again, level selection, world selection, or a revive bought with gems that raises the hearts
// and lets the same battle go on. The reward-video button only clicks: there is no video service.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

class Main_Gameplay;

class Screen_Lose : public platform::Component {
public:
    static inline Screen_Lose* Instance = nullptr;

    // ---- given by the scene ----
    std::vector<platform::Ref<platform::SceneObject>> objectsToDisable;
    platform::Ref<platform::SceneObject> noMoneyPanel;
    platform::Ref<Main_Gameplay> _mainGameplay;
    platform::Ref<platform::Label> _price;
    platform::Ref<platform::Label> _closeText;
    platform::Ref<platform::Label> _close2Text;
    platform::Ref<platform::Label> _noGemsText;
    platform::Ref<platform::Button> m_buRestart;
    platform::Ref<platform::Button> m_buLevelSelection;
    platform::Ref<platform::Button> m_buLevelSelection2;
    platform::Ref<platform::Button> m_buShowScreenNote;
    platform::Ref<platform::Button> m_buMenu;
    platform::Ref<platform::Button> m_WathchVideo;
    platform::Ref<platform::Button> m_buBuyLife;
    platform::Ref<platform::SceneObject> m_objScreenNote;
    platform::Ref<platform::Label> m_txtTitle;
    platform::Ref<platform::Label> m_txtGetLife_1;
    platform::Ref<platform::Label> m_txtGetLife_2;
    platform::Ref<platform::Label> m_txtRestart;
    platform::Ref<platform::Label> m_txtLevelSelection;
    platform::Ref<platform::Label> m_txtMenu;

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    platform::Routine ReloadGameplay(float pTime);
    platform::Routine ReloadGameplay_WatchAds(float pTime);

    void ListenButton();
    void SetButton(platform::Button* pButton);
    void ResizeText();

    // True from a paid revive until its hearts arrive: a second tap meanwhile pays nothing.
    bool RevivePending() const { return revivePending_; }

private:
    bool revivePending_ = false;
    // Which of objectsToDisable were showing when the panel hid them; a revive shows those again.
    std::vector<platform::Ref<platform::SceneObject>> hidden_;

    void BuyLife();
    // Raises the hearts (from no less than zero) and hands the battle back to the player.
    void Revive(int pHearts);
};
