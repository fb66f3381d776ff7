#pragma once
// Sound through SDL_mixer. Each engine voice owns one channel for its main sound (music is just a
// looping voice) and the channels its one-shots landed on, so muting the voice silences both.
// With no device, sound switched off or SDL's dummy driver, every call is accepted and nothing is
// heard; that is said once in the log, never as an error.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/Backend.h"

struct Mix_Chunk;

namespace platform {

class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // `wanted` false: sound was switched off (--nosound). Never fails; Active() tells what happened.
    void Open(bool wanted);
    void Close();
    // Silences and forgets every sound but leaves the device open for the ending process to take
    // down: closing it waits for two of its buffers to drain, a twentieth of a second of silence.
    void LeaveToExit();
    bool DeviceLeftOpen() const { return deviceLeftOpen_; }
    bool Active() const { return open_; }

    void PlayVoice(VoiceId voice, const std::string& file, float volume, bool loop, bool muted);
    void StopVoice(VoiceId voice);
    void SetVoiceMuted(VoiceId voice, bool muted);
    // The main sound's volume; a one-shot keeps the volume it was started with.
    void SetVoiceVolume(VoiceId voice, float volume);
    void PlayOneShot(VoiceId voice, const std::string& file, float volume, bool muted);

    // Mixer channels: this many at first, more when every one is busy.
    static constexpr int kChannels = 32;
    static constexpr int kMaxChannels = 256;

    // For tests: channels playing for this voice (main sound and one-shots).
    int PlayingChannels(VoiceId voice) const;
    int ChannelVolume(int channel) const;
    size_t DecodedClips() const { return chunks_.size(); }

private:
    struct Voice {
        int mainChannel = -1;
        float volume = 1;
        bool muted = false;
        std::vector<int> oneShots;
    };

    Mix_Chunk* Load(const std::string& file);
    // Frees the decoded clips of kLongClipBytes or more that no channel is playing.
    void DropIdleLongClips();
    // Sound effects are a few kilobytes decoded and come back every few seconds; music is megabytes.
    static constexpr uint32_t kLongClipBytes = 1u << 20;
    int FreeChannel();
    bool Owns(VoiceId voice, int channel) const;
    void Start(VoiceId voice, int channel, Mix_Chunk* chunk, float volume, bool muted, int loops);

    bool open_ = false;
    bool subsystem_ = false;
    bool deviceLeftOpen_ = false;
    int channels_ = 0;
    std::unordered_map<std::string, Mix_Chunk*> chunks_; // nullptr: failed, already logged
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<VoiceId> channelOwner_;
    std::vector<float> channelVolume_;
};

} // namespace platform
