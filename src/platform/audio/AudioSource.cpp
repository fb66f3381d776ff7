/*
 * Keeps the play state of a source and passes changes on to the backend, if there is one, under
 * the source's voice number. IsPlaying asks no backend: it works from the clip's length and the
 * real-time clock.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/backend/Backend.h"
#include "platform/core/GameTime.h"

namespace platform {

void AudioSource::SetVolume(float v) {
    volume_ = v < 0 ? 0 : v > 1 ? 1 : v;
    if (Backend* b = AudioOutput::Get()) b->SetVoiceVolume(Voice(), volume_);
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    if (Backend* b = AudioOutput::Get()) b->SetVoiceMuted(Voice(), mute_);
}

void AudioSource::Play() {
    if (!clip_ || !IsActiveAndEnabled()) return;
    playing_ = true;
    startedAt_ = GameTime::RealTime();
    if (Backend* b = AudioOutput::Get()) b->PlayVoice(Voice(), clip_->File(), volume_, loop_, mute_);
}

void AudioSource::Stop() {
    // playing_ stays true after a clip has run out, so a late Stop still reaches the backend,
    // while a second Stop does not.
    bool was = playing_;
    playing_ = false;
    if (was)
        if (Backend* b = AudioOutput::Get()) b->StopVoice(Voice());
}

bool AudioSource::IsPlaying() const {
    if (!playing_ || !clip_) return false;
    if (loop_) return true;
    // A 2 second clip started at 10.0 counts as playing until just before 12.0.
    return GameTime::RealTime() - startedAt_ < clip_->Seconds();
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
    if (!clip || !IsActiveAndEnabled()) return;
    // A source volume of 0.5 and a scale of 0.5 give 0.25. playing_ is left alone, so one-shots do
    // not show in IsPlaying.
    if (Backend* b = AudioOutput::Get()) b->PlayOneShot(Voice(), clip->File(), volume_ * volumeScale, mute_);
}

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

// A source switched off falls silent, as a player would expect of an object that left the screen.
void AudioSource::OnDisable() { Stop(); }

} // namespace platform
