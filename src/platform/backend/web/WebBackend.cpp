#include "platform/backend/web/WebBackend.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/backend/sdl/Letterbox.h"
#include "platform/backend/web/WebBackendFactory.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/render/PictureId.h"
#include "platform/storage/AtomicFile.h"

// The page's half, in siegeline_web.js.
extern "C" {
int siegeline_open(int sound);
void siegeline_canvas_size(float* out);
int siegeline_peek_event(float* out);
void siegeline_pop_event();
void siegeline_begin_frame(float r, float g, float b, float x, float y, float w, float h);
void siegeline_end_frame();
void siegeline_picture_load(uint32_t id, const char* file);
void siegeline_draw_rect(float a, float b, float c, float d, float e, float f, float x, float y, float w, float h,
                         float r, float g, float bl, float alpha, const float* clip, int clipPoints);
void siegeline_draw_picture(uint32_t id, float a, float b, float c, float d, float e, float f, float dx, float dy,
                            float dw, float dh, float u0, float v0, float u1, float v1, float rasterW, float rasterH,
                            float r, float g, float bl, float alpha, const float* clip, int clipPoints);
void siegeline_draw_text(uint32_t keyHi, uint32_t keyLo, uint32_t revision, const char* text, float px, float r,
                         float g, float b, float alpha, float x, float y, float w, float h, float rotationDeg,
                         float scale, int align, int valign, int flags);
void siegeline_audio_play(uint32_t voice, const char* file, float volume, int loop, int muted);
void siegeline_audio_stop(uint32_t voice);
void siegeline_audio_mute(uint32_t voice, int muted);
void siegeline_audio_volume(uint32_t voice, float volume);
void siegeline_audio_one_shot(uint32_t voice, const char* file, float volume, int muted);
void siegeline_sync_saves();
char* siegeline_languages();
void siegeline_open_url(const char* url);
void siegeline_keep_awake(int on);
void siegeline_frame_done(double stepMs);
}

namespace platform {

namespace {

// Where the save folder is mounted (IndexedDB, through Emscripten's IDBFS); the page mounts it
// and reads it back before the game starts.
constexpr const char* kSaveFolder = "/save";

// Event kinds from the page's queue.
enum Event { kNone = 0, kDown = 1, kMove = 2, kUp = 3, kBack = 4, kCancel = 5 };

WebBackend* activeBackend = nullptr;

void SavedFile(const std::string& path) {
    if (path.rfind(kSaveFolder, 0) == 0) siegeline_sync_saves();
}

} // namespace

std::unique_ptr<Backend> MakeWebBackend() { return std::make_unique<WebBackend>(); }

WebBackend::WebBackend() = default;

WebBackend::~WebBackend() { Close(); }

bool WebBackend::Open(const BackendConfig& config) {
    if (!siegeline_open(config.sound ? 1 : 0)) {
        Log::Error("web: the page has no canvas to draw on");
        return false;
    }
    sound_ = config.sound;
    open_ = true;
    activeBackend = this;
    SetSavedFileListener(&SavedFile);
    float size[4] = {};
    siegeline_canvas_size(size);
    Log::Info("web: canvas " + std::to_string(static_cast<int>(size[2])) + "x" + std::to_string(static_cast<int>(size[3])) +
              " CSS pixels, " + std::to_string(static_cast<int>(size[0])) + "x" +
              std::to_string(static_cast<int>(size[1])) + " device pixels" + (sound_ ? "" : ", no sound"));
    return true;
}

void WebBackend::Close() {
    if (!open_) return;
    SetSavedFileListener(nullptr);
    siegeline_sync_saves();
    if (activeBackend == this) activeBackend = nullptr;
    open_ = false;
}

double WebBackend::FrameSeconds() {
    double now = emscripten_get_now();
    if (lastFrameMs_ == 0) {
        lastFrameMs_ = now;
        return 1.0 / 60.0;
    }
    double dt = (now - lastFrameMs_) / 1000.0;
    lastFrameMs_ = now;
    // A page out of sight gets no animation frames; coming back must not be one giant step
    // that carries every enemy to the home at once.
    return std::clamp(dt, 0.0, 0.25);
}

void WebBackend::PollInput(RawInput& input) {
    input = RawInput{};
    input.pointerX = pointerX_;
    input.pointerY = pointerY_;
    if (hiddenPending_) input.focusLost = true;
    if (shownPending_) input.focusGained = true;
    hiddenPending_ = shownPending_ = false;

    float size[4] = {};
    siegeline_canvas_size(size);
    Letterbox box = Letterbox::Fit(size[2], size[3]);
    float at[2] = {};
    for (;;) {
        int kind = siegeline_peek_event(at);
        if (kind == kNone) break;
        // One press or release per frame: a quick tap still shows the game a frame with the
        // pointer down, the way the desktop and the tests see it.
        if ((kind == kUp || kind == kCancel) && input.pointerDown) break;
        if (kind == kDown && (input.pointerUp || input.pointerDown)) break;
        siegeline_pop_event();
        if (kind == kBack) {
            input.backKeyDown = true;
            continue;
        }
        input.pointerX = box.ToCanvasX(at[0]);
        input.pointerY = box.ToCanvasY(at[1]);
        if (kind == kDown) {
            input.pointerDown = true;
            pointerHeld_ = true;
        } else if (kind == kUp || kind == kCancel) {
            // A cancelled touch (the browser took the gesture) ends the press where it was.
            if (pointerHeld_) input.pointerUp = true;
            pointerHeld_ = false;
        }
    }
    input.pointerHeld = pointerHeld_;
    pointerX_ = input.pointerX;
    pointerY_ = input.pointerY;
}

void WebBackend::Render(const DrawList& list) {
    if (!open_) return;
    float size[4] = {};
    siegeline_canvas_size(size);
    Letterbox box = Letterbox::Fit(size[0], size[1]);
    siegeline_begin_frame(list.clearColor.r, list.clearColor.g, list.clearColor.b, box.offsetX, box.offsetY,
                          kReferenceWidth * box.scale, kReferenceHeight * box.scale);
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.kind == DrawCommand::Kind::Sprite) {
            if (cmd.index < list.sprites.size()) DrawSprite(list.sprites[cmd.index], box);
            continue;
        }
        if (cmd.index >= list.texts.size()) continue;
        const DrawText& t = list.texts[cmd.index];
        if (!t.text || t.text->empty() || !(t.color.a > 0)) continue;
        int flags = (t.wrap ? 1 : 0) | (t.rightToLeft ? 2 : 0) | (t.keepDigitsAsWritten ? 4 : 0) |
                    (t.richText ? 8 : 0) | (t.outline ? 16 : 0);
        siegeline_draw_text(static_cast<uint32_t>(t.key >> 32), static_cast<uint32_t>(t.key), t.revision,
                            t.text->c_str(), t.size * box.scale, t.color.r, t.color.g, t.color.b, t.color.a,
                            box.ToOuterX(t.x), box.ToOuterY(t.y), t.width * box.scale, t.height * box.scale,
                            t.rotationDeg, box.scale, static_cast<int>(t.align), static_cast<int>(t.valign), flags);
    }
    siegeline_end_frame();
}

void WebBackend::DrawSprite(const platform::DrawSprite& in, const Letterbox& box) {
    platform::DrawSprite s = in;
    // A negative size mirrors, as a negative scale would.
    if (s.width < 0) { s.width = -s.width; s.flipX = !s.flipX; }
    if (s.height < 0) { s.height = -s.height; s.flipY = !s.flipY; }
    if (!(s.width > 0 && s.height > 0) || !(s.color.a > 0)) return;
    if (s.fill != FillMethod::None && !(s.fillAmount > 0)) return;
    float reach = (s.width + s.height) * (1.0f + std::fabs(s.pivotX - 0.5f) + std::fabs(s.pivotY - 0.5f));
    if (s.x + reach < 0 || s.x - reach > kReferenceWidth || s.y + reach < 0 || s.y - reach > kReferenceHeight) return;

    if (s.picture != kNoPicture) {
        if (s.picture >= requested_.size()) requested_.resize(s.picture + 1, kNoPicture);
        if (requested_[s.picture] == kNoPicture) {
            requested_[s.picture] = s.picture;
            const PictureEntry& entry = PictureRegistry::Get(s.picture);
            // A missing picture was logged when it was interned; it draws nothing.
            if (!entry.file.empty()) siegeline_picture_load(s.picture, entry.file.c_str());
        }
    }

    // Local space: canvas pixels about the pivot; turned counter-clockwise on the y-down screen,
    // then scaled and placed by the letterbox.
    const float angle = s.rotationDeg * kDeg2Rad;
    const float cosA = std::cos(angle), sinA = std::sin(angle);
    float a = cosA * box.scale, b = -sinA * box.scale, c = sinA * box.scale, d = cosA * box.scale;
    float e = box.ToOuterX(s.x), f = box.ToOuterY(s.y);

    const bool radial = s.fill == FillMethod::Radial360 && s.fillAmount < 1;
    SpriteCrop crop;
    const float* clip = nullptr;
    int clipPoints = 0;
    if (radial) {
        // The whole picture, seen through the fan of the part that is filled.
        BuildSpriteTriangles(s, triangles_);
        if (triangles_.empty()) return;
        clip_.resize(triangles_.size() * 2);
        for (size_t i = 0; i < triangles_.size(); ++i) {
            clip_[2 * i] = box.ToOuterX(triangles_[i].x);
            clip_[2 * i + 1] = box.ToOuterY(triangles_[i].y);
        }
        clip = clip_.data();
        clipPoints = static_cast<int>(triangles_.size());
        crop.visible = true;
        crop.u0 = crop.v0 = crop.x0 = crop.y0 = 0;
        crop.u1 = crop.v1 = crop.x1 = crop.y1 = 1;
    } else {
        crop = CropForFill(s);
        if (!crop.visible) return;
    }
    float left = -s.pivotX * s.width, top = -s.pivotY * s.height;
    float dx = left + crop.x0 * s.width, dy = top + crop.y0 * s.height;
    float dw = (crop.x1 - crop.x0) * s.width, dh = (crop.y1 - crop.y0) * s.height;
    // A flip mirrors the visible part about its own middle: fold it into the matrix.
    if (s.flipX || s.flipY) {
        float cx = dx + dw * 0.5f, cy = dy + dh * 0.5f;
        float sx = s.flipX ? -1.0f : 1.0f, sy = s.flipY ? -1.0f : 1.0f;
        // M * T(cx, cy) * S(sx, sy) * T(-cx, -cy)
        float ne = a * (cx - sx * cx) + c * (cy - sy * cy) + e;
        float nf = b * (cx - sx * cx) + d * (cy - sy * cy) + f;
        a *= sx;
        b *= sx;
        c *= sy;
        d *= sy;
        e = ne;
        f = nf;
    }
    if (s.picture == kNoPicture) {
        siegeline_draw_rect(a, b, c, d, e, f, dx, dy, dw, dh, s.color.r, s.color.g, s.color.b, s.color.a, clip,
                            clipPoints);
        return;
    }
    siegeline_draw_picture(s.picture, a, b, c, d, e, f, dx, dy, dw, dh, crop.u0, crop.v0, crop.u1, crop.v1,
                           s.width * box.scale, s.height * box.scale, s.color.r, s.color.g, s.color.b, s.color.a,
                           clip, clipPoints);
}

bool WebBackend::SaveScreenshot(const std::string& pngPath) {
    Log::Warning("web: no screenshot to " + pngPath + ": the browser takes screenshots of the page itself");
    return false;
}

std::string WebBackend::PlayableClip(const std::string& file) {
    auto found = clipFiles_.find(file);
    if (found != clipFiles_.end()) return found->second;
    std::string playable = file;
    if (file.size() > 4 && file.ends_with(".ogg")) {
        std::string mp3 = file.substr(0, file.size() - 4) + ".mp3";
        std::error_code ec;
        if (std::filesystem::is_regular_file(mp3, ec)) playable = mp3;
        else Log::Warning("web: no MP3 beside " + file + "; browsers without Ogg Vorbis will stay silent");
    }
    clipFiles_.emplace(file, playable);
    return playable;
}

void WebBackend::PlayVoice(VoiceId voice, const std::string& file, float volume, bool loop, bool muted) {
    if (sound_) siegeline_audio_play(voice, PlayableClip(file).c_str(), volume, loop ? 1 : 0, muted ? 1 : 0);
}
void WebBackend::StopVoice(VoiceId voice) {
    if (sound_) siegeline_audio_stop(voice);
}
void WebBackend::SetVoiceMuted(VoiceId voice, bool muted) {
    if (sound_) siegeline_audio_mute(voice, muted ? 1 : 0);
}
void WebBackend::SetVoiceVolume(VoiceId voice, float volume) {
    if (sound_) siegeline_audio_volume(voice, volume);
}
void WebBackend::PlayOneShot(VoiceId voice, const std::string& file, float volume, bool muted) {
    if (sound_ && !muted) siegeline_audio_one_shot(voice, PlayableClip(file).c_str(), volume, 0);
}

std::string WebBackend::PersistentFolderPath() { return kSaveFolder; }

std::vector<std::string> WebBackend::PreferredLanguages() {
    std::vector<std::string> out;
    char* list = siegeline_languages();
    if (!list) return out;
    std::string all = list;
    std::free(list);
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(',', start);
        if (end == std::string::npos) end = all.size();
        std::string tag = all.substr(start, end - start);
        // The browser says "pt-BR"; the game's table is keyed "pt_BR".
        std::replace(tag.begin(), tag.end(), '-', '_');
        if (!tag.empty() && std::find(out.begin(), out.end(), tag) == out.end()) out.push_back(tag);
        start = end + 1;
    }
    return out;
}

void WebBackend::OpenUrl(const std::string& url) {
    // Only web and mail links: a link in game data must not run script in our page.
    bool allowed = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
    if (!allowed) {
        Log::Warning("web: refused to open a link that is not a web or mail address");
        return;
    }
    siegeline_open_url(url.c_str());
}

void WebBackend::SetKeepScreenOn(bool on) { siegeline_keep_awake(on ? 1 : 0); }

void WebBackend::RunFrames(FrameStep step, void* user) {
    step_ = step;
    stepUser_ = user;
    // The browser's animation frame drives the game; this call does not come back (the stack
    // below it stays as it is for the whole life of the page).
    emscripten_set_main_loop_arg(&WebBackend::AnimationFrame, this, 0, 1);
}

void WebBackend::AnimationFrame(void* self) {
    auto* backend = static_cast<WebBackend*>(self);
    if (!backend->step_ || backend->stepping_) return;
    double now = emscripten_get_now();
    // How often the display calls us, smoothed: 16.7 ms at 60 Hz, 8.3 ms at 120 Hz.
    if (backend->lastCallMs_ > 0) {
        double gap = std::clamp(now - backend->lastCallMs_, 1.0, 100.0);
        backend->callGapMs_ = backend->callGapMs_ > 0 ? backend->callGapMs_ * 0.9 + gap * 0.1 : gap;
    }
    backend->lastCallMs_ = now;
    // A display faster than the game's rate (90 or 120 Hz phones) skips animation frames rather
    // than running the battle faster than it asked. Half a display frame of slack: at 60 Hz the
    // jitter of the calls never costs a frame.
    if (backend->targetFps_ > 0 && backend->lastStepMs_ > 0 &&
        now - backend->lastStepMs_ < 1000.0 / backend->targetFps_ - backend->callGapMs_ * 0.5)
        return;
    backend->lastStepMs_ = now;
    backend->stepping_ = true;
    bool more = backend->step_(backend->stepUser_);
    backend->stepping_ = false;
    siegeline_frame_done(emscripten_get_now() - now);
    if (!more) {
        backend->step_ = nullptr;
        emscripten_cancel_main_loop();
        Log::Info("web: the game has ended");
        siegeline_sync_saves();
    }
}

void WebBackend::PageHidden() {
    hiddenPending_ = true;
    shownPending_ = false;
    // The frame that takes the focus away runs now (it writes the stores and pauses the battle):
    // the browser may give the page no more.
    if (!step_ || stepping_) {
        if (saveCallback_) saveCallback_(saveUser_);
    } else {
        stepping_ = true;
        bool more = step_(stepUser_);
        stepping_ = false;
        if (!more) {
            step_ = nullptr;
            emscripten_cancel_main_loop();
        }
    }
    siegeline_sync_saves();
}

void WebBackend::PageShown() {
    shownPending_ = true;
    // Time out of sight is not game time.
    lastFrameMs_ = 0;
}

} // namespace platform

extern "C" {
EMSCRIPTEN_KEEPALIVE void siegeline_page_hidden() {
    if (platform::activeBackend) platform::activeBackend->PageHidden();
}
EMSCRIPTEN_KEEPALIVE void siegeline_page_shown() {
    if (platform::activeBackend) platform::activeBackend->PageShown();
}
}
