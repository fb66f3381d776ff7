/*
 * Looks up four translation keys and puts the results on the scene's labels, at Start and again
 * whenever TranslateUI is called.
 */
#include "localisation/WorldSelectionLocalisation.h"

#include "localisation/Localisation.h"
#include "localisation/TranslateKey.h"

namespace {
// An empty reference is passed over before the lookup, so the remaining labels are still written.
void Write(const platform::Ref<platform::Label>& pLabel, const char* pKey) {
    if (platform::Label* label = pLabel.Get()) label->SetText(Localisation::GetString(pKey, &label->GameObject()));
}
} // namespace

void WorldSelectionLocalisation::Start() { TranslateUI(); }

void WorldSelectionLocalisation::TranslateUI() {
    Write(easyText, TranslateKey::Easy);
    Write(normalText, TranslateKey::Normal);
    Write(hardText, TranslateKey::Hard);
    Write(dailyRewardText, TranslateKey::DailyReward);
}
