#pragma once
// A small panel that sells skill uses for gems: pick a skill in the drop-down list, press buy, and
// if the stored balance covers it, 5 gems become 2 more uses of that skill. The panel then brings
// the wallet's in-memory copy and the skill bar's labels up to date and closes itself.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "skills/SkillType.h"

class SkillShop : public platform::Component {
public:
    // Every skill costs the same.
    static constexpr int PRICE_GEMS = 5;
    static constexpr int USES_PER_PURCHASE = 2;

    // ---- given by the scene ----
    platform::Ref<platform::Label> txtGemBalance; // RichLabel in the scene
    platform::Ref<platform::Label> backText;      // RichLabel in the scene
    platform::Ref<platform::Button> btnBuySkill;

    // Survives hiding and showing the panel.
    SkillType selectedSkill = SkillType::Freeze;

    // The buy button is wired only while the panel is shown, so a hidden panel cannot buy.
    void OnEnable() override;
    void OnDisable() override;

    // Wired by the scene to the drop-down list; pIndex is the chosen entry, 0 to 3.
    void OnSkillDropdownChanged(int pIndex);
    // Wired by the scene to the back button.
    void HidePopup(platform::SceneObject* pPopup);
    void BuySkill(SkillType pSkill, int pCost);
    void UpdateGemBalance();
};
