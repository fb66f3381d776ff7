/*
 * Repaints two parts of the battle's tower panel; both functions reach their widget through the
 * battle controller and quietly do nothing when it is absent.
 */
#include "units/towers/TowerPanelView.h"

#include "battle/Main_Gameplay.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "units/towers/ThePlayer.h"

using namespace platform;

void TowerPanelView::TintLevelUp(Main_Gameplay& pBattle, bool pGrey) {
    SceneObject* panel = pBattle.m_objPopupProperties.Get();
    SceneObject* button = panel ? panel->FindChild("Button_LevelUp") : nullptr;
    Image* face = button ? button->GetComponent<Image>() : nullptr;
    if (face) face->SetColor(pGrey ? Color{0.5f, 0.5f, 0.5f, 1.0f} : Color{1.0f, 1.0f, 1.0f, 1.0f});
}

// At 125 damage the bar gets 125 / 500 = 0.25.
void TowerPanelView::ShowDamage(Main_Gameplay& pBattle, const ThePlayer& pTower) {
    if (Image* bar = pBattle.m_imaPropertieBarDam.Get())
        bar->SetFillAmount(static_cast<float>(pTower.m_iDamBullet) / FULL_DAMAGE);
}
