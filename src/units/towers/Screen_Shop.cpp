#include "units/towers/Screen_Shop.h"

#include <string>

#include "audio/TheAudio.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheGameStatus.h"
#include "platform/core/Log.h"
#include "units/towers/ThePlayer.h"
#include "units/towers/TheChoosingPlayer.h"
#include "units/towers/TowerPanelView.h"
#include "wallet/TheBarTop.h"
#include "wallet/TheCoinAndGem.h"

using namespace platform;

void Screen_Shop::OnEnable() {
    Main_Gameplay::m_bShowPopUp = true;
    TheGameStatus* status = TheGameStatus::Instance;
    if (!status) return;
    m_CurrentGameStatus = status->m_eGamestatus;
    // A battle already won or lost stays so: handing Winning back on close would run the victory
    // (and pay its gems) a second time.
    if (m_CurrentGameStatus == Winning || m_CurrentGameStatus == Losing) return;
    status->m_eGamestatus = WaittingUser;
    status->SetGameStatus();
    froze_ = true;
}

void Screen_Shop::OnDisable() {
    Main_Gameplay::m_bShowPopUp = false;
    if (!froze_) return;
    froze_ = false;
    if (TheGameStatus* status = TheGameStatus::Instance) {
        status->m_eGamestatus = m_CurrentGameStatus;
        status->SetGameStatus();
    }
}

Screen_Shop* Screen_Shop::OpenForUpgrade(int pGem) {
    TheGameStatus* status = TheGameStatus::Instance;
    SceneObject* panel = status ? status->m_objShop.Get() : nullptr;
    Screen_Shop* shop = panel ? panel->GetComponent<Screen_Shop>() : nullptr;
    if (!shop) {
        Log::Warning("Screen_Shop: the battle has no gem shop panel");
        return nullptr;
    }
    panel->SetActive(true);
    shop->m_bUpgrade = true;
    shop->m_iGemToBuy = pGem;
    if (Label* l = shop->m_txtButGem.Get()) l->SetText(std::to_string(shop->m_iGemToBuy));
    if (TheBarTop::Instance && TheCoinAndGem::Instance)
        if (Label* gems = TheBarTop::Instance->m_txtGem.Get())
            gems->SetText(std::to_string(TheCoinAndGem::StoredGems()));
    return shop;
}

void Screen_Shop::PayGems() {
    // From the stored balance: the copy may be stale after the skill shop or a cheat wrote the store.
    TheCoinAndGem::CreditGems(-m_iGemToBuy);
    if (TheBarTop* bar = TheBarTop::Instance) {
        bar->TurnOnAnimationText(m_iGemToBuy, false);
        bar->ShowGem();
    }
}

void Screen_Shop::Buy() {
    TheCoinAndGem* wallet = TheCoinAndGem::Instance;
    if (!wallet || TheCoinAndGem::StoredGems() < m_iGemToBuy) return;
    Main_Gameplay* battle = Main_Gameplay::Instance;

    if (m_bUpgrade) {
        ThePlayer* tower = battle ? battle->m_thePlayerChoosingProperties.Get() : nullptr;
        // Gems buy a level only for a tower that stands and has one to gain (the level-up skill
        // may have raised it meanwhile): the level never passes Level_7 and no gem goes for nothing.
        if (!tower || !tower->GameObject().ActiveInHierarchy() || tower->m_eLevel >= Level_7) {
            Log::Warning("Screen_Shop: no tower to raise, no gems taken");
        } else {
            if (TheAudio::Instance_So) TheAudio::Instance_So->Sound_Propertier_LevelUp(1.0f);
            PayGems();
            tower->m_eLevel = static_cast<LEVEL>(tower->m_eLevel + 1);
            tower->SetLevelForPlayer();
            if (tower->m_eLevel == Level_7) TowerPanelView::TintLevelUp(*battle, true);
            TowerPanelView::ShowDamage(*battle, *tower);
        }
    } else {
        TheChoosingPlayer* card = theChoosingPlayer.Get();
        if (!card) {
            Log::Warning("Screen_Shop: the scene gives no card for the build mode, no gems taken");
        } else {
            if (TheAudio::Instance_So) TheAudio::Instance_So->Click(1.0f);
            // Gems go only for a tower that stands (the spot may have been built on meanwhile).
            if (card->Bu_ChooseThisPlayer()) PayGems();
        }
    }
    GameObject().SetActive(false);
}

void Screen_Shop::ButtonIAP() {
    if (TheAudio::Instance_So) TheAudio::Instance_So->Click(1.0f);
    if (m_bUpgrade) return;
    if (TheGameStatus* status = TheGameStatus::Instance)
        if (SceneObject* iap = status->m_objIAP.Get()) iap->SetActive(true);
}

void Screen_Shop::HidePopup(SceneObject* pPopup) {
    if (pPopup) pPopup->SetActive(false);
}
