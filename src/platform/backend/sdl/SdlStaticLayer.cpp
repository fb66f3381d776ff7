/*
 * Keeps the sprites that open a draw list in one texture of the output's size, so that an
 * unchanged run costs one copy instead of a draw for each sprite. Draw is Prepare followed by Put:
 * Prepare compares the list with what the texture shows, has StillRun follow the leading sprites
 * from frame to frame, and calls Build when the texture must be painted; Put copies it to the
 * render target. Prepare must run once per frame, because StillRun counts its calls as frames, and
 * Put relies on the afresh_ flag Prepare leaves.
 */
#include "platform/backend/sdl/SdlStaticLayer.h"

#include <algorithm>

#include <SDL.h>

#include "platform/core/Log.h"

namespace platform {

namespace {
// Frames a run must stay unchanged before it is worth a texture, and the shortest run worth one.
constexpr uint64_t kFramesBeforeLayer = 3;
constexpr size_t kShortestLayer = 2;
// A sprite that changed twice this close together is restless, and must then hold still this long.
constexpr uint64_t kRestlessGap = 300;
constexpr uint64_t kRestlessStill = 120;
} // namespace

// SDL frees a renderer's textures along with it, so this must run while the renderer still exists.
SdlStaticLayer::~SdlStaticLayer() { Clear(); }

// previous_ and places_ stay, so sprites that have already held still go into a new layer at the
// next Prepare without waiting again.
void SdlStaticLayer::Clear() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    width_ = height_ = 0;
    layer_.clear();
}

size_t SdlStaticLayer::LeadingSprites(const DrawList& list) {
    size_t n = 0;
    while (n < list.commands.size() && list.commands[n].kind == DrawCommand::Kind::Sprite &&
           list.commands[n].index < list.sprites.size())
        ++n;
    return n;
}

size_t SdlStaticLayer::SameStart(const DrawList& list, size_t leading, const std::vector<DrawSprite>& kept) {
    const size_t n = std::min(leading, kept.size());
    size_t i = 0;
    while (i < n && list.sprites[list.commands[i].index] == kept[i]) ++i;
    return i;
}

size_t SdlStaticLayer::StillRun(const DrawList& list, size_t leading) {
    ++frame_;
    // A new clear colour is a new picture underneath everything: nothing is known any more.
    if (!(list.clearColor == previousClear_)) {
        previous_.clear();
        places_.clear();
    }
    previousClear_ = list.clearColor;
    // Places from `known` on have no sprite of the last frame to compare with, so they start over
    // with `since` at this frame.
    const size_t known = std::min(leading, previous_.size());
    places_.resize(leading);
    for (size_t i = 0; i < leading; ++i) {
        const DrawSprite& now = list.sprites[list.commands[i].index];
        Place& p = places_[i];
        if (i >= known) {
            p = Place{frame_, 0, 0};
        } else if (!(now == previous_[i])) {
            p.changedBefore = p.changed;
            p.changed = frame_;
        }
    }
    previous_.resize(leading);
    for (size_t i = 0; i < leading; ++i) previous_[i] = list.sprites[list.commands[i].index];

    size_t run = 0;
    while (run < leading) {
        const Place& p = places_[run];
        const uint64_t still = frame_ - std::max(p.since, p.changed);
        const bool restless = p.changedBefore != 0 && p.changed - p.changedBefore < kRestlessGap;
        // The current frame counts too: a sprite first seen in frame 10 has still = 2 in frame 12,
        // and 2 + 1 reaches 3, so it can join then. One that changed in frames 100 and 200 is
        // restless and can join in frame 319.
        if (still + 1 < (restless ? kRestlessStill : kFramesBeforeLayer)) break;
        ++run;
    }
    return run;
}

size_t SdlStaticLayer::Draw(const DrawList& list, int w, int h, const Painter& paint, ScreenTiles* drawnOver) {
    const size_t count = Prepare(list, w, h, paint);
    if (count > 0) Put(drawnOver);
    return count;
}

size_t SdlStaticLayer::Prepare(const DrawList& list, int w, int h, const Painter& paint) {
    afresh_ = false;
    if (!renderer_ || !SDL_RenderTargetSupported(renderer_)) return 0;
    const size_t leading = LeadingSprites(list);
    const size_t still = StillRun(list, leading);

    // The layer is checked against the list itself, not against `still`: a sprite that changed and
    // changed back shortens the still run, yet the texture is right again and is used as it is.
    const bool layerHolds = texture_ && w == width_ && h == height_ && list.clearColor == clear_ &&
                            !layer_.empty() && SameStart(list, leading, layer_) == layer_.size();
    // A longer still run than the layer holds is worth taking in too.
    if (!layerHolds || still > layer_.size()) {
        if (still < kShortestLayer) return 0;
        if (!Build(list, still, w, h, paint)) return 0;
        afresh_ = true;
    }
    return layer_.size();
}

bool SdlStaticLayer::Put(ScreenTiles* drawnOver) {
    if (!renderer_ || !texture_) return false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!afresh_ && drawnOver && drawnOver->Width() == width_ && drawnOver->Height() == height_) {
        for (const ScreenTiles::Rect& r : drawnOver->Rects()) {
            // The texture has the output's size, so one rectangle serves as source and
            // destination.
            const SDL_Rect part{r.x, r.y, r.w, r.h};
            SDL_RenderCopy(renderer_, texture_, &part, &part);
        }
        ++partialPuts_;
        return true;
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    return false;
}

void SdlStaticLayer::PutWhole() {
    if (!renderer_ || !texture_) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

bool SdlStaticLayer::Build(const DrawList& list, size_t count, int w, int h, const Painter& paint) {
    if (!texture_ || w != width_ || h != height_) {
        if (texture_) SDL_DestroyTexture(texture_);
        // In the window's own pixel format when there is one, so putting the layer on the screen
        // is a straight copy rather than a conversion of every pixel.
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
            const Uint32 own = SDL_GetWindowPixelFormat(window);
            if (own != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(own) == 4) format = own;
        }
        texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!texture_) {
            Log::Warning(std::string("sdl: no texture for the still part of the frame: ") + SDL_GetError());
            renderer_ = nullptr; // do not ask again every frame
            return false;
        }
        // Without blending, the copy replaces what was drawn over the layer instead of mixing with
        // it.
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        width_ = w;
        height_ = h;
    }
    SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, texture_) != 0) {
        // This also empties layer_, so the next Prepare finds no layer and tries to build one
        // again.
        Clear();
        return false;
    }
    paint(count);
    SDL_SetRenderTarget(renderer_, previousTarget);
    layer_.assign(count, DrawSprite{});
    for (size_t i = 0; i < count; ++i) layer_[i] = list.sprites[list.commands[i].index];
    clear_ = list.clearColor;
    ++rebuilds_;
    return true;
}

} // namespace platform
