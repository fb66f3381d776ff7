#pragma once
// World selection's translator: the difficulty captions and the daily gift's title, written when
// the scene starts (the gift popup is still hidden then). The settings title and its two buttons
// are left to the labels' own translators.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Label.h"

class WorldSelectionLocalisation final : public platform::Component {
public:
    // ---- given by the scene (an empty one is skipped) ----
    platform::Ref<platform::Label> easyText;
    platform::Ref<platform::Label> normalText;
    platform::Ref<platform::Label> hardText;
    platform::Ref<platform::Label> dailyRewardText;
    platform::Ref<platform::Label> titleSettingText;
    platform::Ref<platform::Label> restoreButtonText;
    platform::Ref<platform::Label> closeButtonText;

    void Start() override;
    void TranslateUI();
};
