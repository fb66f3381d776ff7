#pragma once
// Pictures, fonts and sound files are interned once by resource path, so a frame passes small
// numbers around instead of strings.
#include <cstdint>
#include <string>

namespace platform {

using PictureId = uint32_t;
constexpr PictureId kNoPicture = 0;

struct PictureEntry {
    std::string resourcePath; // e.g. "BG/1"
    std::string file;         // resolved file under the asset folder; empty when missing
    int width = 0, height = 0; // native size in pixels
    bool isSvg = false;
};

class PictureRegistry {
public:
    // Interns the path; a missing picture is logged once and gets an entry with no file. A
    // picture's size is read on the first Get; a damaged one is logged then and loses its file.
    static PictureId Intern(const std::string& resourcePath);
    static const PictureEntry& Get(PictureId id);
    static void Clear();
};

} // namespace platform
