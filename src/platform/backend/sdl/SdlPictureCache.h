#pragma once
// Pictures as textures. An SVG is rasterised at the size it is drawn, rounded up to a size step so
// a picture that grows a little does not rasterise again every frame; a PNG is loaded once. Total
// texture memory is capped, least recently drawn first out.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/backend/sdl/SdlPicturePieces.h"
#include "platform/render/PictureId.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform {

class SdlPictureCache {
public:
    explicit SdlPictureCache(SDL_Renderer* renderer);
    ~SdlPictureCache();
    SdlPictureCache(const SdlPictureCache&) = delete;
    SdlPictureCache& operator=(const SdlPictureCache&) = delete;

    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool opaque = false; // every pixel fully covered: may be copied without blending
        // Large pictures drawn unscaled and untinted go faster in these; null when not worth it.
        const PicturePieces* pieces = nullptr;
        int rasterWidth = 0; // what an SVG was asked to be rasterised at (its width may differ by one)
        // Different for every texture the cache ever made: a texture made later in a freed one's
        // place can have its address, never its serial.
        uint64_t serial = 0;
    };
    // A texture for drawing the picture over about this many output pixels; no texture when the
    // picture is missing or damaged (logged once per picture).
    Texture Get(PictureId picture, float outputWidth, float outputHeight);

    // The picture `base` came from (Get's answer for it), resampled once to exactly this output
    // size, as the renderer would resample it on every copy; made once the size has been asked for
    // two frames running, and until then no texture (copy `base` scaled). A software renderer
    // scales slowly and allocates on every scaled copy of a blended picture, and pictures drawn
    // at another shape than their own (a stretched ground strip, a bar that fits the window
    // height) would otherwise be scaled frame after frame.
    Texture Stretched(PictureId picture, const Texture& base, int width, int height);

    // What is drawn while this is on stays on the screen for many frames (the still layer): its
    // pictures are made at their exact size at once rather than once the size has held.
    void SetLasting(bool on) { lasting_ = on; }

    void BeginFrame() { ++frame_; }
    void EndFrame();
    void Clear();
    void SetByteCap(size_t bytes) { byteCap_ = bytes; }
    // A software renderer copies a picture of its drawn size several times faster than it scales
    // one, so there pictures drawn at a steady size are rasterised at exactly that size.
    void SetExactSizes(bool on) { exactSizes_ = on; }

    // The picture turned by `step` whole steps of kTurnStep degrees (counter-clockwise) and flipped,
    // drawn once at this output size into a texture just big enough, its centre in the middle.
    // A software renderer turns a picture slowly on every copy, but copies a turned one fast;
    // units turn by small amounts, so a few steps serve a whole battle.
    Texture Turned(PictureId picture, const Texture& source, int width, int height, int step, int flip);
    static constexpr float kTurnStep = 2.0f;
    static constexpr int kTurnSteps = 180;
    // Larger turned pictures are turned on every copy instead: they are few and would fill memory.
    static constexpr int kMaxTurnedSide = 384;

    // The pixels of a texture Get gave for this picture, kept beside it from the first time they
    // are asked for (drawing a radial fill by hand needs the texels); nullptr when they cannot be
    // had (the texture is not the picture's current one, or rasterising failed).
    SDL_Surface* Pixels(PictureId picture, const Texture& texture);

    // The raster width an SVG gets when it must be at least `wanted` pixels wide.
    static int SizeStep(float wanted);

    struct Stats {
        size_t textures = 0;
        size_t bytes = 0;
        uint64_t rasterised = 0; // pictures decoded or rasterised so far
    };
    Stats GetStats() const { return {entries_.size() + turned_.size() + stretched_.size(), bytes_, rasterised_}; }

private:
    struct FreeSurface {
        void operator()(SDL_Surface* s) const;
    };
    struct Entry {
        Texture tex;
        uint64_t lastUse = 0;
        std::unique_ptr<PicturePieces> pieces; // what tex.pieces points to
        std::unique_ptr<SDL_Surface, FreeSurface> pixels; // what Pixels gave, once asked for
        bool pixelsFailed = false;
    };
    static size_t EntryBytes(const Entry& e);
    struct Source {
        std::vector<unsigned char> svg; // the file, kept so more sizes rasterise without disk reads
        int nativeWidth = 0, nativeHeight = 0;
        bool failed = false;
        bool loaded = false;
    };

    struct TurnedKey {
        PictureId picture = 0;
        int width = 0, height = 0, step = 0, flip = 0;
        bool operator==(const TurnedKey&) const = default;
    };
    struct TurnedKeyHash {
        size_t operator()(const TurnedKey& k) const {
            uint64_t h = k.picture;
            h = h * 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(k.width) << 20 | static_cast<uint64_t>(k.height));
            h = h * 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(k.step) << 2 | static_cast<uint64_t>(k.flip));
            return static_cast<size_t>(h ^ (h >> 29));
        }
    };

    Source& SourceOf(PictureId picture, const PictureEntry& entry);
    // The picture as pixels at this raster width (0: its own size); nullptr when it failed (logged).
    SDL_Surface* Rasterise(PictureId picture, const PictureEntry& entry, Source& src, int rasterWidth);
    // A texture of the surface, which it frees; its pieces when they are worth having.
    Entry ToTexture(const PictureEntry& entry, SDL_Surface* surface);

    void Fail(PictureId picture, const PictureEntry& entry, const std::string& why);

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Entry> entries_;
    std::unordered_map<TurnedKey, Entry, TurnedKeyHash> turned_;
    // A resampled copy is of one raster of the picture: the same size made from another raster
    // (the picture's size steps or its exact size) would not be the same pixels.
    struct StretchKey {
        PictureId picture = 0;
        int baseRaster = 0, width = 0, height = 0;
        bool operator==(const StretchKey&) const = default;
    };
    struct StretchKeyHash {
        size_t operator()(const StretchKey& k) const {
            uint64_t h = k.picture;
            h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(k.baseRaster);
            h = h * 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(k.width) << 24 | static_cast<uint64_t>(k.height));
            return static_cast<size_t>(h ^ (h >> 29));
        }
    };
    std::unordered_map<StretchKey, Entry, StretchKeyHash> stretched_;
    std::unordered_map<PictureId, Source> sources_;
    std::unordered_map<uint64_t, uint64_t> exactAsked_; // exact size key -> last frame it was wanted
    bool exactSizes_ = false;
    bool lasting_ = false;
    size_t bytes_ = 0;
    size_t byteCap_ = 256u << 20;
    int maxTextureSide_ = 4096;
    uint64_t frame_ = 0;
    uint64_t rasterised_ = 0;
    uint64_t serials_ = 0;
};

} // namespace platform
