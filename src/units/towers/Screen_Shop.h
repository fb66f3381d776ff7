#pragma once
// The gem shop panel: steps in when the coins do not reach a tower level-up (upgrade mode) or, in
// build mode, builds its card's tower for gems. While it is open the battle stands still and taps
// on the map are ignored; closing it gives the battle back its state.
#include "battle/BattleTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

class TheChoosingPlayer;

class Screen_Shop : public platform::Component {
public:
    bool m_bUpgrade = false;   // true: pay a tower level-up with gems; false: pay a build
    int m_iGemToBuy = 0;       // gems the purchase costs
    platform::Ref<platform::Label> m_txtButGem;          // the gem price on the buy button
    platform::Ref<TheChoosingPlayer> theChoosingPlayer;  // build mode: the card to build
    GAME_STATUS m_CurrentGameStatus = Loading;           // battle state saved while open

    void OnEnable() override;
    void OnDisable() override;

    // The panel's buy button.
    void Buy();
    // The panel's purchase button: in build mode it shows the purchase panel.
    void ButtonIAP();
    // The panel's close button.
    void HidePopup(platform::SceneObject* pPopup);

    // What both tower panels do when the coins are short: show the battle's shop panel in upgrade
    // mode priced pGem, and the top bar's counter with the gems the player holds. The shop, or null
    // when the scene has none.
    static Screen_Shop* OpenForUpgrade(int pGem);

private:
    // True while this showing froze the battle; only then does hiding hand a state back.
    bool froze_ = false;
    void PayGems();
};
