#pragma once
// A sound player on an object: one main clip (music, an engine loop) and one-shots over it. Muting
// the source silences its one-shots as well, which is how the game's sound switches work.
#include "platform/core/Component.h"

namespace platform {

class AudioClip;

class AudioSource final : public Component {
public:
    const AudioClip* Clip() const { return clip_; }
    void SetClip(const AudioClip* clip) { clip_ = clip; }
    float Volume() const { return volume_; }
    void SetVolume(float v);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

    void Play();
    void Stop();
    // A looping clip plays until stopped; another one until its length has passed in real time.
    bool IsPlaying() const;
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

private:
    uint32_t Voice() const { return HandleSlot(); }
    const AudioClip* clip_ = nullptr;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;
    bool playing_ = false;
    double startedAt_ = 0;
};

} // namespace platform
