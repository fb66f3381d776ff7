#pragma once
// The frame's unchanging bottom: the clear, the background, the road, the build spots and the
// scenery come first in every battle frame and look the same frame after frame. On a software
// renderer drawing them is most of the frame (whole-screen pictures blended pixel by pixel), so
// they are drawn once into a texture and the texture is copied in their place, until they change.
//
// Nothing marks a sprite as static: the layer is the longest run of sprites at the start of the
// list that has stayed exactly the same for a few frames. Anything that moves, fades or turns
// ends the run where it stands, and everything from there on is drawn as usual. A sprite that
// changes again and again with pauses between (a glow with two pictures in turn) would otherwise
// join the layer in every pause and break it at the next change, each time drawing the whole frame
// twice over: once it has changed twice within a few seconds it must hold still for two seconds.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/backend/sdl/ScreenTiles.h"
#include "platform/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class SdlStaticLayer {
public:
    explicit SdlStaticLayer(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlStaticLayer();
    SdlStaticLayer(const SdlStaticLayer&) = delete;
    SdlStaticLayer& operator=(const SdlStaticLayer&) = delete;

    // Clears the target and draws the first `count` commands of the list, all sprites.
    using Painter = std::function<void(size_t count)>;

    // Puts the layer on the target (drawing it afresh first when it changed) and returns how many
    // leading commands it stands for; 0 when there is no layer this frame, and the caller clears
    // and draws everything.
    // `drawnOver`, when given, says the target still shows this layer as it was last put there,
    // drawn over since only in these tiles (the caller knows its target keeps its pixels and
    // that the layer was not drawn afresh in between): then only those tiles are put back, unless
    // the layer is drawn afresh now.
    size_t Draw(const DrawList& list, int outputWidth, int outputHeight, const Painter& paint,
                ScreenTiles* drawnOver = nullptr);
    // Draw in two steps, for a caller that must know whether the layer holds before it knows
    // which tiles to put back: Prepare draws the layer afresh when it changed and returns what Draw
    // returns; Put then puts it on the target as Draw would, and says whether only the tiles in
    // `drawnOver` were put back.
    size_t Prepare(const DrawList& list, int outputWidth, int outputHeight, const Painter& paint);
    bool Put(ScreenTiles* drawnOver);
    // Puts all of the layer on the target again, as it was last put there, over whatever is there.
    void PutWhole();
    // The texture's pixels are gone (device reset) or no longer wanted.
    void Clear();
    // How often the layer was drawn afresh (for tests and benchmarks).
    size_t Rebuilds() const { return rebuilds_; }
    // How often only the tiles drawn over were put back (for tests and benchmarks).
    size_t PartialPuts() const { return partialPuts_; }

private:
    // Sprites at the start of the list, up to the first text.
    static size_t LeadingSprites(const DrawList& list);
    // How many leading sprites of the list match `kept`.
    static size_t SameStart(const DrawList& list, size_t leading, const std::vector<DrawSprite>& kept);
    bool Build(const DrawList& list, size_t count, int w, int h, const Painter& paint);

    // How many leading sprites have held still long enough to be in the layer, this frame.
    size_t StillRun(const DrawList& list, size_t leading);

    // What is known of one place in the leading run: when its sprite appeared there and when it
    // last changed, and the change before that.
    struct Place {
        uint64_t since = 0;
        uint64_t changed = 0, changedBefore = 0; // 0: never
    };

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    Color clear_;
    std::vector<DrawSprite> layer_;    // what the texture shows
    std::vector<DrawSprite> previous_; // the leading sprites of the last frame
    std::vector<Place> places_;        // one per sprite of previous_
    Color previousClear_;
    uint64_t frame_ = 0;
    bool afresh_ = false; // Prepare drew the layer anew: all of it goes on the target
    size_t rebuilds_ = 0;
    size_t partialPuts_ = 0;
};

} // namespace platform
