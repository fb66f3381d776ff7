#pragma once
// The daily gift popup: its title, three gift boxes and the message that names the gift. World
// selection shows it once per UTC day; it closes by itself after the gift.
namespace platform {
class SceneObject;
class RichLabel;
}
class Screen_DailyGift;

struct DailyGiftPopup {
    platform::SceneObject* root = nullptr; // hidden; Main_WorldSelection's m_objScreenGiftDaily
    Screen_DailyGift* screen = nullptr;
    // Authored with its key "Daily Reward": world selection's translator writes it
    // (WorldSelectionLocalisation::dailyRewardText).
    platform::RichLabel* title = nullptr;
};

// On a canvas of its own just under the top bar, so the counter counts the gift in over the shade.
DailyGiftPopup AddDailyGiftPopup();
