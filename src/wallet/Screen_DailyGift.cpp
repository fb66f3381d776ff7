/*
 * Pays out one randomly drawn gem gift. A tapped box goes through SetButton to Button_Gift, which
 * draws the amount and starts GetCoinAndClose; that routine stores the gems, shows the message,
 * has the top bar count them in and closes the popup. unshownGems_ holds what is stored but not
 * yet displayed, so whichever of the routine and OnDisable comes first shows it and the other
 * finds nothing left.
 */
#include "wallet/Screen_DailyGift.h"

#include <string>

#include "battle/TheGameConfig.h"
#include "localisation/Localisation.h"
#include "localisation/TranslateKey.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "wallet/TheBarTop.h"
#include "wallet/TheCoinAndGem.h"

using platform::Button;
using platform::Log;

namespace {
const platform::Color kGrey{0.5f, 0.5f, 0.5f, 1};

void Look(const platform::Ref<Button>& pButton, float pScale, platform::Color pColor) {
    Button* button = pButton.Get();
    if (!button) return;
    button->GetTransform().SetLocalScale({pScale, pScale, 1});
    if (auto* image = button->GameObject().GetComponent<platform::Image>()) image->SetColor(pColor);
}
} // namespace

// Restores the looks at each opening but leaves m_bAllowGetGift alone, so a popup that has paid
// does not pay again when switched back on.
void Screen_DailyGift::OnEnable() {
    if (platform::SceneObject* mess = m_objMess.Get()) mess->SetActive(false);
    GetTransform().SetAsLastSibling();
    for (const auto* b : {&M_bButton1, &M_bButton2, &M_bButton3}) Look(*b, 1, platform::Color::White());
}

void Screen_DailyGift::Start() {
    const std::string where = "Screen_DailyGift on " + GameObject().Name() + ": the scene gives no ";
    if (!M_bButton1 || !M_bButton2 || !M_bButton3) Log::Warning(where + "gift button");
    if (!m_objMess) Log::Warning(where + "m_objMess");
    if (!rewardText) Log::Warning(where + "rewardText");
    HearingButton();
}

void Screen_DailyGift::OnDisable() {
    // Closed (or the scene left) before the counter could count the gift in: show it now.
    ShowArrival();
}

// Each listener holds the popup by Ref and tests it, so a tap that comes after the popup is gone
// does nothing.
void Screen_DailyGift::HearingButton() {
    platform::Ref<Screen_DailyGift> self(this);
    for (const auto* b : {&M_bButton1, &M_bButton2, &M_bButton3}) {
        Button* button = b->Get();
        if (!button) continue;
        button->AddListener([self, button] {
            if (self) self->SetButton(button);
        });
    }
}

void Screen_DailyGift::SetButton(Button* pButton) {
    for (const auto* b : {&M_bButton1, &M_bButton2, &M_bButton3}) {
        const bool picked = b->Get() == pButton;
        Look(*b, picked ? PICKED_SCALE : OTHER_SCALE, picked ? platform::Color::White() : kGrey);
    }
    Button_Gift();
}

int Screen_DailyGift::GiftForDraw(int pDraw) {
    switch (pDraw) {
    case 1: return TheGameConfig::GIFT_COIN_1;
    case 2: return TheGameConfig::GIFT_COIN_2;
    default: return TheGameConfig::GIFT_COIN_3;
    }
}

// The upper bound 4 is exclusive, so the draw is 1, 2 or 3.
void Screen_DailyGift::Button_Gift() { StartRoutine(GetCoinAndClose(GiftForDraw(platform::Random::Range(1, 4)))); }

platform::Routine Screen_DailyGift::GetCoinAndClose(int pCoin) {
    // The flag falls before the first wait, so another tap during the message starts a routine
    // that ends right here, unpaid.
    if (!m_bAllowGetGift) co_return;
    m_bAllowGetGift = false;

    TheCoinAndGem::CreditGems(pCoin);
    unshownGems_ = pCoin;
    Log::Info("Screen_DailyGift: " + std::to_string(pCoin) + " gems given");

    if (platform::SceneObject* mess = m_objMess.Get()) mess->SetActive(true);
    if (platform::Label* text = rewardText.Get())
        text->SetText(Localisation::GetString(TranslateKey::YouGet) + " " + std::to_string(pCoin) + " " +
                      Localisation::GetString(TranslateKey::Gems));

    co_await platform::Wait(MESSAGE_SECONDS);
    ShowArrival();
    co_await platform::Wait(CLOSE_SECONDS);
    // Switching off runs OnDisable, whose ShowArrival finds 0 by now and does not count the gift
    // twice.
    GameObject().SetActive(false);
}

void Screen_DailyGift::ShowArrival() {
    if (unshownGems_ == 0) return;
    const int gems = unshownGems_;
    unshownGems_ = 0;
    if (TheBarTop* bar = TheBarTop::Instance) {
        bar->ShowGem();
        bar->TurnOnAnimationText(gems, true);
    }
}
