/*
 * Paints the two switches from the players' mute flags and flips those flags on a press. A toggle
 * finds its player by tag and changes the mute of its AudioSource; SetAudio then reads the state
 * back through the TheAudio instances, repaints button and caption, and saves it. The store
 * therefore follows the players here, and is read for display only when a player is absent.
 */
#include "screens/AudioSwitches.h"

#include <string>

#include "audio/TheAudio.h"
#include "localisation/Localisation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Color.h"
#include "platform/ui/Image.h"
#include "screens/ScreenSound.h"
#include "wallet/TheCoinAndGem.h"

using namespace platform;

namespace {

const Color kOn{1, 1, 1, 1};
const Color kOff{0.5f, 0.5f, 0.5f, 1};

// The main source of the player with this tag, found as the pause panel finds it: by tag.
AudioSource* PlayerSource(const char* pTag) {
    SceneObject* player = Engine::Get().FindWithTag(pTag);
    return player ? player->GetComponent<AudioSource>() : nullptr;
}

// Button and label are handled apart, so a panel that has just one of them still gets that one
// refreshed.
void Show(const Ref<Button>& pButton, const Ref<Label>& pLabel, bool pOn, const char* pOnKey, const char* pOffKey) {
    if (Button* b = pButton.Get())
        if (Image* face = b->GameObject().GetComponent<Image>()) face->SetColor(pOn ? kOn : kOff);
    if (Label* l = pLabel.Get()) l->SetText(Localisation::GetString(pOn ? pOnKey : pOffKey));
}

} // namespace

void AudioSwitches::SetAudio(bool pLogSound) const {
    TheCoinAndGem* store = TheCoinAndGem::Instance;
    const TheAudio* music = TheAudio::Instance_Mu;
    const TheAudio* sound = TheAudio::Instance_So;

    // Without a player any nonzero stored flag counts as on; with neither player nor store the
    // switch shows off.
    const bool musicOn = music ? !music->isMute() : (store && store->GetStatusMusic() != 0);
    Show(m_buMusic, m_txtMusic, musicOn, "Music on", "Music off");
    if (music && store) store->SaveStatusMusic(musicOn ? 1 : 0);

    const bool soundOn = sound ? !sound->isMute() : (store && store->GetStatusSound() != 0);
    Show(m_buSound, m_txtSound, soundOn, "Sound on", "Sound off");
    if (sound && store) {
        store->SaveStatusSound(soundOn ? 1 : 0);
        if (soundOn && pLogSound) Log::Info("TheCoinAndGem.Instance.GetStatusSound() " + std::to_string(store->GetStatusSound()));
    }
}

// The new mute value is the opposite of what Instance_Mu reports. With no instance the channel
// counts as audible, so the press mutes the source.
void AudioSwitches::ToggleMusic(bool pLogSound) const {
    ScreenClick();
    if (AudioSource* source = PlayerSource("isMusic"))
        source->SetMute(!(TheAudio::Instance_Mu && TheAudio::Instance_Mu->isMute()));
    else
        Log::Warning("AudioSwitches: no music player to switch");
    SetAudio(pLogSound);
}

void AudioSwitches::ToggleSound(bool pLogSound) const {
    ScreenClick();
    if (AudioSource* source = PlayerSource("isSound"))
        source->SetMute(!(TheAudio::Instance_So && TheAudio::Instance_So->isMute()));
    else
        Log::Warning("AudioSwitches: no sound player to switch");
    SetAudio(pLogSound);
}
