#pragma once
// The files shipped with the game, addressed by a path under the asset folder without an
// extension: "Localisation/English", "Data/Levels/World_1/Level_1", "BG/1". The data decides the
// file type, so the resolver tries the known extensions in a fixed order and takes the first
// regular file it finds.
//
// Nothing outside the asset folder is ever opened: "..", absolute paths, backslashes and NUL are
// refused, and so is a symlink that leads out of the folder. Every refusal is logged with the
// path. Set the root before loading from several threads; the rest is safe to share.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PictureInfo {
    std::string file;
    int width = 0;
    int height = 0;
    bool isSvg = false;
};

class Resources {
public:
    // The order matters: with "Foo.xml" and "Foo.png" both present, "Foo" is the XML.
    static constexpr std::array<std::string_view, 10> kAllExtensions{
        ".xml", ".txt", ".json", ".svg", ".png", ".wav", ".ogg", ".ttf", ".otf", ""};
    static constexpr std::array<std::string_view, 3> kTextExtensions{".xml", ".txt", ".json"};
    static constexpr std::array<std::string_view, 3> kPictureExtensions{".svg", ".png", ""};

    // Also forgets every cached picture.
    static void SetRoot(std::string root);
    static const std::string& Root();

    // The file for a resource path, or nullopt (a refusal is logged; a plain miss is not).
    static std::optional<std::string> ResolveFile(const std::string& resourcePath,
                                                  std::span<const std::string_view> extensions = kAllExtensions);
    // The content of a text resource (.xml, .txt or .json); a miss is logged.
    static std::optional<std::string> LoadText(const std::string& resourcePath);
    // The resource paths ("Data/Levels/World_1/Level_1"), without extension, of the text
    // resources directly in a folder ("" is the asset folder itself), sorted byte-wise, each once.
    static std::vector<std::string> ListTextResources(const std::string& folderPath);
    // File and pixel size of a picture: an SVG's width/height (or its viewBox), a PNG's header.
    // Answers, misses included, are cached per path, so a missing picture is logged once.
    static std::optional<PictureInfo> LoadPictureInfo(const std::string& resourcePath);
    static void ClearPictureCache();

    // A resource path that may be looked up: relative, '/'-separated, no "..", '\' or NUL.
    static bool IsSafeResourcePath(std::string_view resourcePath);
};

} // namespace platform
