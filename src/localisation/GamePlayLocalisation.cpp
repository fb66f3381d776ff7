/*
 * Fills the battle scene's fixed texts in the current language. Start runs TranslateMenu once,
 * which looks up each key and writes the result to its label. Calling TranslateMenu again is
 * harmless, as each text is simply overwritten.
 */
#include "localisation/GamePlayLocalisation.h"

#include <string>

#include "battle/TheGameConfig.h"
#include "localisation/Localisation.h"
#include "localisation/TranslateKey.h"
#include "platform/core/Log.h"

namespace {
void Write(const platform::Ref<platform::Label>& pLabel, const std::string& pText) {
    // A label the scene does not supply is skipped silently, so a scene may carry only some of
    // them.
    if (platform::Label* label = pLabel.Get()) label->SetText(pText);
}
std::string T(const char* pKey) { return Localisation::GetString(pKey); }
} // namespace

void GamePlayLocalisation::Start() { TranslateMenu(); }

// Joins two translated pieces around the number, so the order of text, number and text is the same
// in every language. The number comes from the game config and follows any change there.
std::string GamePlayLocalisation::GiveHeartsLine() {
    return T(TranslateKey::Youllget) + " " + std::to_string(TheGameConfig::NUM_LIFE_WHEN_BUY_LIFE) + " " +
           T(TranslateKey::Hearts);
}

void GamePlayLocalisation::TranslateMenu() {
    // Shares its key with buyQuestion below, so both labels show the same sentence.
    Write(DoYouWanted, T(TranslateKey::DoYouWantToBuyIt));
    Write(noSkill, T(TranslateKey::NotEnoughtSkill));
    Write(backButtonText2, T(TranslateKey::Back));
    Write(noMoney, T(TranslateKey::NotEnoughtCoin));
    Write(buyQuestion, T(TranslateKey::DoYouWantToBuyIt));
    Write(closeButtonText, T(TranslateKey::Close));
    Write(pauseText, T(TranslateKey::Pause));
    Write(victoryText, T(TranslateKey::Victory));
    Write(restartText, T(TranslateKey::Restart));
    Write(restart2Text, T(TranslateKey::Restart));
    Write(menuText, T(TranslateKey::Menu));
    Write(menu2Text, T(TranslateKey::Menu));
    Write(continueText, T(TranslateKey::Continue));
    Write(rewardText, T(TranslateKey::Reward));
    Write(gameOverText, T(TranslateKey::GameOver));
    Write(giveHeartsText, GiveHeartsLine());
    Write(reviveText, T(TranslateKey::ReviveNow));
    Write(levelSelectionText, T(TranslateKey::LevelSelection));
    Write(skipButtonText, T(TranslateKey::Skip));
    Write(nextButtonText, T(TranslateKey::Next));
    Write(backButtonText, T(TranslateKey::Back));
    Write(titleTutorialtext, T(TranslateKey::HowToGetOurSoldiers));
}

// Only logs the press; no game state changes.
void GamePlayLocalisation::DebugBtn() { platform::Log::Info("Button press "); }
