// The battle controller's tower menu and tower panel: opening the menu over a build spot, and the
// panel of a built tower with its level-up and sell buttons.
#include <string>

#include "audio/TheAudio.h"
#include "battle/Main_Gameplay.h"
#include "battle/ThePriceConfig.h"
#include "effects/ObjectPolling.h"
#include "effects/TheTimeLife.h"
#include "localisation/Localisation.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"
#include "units/towers/Screen_Shop.h"
#include "units/towers/ThePlayer.h"
#include "units/towers/TowerPanelView.h"

using namespace platform;

namespace {

constexpr int LEVEL_UP_COINS = ThePriceConfig::PRICE_COIN_TO_UP_EACH_LEVEL_EACH_OF_PLAYERS;

SceneObject* RangeMarker() {
    return ObjectPolling::Instance ? ObjectPolling::Instance->m_preProperties.Get() : nullptr;
}

// The caption of one of the panel's buttons: the text label among its children.
void SetButtonCaption(SceneObject* pPanel, const char* pButton, const std::string& pText) {
    SceneObject* button = pPanel ? pPanel->FindChild(pButton) : nullptr;
    Label* caption = button ? button->GetComponentInChildren<Label>(true) : nullptr;
    if (caption) caption->SetText(pText);
    else Log::Warning(std::string("Main_Gameplay: the tower panel has no captioned ") + pButton);
}

// The selected tower while it stands; a sold tower is switched off and stays selected.
ThePlayer* Standing(const Ref<ThePlayer>& pTower) {
    ThePlayer* t = pTower.Get();
    return t && t->GameObject().ActiveInHierarchy() ? t : nullptr;
}

} // namespace

void Main_Gameplay::Show() {
    if (SceneObject* menu = m_objGroupPlayer.Get()) {
        menu->SetActive(true);
        // A menu opened again over another spot gets its whole time again.
        if (TheTimeLife* timer = menu->GetComponent<TheTimeLife>()) timer->m_fTime = timer->m_fTimeLife;
    }
    if (SceneObject* circle = m_objCircle.Get()) {
        circle->SetActive(true);
        if (SceneObject* hit = lastHit_.Get()) circle->GetTransform().SetPosition(hit->GetTransform().Position());
    }
}

void Main_Gameplay::Choosing() {
    Show();
    m_bShowHanger = true;
}

void Main_Gameplay::InputCallProperties(SceneObject* pPlayer) {
    SceneObject* panel = m_objPopupProperties.Get();
    if (panel) panel->SetActive(true);
    SceneObject* marker = RangeMarker();
    if (marker) {
        marker->SetActive(false);
        marker->SetActive(true);
    }
    ThePlayer* tower = pPlayer ? pPlayer->GetComponent<ThePlayer>() : nullptr;
    if (!tower) {
        // Something tagged as a tower that is none: nothing to fill the panel with.
        Log::Warning("Main_Gameplay: the tapped tower has no ThePlayer, its panel stays empty");
        return;
    }

    SetButtonCaption(panel, "Button_LevelUp", std::to_string(LEVEL_UP_COINS) + " $");
    SetButtonCaption(panel, "Button_Sell", std::to_string(tower->m_iPriceToSellMe) + " $");

    if (marker) {
        SceneObject* circle = pPlayer->FindChild("Circle");
        if (marker->GetTransform().ChildCount() > 0 && circle) {
            const Vec3 range = circle->GetTransform().LossyScale();
            marker->GetTransform().GetChild(0)->SetLocalScale(range * 0.8f);
        }
        marker->GetTransform().SetPosition(pPlayer->GetTransform().Position());
    }

    TowerPanelView::TintLevelUp(*this, tower->m_eLevel == Level_7);
    const ThePlayer* selected = m_thePlayerChoosingProperties.Get();
    if (!selected) selected = tower;
    // The tower's name is a key of the string tables.
    if (Label* name = m_txtPropertieNamePlayer.Get())
        name->SetText(Localisation::GetString(selected->m_strNamePlayer, &selected->GameObject()));
    TowerPanelView::ShowDamage(*this, *selected);
}

void Main_Gameplay::PlayerProperities_LevelUp() {
    ThePlayer* tower = Standing(m_thePlayerChoosingProperties);
    if (!tower) return;
    if (tower->m_eLevel < Level_7) {
        if (m_iCurrentCoin < LEVEL_UP_COINS) {
            Screen_Shop::OpenForUpgrade(ThePriceConfig::PRICE_GEM_TO_UP_EACH_LEVEL_EACH_OF_PLAYERS);
        } else {
            if (TheAudio::Instance_So) TheAudio::Instance_So->Sound_Propertier_LevelUp(1.0f);
            tower->m_eLevel = static_cast<LEVEL>(tower->m_eLevel + 1);
            tower->SetLevelForPlayer();
            AddCoinAndShowOutText(-LEVEL_UP_COINS);
        }
        if (tower->m_eLevel == Level_7) TowerPanelView::TintLevelUp(*this, true);
    }
    TowerPanelView::ShowDamage(*this, *tower);
}

void Main_Gameplay::PlayerProperities_Sell() {
    // Only a standing tower sells: a second press must not pay twice or leave two spots.
    ThePlayer* tower = Standing(m_thePlayerChoosingProperties);
    if (!tower) return;
    const Vec3 at(tower->GetTransform().Position().XY());
    AddCoinAndShowOutText(tower->m_iPriceToSellMe);
    if (m_objPlayerPos) Instantiate(*m_objPlayerPos, at, 0.0f);
    else Log::Warning("Main_Gameplay: the scene gives no m_objPlayerPos, the sold spot is not re-created");
    tower->GameObject().SetActive(false);
    if (ObjectPolling* store = ObjectPolling::Instance) {
        if (SceneObject* smoke = store->m_preSmockingBuilding.Get()) {
            smoke->GetTransform().SetPosition(at);
            smoke->SetActive(true);
        }
    }
    if (SceneObject* marker = RangeMarker()) marker->SetActive(false);
    if (TheAudio::Instance_So) TheAudio::Instance_So->Sound_Propertier_Sell(1.0f);
    if (SceneObject* panel = m_objPopupProperties.Get()) panel->SetActive(false);
}
