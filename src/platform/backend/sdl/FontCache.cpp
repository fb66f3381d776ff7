/*
 * Keeps each font file's bytes in memory once and hands out SDL_ttf fonts opened on them. Get,
 * Provides and Usable all go through Load, which reads a file on first use, opens a small probe
 * font on it and remembers a failure, so a bad path is neither read nor logged again. Get then
 * looks for a font already open with the same size, style and outline before it opens one, while
 * coverage questions go to the probe. Open fonts go on reading the file's bytes, so they must be
 * closed before their File is destroyed.
 */
#include "platform/backend/sdl/FontCache.h"

#include <fstream>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/core/Log.h"

namespace platform {

// The members are destroyed after this body, so every font is closed while the bytes it reads from
// still exist.
FontCache::~FontCache() {
    for (auto& [key, open] : fonts_) TTF_CloseFont(open.font);
    for (auto& [path, file] : files_)
        if (file->probe) TTF_CloseFont(file->probe);
}

FontCache::File::~File() {
#if !defined(_WIN32)
    if (mapped) munmap(mapped, size);
#endif
}

bool FontCache::Read(const std::string& path, File& f) {
#if !defined(_WIN32)
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st{};
        // An empty file cannot be mapped, and only a regular file has a size to rely on here.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                f.mapped = p;
                f.data = static_cast<const unsigned char*>(p);
                f.size = static_cast<size_t>(st.st_size);
            }
        }
        // A mapping outlives its descriptor, so the descriptor is closed whether or not mmap
        // worked; a failed mapping falls through to the plain read below.
        close(fd);
        if (f.mapped) return true;
    }
#endif
    // In one read, not character by character: the fallback fonts are megabytes.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // The stream was opened at its end, so the position is the file's size.
    const std::streamoff size = in.tellg();
    if (size <= 0) return false;
    f.bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(f.bytes.data()), size)) {
        f.bytes.clear();
        return false;
    }
    f.data = f.bytes.data();
    f.size = f.bytes.size();
    return true;
}

FontCache::File& FontCache::Load(const std::string& path) {
    auto it = files_.find(path);
    if (it != files_.end()) return *it->second;
    auto file = std::make_unique<File>();
    if (!Read(path, *file)) {
        Log::Warning("text: cannot read font file " + path);
        file->failed = true;
    } else {
        file->probe = OpenFont(*file, path, 16);
        if (!file->probe) {
            Log::Warning("text: not a usable font: " + path + " (" + SDL_GetError() + ")");
            file->failed = true;
        }
    }
    // Failed files are stored as well; that entry is what stops a second try.
    return *files_.emplace(path, std::move(file)).first->second;
}

TTF_Font* FontCache::OpenFont(File& f, const std::string& path, int pixelSize) {
    SDL_RWops* rw = SDL_RWFromConstMem(f.data, static_cast<int>(f.size));
    if (!rw) return nullptr;
    // The RWops is freed with the font; the bytes stay ours and outlive every font opened on them.
    return TTF_OpenFontRW(rw, 1, pixelSize);
}

// The cache keeps ownership, and a later Get may close the font to make room, so callers must not
// hold on to the pointer.
TTF_Font* FontCache::Get(const std::string& path, int pixelSize, int style, int outline) {
    File& f = Load(path);
    if (f.failed) return nullptr;
    Key key{path, pixelSize, style, outline};
    ++clock_;
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        it->second.lastUse = clock_;
        return it->second.font;
    }
    TTF_Font* font = OpenFont(f, path, pixelSize);
    if (!font) {
        Log::Warning("text: cannot open " + path + " at " + std::to_string(pixelSize) + " px: " + SDL_GetError());
        return nullptr;
    }
    TTF_SetFontStyle(font, style);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    TTF_SetFontKerning(font, 1);
    // The new font is not in the map yet, so it cannot be picked as the oldest. A linear search is
    // enough for at most kMaxOpen entries.
    if (fonts_.size() >= kMaxOpen) {
        auto oldest = fonts_.begin();
        for (auto i = fonts_.begin(); i != fonts_.end(); ++i)
            if (i->second.lastUse < oldest->second.lastUse) oldest = i;
        TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
    fonts_.emplace(key, Open{font, clock_});
    return font;
}

bool FontCache::Provides(const std::string& path, char32_t c) {
    File& f = Load(path);
    return !f.failed && TTF_GlyphIsProvided32(f.probe, c) != 0;
}

bool FontCache::Usable(const std::string& path) { return !Load(path).failed; }

} // namespace platform
