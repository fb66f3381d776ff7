#pragma once
// The daily gift: world selection opens it once per UTC day. Three gift boxes; whichever the
// player taps lights up, one of the three gift amounts is drawn, a message names it, the gems go
// to the stored balance, the top bar counts them in, and the popup closes by itself.
//
// The gems are stored at the tap itself: the message and the counter's animation come after, and
// leaving the screen meanwhile costs the player nothing. One popup gives one gift.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

class Screen_DailyGift final : public platform::Component {
public:
    static constexpr float MESSAGE_SECONDS = 1.5f; // the message alone, before the counter moves
    static constexpr float CLOSE_SECONDS = 2.0f;   // the counter's animation, before the popup closes
    static constexpr float PICKED_SCALE = 1.1f;
    static constexpr float OTHER_SCALE = 0.9f;

    // ---- given by the scene ----
    platform::Ref<platform::Button> M_bButton1, M_bButton2, M_bButton3; // each with an image
    platform::Ref<platform::SceneObject> m_objMess;                    // the message panel
    platform::Ref<platform::Label> rewardText;                         // inside m_objMess
    bool m_bAllowGetGift = true;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void HearingButton();
    void SetButton(platform::Button* pButton);
    void Button_Gift();
    platform::Routine GetCoinAndClose(int pCoin);

    // The amount for a draw r of 1, 2 or 3.
    static int GiftForDraw(int pDraw);

private:
    // Gems already stored whose arrival the top bar has not shown yet.
    int unshownGems_ = 0;
    void ShowArrival();
};
