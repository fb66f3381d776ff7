#pragma once
// The top bar's settings and quit popups, laid out on the bar's popup canvas; both come back hidden.
#include "platform/core/SceneObject.h"

class Screen_Setting;
class Screen_Quit;

Screen_Setting* AddSettingsPopup(platform::SceneObject* pCanvas);
Screen_Quit* AddQuitPopup(platform::SceneObject* pCanvas);
