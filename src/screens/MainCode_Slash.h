#pragma once
// The splash scene's component: the logo, and the hand-over to the menu. It has no timer of its
// own; the splash scene's logo sequence calls ChangeOtherScene when it has played.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Image.h"

class MainCode_Slash : public platform::Component {
public:
    platform::Ref<platform::Image> m_imLogoSlash;
    std::string m_stBundleIdentifier;

    void ChangeOtherScene();
};
