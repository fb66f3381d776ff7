#include "platform/backend/sdl/SdlPictureCache.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <SDL.h>
#include <SDL_image.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/Log.h"

namespace platform {

namespace {

uint64_t KeyOf(PictureId picture, int rasterWidth) {
    return (static_cast<uint64_t>(picture) << 32) | static_cast<uint32_t>(rasterWidth);
}

// Backgrounds are opaque; knowing it lets a software renderer copy them instead of blending,
// which is most of a frame's pixels.
bool IsOpaque(SDL_Surface* s) {
    if (!SDL_ISPIXELFORMAT_ALPHA(s->format->format)) return true;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    const Uint32 mask = s->format->Amask;
    if (s->format->BytesPerPixel == 4) {
        for (int y = 0; y < s->h && opaque; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x)
                if ((row[x] & mask) != mask) { opaque = false; break; }
        }
    } else {
        opaque = false; // uncommon layouts: blend, to be safe
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

constexpr size_t kTrimAfterBytes = 4u << 20;

size_t BytesOf(const SdlPictureCache::Texture& t) { return static_cast<size_t>(t.width) * t.height * 4; }

} // namespace

void SdlPictureCache::FreeSurface::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

size_t SdlPictureCache::EntryBytes(const Entry& e) {
    return BytesOf(e.tex) + (e.pixels ? static_cast<size_t>(e.pixels->h) * e.pixels->pitch : 0);
}

SDL_Surface* SdlPictureCache::Pixels(PictureId picture, const Texture& texture) {
    auto it = entries_.find(KeyOf(picture, texture.rasterWidth));
    if (it == entries_.end() || it->second.tex.texture != texture.texture || !texture.texture) return nullptr;
    Entry& e = it->second;
    if (!e.pixels && !e.pixelsFailed) {
        const PictureEntry& entry = PictureRegistry::Get(picture);
        Source& src = SourceOf(picture, entry);
        // The raster the texture was made from, made again: the same picture at the same width
        // gives the same pixels.
        SDL_Surface* raster = src.failed ? nullptr : Rasterise(picture, entry, src, texture.rasterWidth);
        if (raster && (raster->w != texture.width || raster->h != texture.height)) {
            SDL_FreeSurface(raster);
            raster = nullptr;
        }
        e.pixels.reset(raster);
        e.pixelsFailed = raster == nullptr;
        if (raster) bytes_ += static_cast<size_t>(raster->h) * raster->pitch;
    }
    return e.pixels.get();
}

SdlPictureCache::SdlPictureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0)
        maxTextureSide_ = std::min(info.max_texture_width, info.max_texture_height > 0 ? info.max_texture_height : 4096);
}

SdlPictureCache::~SdlPictureCache() { Clear(); }

void SdlPictureCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    for (auto& [key, e] : turned_)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    for (auto& [key, e] : stretched_)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    entries_.clear();
    turned_.clear();
    stretched_.clear();
    sources_.clear();
    exactAsked_.clear();
    bytes_ = 0;
}

int SdlPictureCache::SizeStep(float wanted) {
    if (!(wanted > 0)) return 16;
    // Steps of 16 pixels while small, then about 1.19x apart (four per doubling), each a multiple of 16.
    if (wanted <= 128) return std::max(16, static_cast<int>(std::ceil(wanted / 16.0f)) * 16);
    double steps = std::ceil(std::log2(wanted / 128.0) * 4.0 - 1e-6);
    double size = 128.0 * std::pow(2.0, steps / 4.0);
    return static_cast<int>(std::ceil(size / 16.0)) * 16;
}

void SdlPictureCache::Fail(PictureId picture, const PictureEntry& entry, const std::string& why) {
    Source& s = sources_[picture];
    if (!s.failed)
        Log::Warning("picture \"" + entry.resourcePath + "\" not drawn: " + why);
    s.failed = true;
    s.loaded = true;
}

SdlPictureCache::Source& SdlPictureCache::SourceOf(PictureId picture, const PictureEntry& entry) {
    Source& s = sources_[picture];
    if (s.loaded) return s;
    s.loaded = true;
    if (entry.file.empty()) {
        s.failed = true; // the registry has said so already
        return s;
    }
    s.nativeWidth = entry.width;
    s.nativeHeight = entry.height;
    if (entry.isSvg) {
        std::ifstream in(entry.file, std::ios::binary);
        if (in) s.svg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (s.svg.empty()) Fail(picture, entry, "cannot read " + entry.file);
    }
    return s;
}

SDL_Surface* SdlPictureCache::Rasterise(PictureId picture, const PictureEntry& entry, Source& src, int rasterWidth) {
    SDL_Surface* surface = nullptr;
    if (entry.isSvg) {
        SDL_RWops* rw = SDL_RWFromConstMem(src.svg.data(), static_cast<int>(src.svg.size()));
        surface = rw ? IMG_LoadSizedSVG_RW(rw, rasterWidth, 0) : nullptr;
        if (rw) SDL_RWclose(rw);
    } else {
        surface = IMG_Load(entry.file.c_str());
    }
    ++rasterised_;
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        Fail(picture, entry, std::string("damaged or unreadable ") + entry.file + ": " + IMG_GetError());
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

SdlPictureCache::Entry SdlPictureCache::ToTexture(const PictureEntry& entry, SDL_Surface* surface) {
    Entry e;
    Texture& t = e.tex;
    t.opaque = IsOpaque(surface);
    if (exactSizes_ && !t.opaque) {
        auto pieces = std::make_unique<PicturePieces>();
        if (PicturePieces::Cut(surface, *pieces)) e.pieces = std::move(pieces);
    }
    t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    t.width = surface->w;
    t.height = surface->h;
    SDL_FreeSurface(surface);
    if (!t.texture) {
        // Not the picture's fault (out of texture memory, say): try again on a later frame.
        Log::Warning("picture \"" + entry.resourcePath + "\": cannot make a texture: " + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    t.pieces = e.pieces.get();
    t.serial = ++serials_;
    return e;
}

SdlPictureCache::Texture SdlPictureCache::Stretched(PictureId picture, const Texture& base, int width, int height) {
    if (!base.texture || width <= 0 || height <= 0 || width > maxTextureSide_ || height > maxTextureSide_) return {};
    const StretchKey key{picture, base.rasterWidth, width, height};
    auto it = stretched_.find(key);
    if (it != stretched_.end()) {
        it->second.lastUse = frame_;
        return it->second.tex;
    }
    // Asked-for sizes share one map with the exact sizes; the top bit keeps the two apart.
    auto [asked, first] = exactAsked_.try_emplace(StretchKeyHash{}(key) | 1ull << 63, frame_);
    const bool steady = lasting_ || (!first && asked->second + 1 == frame_);
    asked->second = frame_;
    if (!steady) return {};

    const PictureEntry& entry = PictureRegistry::Get(picture);
    Source& src = SourceOf(picture, entry);
    if (src.failed) return {};
    // The same pixels `base` holds, resampled the way the renderer resamples a scaled copy.
    SDL_Surface* raster = Rasterise(picture, entry, src, base.rasterWidth);
    if (!raster) return {};
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, raster->format->format);
    bool ok = sized && raster->w == base.width && raster->h == base.height && raster->format->BytesPerPixel == 4 &&
              SDL_SoftStretchLinear(raster, nullptr, sized, nullptr) == 0;
    SDL_FreeSurface(raster);
    Entry e;
    if (ok) {
        e = ToTexture(entry, sized);
    } else if (sized) {
        SDL_FreeSurface(sized);
    }
    // A size that cannot be made is remembered as such, and copied scaled from then on.
    bytes_ += BytesOf(e.tex);
    e.lastUse = frame_;
    return stretched_.emplace(key, std::move(e)).first->second.tex;
}

SdlPictureCache::Texture SdlPictureCache::Get(PictureId picture, float outputWidth, float outputHeight) {
    if (picture == kNoPicture) return {};
    const PictureEntry& entry = PictureRegistry::Get(picture);
    Source& src = SourceOf(picture, entry);
    if (src.failed) return {};

    int rasterWidth = 0; // PNGs come in one size
    if (entry.isSvg) {
        if (src.nativeWidth <= 0 || src.nativeHeight <= 0) {
            // The registry could not tell the size: the picture's own, rasterised once, says it.
            SDL_Surface* natural = Rasterise(picture, entry, src, 0);
            if (!natural) return {};
            src.nativeWidth = natural->w;
            src.nativeHeight = natural->h;
            SDL_FreeSurface(natural);
        }
        // Wide enough that neither side is stretched up; the height follows the picture's shape.
        float s = std::max(std::fabs(outputWidth) / src.nativeWidth, std::fabs(outputHeight) / src.nativeHeight);
        float wanted = s * src.nativeWidth;
        int longest = std::max(src.nativeWidth, src.nativeHeight);
        float cap = static_cast<float>(maxTextureSide_) * src.nativeWidth / longest;
        int limit = std::max(1, static_cast<int>(cap));
        rasterWidth = std::min(SizeStep(wanted), limit);
        if (exactSizes_) {
            // Rounded up, so the copy covers its whole place and never leaves a seam.
            int exact = std::min(std::max(1, static_cast<int>(std::ceil(wanted - 0.01f))), limit);
            uint64_t exactKey = KeyOf(picture, exact);
            if (lasting_ || entries_.count(exactKey)) {
                rasterWidth = exact;
            } else {
                // A size asked for two frames running is the picture's size for now; one that keeps
                // changing (a pulsing icon) stays on the size steps instead of rasterising every frame.
                auto [asked, first] = exactAsked_.try_emplace(exactKey, frame_);
                if (!first && asked->second + 1 == frame_) rasterWidth = exact;
                if (!first && asked->second != frame_) asked->second = frame_;
            }
        }
    }

    uint64_t key = KeyOf(picture, rasterWidth);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        SDL_Surface* surface = Rasterise(picture, entry, src, rasterWidth);
        if (!surface) return {};
        Entry e = ToTexture(entry, surface);
        if (!e.tex.texture) return {};
        e.tex.rasterWidth = rasterWidth;
        bytes_ += BytesOf(e.tex);
        it = entries_.emplace(key, std::move(e)).first;
    }
    it->second.lastUse = frame_;
    return it->second.tex;
}

SdlPictureCache::Texture SdlPictureCache::Turned(PictureId picture, const Texture& source, int width, int height,
                                                 int step, int flip) {
    TurnedKey key{picture, width, height, step, flip};
    auto it = turned_.find(key);
    if (it != turned_.end()) {
        it->second.lastUse = frame_;
        return it->second.tex;
    }
    if (!source.texture || width <= 0 || height <= 0) return {};
    float a = step * kTurnStep * 3.14159265f / 180.0f;
    float c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    int w = static_cast<int>(std::ceil(width * c + height * s)) + 2;
    int h = static_cast<int>(std::ceil(width * s + height * c)) + 2;
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return {};

    // Drawn into the texture with the frame's state put back afterwards: this happens mid-frame.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderGetClipRect(renderer_, &clip);
    Uint8 r, g, b, alpha;
    SDL_GetTextureColorMod(source.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(source.texture, &alpha);
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(source.texture, &mode);

    bool ok = SDL_SetRenderTarget(renderer_, target) == 0;
    if (ok) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // Copied, not blended: blending onto the clear texture would darken soft edges.
        SDL_SetTextureColorMod(source.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(source.texture, 255);
        SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
        SDL_FRect d{(w - width) * 0.5f, (h - height) * 0.5f, static_cast<float>(width), static_cast<float>(height)};
        SDL_RenderCopyExF(renderer_, source.texture, nullptr, &d, -step * kTurnStep, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
        SDL_SetRenderTarget(renderer_, previous);
    }
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetTextureColorMod(source.texture, r, g, b);
    SDL_SetTextureAlphaMod(source.texture, alpha);
    SDL_SetTextureBlendMode(source.texture, mode);
    if (!ok) {
        SDL_DestroyTexture(target);
        return {};
    }
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
    Texture t{target, w, h, false};
    t.serial = ++serials_;
    bytes_ += BytesOf(t);
    Entry e;
    e.tex = t;
    e.lastUse = frame_;
    turned_.emplace(key, std::move(e));
    return t;
}

void SdlPictureCache::EndFrame() {
    for (auto it = exactAsked_.begin(); it != exactAsked_.end();)
        it = it->second + 1 < frame_ ? exactAsked_.erase(it) : std::next(it);
    if (bytes_ <= byteCap_) return;
    // Oldest first, plain and turned pictures alike; nothing drawn this frame goes.
    enum class Kind : uint8_t { Plain, Turned, Stretched };
    struct Aged {
        uint64_t lastUse;
        Kind kind;
        uint64_t key;
        TurnedKey turnedKey;
        StretchKey stretchKey;
    };
    std::vector<Aged> byAge;
    for (const auto& [key, e] : entries_)
        if (e.lastUse < frame_) byAge.push_back({e.lastUse, Kind::Plain, key, {}, {}});
    for (const auto& [key, e] : turned_)
        if (e.lastUse < frame_) byAge.push_back({e.lastUse, Kind::Turned, 0, key, {}});
    for (const auto& [key, e] : stretched_)
        if (e.lastUse < frame_) byAge.push_back({e.lastUse, Kind::Stretched, 0, {}, key});
    std::sort(byAge.begin(), byAge.end(), [](const Aged& a, const Aged& b) { return a.lastUse < b.lastUse; });
    // Down to three quarters of the cap, so a battle whose pictures hover at the cap does not sort
    // and evict again every frame.
    const size_t goal = byteCap_ - byteCap_ / 4;
    const size_t before = bytes_;
    for (const Aged& a : byAge) {
        if (bytes_ <= goal) break;
        if (a.kind == Kind::Turned) {
            auto it = turned_.find(a.turnedKey);
            bytes_ -= BytesOf(it->second.tex);
            SDL_DestroyTexture(it->second.tex.texture);
            turned_.erase(it);
        } else if (a.kind == Kind::Stretched) {
            auto it = stretched_.find(a.stretchKey);
            bytes_ -= BytesOf(it->second.tex);
            if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
            stretched_.erase(it);
        } else {
            auto it = entries_.find(a.key);
            bytes_ -= EntryBytes(it->second);
            SDL_DestroyTexture(it->second.tex.texture);
            entries_.erase(it);
        }
    }
#if defined(__GLIBC__)
    // Megabytes of pictures just went: the heap they leave holes in gives those pages back.
    if (before - bytes_ >= kTrimAfterBytes) malloc_trim(0);
#endif
}

} // namespace platform
