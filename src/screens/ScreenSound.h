#pragma once
// Every button of the menus and popups clicks at full volume before it acts. A scene without the
// sound player (a panel under test) stays silent rather than failing.
#include "audio/TheAudio.h"

inline void ScreenClick() {
    if (TheAudio* sound = TheAudio::Instance_So) sound->Click(1.0f);
}
