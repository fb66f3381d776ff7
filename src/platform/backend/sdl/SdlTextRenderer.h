#pragma once
// Text on the desktop: laid out (rich-text markup, bidi, font fallback, wrapping, alignment)
// and rendered to a texture once, then drawn from that texture every frame until the text, its
// size or its colour changes. Alpha is applied at draw time, so a fading label is not re-rendered.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/CallPlan.h"
#include "platform/backend/sdl/FontCache.h"
#include "platform/backend/sdl/FontChain.h"
#include "platform/backend/sdl/Letterbox.h"
#include "platform/backend/sdl/ScreenTiles.h"
#include "platform/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform {

class SdlTextRenderer {
public:
    explicit SdlTextRenderer(SDL_Renderer* renderer);
    ~SdlTextRenderer();
    SdlTextRenderer(const SdlTextRenderer&) = delete;
    SdlTextRenderer& operator=(const SdlTextRenderer&) = delete;

    void BeginFrame() { ++frame_; }
    // `drawnOver`, when given, gets every pixel the text may have touched; `plan`, when given, what
    // it draws (see CallPlan). Without `paint` nothing is drawn, but the text is made ready (and
    // the plan filled in) exactly as drawing it would.
    void Draw(const DrawText& text, const Letterbox& box, ScreenTiles* drawnOver = nullptr, CallPlan* plan = nullptr,
              bool paint = true);
    // Drops textures not drawn for a while, and the least recently drawn ones over the memory cap.
    void EndFrame();
    // Forgets every texture (the renderer is going away or was reset).
    void Clear();

    // The text laid out and rendered at this output scale, as an ARGB8888 surface the caller frees;
    // nullptr for empty text. What Draw caches.
    // fit scales every font size of the text (not the box it wraps in); lines, if given, gets the
    // number of lines laid out.
    SDL_Surface* RenderSurface(const DrawText& text, float scale, float fit = 1.0f, int* lines = nullptr);
    // RenderSurface, drawn smaller when the text would run out of its box: wider than the box, or
    // wrapped onto more lines than its height holds. A translation is often longer than the
    // caption its frame was drawn for; it shrinks (to 40% at most) instead of covering the
    // neighbours. A box without a width does not limit the text.
    SDL_Surface* RenderFitted(const DrawText& text, float scale);

    // Characters of the text that no file of the font's chain has a glyph for (they would show as
    // boxes); controls and spaces are not counted.
    std::vector<char32_t> MissingGlyphs(const std::string& text, PictureId font);

    struct Stats {
        size_t textures = 0;
        size_t bytes = 0;
        uint64_t renders = 0; // how many times any text was laid out and rendered
    };
    Stats GetStats() const;
    void SetByteCap(size_t bytes) { byteCap_ = bytes; }

    // A text texture not drawn for this many frames is dropped.
    static constexpr uint64_t kUnusedFrames = 300;

private:
    struct Signature {
        uint64_t textHash = 0;
        uint32_t revision = 0;
        PictureId font = kNoPicture;
        int pixelSize = 0;
        uint32_t rgb = 0;
        int wrapWidth = 0;
        int boxWidth = 0, boxHeight = 0; // the text is fitted into them
        uint32_t flags = 0;
        bool operator==(const Signature&) const = default;
    };
    struct Entry {
        Signature signature;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUse = 0;
        uint64_t serial = 0; // new with every texture
    };

    FontChain& ChainFor(PictureId font);
    void Evict(std::unordered_map<uint64_t, Entry>::iterator it);

    SDL_Renderer* renderer_;
    FontCache fonts_;
    std::unique_ptr<FontFiles> files_;
    std::map<PictureId, FontChain> chains_;
    std::unordered_map<uint64_t, Entry> entries_;
    size_t bytes_ = 0;
    size_t byteCap_ = 64u << 20;
    uint64_t frame_ = 0;
    uint64_t renders_ = 0;
    uint64_t serials_ = 0;
};

} // namespace platform
