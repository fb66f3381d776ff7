#pragma once
// One card of the tower menu: the tower kind it builds and its coin price. A tap on the card buys
// the tower for the build spot tapped last; the gem shop's build mode builds it without coins.
#include "battle/BattleTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Image.h"

class TheChoosingPlayer : public platform::Component {
public:
    PLAYER_TYPE m_ePlayerType = Soldier_1; // the scene gives the kind
    int m_iPrice = 0;                      // set when the card first runs (kept for a kind outside the six)

    // The card's face, greyed while the coins do not reach the price; the scene gives it.
    platform::Ref<platform::Image> m_imaCard;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Price from the kind, log line, "<price> $" on the card's first label.
    void Init();
    // The card's button: pays and builds, or only logs when the coins are short.
    void Buy();
    // Builds the card's tower on the selected spot without payment. True when a tower was built;
    // Buy charges only then.
    bool Bu_ChooseThisPlayer();

    // The coin price of a kind, or -1 for none of the six.
    static int PriceOfKind(PLAYER_TYPE pKind);

private:
    bool greyed_ = false;
    bool greyShown_ = false;
};
