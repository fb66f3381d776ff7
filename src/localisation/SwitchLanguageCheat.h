#pragma once
// A developer's language button: steps through the shipped string tables, loading each in turn
// and showing its name. Present only in debug builds and in runs started with --cheats.
//
// Labels that prepare themselves for right to left follow at once; every other label keeps its
// old translation until its scene is loaded again.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"

class SwitchLanguageCheat final : public platform::Component {
public:
    // ---- given by the scene ----
    platform::Ref<platform::Button> swithLanguageButton;
    platform::Ref<platform::RichLabel> currentLanguage;

    // The shipped tables that name a language, in the order the resources are listed.
    std::vector<std::string> _languages;
    int _currentIndex = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void SwithLanguageCheat();

private:
    platform::ListenerId listener_ = 0;
};
