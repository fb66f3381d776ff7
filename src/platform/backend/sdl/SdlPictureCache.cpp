#include "platform/backend/sdl/SdlPictureCache.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/Log.h"

namespace platform {

namespace {

uint64_t KeyOf(PictureId picture, int rasterWidth) {
    return (static_cast<uint64_t>(picture) << 32) | static_cast<uint32_t>(rasterWidth);
}

size_t BytesOf(const SdlPictureCache::Texture& t) { return static_cast<size_t>(t.width) * t.height * 4; }

} // namespace

SdlPictureCache::SdlPictureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0)
        maxTextureSide_ = std::min(info.max_texture_width, info.max_texture_height > 0 ? info.max_texture_height : 4096);
}

SdlPictureCache::~SdlPictureCache() { Clear(); }

void SdlPictureCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    entries_.clear();
    sources_.clear();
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

SdlPictureCache::Texture SdlPictureCache::Make(PictureId picture, const PictureEntry& entry, Source& src,
                                               int rasterWidth) {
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
        return {};
    }
    Texture t;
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
    return t;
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
            Texture natural = Make(picture, entry, src, 0);
            if (!natural.texture) return {};
            src.nativeWidth = natural.width;
            src.nativeHeight = natural.height;
            SDL_DestroyTexture(natural.texture);
        }
        // Wide enough that neither side is stretched up; the height follows the picture's shape.
        float s = std::max(std::fabs(outputWidth) / src.nativeWidth, std::fabs(outputHeight) / src.nativeHeight);
        float wanted = s * src.nativeWidth;
        int longest = std::max(src.nativeWidth, src.nativeHeight);
        float cap = static_cast<float>(maxTextureSide_) * src.nativeWidth / longest;
        static bool exact = getenv("SL_EXACT") != nullptr;
        rasterWidth = std::min(exact ? (int)std::ceil(wanted) : SizeStep(wanted), std::max(1, static_cast<int>(cap)));
    }

    uint64_t key = KeyOf(picture, rasterWidth);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Texture t = Make(picture, entry, src, rasterWidth);
        if (!t.texture) return {};
        bytes_ += BytesOf(t);
        it = entries_.emplace(key, Entry{t, frame_}).first;
    }
    it->second.lastUse = frame_;
    return it->second.tex;
}

void SdlPictureCache::EndFrame() {
    if (bytes_ <= byteCap_) return;
    std::vector<std::pair<uint64_t, uint64_t>> byAge; // (last use, key)
    for (const auto& [key, e] : entries_)
        if (e.lastUse < frame_) byAge.emplace_back(e.lastUse, key);
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [lastUse, key] : byAge) {
        if (bytes_ <= byteCap_) break;
        auto it = entries_.find(key);
        bytes_ -= BytesOf(it->second.tex);
        SDL_DestroyTexture(it->second.tex.texture);
        entries_.erase(it);
    }
}

} // namespace platform
