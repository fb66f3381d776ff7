/*
 * Plays the sounds of voices on SDL_mixer channels and keeps the decoded chunks by file name.
 * PlayVoice and PlayOneShot get a chunk from Load and a channel from FreeChannel, and Start sets
 * the volume, plays, and records the voice as the channel's owner. A sound can end by itself and
 * its channel pass to another voice, so later changes to a channel ask Owns first. When no device
 * is open, voices still record their settings but nothing is loaded or played.
 */
#include "platform/backend/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Maps 0 to 1 onto the mixer's 0 to 128, so 0.5 gives 64. NaN is caught before the clamp, which
// would let it through to the rounding.
int ToMixVolume(float v, bool muted) {
    if (muted || !std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

SdlAudio::~SdlAudio() { Close(); }

// A failure is logged and leaves open_ false, which the other methods take as running silently; a
// later call may try again.
void SdlAudio::Open(bool wanted) {
    if (open_) return;
    if (!wanted) {
        Log::Info("audio: sound is off; running silently");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no audio device (") + SDL_GetError() + "); running silently");
        return;
    }
    // Records that the audio subsystem was started here, so Close gives it back exactly once.
    subsystem_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    std::string driverName = driver ? driver : "none";
    Mix_Init(MIX_INIT_OGG); // a missing decoder shows when a file fails to load
    int rate = 44100;
    if (Mix_OpenAudio(rate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        rate = 22050;
        if (Mix_OpenAudio(rate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            Log::Warning(std::string("audio: cannot open the audio device (") + Mix_GetError() + "); running silently");
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystem_ = false;
            return;
        }
    }
    open_ = true;
    channels_ = Mix_AllocateChannels(kChannels);
    // Sized by what the mixer granted, not by what was asked for, since both arrays are indexed by
    // channel number.
    channelOwner_.assign(static_cast<size_t>(channels_), 0);
    channelVolume_.assign(static_cast<size_t>(channels_), 0);
    // The device counts as open with these drivers too, so voices and channels go through the same
    // steps as with real sound.
    if (driverName == "dummy" || driverName == "disk")
        Log::Info("audio: driver \"" + driverName + "\" plays nothing; running silently");
    else
        Log::Info("audio: " + std::to_string(rate) + " Hz stereo on \"" + driverName + "\", " +
                  std::to_string(channels_) + " channels");
}

// Frees the chunks but leaves the device open. With open_ and subsystem_ cleared, a later Close,
// including the one from the destructor, makes no SDL or mixer call.
void SdlAudio::LeaveToExit() {
    if (!open_) return;
    // Nothing is heard from here on, and the mixer is left with nothing of ours to read.
    Mix_HaltChannel(-1);
    // A file that failed to load has a null entry.
    for (auto& [file, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    chunks_.clear();
    voices_.clear();
    channelOwner_.clear();
    channelVolume_.clear();
    open_ = false;
    subsystem_ = false;
    deviceLeftOpen_ = true;
}

// Channels stop first, then the chunks are freed while the mixer is still open, then the device
// closes. The flags are cleared, so a second call does nothing more.
void SdlAudio::Close() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [file, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
    }
    chunks_.clear();
    voices_.clear();
    channelOwner_.clear();
    channelVolume_.clear();
    open_ = false;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

void SdlAudio::DropIdleLongClips() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        Mix_Chunk* chunk = it->second;
        bool playing = false;
        // A channel still names its last chunk after the sound has ended, so Mix_GetChunk alone
        // would keep finished clips alive; Mix_Playing must agree.
        for (int c = 0; chunk && c < channels_ && !playing; ++c) playing = Mix_Playing(c) && Mix_GetChunk(c) == chunk;
        if (chunk && chunk->alen >= kLongClipBytes && !playing) {
            Mix_FreeChunk(chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

// A failure is stored as null, so the file is not tried or logged again. The chunk stays owned by
// the cache, and a long one that is not yet playing may be freed by the next Load, so it has to be
// started before then.
Mix_Chunk* SdlAudio::Load(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    // A music track decoded is megabytes: the one that ended goes before the next is decoded, so a
    // battle that moves through its soundtrack holds one at a time, not all of them.
    DropIdleLongClips();
    Mix_Chunk* chunk = nullptr;
    if (file.empty()) {
        Log::Warning("audio: a sound with no file was played");
    } else {
        // Mix_LoadWAV_RW reads OGG as well as WAV.
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        // The 1 makes the mixer close the RWops, whether or not the load succeeds.
        chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) Log::Warning("audio: cannot load " + file + ": " + Mix_GetError());
#if defined(__GLIBC__)
        // Decoding went through growing buffers in many pieces; what they left in the heap goes
        // back to the system rather than staying with the process for the rest of its life.
        if (chunk && chunk->alen >= kLongClipBytes) malloc_trim(0);
#endif
    }
    chunks_.emplace(file, chunk);
    return chunk;
}

// The owner entry is not cleared when a sound ends, so the channel must also be playing. A channel
// of -1, meaning none, gives false.
bool SdlAudio::Owns(VoiceId voice, int channel) const {
    return channel >= 0 && channel < channels_ && channelOwner_[static_cast<size_t>(channel)] == voice &&
           Mix_Playing(channel);
}

int SdlAudio::FreeChannel() {
    for (int c = 0; c < channels_; ++c)
        if (!Mix_Playing(c)) return c;
    if (channels_ >= kMaxChannels) return -1;
    // Doubles the channels up to kMaxChannels. The new ones come after the old, so the old count
    // is the index of the first free one.
    int grown = Mix_AllocateChannels(std::min(kMaxChannels, channels_ * 2));
    if (grown <= channels_) return -1;
    int first = channels_;
    channels_ = grown;
    // Both arrays must grow with channels_, because Owns and Start index them by channel.
    channelOwner_.resize(static_cast<size_t>(channels_), 0);
    channelVolume_.resize(static_cast<size_t>(channels_), 0);
    return first;
}

void SdlAudio::Start(VoiceId voice, int channel, Mix_Chunk* chunk, float volume, bool muted, int loops) {
    // A channel keeps the volume of its last sound; set it before anything is heard.
    Mix_Volume(channel, ToMixVolume(volume, muted));
    if (Mix_PlayChannel(channel, chunk, loops) < 0) {
        Log::Warning(std::string("audio: cannot play: ") + Mix_GetError());
        return;
    }
    // Recorded only after a successful start. If it failed, the channel is not playing and Owns is
    // false, which is how the callers notice.
    channelOwner_[static_cast<size_t>(channel)] = voice;
    // The volume is stored as asked for, not as muted, so that unmuting can bring it back.
    channelVolume_[static_cast<size_t>(channel)] = volume;
}

void SdlAudio::PlayVoice(VoiceId voice, const std::string& file, float volume, bool loop, bool muted) {
    Voice& v = voices_[voice];
    v.volume = volume;
    v.muted = muted;
    if (!open_) return;
    // Stopping the voice's old sound before loading lets Load drop it if it was a long clip, and
    // frees its channel for the new sound.
    if (Owns(voice, v.mainChannel)) Mix_HaltChannel(v.mainChannel);
    v.mainChannel = -1;
    Mix_Chunk* chunk = Load(file);
    if (!chunk) return;
    int channel = FreeChannel();
    if (channel < 0) {
        Log::Debug("audio: every channel is busy; a sound was dropped");
        return;
    }
    // A loop count of -1 repeats without end, and 0 plays once.
    Start(voice, channel, chunk, volume, muted, loop ? -1 : 0);
    if (Owns(voice, channel)) v.mainChannel = channel;
}

// Stops the main sound and the one-shots that are still this voice's, then forgets its settings;
// the decoded chunks stay cached.
void SdlAudio::StopVoice(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (open_) {
        if (Owns(voice, it->second.mainChannel)) Mix_HaltChannel(it->second.mainChannel);
        for (int c : it->second.oneShots)
            if (Owns(voice, c)) Mix_HaltChannel(c);
    }
    voices_.erase(it);
}

void SdlAudio::SetVoiceMuted(VoiceId voice, bool muted) {
    Voice& v = voices_[voice];
    v.muted = muted;
    if (!open_) return;
    if (Owns(voice, v.mainChannel)) Mix_Volume(v.mainChannel, ToMixVolume(v.volume, muted));
    // Each one-shot returns to the volume it was started with, which may differ from the voice's
    // own.
    for (int c : v.oneShots)
        if (Owns(voice, c)) Mix_Volume(c, ToMixVolume(channelVolume_[static_cast<size_t>(c)], muted));
}

// Changes the main sound only; one-shots keep their starting volume. On a muted voice the new
// value is stored but the channel stays at 0 until it is unmuted.
void SdlAudio::SetVoiceVolume(VoiceId voice, float volume) {
    Voice& v = voices_[voice];
    v.volume = volume;
    if (!open_) return;
    if (Owns(voice, v.mainChannel)) {
        channelVolume_[static_cast<size_t>(v.mainChannel)] = volume;
        Mix_Volume(v.mainChannel, ToMixVolume(volume, v.muted));
    }
}

// Plays beside the main sound instead of replacing it, and leaves v.volume alone because that
// belongs to the main sound.
void SdlAudio::PlayOneShot(VoiceId voice, const std::string& file, float volume, bool muted) {
    Voice& v = voices_[voice];
    v.muted = muted;
    if (!open_) return;
    // Forget one-shots that ended (their channels may be someone else's by now).
    v.oneShots.erase(std::remove_if(v.oneShots.begin(), v.oneShots.end(), [&](int c) { return !Owns(voice, c); }),
                     v.oneShots.end());
    Mix_Chunk* chunk = Load(file);
    if (!chunk) return;
    int channel = FreeChannel();
    if (channel < 0) {
        Log::Debug("audio: every channel is busy; a sound was dropped");
        return;
    }
    Start(voice, channel, chunk, volume, muted, 0);
    if (Owns(voice, channel)) v.oneShots.push_back(channel);
}

// Counts the main sound and the one-shots alike, straight from the channel owners.
int SdlAudio::PlayingChannels(VoiceId voice) const {
    if (!open_) return 0;
    int n = 0;
    for (int c = 0; c < channels_; ++c)
        if (Owns(voice, c)) ++n;
    return n;
}

int SdlAudio::ChannelVolume(int channel) const {
    // A volume of -1 asks the mixer for the present value without changing it; the answer is on
    // its 0 to 128 scale.
    return open_ && channel >= 0 && channel < channels_ ? Mix_Volume(channel, -1) : 0;
}

} // namespace platform
