/*
 * Turns presses on four skill buttons into effects, each paid for with a use from the player
 * store. A press goes through SetButton to its skill, which checks the time left and the store,
 * opens the purchase panel when no use remains, and otherwise spends and saves one, refreshes the
 * counts and darkens the overlay. Update then drains the overlays and lets the bar go idle once
 * none is left. Freeze and coin multiplier end by waiting routines; the other two only switch on
 * an object made in Start, so Start must have run first.
 */
#include "skills/TheSkillManager.h"

#include <algorithm>
#include <string>

#include "audio/TheAudio.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheGameConfig.h"
#include "battle/TheGameStatus.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/ui/RichLabel.h"
#include "wallet/TheCoinAndGem.h"

using platform::Ref;
using platform::SceneObject;

namespace {

const platform::StaticState::Registration reset([] { TheSkillManager::Instance = nullptr; });

// Seconds left below which a skill may be used again; it is above zero, so a press is accepted
// just before the overlay is empty.
constexpr float READY_BELOW = 0.1f;

bool Shown(const Ref<SceneObject>& pObj) { return pObj && pObj->ActiveInHierarchy(); }

void SetFill(const Ref<platform::Image>& pImage, float pAmount) {
    if (pImage) pImage->SetFillAmount(pAmount);
}

// Counts one recharge down while its overlay still shows; true while it still does. A full time
// of 0 or less would divide by zero; it then reads as "dark until run down".
bool Recharge(const Ref<platform::Image>& pOverlay, float& pTimeLeft, float pFullTime, float pDelta) {
    // One look through the handle: this runs four times a frame while any skill recharges.
    platform::Image* overlay = pOverlay.Get();
    // The overlay doubles as the running flag: when it is absent or already empty, the time left
    // is not touched, so a recharge only counts after its overlay has been filled.
    if (!overlay || overlay->FillAmount() <= 0) return false;
    pTimeLeft -= pDelta;
    // The time left may exceed the full time, as at the opening: 12 of 10 seconds gives 1.2,
    // clamped to 1, so the overlay stays fully dark for 2 seconds before it drains. The last step
    // can go below zero and is clamped to 0.
    float fill = pFullTime > 0 ? pTimeLeft / pFullTime : (pTimeLeft > 0 ? 1.0f : 0.0f);
    overlay->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
    return overlay->FillAmount() > 0;
}

void SetCount(const Ref<platform::Button>& pButton, int pCount) {
    if (!pButton) return;
    auto* label = pButton->GameObject().GetComponentInChildren<platform::RichLabel>();
    if (label) label->SetText(pCount != 0 ? std::to_string(pCount) : "+");
}

// The player store is part of every scene; without it no skill can be paid for.
TheCoinAndGem* Store() {
    if (!TheCoinAndGem::Instance) platform::Log::Error("TheSkillManager: the scene has no player store");
    return TheCoinAndGem::Instance;
}

TheAudio* Sound() { return TheAudio::Instance_So; }

} // namespace

void TheSkillManager::Start() {
    Instance = this;
    m_iHesoCoin = 1;
    SetTextOfSkill();
    ListenButton();

    if (m_preSkillHomeDefense) {
        SceneObject* home = platform::Engine::Get().FindWithTag("isHome");
        platform::Vec3 at = home ? home->GetTransform().Position() : platform::Vec3();
        if (!home) platform::Log::Error("TheSkillManager: no object tagged isHome for the home defence");
        m_objSkillHomeDefense = platform::Instantiate(*m_preSkillHomeDefense, at, 0.0f);
    } else {
        platform::Log::Error("TheSkillManager: the scene gave no home-defence template");
    }
    if (m_preSkillLevelUp) {
        m_objSkillLevelUp = platform::Instantiate(*m_preSkillLevelUp);
    } else {
        platform::Log::Error("TheSkillManager: the scene gave no level-up template");
    }
}

void TheSkillManager::OnDestroy() {
    // A newer bar may already have put itself here; only the bar that still owns the pointer
    // clears it.
    if (Instance == this) Instance = nullptr;
}

void TheSkillManager::Update() {
    const float dt = platform::GameTime::DeltaTime();
    bool charging = Recharge(m_imageBlackFreeze, m_fTimeReset_Freeze, m_fSetTimeReset_Freeze, dt);
    // The compound assignment calls Recharge every time; a short-circuiting || would skip the
    // remaining overlays as soon as one was still charging.
    charging |= Recharge(m_imageBlackSkillA, m_fTimeReset_SkillA, m_fSetTimeReset_SkillA, dt);
    charging |= Recharge(m_imageBlackDefense, m_fTimeReset_Defense, m_fSetTimeReset_Defense, dt);
    charging |= Recharge(m_imageBlackExplosion, m_fTimeReset_Explosion, m_fSetTimeReset_Explosion, dt);
    // Every overlay has run down: nothing to count until a skill is used (Darken wakes the bar).
    if (!charging) SetUpdateIdle(true);
}

void TheSkillManager::Darken(const Ref<platform::Image>& pOverlay) {
    SetFill(pOverlay, 1);
    SetUpdateIdle(false);
}

void TheSkillManager::SetTextOfSkill() {
    platform::Log::Info("fff");
    TheCoinAndGem* store = Store();
    if (!store) return;
    if (store->SKILL_DEFENSE != 0) {
        platform::Log::Info("Text 22");
    } else {
        platform::Log::Info("Text sosos");
    }
    SetCount(m_buSkill_HomeDefense, store->SKILL_DEFENSE);
    SetCount(m_buSkill_Freeze, store->SKILL_FREEZE);
    SetCount(m_buSkill_Exploision, store->SKILL_EXPLOSION);
    SetCount(m_buSkill_A, store->SKILL_A);
}

void TheSkillManager::ListenButton() {
    // The listeners hold handles, not raw pointers, and test both on a press, so a press that
    // arrives after the bar or the button is gone does nothing.
    Ref<TheSkillManager> self(this);
    for (const Ref<platform::Button>* b : {&m_buSkill_Freeze, &m_buSkill_HomeDefense, &m_buSkill_Exploision, &m_buSkill_A}) {
        if (!*b) {
            platform::Log::Error("TheSkillManager: the scene gave a skill button too few");
            continue;
        }
        Ref<platform::Button> button = *b;
        button->AddListener([self, button] {
            if (self && button) self->SetButton(button.Get());
        });
    }
}

void TheSkillManager::SetButton(platform::Button* pButton) {
    if (!pButton) return;
    if (m_buSkill_HomeDefense == pButton) {
        SkillHomeDefense();
    } else if (m_buSkill_Exploision == pButton) {
        StartRoutine(IE_SkillExplosion());
    } else if (m_buSkill_Freeze == pButton) {
        SkillFreeze();
    } else if (m_buSkill_A == pButton) {
        SkillLevelUp();
    }
}

void TheSkillManager::SkillFreeze() {
    // Refused while the ice screen is still up, even if the recharge has run out, so with that
    // screen present a second freeze cannot overlap the first and be ended early by its routine.
    if (Shown(m_objScreenSkillIce) || !(m_fTimeReset_Freeze < READY_BELOW)) return;
    TheCoinAndGem* store = Store();
    if (!store) return;
    if (store->SKILL_FREEZE <= 0) {
        CallScreenIAP();
        return;
    }
    m_fHeSo_Freeze = 0.3f;
    StartRoutine(IE_ResetFreeze(TheGameConfig::SKILL_TIME_FREZZE));
    if (m_objScreenSkillIce) m_objScreenSkillIce->SetActive(true);
    // The store must be reduced before SetTextOfSkill, which reads the counts back from it.
    store->SKILL_FREEZE -= 1;
    store->Save_Skill_Freeze(store->SKILL_FREEZE);
    SetTextOfSkill();
    Darken(m_imageBlackFreeze);
    m_fTimeReset_Freeze = m_fSetTimeReset_Freeze;
    if (TheAudio* s = Sound()) s->Sound_SkillFrezze(1);
}

platform::Routine TheSkillManager::IE_ResetFreeze(float pTime) {
    co_await platform::Wait(pTime);
    if (m_objScreenSkillIce) m_objScreenSkillIce->SetActive(false);
    m_fHeSo_Freeze = 1;
}

void TheSkillManager::SkillHomeDefense() {
    // Nothing in this class hides the home-defence object again, so a new use waits until it has
    // been switched off elsewhere as well as for the recharge.
    if (!(m_fTimeReset_Defense < READY_BELOW) || Shown(m_objSkillHomeDefense)) return;
    TheCoinAndGem* store = Store();
    if (!store) return;
    if (store->SKILL_DEFENSE <= 0) {
        CallScreenIAP();
        return;
    }
    Darken(m_imageBlackDefense);
    m_fTimeReset_Defense = m_fSetTimeReset_Defense;
    if (m_objSkillHomeDefense) m_objSkillHomeDefense->SetActive(true);
    store->SKILL_DEFENSE -= 1;
    store->Save_Skill_Defense(store->SKILL_DEFENSE);
    SetTextOfSkill();
    if (TheAudio* s = Sound()) s->Sound_SkillDefense(1);
}

platform::Routine TheSkillManager::IE_SkillExplosion() {
    if (!(m_fTimeReset_Explosion < READY_BELOW)) co_return;
    TheCoinAndGem* store = Store();
    if (!store) co_return;
    if (store->SKILL_EXPLOSION <= 0) {
        CallScreenIAP();
        co_return;
    }
    if (TheAudio* s = Sound()) s->Sound_SkillExplosion(1);
    SetBadge(1);
    Darken(m_imageBlackExplosion);
    // The time left is the multiplier's own duration, so recharge and effect run out together.
    // With a duration of 15 and a full time of 10, for example, the overlay would stay dark for 5
    // seconds and then drain over 10.
    m_fTimeReset_Explosion = TheGameConfig::SKILL_TIME_SUPPER_COIN;
    store->SKILL_EXPLOSION -= 1;
    store->Save_Skill_Explosion(store->SKILL_EXPLOSION);
    SetTextOfSkill();
    m_iHesoCoin = TheGameConfig::HESO_COIN;
    // Each use remembers its own number. If use 1 is still waiting when use 2 starts, use 1 wakes
    // with 1 against 2 and leaves the factor and the badge to use 2.
    const int run = ++multiplierRun_;
    co_await platform::Wait(TheGameConfig::SKILL_TIME_SUPPER_COIN);
    if (run != multiplierRun_) co_return; // a newer use is still running
    m_iHesoCoin = 1;
    SetBadge(0);
}

void TheSkillManager::SkillLevelUp() {
    platform::Log::Info("SKILL UP");
    if (!(m_fTimeReset_SkillA < READY_BELOW)) return;
    TheCoinAndGem* store = Store();
    if (!store) return;
    if (store->SKILL_A <= 0) {
        CallScreenIAP();
        return;
    }
    Darken(m_imageBlackSkillA);
    m_fTimeReset_SkillA = m_fSetTimeReset_SkillA;
    if (m_objSkillLevelUp) m_objSkillLevelUp->SetActive(true);
    store->SKILL_A -= 1;
    store->Save_Skill_A(store->SKILL_A);
    SetTextOfSkill();
    if (TheAudio* s = Sound()) s->Sound_SkillLevelUp(1);
    if (Main_Gameplay* g = Main_Gameplay::Instance) {
        if (g->m_objPopupProperties) g->m_objPopupProperties->SetActive(false);
        if (g->m_objCircle) g->m_objCircle->SetActive(false);
    }
}

void TheSkillManager::CallScreenIAP() {
    // Only opens the panel; the press that led here spends nothing and must be repeated after a
    // purchase.
    if (TheGameStatus::Instance && TheGameStatus::Instance->m_objIAP) {
        TheGameStatus::Instance->m_objIAP->SetActive(true);
    } else {
        platform::Log::Error("TheSkillManager: the scene has no purchase panel");
    }
}

void TheSkillManager::SetBadge(int pIndex) {
    if (!m_imageTextCoin) return;
    if (pIndex < 0 || pIndex >= static_cast<int>(m_arrSpriteTextCoin.size())) {
        platform::Log::Error("TheSkillManager: the scene gave no badge picture " + std::to_string(pIndex));
        return;
    }
    m_imageTextCoin->SetSprite(m_arrSpriteTextCoin[static_cast<size_t>(pIndex)]);
}
