#pragma once
// The music and sound switches that the pause panel and the settings panel both show: each is a
// button, white while its channel plays and grey while it is muted, with an on/off caption. The
// switch state is the mute flag of the music or sound player itself; every refresh writes it to the
// player store, so the stored flags always follow what the player hears.
#include "platform/core/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

struct AudioSwitches {
    platform::Ref<platform::Button> m_buMusic;
    platform::Ref<platform::Button> m_buSound;
    platform::Ref<platform::Label> m_txtMusic;
    platform::Ref<platform::Label> m_txtSound;

    // Colours and captions from the players' mute flags, stored through the player store. With no
    // player in the scene the stored flag is shown and left as it is.
    void SetAudio(bool pLogSound) const;
    // A press: click, flip that player's mute flag, refresh. The click of the sound switch is heard
    // before the sound goes off.
    void ToggleMusic(bool pLogSound) const;
    void ToggleSound(bool pLogSound) const;
};
