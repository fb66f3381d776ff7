#pragma once
// Font files mapped into memory once and opened at each pixel size, style and outline the text
// needs. Every size shares one copy of the file; mapped, a big fallback font costs only the pages
// of the glyphs actually drawn, and nothing to read at start-up.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform {

class FontCache {
public:
    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // nullptr when the file cannot be read or is not a font (logged once per file).
    TTF_Font* Get(const std::string& path, int pixelSize, int style, int outline);
    // Whether the file has a glyph for the character; false for a file that failed to load.
    bool Provides(const std::string& path, char32_t c);
    bool Usable(const std::string& path);
    size_t OpenCount() const { return fonts_.size(); }

    // Opened sizes beyond this are closed, least recently used first.
    static constexpr size_t kMaxOpen = 64;

private:
    struct File {
        File() = default;
        ~File();
        File(const File&) = delete;
        File& operator=(const File&) = delete;
        const unsigned char* data = nullptr;
        size_t size = 0;
        void* mapped = nullptr;          // the file's pages, when it could be mapped
        std::vector<unsigned char> bytes; // else a copy read in
        bool failed = false;
        TTF_Font* probe = nullptr; // answers coverage questions
    };
    struct Open {
        TTF_Font* font = nullptr;
        uint64_t lastUse = 0;
    };
    using Key = std::tuple<std::string, int, int, int>;

    File& Load(const std::string& path);
    static bool Read(const std::string& path, File& f);
    TTF_Font* OpenFont(File& f, const std::string& path, int pixelSize);

    std::map<std::string, std::unique_ptr<File>> files_;
    std::map<Key, Open> fonts_;
    uint64_t clock_ = 0;
};

} // namespace platform
