#pragma once
// The battle's translator: writes the labels of the battle's panels (shop, victory, defeat, pause,
// tutorial) from fixed keys when the battle starts, while most of those panels are still hidden.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Label.h"

class GamePlayLocalisation final : public platform::Component {
public:
    // ---- given by the scene (an empty one is skipped) ----
    platform::Ref<platform::Label> DoYouWanted;
    platform::Ref<platform::Label> noSkill;
    platform::Ref<platform::Label> backButtonText2;
    platform::Ref<platform::Label> noMoney;
    platform::Ref<platform::Label> buyQuestion;
    platform::Ref<platform::Label> closeButtonText;
    platform::Ref<platform::Label> pauseText;
    platform::Ref<platform::Label> victoryText;
    platform::Ref<platform::Label> restartText;
    platform::Ref<platform::Label> restart2Text;
    platform::Ref<platform::Label> menuText;
    platform::Ref<platform::Label> menu2Text;
    platform::Ref<platform::Label> continueText;
    platform::Ref<platform::Label> rewardText;
    platform::Ref<platform::Label> gameOverText;
    platform::Ref<platform::Label> giveHeartsText;
    platform::Ref<platform::Label> reviveText;
    platform::Ref<platform::Label> levelSelectionText;
    platform::Ref<platform::Label> skipButtonText;
    platform::Ref<platform::Label> nextButtonText;
    platform::Ref<platform::Label> backButtonText;
    platform::Ref<platform::Label> titleTutorialtext;

    void Start() override;
    void TranslateMenu();
    // For a debugging button in the scene.
    void DebugBtn();

    // "You'll get 50 hearts !" in the current language, the number taken from the bought revive
    // itself so the offer can never promise what the revive does not give.
    static std::string GiveHeartsLine();
};
