#pragma once
// The one seam between the engine and the machine. The engine runs the same on every backend;
// game code never sees one.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"

namespace platform {

struct BackendConfig {
    bool fullscreen = false;
    int windowWidth = 1280, windowHeight = 720;
    bool sound = true;
    std::string title = "Siegeline";
};

// Raw input of one frame, in canvas pixels of the reference screen (already letterboxed back).
struct RawInput {
    bool pointerDown = false;     // went down this frame
    bool pointerUp = false;       // went up this frame
    bool pointerHeld = false;     // is down now
    float pointerX = 0, pointerY = 0;
    bool backKeyDown = false;     // Escape or the phone back key went down this frame
    bool quitRequested = false;   // window closed
    bool focusLost = false;       // focus lost, minimised or sent to the background this frame
    bool focusGained = false;
};

using VoiceId = uint32_t;

class Backend {
public:
    virtual ~Backend() = default;

    virtual bool Open(const BackendConfig& config) = 0;
    virtual void Close() = 0;
    // Close, when the process ends right after: what the system takes down with the process anyway
    // may be left to it, so quitting does not wait for it. Everything of the game's is done by then.
    virtual void CloseForExit() { Close(); }
    virtual const char* Name() const = 0;

    // Real seconds since the previous call (headless: a fixed 1/60).
    virtual double FrameSeconds() = 0;
    virtual void PollInput(RawInput& input) = 0;

    virtual void Render(const DrawList& list) = 0;
    virtual bool SaveScreenshot(const std::string& pngPath) = 0;

    // Audio: each engine audio source is a voice; one-shots belong to a voice so muting the
    // voice silences them too. Files are resolved paths; the backend loads and caches them.
    virtual void PlayVoice(VoiceId voice, const std::string& file, float volume, bool loop, bool muted) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    virtual void SetVoiceMuted(VoiceId voice, bool muted) = 0;
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
    virtual void PlayOneShot(VoiceId voice, const std::string& file, float volume, bool muted) = 0;

    // The application's data folder ("" when the backend has none; the app then picks one).
    virtual std::string PersistentFolderPath() = 0;
    // The user's preferred languages, most preferred first, as "en", "ar", "pt_BR", ...
    virtual std::vector<std::string> PreferredLanguages() = 0;
    virtual void OpenUrl(const std::string& url) = 0;
    // A short notice the player must see before the app stops (the window's own message box);
    // backends without a window have nothing to show it in.
    virtual void ShowMessage(const std::string& title, const std::string& text) {
        (void)title;
        (void)text;
    }
    virtual void SetKeepScreenOn(bool on) = 0;
    virtual void SetTargetFrameRate(int fps) = 0;
    // Called when the app must save now (going to the background); the backend may invoke it from
    // its own event filter, so it must be cheap and reentrant-safe.
    using SaveNowCallback = void (*)(void* user);
    virtual void SetSaveNowCallback(SaveNowCallback callback, void* user) = 0;

    // Calls `step` once a frame until it returns false. A desktop simply loops; a browser hands
    // control back to the page and calls `step` from its animation frames, so there this call
    // never returns and what the caller keeps on its stack must stay valid for the whole run.
    using FrameStep = bool (*)(void* user);
    virtual void RunFrames(FrameStep step, void* user) {
        while (step(user)) {
        }
    }
};

} // namespace platform
