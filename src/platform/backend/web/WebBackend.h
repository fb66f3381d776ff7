#pragma once
// The browser backend, on the page's own APIs (no SDL): a 2D canvas filling the window with the
// reference screen letterboxed into it, the shipped SVG pictures drawn by the browser, text laid
// out, shaped and ordered by the canvas itself, Web Audio for sound, pointer events (mouse, pen
// or one finger) as the pointer, Escape and the browser's back as the back key, and the save
// folder in IndexedDB. The JavaScript half lives in siegeline_web.js beside this file.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/sdl/SpriteGeometry.h"

namespace platform {

struct Letterbox;

class WebBackend final : public Backend {
public:
    WebBackend();
    ~WebBackend() override;

    bool Open(const BackendConfig& config) override;
    void Close() override;
    const char* Name() const override { return "web"; }

    double FrameSeconds() override;
    void PollInput(RawInput& input) override;

    void Render(const DrawList& list) override;
    bool SaveScreenshot(const std::string& pngPath) override;

    void PlayVoice(VoiceId voice, const std::string& file, float volume, bool loop, bool muted) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceMuted(VoiceId voice, bool muted) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void PlayOneShot(VoiceId voice, const std::string& file, float volume, bool muted) override;

    std::string PersistentFolderPath() override;
    std::vector<std::string> PreferredLanguages() override;
    void OpenUrl(const std::string& url) override;
    void SetKeepScreenOn(bool on) override;
    void SetTargetFrameRate(int fps) override { targetFps_ = fps > 0 ? fps : 0; }
    void SetSaveNowCallback(SaveNowCallback callback, void* user) override {
        saveCallback_ = callback;
        saveUser_ = user;
    }
    void RunFrames(FrameStep step, void* user) override;

    // The page is going out of sight (tab switched, phone locked, app left): the next frame runs
    // now, with the focus lost, so the battle pauses and every store is written before the
    // browser stops calling us; then the save folder goes to IndexedDB.
    void PageHidden();
    void PageShown();

private:
    static void AnimationFrame(void* self);
    void DrawSprite(const platform::DrawSprite& s, const Letterbox& box);
    // The file the browser should play for a shipped clip: Ogg Vorbis is not decoded by every
    // phone's browser, so the web build packs an MP3 beside each .ogg and plays that.
    std::string PlayableClip(const std::string& file);

    bool open_ = false;
    bool sound_ = true;
    int targetFps_ = 0;
    double lastStepMs_ = 0;   // when the last frame ran, for pacing the animation frames
    double lastCallMs_ = 0;   // when the browser last called for a frame
    double callGapMs_ = 0;    // the display's frame time, smoothed
    double lastFrameMs_ = 0;  // for FrameSeconds
    bool pointerHeld_ = false;
    float pointerX_ = 0, pointerY_ = 0;
    bool hiddenPending_ = false, shownPending_ = false;
    FrameStep step_ = nullptr;
    void* stepUser_ = nullptr;
    bool stepping_ = false;
    SaveNowCallback saveCallback_ = nullptr;
    void* saveUser_ = nullptr;
    std::vector<PictureId> requested_;  // pictures handed to the page to decode, by id
    std::unordered_map<std::string, std::string> clipFiles_;
    std::vector<SpriteVertex> triangles_;
    std::vector<float> clip_;
};

} // namespace platform
