#include "platform/backend/sdl/SdlBackend.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlBackendFactory.h"
#include "platform/backend/sdl/SdlPictureCache.h"
#include "platform/backend/sdl/SdlStaticLayer.h"
#include "platform/backend/sdl/SdlTextRenderer.h"
#include "platform/backend/sdl/TriangleBlend.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace platform {

namespace {

constexpr int kMinWindowWidth = 320, kMinWindowHeight = 180;
constexpr int kDefaultFrameRate = 60;
constexpr size_t kSoftwarePictureBytes = 32u << 20;
constexpr int kReturnedBlockBytes = 256 << 10;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255)); }

SDL_Color ToSdl(const Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// Whether the machine has a graphics device a GL driver could use. Only Linux can tell cheaply (the
// kernel's render and card nodes, or NVIDIA's own); elsewhere assume there is one.
bool HasGpuDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* video = SDL_GetCurrentVideoDriver();
    if (video && std::string(video) != "x11" && std::string(video) != "wayland") return true;
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

// The GL renderer string when the renderer draws through OpenGL on a software rasteriser
// (Mesa's llvmpipe, softpipe or swrast); empty otherwise.
std::string SoftwareGlName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    if (std::string(info.name).rfind("opengl", 0) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return {};
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (!name) return {};
    std::string text(reinterpret_cast<const char*>(name));
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (lower.find(soft) != std::string::npos) return text;
    return {};
}

// While it lives, X's input method finds an empty compose table. Opening the window system reads
// the locale's whole table of compose sequences (thousands of lines, about 15 ms of a 130 ms
// start), and the game takes no typed text, so its window has no use for them. The environment is
// put back as it was at once: nothing started later (a browser for a link) sees the change.
class NoComposeTable {
public:
    NoComposeTable() {
#if defined(__linux__) && !defined(__ANDROID__)
        if (const char* before = std::getenv(kName)) {
            had_ = true;
            before_ = before;
        }
        setenv(kName, "/dev/null", 1);
#endif
    }
    ~NoComposeTable() {
#if defined(__linux__) && !defined(__ANDROID__)
        if (had_) setenv(kName, before_.c_str(), 1);
        else unsetenv(kName);
#endif
    }
    NoComposeTable(const NoComposeTable&) = delete;
    NoComposeTable& operator=(const NoComposeTable&) = delete;

private:
    static constexpr const char* kName = "XCOMPOSEFILE";
    bool had_ = false;
    std::string before_;
};

bool IsBackgroundEvent(Uint32 type) {
    return type == SDL_APP_WILLENTERBACKGROUND || type == SDL_APP_DIDENTERBACKGROUND || type == SDL_APP_TERMINATING;
}

} // namespace

std::unique_ptr<Backend> MakeSdlBackend() { return std::make_unique<SdlBackend>(); }

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() { Close(); }

bool SdlBackend::Open(const BackendConfig& config) {
    if (sdlUp_) Close();

    // Mouse and touch each arrive once, as themselves: no synthetic copies of the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Only SDL's own drawing calls touch the renderer, so batching them is safe.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, config.title.c_str());

    std::optional<NoComposeTable> noCompose(std::in_place); // until the window is open
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(std::string("sdl: cannot start video: ") + SDL_GetError());
        SDL_Quit();
        return false;
    }
    sdlUp_ = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        Log::Warning(std::string("sdl: PNG support missing: ") + IMG_GetError());
    if (TTF_Init() != 0) Log::Warning(std::string("sdl: text will not show: ") + TTF_GetError());

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = std::max(config.windowWidth, kMinWindowWidth), h = std::max(config.windowHeight, kMinWindowHeight);
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        Log::Error(std::string("sdl: cannot open a window: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
    noCompose.reset();

    // A renderer asked for by name (SDL_RENDER_DRIVER) is taken as it is.
    const bool driverChosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (!driverChosen && !HasGpuDevice()) {
        // No GPU at all: OpenGL could only be a software rasteriser, which would pull in its
        // compiler, take seconds of cores and a hundred megabytes for what SDL's own software
        // renderer draws faster. Straight to the window system, no GL texture behind the frame.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_) Log::Info("sdl: no GPU device; drawing with SDL's software renderer");
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ && !driverChosen) {
        std::string gl = SoftwareGlName(renderer_);
        if (!gl.empty()) {
            Log::Info("sdl: OpenGL here is the software rasteriser \"" + gl +
                      "\"; drawing with SDL's software renderer instead");
            SDL_DestroyRenderer(renderer_);
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!renderer_) {
        Log::Warning(std::string("sdl: no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        Log::Error(std::string("sdl: cannot draw in this window: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    rendererName_ = info.name ? info.name : "?";
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || rendererName_ == "software";
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    refreshRate_ = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    Log::Info("sdl: renderer \"" + rendererName_ + "\" (" + (software_ ? "software" : "accelerated") +
              (vsync_ ? ", vsync" : "") + "), window " + std::to_string(w) + "x" + std::to_string(h) + ", " +
              std::to_string(ow) + "x" + std::to_string(oh) + " pixels" + (config.fullscreen ? ", fullscreen" : ""));

    pictures_ = std::make_unique<SdlPictureCache>(renderer_);
    pictures_->SetExactSizes(software_);
    // The software renderer keeps a turned copy per angle of every turning picture; what a battle
    // draws in one frame is a few megabytes, so a small cap keeps a long battle's memory flat.
    if (software_) pictures_->SetByteCap(kSoftwarePictureBytes);
#if defined(__GLIBC__)
    // Pictures, their scratch surfaces and decoded music are megabyte blocks that come and go all
    // battle. The C library would raise its threshold for giving such blocks back to the system to
    // the largest one freed so far, then keep them in its heap, where they fragment and the
    // process grows by tens of megabytes towards a battle's end. A fixed threshold hands them back.
    mallopt(M_MMAP_THRESHOLD, kReturnedBlockBytes);
#endif
    text_ = std::make_unique<SdlTextRenderer>(renderer_);
    if (!std::getenv("SIEGELINE_NO_STILL_LAYER")) staticLayer_ = std::make_unique<SdlStaticLayer>(renderer_);
    // For comparing the two ways of drawing a kept window, frame for frame.
    wholeFrames_ = std::getenv("SIEGELINE_DRAW_WHOLE_FRAMES") != nullptr;
    audio_ = std::make_unique<SdlAudio>();
    audio_->Open(config.sound);

    SDL_SetEventFilter(&SdlBackend::EventFilter, this);
    unpaced_ = std::getenv("SIEGELINE_UNPACED_FRAMES") != nullptr;
    if (unpaced_) Log::Info("sdl: SIEGELINE_UNPACED_FRAMES: frames of 1/60 s, drawn as fast as they come");
    lastCounter_ = 0;
    nextMark_ = 0;
    fastFrames_ = 0;
    pointerHeld_ = false;
    fingerActive_ = false;
    haveFrame_ = false;
    screenKept_ = false;
    return true;
}

void SdlBackend::CloseForExit() {
    if (sdlUp_ && audio_) audio_->LeaveToExit();
    Close();
}

void SdlBackend::Close() {
    if (!sdlUp_) return;
    if (framesShown_ > 0) Log::Info("sdl: " + std::to_string(framesShown_) + " frames shown");
    framesShown_ = 0;
    SDL_SetEventFilter(nullptr, nullptr);
    const bool soundLeftOpen = audio_ && audio_->DeviceLeftOpen();
    audio_.reset();
    // Textures and fonts go before the renderer and the font library they belong to.
    staticLayer_.reset();
    text_.reset();
    pictures_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    // SDL_Quit would close the sound device left for the process's end, and wait for it.
    if (soundLeftOpen) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    else SDL_Quit();
    sdlUp_ = false;
}

int SdlBackend::EventFilter(void* self, SDL_Event* event) {
    auto* backend = static_cast<SdlBackend*>(self);
    if (event->type == SDL_FINGERDOWN || event->type == SDL_FINGERUP || event->type == SDL_FINGERMOTION) {
        // Touch comes normalised to the window, but a few drivers send pixels. It has to be fixed
        // here, before SDL's renderer sees the event: it clamps positions to 0..1.
        float& x = event->tfinger.x;
        float& y = event->tfinger.y;
        if (std::fabs(x) > 1.5f || std::fabs(y) > 1.5f) {
            int w = 0, h = 0;
            if (backend->window_) SDL_GetWindowSize(backend->window_, &w, &h);
            if (w > 0 && h > 0) {
                x /= static_cast<float>(w);
                y /= static_cast<float>(h);
            }
        }
    }
    // On a phone this runs on the OS's thread, and the process may get no time after it returns.
    if (IsBackgroundEvent(event->type)) {
        std::lock_guard<std::mutex> lock(backend->saveMutex_);
        if (backend->saveCallback_) backend->saveCallback_(backend->saveUser_);
    }
    return 1;
}

void SdlBackend::SetSaveNowCallback(SaveNowCallback callback, void* user) {
    std::lock_guard<std::mutex> lock(saveMutex_);
    saveCallback_ = callback;
    saveUser_ = user;
}

double SdlBackend::FrameSeconds() {
    // Benchmarks play a whole battle in a window as fast as it draws, frame for frame the battle
    // a headless run plays: every frame a nominal one, no waiting for the clock.
    if (unpaced_) return 1.0 / kDefaultFrameRate;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t now = SDL_GetPerformanceCounter();
    if (lastCounter_ == 0) {
        lastCounter_ = now;
        return 1.0 / 60.0; // no previous frame: call it a nominal one
    }
    double elapsed = static_cast<double>(now - lastCounter_) / frequency;
    // A display that claims vsync but shows frames far quicker than it refreshes (a virtual screen,
    // a driver that ignores it) is not pacing anything.
    if (vsync_ && refreshRate_ > 0) {
        fastFrames_ = elapsed < 0.7 / refreshRate_ ? fastFrames_ + 1 : 0;
        if (fastFrames_ >= 10) {
            vsync_ = false;
            Log::Info("sdl: vsync does not hold the frames here; the loop waits for the frame rate itself");
        }
    }
    // Without a rate of its own a scene runs at the battle's 60, never as fast as the loop can spin.
    const int fps = targetFps_ > 0 ? targetFps_ : kDefaultFrameRate;
    // With vsync at the target rate the display paces us; sleeping as well would miss refreshes.
    bool vsyncPaces = vsync_ && refreshRate_ > 0 && fps >= refreshRate_ - 1;
    if (!vsyncPaces) {
        // Frames end on a grid of the frame rate, each asleep until its own mark. The system wakes
        // a little late, but the next mark does not move with it, so the rate holds without
        // spinning through the last fraction of a millisecond (which cost a tenth of a core).
        const uint64_t period = static_cast<uint64_t>(frequency / fps);
        if (nextMark_ == 0 || now > nextMark_ + period) nextMark_ = lastCounter_ + period; // far behind: a new grid
        if (now < nextMark_) {
            std::this_thread::sleep_for(std::chrono::duration<double>(static_cast<double>(nextMark_ - now) / frequency));
            now = SDL_GetPerformanceCounter();
        }
        nextMark_ += period;
    } else {
        nextMark_ = 0;
    }
    double dt = static_cast<double>(now - lastCounter_) / frequency;
    lastCounter_ = now;
    return dt;
}

void SdlBackend::SetTargetFrameRate(int fps) { targetFps_ = std::max(0, fps); }

void SdlBackend::MapPointer(float windowX, float windowY, RawInput& input) const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    Letterbox box = Letterbox::Fit(static_cast<float>(w), static_cast<float>(h));
    // Outside the canvas (on a bar) stays outside: nothing there is hit.
    input.pointerX = box.ToCanvasX(windowX);
    input.pointerY = box.ToCanvasY(windowY);
}

void SdlBackend::PollInput(RawInput& input) {
    input = RawInput{};
    input.pointerX = pointerX_;
    input.pointerY = pointerY_;
    if (!sdlUp_) return;

    auto fingerToWindow = [this](float fx, float fy, float& wx, float& wy) {
        int w = 0, h = 0;
        if (window_) SDL_GetWindowSize(window_, &w, &h);
        wx = fx * static_cast<float>(w);
        wy = fy * static_cast<float>(h);
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            input.quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            // Shown again, resized, uncovered: what the window surface holds is not taken on trust.
            screenKept_ = false;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: input.quitRequested = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED: input.focusLost = true; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED: input.focusGained = true; break;
            default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            input.focusLost = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            input.focusGained = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The textures are gone with the device; they are made again as they are drawn.
            if (pictures_) pictures_->Clear();
            if (text_) text_->Clear();
            if (staticLayer_) staticLayer_->Clear();
            screenKept_ = false;
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                  e.key.keysym.scancode == SDL_SCANCODE_AC_BACK || e.key.keysym.sym == SDLK_AC_BACK))
                input.backKeyDown = true;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerActive_) break;
            MapPointer(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), input);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerActive_) break;
            MapPointer(static_cast<float>(e.button.x), static_cast<float>(e.button.y), input);
            input.pointerDown = true;
            pointerHeld_ = true;
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerActive_) break;
            MapPointer(static_cast<float>(e.button.x), static_cast<float>(e.button.y), input);
            if (pointerHeld_) input.pointerUp = true;
            pointerHeld_ = false;
            break;
        case SDL_FINGERDOWN: {
            if (fingerActive_) break; // only the first finger points
            fingerActive_ = true;
            fingerId_ = e.tfinger.fingerId;
            float wx, wy;
            fingerToWindow(e.tfinger.x, e.tfinger.y, wx, wy);
            MapPointer(wx, wy, input);
            input.pointerDown = true;
            pointerHeld_ = true;
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!fingerActive_ || e.tfinger.fingerId != fingerId_) break;
            float wx, wy;
            fingerToWindow(e.tfinger.x, e.tfinger.y, wx, wy);
            MapPointer(wx, wy, input);
            if (e.type == SDL_FINGERUP) {
                input.pointerUp = true;
                pointerHeld_ = false;
                fingerActive_ = false;
            }
            break;
        }
        default:
            break;
        }
        pointerX_ = input.pointerX;
        pointerY_ = input.pointerY;
    }
    input.pointerHeld = pointerHeld_;
}

void SdlBackend::DrawOneSprite(const DrawSprite& in, const Letterbox& box) {
    DrawSprite s = in;
    // A negative size mirrors, as a negative scale would.
    if (s.width < 0) { s.width = -s.width; s.flipX = !s.flipX; }
    if (s.height < 0) { s.height = -s.height; s.flipY = !s.flipY; }
    if (!(s.width > 0 && s.height > 0) || !(s.color.a > 0)) return;
    if (s.fill != FillMethod::None && !(s.fillAmount > 0)) return;

    // Off the canvas whichever way it is turned: skip it before any work.
    float reach = (std::fabs(s.width) + std::fabs(s.height)) * (1.0f + std::fabs(s.pivotX - 0.5f) + std::fabs(s.pivotY - 0.5f));
    if (s.x + reach < 0 || s.x - reach > kReferenceWidth || s.y + reach < 0 || s.y - reach > kReferenceHeight) return;

    const SDL_Color color = ToSdl(s.color);
    const bool radial = s.fill == FillMethod::Radial360 && s.fillAmount < 1;
    const uint64_t rgba = static_cast<uint64_t>(color.r) << 24 | color.g << 16 | color.b << 8 | color.a;

    // `picture`: the texture's own entry, when it is a picture's.
    auto drawTriangles = [&](SDL_Texture* texture, const SdlPictureCache::Texture* picture) {
        BuildSpriteTriangles(s, triangles_);
        if (triangles_.empty()) return;
        vertices_.resize(triangles_.size());
        plan_.Note(0x7213);
        plan_.Note(picture ? picture->serial : 0);
        plan_.Note(rgba);
        plan_.clipSafe = false;
        // The software renderer cuts positions and texel places to whole numbers before it draws
        // (and so does the hand blend), so a recharge overlay that drains by a fraction of a pixel
        // draws what it drew: its signature and box are of the whole numbers.
        const int texW = picture ? picture->width : 0, texH = picture ? picture->height : 0;
        int left = 0, top = 0, right = 0, bottom = 0;
        for (size_t i = 0; i < triangles_.size(); ++i) {
            const SpriteVertex& v = triangles_[i];
            vertices_[i] = SDL_Vertex{{box.ToOuterX(v.x), box.ToOuterY(v.y)}, color, {v.u, v.v}};
            const int x = static_cast<int>(vertices_[i].position.x), y = static_cast<int>(vertices_[i].position.y);
            plan_.Note(static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 | static_cast<uint32_t>(y));
            if (picture)
                plan_.Note(static_cast<uint64_t>(static_cast<uint32_t>(static_cast<int>(v.u * texW))) << 32 |
                           static_cast<uint32_t>(static_cast<int>(v.v * texH)));
            left = i == 0 ? x : std::min(left, x);
            right = i == 0 ? x : std::max(right, x);
            top = i == 0 ? y : std::min(top, y);
            bottom = i == 0 ? y : std::max(bottom, y);
        }
        if (!painting_) {
            // Not drawn now, but asked for its texels as drawing it would ask.
            if (picture) HandBlendSource(s.picture, *picture);
        } else if (!picture || !BlendTrianglesIntoWindow(s.picture, *picture)) {
            SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
        }
        MarkDrawn(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                  static_cast<float>(bottom));
    };

    if (s.picture == kNoPicture) {
        if (s.rotationDeg == 0 && !radial) {
            SpriteCrop c = CropForFill(s);
            if (!c.visible) return;
            float left = s.x - s.pivotX * s.width, top = s.y - s.pivotY * s.height;
            SDL_FRect r{box.ToOuterX(left + c.x0 * s.width), box.ToOuterY(top + c.y0 * s.height),
                        (c.x1 - c.x0) * s.width * box.scale, (c.y1 - c.y0) * s.height * box.scale};
            SnapToPixels(r.x, r.y, r.w, r.h);
            plan_.Note(0xF111);
            plan_.Note(rgba);
            for (float f : {r.x, r.y, r.w, r.h}) plan_.NoteFloat(f);
            if (painting_) {
                // Opaque fills are copies; blending them costs a software renderer dearly.
                SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
                SDL_RenderFillRectF(renderer_, &r);
            }
            MarkDrawn(r.x, r.y, r.x + r.w, r.y + r.h);
        } else {
            drawTriangles(nullptr, nullptr);
        }
        return;
    }

    SdlPictureCache::Texture tex = pictures_->Get(s.picture, s.width * box.scale, s.height * box.scale);
    if (!tex.texture) return;
    SDL_SetTextureColorMod(tex.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(tex.texture, color.a);
    SDL_SetTextureBlendMode(tex.texture, tex.opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (radial) {
        drawTriangles(tex.texture, &tex);
        return;
    }
    SpriteCrop c = CropForFill(s);
    if (!c.visible) return;
    int turnW = static_cast<int>(std::lround(s.width * box.scale)), turnH = static_cast<int>(std::lround(s.height * box.scale));
    bool whole = c.x0 == 0 && c.y0 == 0 && c.x1 == 1 && c.y1 == 1;
    if (software_ && s.rotationDeg != 0 && whole && turnW > 0 && turnH > 0 &&
        std::max(turnW, turnH) <= SdlPictureCache::kMaxTurnedSide) {
        const int steps = SdlPictureCache::kTurnSteps;
        int step = static_cast<int>(std::lround(s.rotationDeg / SdlPictureCache::kTurnStep)) % steps;
        if (step < 0) step += steps;
        int flipBits = (s.flipX ? SDL_FLIP_HORIZONTAL : 0) | (s.flipY ? SDL_FLIP_VERTICAL : 0);
        SdlPictureCache::Texture turned = pictures_->Turned(s.picture, tex, turnW, turnH, step, flipBits);
        if (turned.texture) {
            // The turned copy has the picture's centre in its middle; put the pivot where it belongs.
            float a = step * SdlPictureCache::kTurnStep * kDeg2Rad;
            float dx = (s.pivotX - 0.5f) * turnW, dy = (s.pivotY - 0.5f) * turnH;
            float rx = dx * std::cos(a) + dy * std::sin(a), ry = -dx * std::sin(a) + dy * std::cos(a);
            SDL_FRect dst{std::round(box.ToOuterX(s.x) - rx - turned.width * 0.5f),
                          std::round(box.ToOuterY(s.y) - ry - turned.height * 0.5f), static_cast<float>(turned.width),
                          static_cast<float>(turned.height)};
            SDL_SetTextureColorMod(turned.texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(turned.texture, color.a);
            plan_.Note(0x7C0B);
            plan_.Note(turned.serial);
            plan_.Note(rgba);
            plan_.NoteFloat(dst.x);
            plan_.NoteFloat(dst.y);
            if (painting_) SDL_RenderCopyF(renderer_, turned.texture, nullptr, &dst);
            MarkDrawn(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
            return;
        }
    }
    SDL_Rect src{static_cast<int>(std::lround(c.u0 * tex.width)), static_cast<int>(std::lround(c.v0 * tex.height)), 0, 0};
    src.w = std::max(1, static_cast<int>(std::lround(c.u1 * tex.width)) - src.x);
    src.h = std::max(1, static_cast<int>(std::lround(c.v1 * tex.height)) - src.y);
    float left = s.x - s.pivotX * s.width, top = s.y - s.pivotY * s.height;
    SDL_FRect dst{box.ToOuterX(left + c.x0 * s.width), box.ToOuterY(top + c.y0 * s.height),
                  (c.x1 - c.x0) * s.width * box.scale, (c.y1 - c.y0) * s.height * box.scale};
    int flip = (s.flipX ? SDL_FLIP_HORIZONTAL : 0) | (s.flipY ? SDL_FLIP_VERTICAL : 0);
    bool unscaled = false;
    if (s.rotationDeg == 0) {
        SnapToPixels(dst.x, dst.y, dst.w, dst.h);
        // Within a pixel of the picture's own size: copy it at that size. A renderer without
        // scaling hardware then copies instead of resampling, and the picture was rasterised
        // rounded up, so it overlaps its place rather than leaving a gap.
        bool uncropped = src.x == 0 && src.y == 0 && src.w == tex.width && src.h == tex.height;
        if (uncropped && std::fabs(dst.w - tex.width) <= 1 && std::fabs(dst.h - tex.height) <= 1) {
            dst.w = static_cast<float>(tex.width);
            dst.h = static_cast<float>(tex.height);
            unscaled = true;
        } else if (uncropped && software_) {
            // Drawn at another shape than its own: the copy resampled once, if the size holds.
            SdlPictureCache::Texture sized =
                pictures_->Stretched(s.picture, tex, static_cast<int>(dst.w), static_cast<int>(dst.h));
            if (sized.texture) {
                tex = sized;
                src = SDL_Rect{0, 0, tex.width, tex.height};
                SDL_SetTextureColorMod(tex.texture, color.r, color.g, color.b);
                SDL_SetTextureAlphaMod(tex.texture, color.a);
                SDL_SetTextureBlendMode(tex.texture, tex.opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                unscaled = true;
            }
        }
    }
    if (unscaled && flip == 0 && tex.pieces && color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255) {
        const SDL_Rect clip{canvasClip_.x, canvasClip_.y, canvasClip_.w, canvasClip_.h};
        const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
        plan_.Note(0x9EC5);
        plan_.Note(tex.serial);
        plan_.Note(static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 | static_cast<uint32_t>(y));
        plan_.ReachPixels(x, y, x + tex.width, y + tex.height);
        if (painting_)
            tex.pieces->Draw(renderer_, tex.texture, x, y, marking_ ? &drawnNow_ : nullptr,
                             marking_ ? &coveredNow_ : nullptr, &clip);
        return;
    }
    plan_.Note(0xC097);
    plan_.Note(tex.serial);
    plan_.Note(rgba);
    plan_.Note(static_cast<uint64_t>(static_cast<uint32_t>(src.x)) << 32 | static_cast<uint32_t>(src.y));
    plan_.Note(static_cast<uint64_t>(static_cast<uint32_t>(src.w)) << 32 | static_cast<uint32_t>(src.h));
    for (float f : {dst.x, dst.y, dst.w, dst.h}) plan_.NoteFloat(f);
    if (s.rotationDeg == 0 && flip == 0) {
        // The renderer copies texel for texel when the sizes agree once it has cut them to whole
        // pixels, and resamples otherwise.
        if (src.w != static_cast<int>(dst.w) || src.h != static_cast<int>(dst.h)) plan_.clipSafe = false;
        if (painting_) SDL_RenderCopyF(renderer_, tex.texture, &src, &dst);
        MarkDrawn(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    } else {
        // About the pivot, which sits where it did in the uncropped box. SDL turns clockwise.
        SDL_FPoint centre{(s.pivotX - c.x0) * s.width * box.scale, (s.pivotY - c.y0) * s.height * box.scale};
        plan_.Note(static_cast<uint64_t>(flip));
        for (float f : {s.rotationDeg, centre.x, centre.y}) plan_.NoteFloat(f);
        plan_.clipSafe = false;
        if (painting_)
            SDL_RenderCopyExF(renderer_, tex.texture, &src, &dst, -s.rotationDeg, &centre,
                              static_cast<SDL_RendererFlip>(flip));
        MarkTurned(dst.x, dst.y, dst.w, dst.h, dst.x + centre.x, dst.y + centre.y);
    }
}

SDL_Surface* SdlBackend::HandBlendSource(PictureId picture, const SdlPictureCache::Texture& tex) {
    // Only into the software renderer's own window surface, and only where the texture blends
    // (an opaque picture drawn opaque is copied texel for texel, which SDL does fast enough).
    if (!software_ || SDL_GetRenderTarget(renderer_) != nullptr) return nullptr;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (SDL_GetTextureBlendMode(tex.texture, &mode) != 0 || mode != SDL_BLENDMODE_BLEND) return nullptr;
    float scaleX = 0, scaleY = 0;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    if (scaleX != 1 || scaleY != 1 || viewport.x != 0 || viewport.y != 0) return nullptr;
    return pictures_->Pixels(picture, tex);
}

bool SdlBackend::BlendTrianglesIntoWindow(PictureId picture, const SdlPictureCache::Texture& tex) {
    SDL_Surface* pixels = HandBlendSource(picture, tex);
    SDL_Surface* target = pixels ? SDL_GetWindowSurface(window_) : nullptr;
    if (!target) return false;
    SDL_Rect clip{0, 0, target->w, target->h};
    if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &clip);
    // What is queued goes first: it lies underneath.
    if (SDL_RenderFlush(renderer_) != 0) return false;
    return TriangleBlend::Draw(target, clip, pixels, vertices_.data(), static_cast<int>(vertices_.size()));
}

void SdlBackend::MarkTurned(float left, float top, float width, float height, float centreX, float centreY) {
    // Whatever the angle, the box stays within its farthest corner's distance of the centre.
    float far = 0;
    for (float x : {left, left + width})
        for (float y : {top, top + height}) far = std::max(far, std::hypot(x - centreX, y - centreY));
    MarkDrawn(centreX - far, centreY - far, centreX + far, centreY + far);
}

void SdlBackend::ClearCanvas(const DrawList& list, const Letterbox& box, int outputWidth, int outputHeight) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_Rect canvas = CanvasRect(box);
    SDL_Color clear = ToSdl(list.clearColor);
    if (canvas.x <= 0 && canvas.y <= 0 && canvas.w >= outputWidth && canvas.h >= outputHeight) {
        // No bars: one pass over the pixels, not two.
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
        SDL_RenderClear(renderer_);
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255); // the screen itself is opaque
        SDL_RenderFillRect(renderer_, &canvas);
    }
}

SDL_Rect SdlBackend::CanvasRect(const Letterbox& box) {
    return SDL_Rect{static_cast<int>(std::lround(box.offsetX)), static_cast<int>(std::lround(box.offsetY)),
                    static_cast<int>(std::lround(kReferenceWidth * box.scale)),
                    static_cast<int>(std::lround(kReferenceHeight * box.scale))};
}

void SdlBackend::DrawCommandAt(const DrawList& list, size_t i, const Letterbox& box) {
    plan_ = CallPlan{};
    const DrawCommand& cmd = list.commands[i];
    if (cmd.kind == DrawCommand::Kind::Sprite) {
        if (cmd.index < list.sprites.size()) DrawOneSprite(list.sprites[cmd.index], box);
    } else if (cmd.index < list.texts.size()) {
        text_->Draw(list.texts[cmd.index], box, marking_ ? &drawnNow_ : nullptr, &plan_, painting_);
    }
}

void SdlBackend::PlanMoving(const DrawList& list, size_t first, const Letterbox& box, int outputWidth, int outputHeight) {
    // Everything drawing would do but the drawing: the same pictures made, turned and resampled in
    // the same order, so that the frame drawn after the plan is the one drawing it whole gives.
    painting_ = false;
    plans_.clear();
    signaturesNow_.Reset(outputWidth, outputHeight);
    drawnNow_.Reset(outputWidth, outputHeight);
    coveredNow_.Reset(outputWidth, outputHeight);
    for (size_t i = first; i < list.commands.size(); ++i) {
        DrawCommandAt(list, i, box);
        plans_.push_back(plan_);
        if (plan_.Empty()) continue;
        signaturesNow_.Add(plan_.x0, plan_.y0, plan_.x1, plan_.y1, plan_.signature);
        drawnNow_.Mark(plan_.x0, plan_.y0, plan_.x1, plan_.y1);
    }
    painting_ = true;
    signaturesNow_.MarkChanged(signaturesBefore_, changed_);
    // A call that cannot be drawn in part is drawn whole wherever any of it is to be drawn again,
    // which can take in more of another such call.
    for (bool grew = true; grew;) {
        grew = false;
        for (const CallPlan& p : plans_)
            if (!p.clipSafe && !p.Empty() && changed_.AnyIn(p.x0, p.y0, p.x1, p.y1) &&
                !changed_.AllIn(p.x0, p.y0, p.x1, p.y1)) {
                changed_.Mark(p.x0, p.y0, p.x1, p.y1);
                grew = true;
            }
    }
}

void SdlBackend::DrawChanged(const DrawList& list, size_t first, const Letterbox& box, const SDL_Rect& canvas) {
    const std::vector<ScreenTiles::Rect>& rects = changed_.Rects();
    for (size_t i = first; i < list.commands.size(); ++i) {
        const CallPlan& p = plans_[i - first];
        if (p.Empty() || !changed_.AnyIn(p.x0, p.y0, p.x1, p.y1)) continue;
        if (changed_.AllIn(p.x0, p.y0, p.x1, p.y1)) {
            SDL_RenderSetClipRect(renderer_, &canvas);
            DrawCommandAt(list, i, box);
            continue;
        }
        // Partly over tiles that already show this frame: drawn in each changed part it touches.
        for (const ScreenTiles::Rect& r : rects) {
            const int x0 = std::max({r.x, p.x0, canvas.x}), y0 = std::max({r.y, p.y0, canvas.y});
            const int x1 = std::min({r.x + r.w, p.x1, canvas.x + canvas.w});
            const int y1 = std::min({r.y + r.h, p.y1, canvas.y + canvas.h});
            if (x0 >= x1 || y0 >= y1) continue;
            const SDL_Rect part{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderSetClipRect(renderer_, &part);
            DrawCommandAt(list, i, box);
        }
    }
}

void SdlBackend::DrawListTo(const DrawList& list, int outputWidth, int outputHeight, bool toWindow) {
    Letterbox box = Letterbox::Fit(static_cast<float>(outputWidth), static_cast<float>(outputHeight));
    SDL_Rect canvas = CanvasRect(box);
    pictures_->BeginFrame();
    text_->BeginFrame();
    // Nothing spills onto the bars.
    auto paintStill = [&](size_t count) {
        ClearCanvas(list, box, outputWidth, outputHeight);
        SDL_RenderSetClipRect(renderer_, &canvas);
        pictures_->SetLasting(true);
        for (size_t i = 0; i < count; ++i) DrawOneSprite(list.sprites[list.commands[i].index], box);
        pictures_->SetLasting(false);
        SDL_RenderSetClipRect(renderer_, nullptr);
    };
    // Only the software renderer's own window surface is known to keep what was drawn into it;
    // a GPU's back buffer holds nothing dependable after it was shown.
    SDL_Surface* surface = toWindow && software_ && staticLayer_ ? SDL_GetWindowSurface(window_) : nullptr;
    const bool kept = surface && screenKept_ && surface == keptSurface_ && staticLayer_->Rebuilds() == keptRebuilds_ &&
                      drawnBefore_.Width() == outputWidth && drawnBefore_.Height() == outputHeight;
    // The layer is made ready first (it may be drawn afresh), and put on the screen only once it is
    // known where: that can depend on what the moving part will draw.
    const size_t first = staticLayer_ ? staticLayer_->Prepare(list, outputWidth, outputHeight, paintStill) : 0;
    canvasClip_ = {canvas.x, canvas.y, canvas.w, canvas.h};
    marking_ = surface && first > 0;
    const bool layerAsBefore =
        kept && first > 0 && first == keptFirst_ && staticLayer_->Rebuilds() == keptRebuilds_ &&
        signaturesBefore_.Width() == outputWidth && signaturesBefore_.Height() == outputHeight;
    if (layerAsBefore && !wholeFrames_) {
        // The window still shows the last frame over this same layer: only the tiles where the
        // drawing differs from the last frame's are drawn again.
        PlanMoving(list, first, box, outputWidth, outputHeight);
        staticLayer_->Put(&changed_);
        marking_ = false; // what the frame touched is known from the plan
        DrawChanged(list, first, box, canvas);
        marking_ = true;
        ++changedOnly_;
    } else {
        ScreenTiles* drawnOver = nullptr;
        if (kept) {
            // What the last frame overwrote with opaque copies, it most likely overwrites again.
            putBack_ = drawnBefore_;
            putBack_.Remove(coveredBefore_);
            leftOut_ = drawnBefore_;
            leftOut_.KeepCommon(coveredBefore_);
            drawnOver = &putBack_;
        }
        const bool partial = first > 0 && staticLayer_->Put(drawnOver);
        const bool leftSomeOut = drawnOver && partial && !leftOut_.Empty();
        if (first == 0) ClearCanvas(list, box, outputWidth, outputHeight);
        auto drawMoving = [&] {
            SDL_RenderSetClipRect(renderer_, &canvas);
            if (marking_) {
                drawnNow_.Reset(outputWidth, outputHeight);
                coveredNow_.Reset(outputWidth, outputHeight);
                signaturesNow_.Reset(outputWidth, outputHeight);
            }
            for (size_t i = first; i < list.commands.size(); ++i) {
                DrawCommandAt(list, i, box);
                if (marking_ && !plan_.Empty())
                    signaturesNow_.Add(plan_.x0, plan_.y0, plan_.x1, plan_.y1, plan_.signature);
            }
        };
        drawMoving();
        if (leftSomeOut && !leftOut_.Within(coveredNow_)) {
            // A tile left out was not overwritten this time (a panel closed): it still shows the last
            // frame. Drawn again over all of the layer; the picture cache gives the same pictures
            // within a frame, so the second drawing is the frame drawn whole.
            staticLayer_->PutWhole();
            drawMoving();
            ++redrawn_;
        }
    }
    if (toWindow) {
        screenKept_ = marking_;
        if (screenKept_) {
            std::swap(drawnNow_, drawnBefore_);
            std::swap(coveredNow_, coveredBefore_);
            std::swap(signaturesNow_, signaturesBefore_);
            keptRebuilds_ = staticLayer_->Rebuilds();
            keptSurface_ = surface;
            keptFirst_ = first;
        }
    }
    marking_ = false;
    pictures_->EndFrame();
    text_->EndFrame();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlBackend::DrawFrame(const DrawList& list) {
    if (!renderer_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    DrawListTo(list, w, h, true);
}

void SdlBackend::Present() {
    if (!renderer_) return;
    SDL_RenderPresent(renderer_);
    ++framesShown_;
}

void SdlBackend::KeepCopy(const DrawList& list) {
    lastFrame_.clearColor = list.clearColor;
    lastFrame_.sprites = list.sprites;
    lastFrame_.commands = list.commands;
    lastFrame_.texts = list.texts;
    lastStrings_.resize(list.texts.size());
    for (size_t i = 0; i < list.texts.size(); ++i) {
        if (!list.texts[i].text) continue;
        lastStrings_[i] = *list.texts[i].text; // reuses the string's storage frame after frame
        lastFrame_.texts[i].text = &lastStrings_[i];
    }
    haveFrame_ = true;
}

void SdlBackend::Render(const DrawList& list) {
    if (!renderer_) return;
    KeepCopy(list);
    DrawFrame(list);
    Present();
}

bool SdlBackend::SaveScreenshot(const std::string& pngPath) {
    if (!renderer_) {
        Log::Warning("sdl: no screenshot: the window is not open");
        return false;
    }
    if (!haveFrame_) Log::Info("sdl: screenshot before the first frame: it shows only the clear colour");
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        Log::Warning(std::string("sdl: no screenshot: ") + SDL_GetError());
        return false;
    }
    // What was presented cannot be read back reliably, so the kept copy of the frame is drawn again
    // into a texture of the same size and read from there.
    bool read = false;
    SDL_Texture* target = SDL_RenderTargetSupported(renderer_)
                              ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                              : nullptr;
    if (target && SDL_SetRenderTarget(renderer_, target) == 0) {
        DrawListTo(lastFrame_, w, h, false);
        read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
        SDL_SetRenderTarget(renderer_, nullptr);
    } else {
        // Into the back buffer, never presented: the next frame clears it.
        screenKept_ = false;
        DrawListTo(lastFrame_, w, h, false);
        read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    }
    if (target) SDL_DestroyTexture(target);
    if (!read) {
        Log::Warning(std::string("sdl: no screenshot: cannot read the frame: ") + SDL_GetError());
        SDL_FreeSurface(shot);
        return false;
    }
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(shot);
    if (!rgb) {
        Log::Warning(std::string("sdl: no screenshot: ") + SDL_GetError());
        return false;
    }
    // Written beside the target and renamed, so a crash never leaves half a picture under its name.
    std::string temp = pngPath + ".tmp";
    bool saved = IMG_SavePNG(rgb, temp.c_str()) == 0;
    SDL_FreeSurface(rgb);
    std::error_code ec;
    if (saved) std::filesystem::rename(temp, pngPath, ec);
    if (!saved || ec) {
        Log::Warning("sdl: cannot save the screenshot to " + pngPath + ": " + (saved ? ec.message() : IMG_GetError()));
        std::filesystem::remove(temp, ec);
        return false;
    }
    Log::Info("sdl: screenshot saved to " + pngPath);
    return true;
}

void SdlBackend::PlayVoice(VoiceId voice, const std::string& file, float volume, bool loop, bool muted) {
    if (audio_) audio_->PlayVoice(voice, file, volume, loop, muted);
}
void SdlBackend::StopVoice(VoiceId voice) {
    if (audio_) audio_->StopVoice(voice);
}
void SdlBackend::SetVoiceMuted(VoiceId voice, bool muted) {
    if (audio_) audio_->SetVoiceMuted(voice, muted);
}
void SdlBackend::SetVoiceVolume(VoiceId voice, float volume) {
    if (audio_) audio_->SetVoiceVolume(voice, volume);
}
void SdlBackend::PlayOneShot(VoiceId voice, const std::string& file, float volume, bool muted) {
    if (audio_) audio_->PlayOneShot(voice, file, volume, muted);
}

std::string SdlBackend::PersistentFolderPath() {
    // These two names are where every player's progress lives: never change them.
    char* path = SDL_GetPrefPath("Siegeline", "Siegeline");
    if (!path) {
        Log::Warning(std::string("sdl: no data folder: ") + SDL_GetError());
        return {};
    }
    std::string out = path;
    SDL_free(path);
    while (out.size() > 1 && (out.back() == '/' || out.back() == '\\')) out.pop_back();
    return out;
}

std::vector<std::string> SdlBackend::PreferredLanguages() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    for (SDL_Locale* l = locales; l->language; ++l) {
        std::string tag = l->language;
        if (l->country && *l->country) tag += std::string("_") + l->country;
        if (std::find(out.begin(), out.end(), tag) == out.end()) out.push_back(tag);
    }
    SDL_free(locales);
    return out;
}

void SdlBackend::ShowMessage(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window_) != 0)
        Log::Warning(std::string("sdl: the message could not be shown: ") + SDL_GetError());
}

void SdlBackend::OpenUrl(const std::string& url) {
    // Only web and mail links: a link in game data must not start programs.
    bool allowed = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
    if (!allowed) {
        Log::Warning("sdl: refused to open a link that is not a web or mail address");
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warning(std::string("sdl: cannot open the link: ") + SDL_GetError());
}

void SdlBackend::SetKeepScreenOn(bool on) {
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

} // namespace platform
