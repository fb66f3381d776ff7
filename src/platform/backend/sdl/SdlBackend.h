#pragma once
// The desktop (and phone) backend on SDL2: a resizable window with the reference canvas
// letterboxed into it, pictures and text through SdlPictureCache and SdlTextRenderer, sound through
// SdlAudio, mouse and touch as one pointer.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/sdl/Letterbox.h"
#include "platform/backend/sdl/CallPlan.h"
#include "platform/backend/sdl/ScreenTiles.h"
#include "platform/backend/sdl/SdlPictureCache.h"
#include "platform/backend/sdl/SpriteGeometry.h"
#include "platform/backend/sdl/TileSignatures.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
struct SDL_Vertex;
struct SDL_Rect;
struct SDL_Surface;

namespace platform {

class SdlAudio;
class SdlPictureCache;
class SdlTextRenderer;
class SdlStaticLayer;

class SdlBackend final : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;

    bool Open(const BackendConfig& config) override;
    void Close() override;
    void CloseForExit() override;
    const char* Name() const override { return "sdl"; }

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
    void ShowMessage(const std::string& title, const std::string& text) override;
    void SetKeepScreenOn(bool on) override;
    void SetTargetFrameRate(int fps) override;
    void SetSaveNowCallback(SaveNowCallback callback, void* user) override;

    // Beyond the Backend interface, for tests, the smoke program and benchmarks.
    bool IsSoftwareRenderer() const { return software_; }
    std::string RendererName() const { return rendererName_; }
    SDL_Window* Window() const { return window_; }
    SdlTextRenderer* Text() { return text_.get(); }
    SdlPictureCache* Pictures() { return pictures_.get(); }
    SdlAudio* Audio() { return audio_.get(); }
    SdlStaticLayer* StillLayer() { return staticLayer_.get(); }
    // Frames drawn a second time over all of the still layer, because the opaque part of the last
    // frame that a frame counted on to cover some tiles did not cover them (for tests).
    size_t Redrawn() const { return redrawn_; }
    // Frames that drew only the tiles whose drawing changed since the frame before (for tests).
    size_t ChangedOnly() const { return changedOnly_; }
    // Off: a kept window is drawn as if nothing were known of the last frame's drawing (tests).
    void SetChangedTilesOnly(bool on) { wholeFrames_ = !on; }
    // Draws the list without presenting it (what Render does before showing the frame).
    void DrawFrame(const DrawList& list);
    // Shows what DrawFrame drew.
    void Present();

private:
    static int EventFilter(void* self, SDL_Event* event);
    // `toWindow`: the frame goes to the window (not a screenshot's texture).
    void DrawListTo(const DrawList& list, int outputWidth, int outputHeight, bool toWindow);
    void ClearCanvas(const DrawList& list, const Letterbox& box, int outputWidth, int outputHeight);
    static SDL_Rect CanvasRect(const Letterbox& box);
    void DrawOneSprite(const DrawSprite& s, const Letterbox& box);
    // One command of the list, its plan (what it draws) in plan_.
    void DrawCommandAt(const DrawList& list, size_t i, const Letterbox& box);
    // Plans the moving part, commands first.., without drawing it: into plans_, signaturesNow_,
    // drawnNow_ (all it may touch) and changed_ (the tiles to draw again, with the whole box of
    // every call that must be drawn whole).
    void PlanMoving(const DrawList& list, size_t first, const Letterbox& box, int outputWidth, int outputHeight);
    // Draws the moving part only where changed_ says, over the still layer put back there.
    void DrawChanged(const DrawList& list, size_t first, const Letterbox& box, const SDL_Rect& canvas);
    // The texels to blend a picture's triangles by hand, when that can be done here.
    SDL_Surface* HandBlendSource(PictureId picture, const SdlPictureCache::Texture& tex);
    // The triangles in vertices_ of a picture's texture blended straight into the window surface,
    // as SDL would blend them but quicker; false when that cannot be done here (SDL draws them).
    bool BlendTrianglesIntoWindow(PictureId picture, const SdlPictureCache::Texture& tex);
    // What a drawing call may have touched, in output pixels, while the moving part is drawn.
    void MarkDrawn(float left, float top, float right, float bottom) {
        if (marking_) drawnNow_.MarkReach(left, top, right, bottom);
        plan_.Reach(left, top, right, bottom);
    }
    // The same for a box turned about (centreX, centreY).
    void MarkTurned(float left, float top, float width, float height, float centreX, float centreY);
    void KeepCopy(const DrawList& list);
    void MapPointer(float windowX, float windowY, RawInput& input) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool sdlUp_ = false;
    bool software_ = false;
    std::string rendererName_;
    std::unique_ptr<SdlPictureCache> pictures_;
    std::unique_ptr<SdlTextRenderer> text_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<SdlStaticLayer> staticLayer_;

    // The last frame, strings included, so a screenshot can draw it again after it was shown.
    DrawList lastFrame_;
    std::vector<std::string> lastStrings_;
    bool haveFrame_ = false;

    // Pointer state across frames.
    bool pointerHeld_ = false;
    float pointerX_ = 0, pointerY_ = 0;
    int64_t fingerId_ = -1; // the finger that is the pointer; -1: none
    bool fingerActive_ = false;

    // Frame pacing.
    int targetFps_ = 0;
    uint64_t lastCounter_ = 0;
    uint64_t nextMark_ = 0; // when the frame being played should end, without vsync
    bool vsync_ = false;
    int fastFrames_ = 0; // frames in a row shown much quicker than the display refreshes
    int refreshRate_ = 0;
    bool unpaced_ = false; // fixed 1/60 s frames without waiting (benchmarks)
    uint64_t framesShown_ = 0; // logged at the end: benchmarks divide by it

    // The software renderer's window surface keeps its pixels: where the moving part of the last
    // frame did not draw, the window still shows the still layer, and only the tiles it drew over
    // are put back. Kept only while nothing else can have drawn into the window.
    ScreenTiles drawnNow_, drawnBefore_;
    // Tiles the moving part overwrote whole with opaque copies (the side bar, the ground strip):
    // they are left out of the next frame's put-back on the word of this one, and checked after.
    ScreenTiles coveredNow_, coveredBefore_;
    ScreenTiles putBack_, leftOut_; // this frame's put-back, and what it left out
    ScreenTiles::Rect canvasClip_; // where the moving part may draw
    size_t redrawn_ = 0; // frames drawn again because a tile left out was not overwritten after all
    bool marking_ = false;
    bool screenKept_ = false; // the window shows the still layer with drawnBefore_ drawn over
    size_t keptRebuilds_ = 0; // the layer's rebuilds when it was put there
    SDL_Surface* keptSurface_ = nullptr;
    size_t keptFirst_ = 0; // the still layer's commands then

    // What each tile showed in the last frame and shows in this one (see TileSignatures): where the
    // two agree, a kept window already shows this frame.
    TileSignatures signaturesNow_, signaturesBefore_;
    std::vector<CallPlan> plans_; // the moving part's commands, planned
    ScreenTiles changed_;
    CallPlan plan_;         // the command being drawn or planned
    bool painting_ = true;  // false while planning: every step but the drawing itself
    size_t changedOnly_ = 0;
    bool wholeFrames_ = false; // SIEGELINE_DRAW_WHOLE_FRAMES: every frame drawn as if nothing was kept

    // Scratch, kept to save allocations.
    std::vector<SpriteVertex> triangles_;
    std::vector<SDL_Vertex> vertices_;

    std::mutex saveMutex_;
    SaveNowCallback saveCallback_ = nullptr;
    void* saveUser_ = nullptr;
};

} // namespace platform
