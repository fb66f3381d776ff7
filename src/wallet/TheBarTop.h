#pragma once
// The strip of controls along the top of a screen: the gem counter with its gain/loss animation,
// and the buttons that open the wheel, the settings and the quit popups or go back a screen. Every
// screen that shows the bar has its own, published in Instance, so the shops, the gift, the wheel
// and the result screens can refresh the counter and ask whether a popup is open.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "wallet/BACK_SCENE.h"

class TheBarTop : public platform::Component {
public:
    // The bar of the current screen, set when it is created.
    static inline TheBarTop* Instance = nullptr;

    // ---- given by the scene ----
    BACK_SCENE m_eBackScene = BACK_SCENE::None;
    platform::Ref<platform::Button> m_buLike;    // never wired by the bar
    platform::Ref<platform::Button> m_buSpine;   // may be absent
    platform::Ref<platform::Button> m_buSetting;
    platform::Ref<platform::Button> m_Quit;
    platform::Ref<platform::Button> m_buBack;
    platform::Ref<platform::SceneObject> m_objScreenSetting; // may be absent
    platform::Ref<platform::SceneObject> m_objScreenQuit;
    platform::Ref<platform::SceneObject> m_objScreenSpin;
    platform::Ref<platform::SceneObject> m_objAddAniText; // the gem-change animation, holding a label
    platform::Ref<platform::Label> m_txtGem;              // a RichLabel in the scenes
    platform::Ref<platform::Label> m_txtGemAni;

    // One true entry per open popup that registers itself (the wheel and the settings popup push
    // one when shown and take one off when hidden); it is a count of open popups.
    std::vector<bool> m_listShowingPopup;

    // ---- engine steps ----
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- operations ----
    // The counter shows the stored balance, read from the store, not the in-memory copy.
    void ShowGem();
    // Restarts the gain/loss animation with "+ <pGem>" or "- <pGem>".
    void TurnOnAnimationText(int pGem, bool pPlus);
    bool CheckShowingPopup() const;
    // A popup counts itself in while it is shown; closing takes off one entry, and only one that
    // is there.
    void AddShowingPopup();
    void RemoveShowingPopup();
    // Animation label's font size = screen width / 35 (whole-number division).
    void ResizeText();
    static int FontSizeForWidth(int pScreenWidth);
    void ListenButton();
    void SetFunctionButton(platform::Button* pButton);

    // The scene the back button loads for pBack, or "" when it stays.
    static std::string BackSceneName(BACK_SCENE pBack);
};
