#pragma once
// Pictures as textures. An SVG is rasterised at the size it is drawn, rounded up to a size step so
// a picture that grows a little does not rasterise again every frame; a PNG is loaded once. Total
// texture memory is capped, least recently drawn first out.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/PictureId.h"

struct SDL_Renderer;
struct SDL_Texture;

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
    };
    // A texture for drawing the picture over about this many output pixels; no texture when the
    // picture is missing or damaged (logged once per picture).
    Texture Get(PictureId picture, float outputWidth, float outputHeight);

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

    // The raster width an SVG gets when it must be at least `wanted` pixels wide.
    static int SizeStep(float wanted);

    struct Stats {
        size_t textures = 0;
        size_t bytes = 0;
        uint64_t rasterised = 0; // pictures decoded or rasterised so far
    };
    Stats GetStats() const { return {entries_.size() + turned_.size(), bytes_, rasterised_}; }

private:
    struct Entry {
        Texture tex;
        uint64_t lastUse = 0;
    };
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
    Texture Make(PictureId picture, const PictureEntry& entry, Source& src, int rasterWidth);
    void Fail(PictureId picture, const PictureEntry& entry, const std::string& why);

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Entry> entries_;
    std::unordered_map<TurnedKey, Entry, TurnedKeyHash> turned_;
    std::unordered_map<PictureId, Source> sources_;
    std::unordered_map<uint64_t, uint64_t> exactAsked_; // exact size key -> last frame it was wanted
    bool exactSizes_ = false;
    size_t bytes_ = 0;
    size_t byteCap_ = 256u << 20;
    int maxTextureSide_ = 4096;
    uint64_t frame_ = 0;
    uint64_t rasterised_ = 0;
};

} // namespace platform
