/*
 * Ties a scene button to a gem cheat while the component is enabled. A press goes through the
 * wallet if there is one, otherwise straight to the key-value store.
 */
#include "localisation/Cheats.h"

#include "platform/core/AppContext.h"
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "wallet/TheBarTop.h"
#include "wallet/TheCoinAndGem.h"

using platform::Log;

void Cheats::OnEnable() {
    platform::Button* button = giveMoneyButton.Get();
    if (!button) {
        Log::Warning("Cheats on " + GameObject().Name() + ": the scene gives no giveMoneyButton");
        return;
    }
    // The listener holds a checked reference, so a press after this component is gone does
    // nothing.
    platform::Ref<Cheats> self(this);
    button->AddListener([self] {
        if (self) self->GiveMoney();
    });
}

void Cheats::OnDisable() {
    // Clears every listener on the button, including those added elsewhere.
    if (platform::Button* button = giveMoneyButton.Get()) button->RemoveAllListeners();
}

void Cheats::GiveMoney() {
    if (TheCoinAndGem* wallet = TheCoinAndGem::Instance) {
        // The balance is set, not added to: two presses still leave 500.
        wallet->SaveGemUser(CHEAT_GEMS);
    } else if (platform::KeyValueStore* prefs = platform::AppContext::Prefs()) {
        prefs->SetInt(TheCoinAndGem::KEY_GEM_USER, CHEAT_GEMS);
        prefs->Save();
    } else {
        Log::Warning("Cheats: no key-value store; no gems given");
        return;
    }
    Log::Info("Cheats: the gem balance is now " + std::to_string(CHEAT_GEMS));
    // The counter reads the store, so it can show the new balance at once.
    if (TheBarTop* bar = TheBarTop::Instance) bar->ShowGem();
}
