#pragma once
// No window and no sound: a fixed 1/60 s clock, input from a script, and a record of what would be
// drawn and heard, for tests and fast simulation.
#include <deque>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"

namespace platform {

struct AudioEvent {
    enum class Kind { Play, Stop, Mute, Unmute, Volume, OneShot } kind;
    VoiceId voice;
    std::string file;
    float volume;
    bool loop;
    bool muted;
};

class HeadlessBackend final : public Backend {
public:
    bool Open(const BackendConfig& config) override;
    void Close() override {}
    const char* Name() const override { return "headless"; }

    double FrameSeconds() override { return 1.0 / 60.0; }
    void PollInput(RawInput& input) override;
    void Render(const DrawList& list) override;
    bool SaveScreenshot(const std::string& pngPath) override;

    void PlayVoice(VoiceId voice, const std::string& file, float volume, bool loop, bool muted) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceMuted(VoiceId voice, bool muted) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void PlayOneShot(VoiceId voice, const std::string& file, float volume, bool muted) override;

    std::string PersistentFolderPath() override { return persistentFolder_; }
    std::vector<std::string> PreferredLanguages() override { return languages_; }
    void OpenUrl(const std::string& url) override { openedUrls_.push_back(url); }
    void SetKeepScreenOn(bool on) override { keepScreenOn_ = on; }
    void SetTargetFrameRate(int) override {}
    void SetSaveNowCallback(SaveNowCallback callback, void* user) override {
        saveNow_ = callback;
        saveUser_ = user;
    }

    // Test controls.
    void QueueInput(const RawInput& input) { script_.push_back(input); }
    // A press and, next frame, a release at a canvas pixel.
    void QueueTap(float x, float y);
    void SetPersistentFolder(std::string path) { persistentFolder_ = std::move(path); }
    void SetLanguages(std::vector<std::string> langs) { languages_ = std::move(langs); }
    void SimulateBackground();
    // Keeping a copy of every frame is for tests; simulations turn it off.
    void SetRecording(bool on) { recording_ = on; }

    // What the last Render call drew, with the texts copied.
    struct DrawnText {
        std::string text;
        DrawText draw;
    };
    const DrawList& LastFrame() const { return last_; }
    const std::vector<DrawnText>& LastTexts() const { return lastTexts_; }
    const std::vector<AudioEvent>& AudioEvents() const { return audio_; }
    void ClearAudioEvents() { audio_.clear(); }
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
    int FramesRendered() const { return framesRendered_; }

private:
    std::deque<RawInput> script_;
    bool held_ = false;
    float lastX_ = 0, lastY_ = 0;
    DrawList last_;
    std::vector<DrawnText> lastTexts_;
    std::vector<AudioEvent> audio_;
    std::vector<std::string> openedUrls_;
    std::string persistentFolder_;
    std::vector<std::string> languages_{"en"};
    bool keepScreenOn_ = false;
    int framesRendered_ = 0;
    bool recording_ = true;
    SaveNowCallback saveNow_ = nullptr;
    void* saveUser_ = nullptr;
};

} // namespace platform
