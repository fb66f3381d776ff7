#include "skills/SkillShop.h"

#include <string>

#include "localisation/Localisation.h"
#include "platform/core/Log.h"
#include "skills/TheSkillManager.h"
#include "wallet/TheBarTop.h"
#include "wallet/TheCoinAndGem.h"

using platform::Log;

void SkillShop::OnEnable() {
    if (platform::Button* buy = btnBuySkill.Get()) {
        platform::Ref<SkillShop> self(this);
        // The choice is read at the press, so a change in the list after opening counts.
        buy->AddListener([self] {
            if (self) self->BuySkill(self->selectedSkill, PRICE_GEMS);
        });
    } else {
        Log::Warning("SkillShop on " + GameObject().Name() + ": the scene gives no btnBuySkill");
    }
    if (platform::Label* back = backText.Get()) back->SetText(Localisation::GetString("Back", &GameObject()));
}

void SkillShop::OnDisable() {
    if (platform::Button* buy = btnBuySkill.Get()) buy->RemoveAllListeners();
}

void SkillShop::OnSkillDropdownChanged(int pIndex) {
    // The list has exactly the four skills; anything else is a miswired list, not a fifth skill.
    if (pIndex < 0 || pIndex > static_cast<int>(SkillType::SkillA)) {
        Log::Warning("SkillShop: no skill at drop-down entry " + std::to_string(pIndex) + "; the choice stays " +
                     SkillTypeName(selectedSkill));
        return;
    }
    selectedSkill = static_cast<SkillType>(pIndex);
    Log::Info(std::string("selectedSkill: ") + SkillTypeName(selectedSkill));
}

void SkillShop::HidePopup(platform::SceneObject* pPopup) {
    if (pPopup) pPopup->SetActive(false);
}

void SkillShop::BuySkill(SkillType pSkill, int pCost) {
    TheCoinAndGem* wallet = TheCoinAndGem::Instance;
    if (!wallet) {
        // Nowhere to take the gems from or put the uses: selling anyway would lose the purchase.
        Log::Warning("SkillShop: no player store in this scene; nothing bought");
        return;
    }
    // Take no gems for a skill the shop does not sell, and give none away for a price below zero.
    if (SkillTypeName(pSkill)[0] == '\0' || pCost < 0) {
        Log::Warning("SkillShop: no purchase of skill " + std::to_string(static_cast<int>(pSkill)) + " for " +
                     std::to_string(pCost) + " gems");
        return;
    }
    const int gems = wallet->GetGemUser();
    if (gems < pCost) {
        Log::Info("Not enough gems");
        return;
    }
    wallet->SaveGemUser(gems - pCost);
    switch (pSkill) {
    case SkillType::Freeze: wallet->Save_Skill_Freeze(wallet->Get_Skill_Freeze() + USES_PER_PURCHASE); break;
    case SkillType::Defense: wallet->Save_Skill_Defense(wallet->Get_Skill_Defense() + USES_PER_PURCHASE); break;
    case SkillType::Explosion:
        wallet->Save_Skill_Explosion(wallet->Get_Skill_Explosion() + USES_PER_PURCHASE);
        break;
    case SkillType::SkillA: wallet->Save_Skill_A(wallet->Get_Skill_A() + USES_PER_PURCHASE); break;
    }
    UpdateGemBalance();
    wallet->Init();
    if (TheSkillManager* bar = TheSkillManager::Instance) bar->SetTextOfSkill();
    // The screen's own gem counter would go on showing the old balance otherwise.
    if (TheBarTop* top = TheBarTop::Instance) {
        top->ShowGem();
        top->TurnOnAnimationText(pCost, false);
    }
    GameObject().SetActive(false);
}

void SkillShop::UpdateGemBalance() {
    if (platform::Label* balance = txtGemBalance.Get()) {
        TheCoinAndGem* wallet = TheCoinAndGem::Instance;
        balance->SetText(std::to_string(wallet ? wallet->GetGemUser() : 0));
    }
}
