/*
 * Plays the part of window and speakers from memory. PollInput takes one queued frame per call, so
 * input must be queued before the poll that should see it, while Render and the audio calls store
 * what they were given for a test to read back. Audio events pile up until ClearAudioEvents,
 * whereas a recorded frame replaces the one before.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/core/Log.h"

namespace platform {

bool HeadlessBackend::Open(const BackendConfig&) { return true; }

void HeadlessBackend::PollInput(RawInput& input) {
    input = RawInput{};
    if (!script_.empty()) {
        input = script_.front();
        script_.pop_front();
        lastX_ = input.pointerX;
        lastY_ = input.pointerY;
        // The release is tested last, so it wins in a frame that has both.
        if (input.pointerDown) held_ = true;
        if (input.pointerUp) held_ = false;
    } else {
        // With the script used up, the pointer rests where the last scripted frame left it, and a
        // press without a release stays held.
        input.pointerX = lastX_;
        input.pointerY = lastY_;
    }
    // Replaces whatever pointerHeld the queued frame carried.
    input.pointerHeld = held_;
    if (input.focusLost && saveNow_) saveNow_(saveUser_);
}

// Takes two polls: the first reports the pointer as held, the second as released.
void HeadlessBackend::QueueTap(float x, float y) {
    RawInput down;
    down.pointerDown = true;
    down.pointerX = x;
    down.pointerY = y;
    RawInput up;
    up.pointerUp = true;
    up.pointerX = x;
    up.pointerY = y;
    script_.push_back(down);
    script_.push_back(up);
}

void HeadlessBackend::SimulateBackground() {
    RawInput in;
    in.focusLost = true;
    // This is the position of the last poll, so a tap that is still queued does not count yet.
    in.pointerX = lastX_;
    in.pointerY = lastY_;
    script_.push_back(in);
}

void HeadlessBackend::Render(const DrawList& list) {
    // Counted before the recording test, so simulations that keep no frames still get a total.
    ++framesRendered_;
    if (!recording_) return;
    last_ = list;
    lastTexts_.clear();
    for (const DrawText& t : list.texts) {
        lastTexts_.push_back({t.text ? *t.text : std::string(), t});
        lastTexts_.back().draw.text = nullptr; // the label may be gone by the time a test looks
    }
}

bool HeadlessBackend::SaveScreenshot(const std::string& pngPath) {
    Log::Warning("screenshots need the desktop backend; not written: " + pngPath);
    return false;
}

void HeadlessBackend::PlayVoice(VoiceId voice, const std::string& file, float volume, bool loop, bool muted) {
    if (!recording_) return;
    audio_.push_back({AudioEvent::Kind::Play, voice, file, volume, loop, muted});
}
void HeadlessBackend::StopVoice(VoiceId voice) { audio_.push_back({AudioEvent::Kind::Stop, voice, {}, 0, false, false}); }
void HeadlessBackend::SetVoiceMuted(VoiceId voice, bool muted) {
    audio_.push_back({muted ? AudioEvent::Kind::Mute : AudioEvent::Kind::Unmute, voice, {}, 0, false, muted});
}
void HeadlessBackend::SetVoiceVolume(VoiceId voice, float volume) {
    audio_.push_back({AudioEvent::Kind::Volume, voice, {}, volume, false, false});
}
void HeadlessBackend::PlayOneShot(VoiceId voice, const std::string& file, float volume, bool muted) {
    if (!recording_) return;
    audio_.push_back({AudioEvent::Kind::OneShot, voice, file, volume, false, muted});
}

} // namespace platform
