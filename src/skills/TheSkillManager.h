#pragma once
// The battle's bar of four skills: freeze, home defence, the coin multiplier and the tower
// level-up. Each press spends one stored use and starts a recharge shown as a dark overlay that
// drains over the button. The enemies read the two factors the bar owns: the movement factor
// while a freeze lasts and the coin factor while the multiplier lasts.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/render/PictureId.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

class TheSkillManager : public platform::Component {
public:
    // The bar of the current battle, set when it first runs.
    static inline TheSkillManager* Instance = nullptr;

    // ---- given by the scene ----
    platform::Ref<platform::Button> m_buSkill_Freeze;
    platform::Ref<platform::Button> m_buSkill_HomeDefense;
    platform::Ref<platform::Button> m_buSkill_Exploision;
    platform::Ref<platform::Button> m_buSkill_A;
    // The scene gives the two templates; the first run replaces them by the objects made from them.
    const platform::Template* m_preSkillHomeDefense = nullptr;
    const platform::Template* m_preSkillLevelUp = nullptr;
    platform::Ref<platform::SceneObject> m_objSkillHomeDefense;
    platform::Ref<platform::SceneObject> m_objSkillLevelUp;
    platform::Ref<platform::SceneObject> m_objScreenSkillIce;
    platform::Ref<platform::SceneObject> m_objSkillExplosion; // kept for the scene; the bar never uses it
    platform::Ref<platform::Image> m_imageBlackFreeze;
    platform::Ref<platform::Image> m_imageBlackSkillA;
    platform::Ref<platform::Image> m_imageBlackDefense;
    platform::Ref<platform::Image> m_imageBlackExplosion;
    platform::Ref<platform::Image> m_imageTextCoin;
    std::vector<platform::PictureId> m_arrSpriteTextCoin; // 0: normal factor, 1: multiplier

    // Enemy movement factor: 1 normally, 0.3 while a freeze lasts. The scene gives 1.
    float m_fHeSo_Freeze = 1;
    // Coin factor on every kill: 1 normally, HESO_COIN while the multiplier lasts.
    int m_iHesoCoin = 1;

    // Full recharge times; the scene gives them (10 s each by default).
    float m_fSetTimeReset_Freeze = 10;
    float m_fSetTimeReset_SkillA = 10;
    float m_fSetTimeReset_Defense = 10;
    float m_fSetTimeReset_Explosion = 10; // only divides the multiplier overlay's fill

    // Recharge time left: every battle opens with these, so the skills come ready one by one.
    float m_fTimeReset_Freeze = 10;
    float m_fTimeReset_SkillA = 12;
    float m_fTimeReset_Defense = 14;
    float m_fTimeReset_Explosion = 16;

    // ---- engine steps ----
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- operations ----
    void SetTextOfSkill();
    void ListenButton();
    void SetButton(platform::Button* pButton);
    void SkillFreeze();
    void SkillHomeDefense();
    void SkillLevelUp();
    platform::Routine IE_SkillExplosion();
    platform::Routine IE_ResetFreeze(float pTime);
    void CallScreenIAP();

private:
    // Counts multiplier uses: a use becomes ready 0.1 s before the previous one ends, and that
    // earlier run must not end the newer one's factor.
    int multiplierRun_ = 0;

    // Shows a recharge's overlay in full and has the bar count it down from the next frame step.
    void Darken(const platform::Ref<platform::Image>& pOverlay);
    // Puts picture pIndex of m_arrSpriteTextCoin on the coin-factor badge.
    void SetBadge(int pIndex);
};
