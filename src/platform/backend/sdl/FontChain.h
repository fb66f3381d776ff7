#pragma once
// A font as the game names it ("Universal Fonts/DefaultFont"): a list of font files tried in order
// for every character, so each script is drawn by a file that has it. The list comes from a small
// XML descriptor; the files are looked up by name on this machine.
#include <string>
#include <vector>

#include "platform/text/Script.h"

namespace platform {

class FontCache;

struct FontFace {
    std::string name;         // file name as the descriptor gives it
    std::string path;         // where it was found
    std::vector<Script> skip; // scripts this face leaves to faces further down
};

// Finds font files by name: first in the folders given (the game's own fonts), then under the
// system font folders, recursively. The folders are read once.
class FontFiles {
public:
    explicit FontFiles(std::vector<std::string> folders);
    std::string Find(const std::string& fileName);
    static std::vector<std::string> DefaultFolders(const std::string& assetRoot);

private:
    void Scan();
    std::vector<std::string> folders_;
    std::vector<std::pair<std::string, std::string>> index_; // name -> path, in search order
    bool scanned_ = false;
};

class FontChain {
public:
    // Reads the descriptor; files it names that are not on this machine are logged and left out.
    // False (logged) when the descriptor is missing or damaged or none of its files exist; the chain
    // then holds the built-in list so text still shows.
    bool Load(const std::string& descriptorPath, FontFiles& files, FontCache& cache);
    bool LoadFromText(const std::string& xml, const std::string& where, FontFiles& files, FontCache& cache);
    void LoadBuiltIn(FontFiles& files, FontCache& cache);

    // Puts a font file with a known path in front of the chain (skipped, logged, if it is no font).
    void Prepend(FontFace face, FontCache& cache);

    const std::vector<FontFace>& Faces() const { return faces_; }
    bool Empty() const { return faces_.empty(); }

    // The face that draws `c`: the first that has it and does not leave its script to another.
    // `current` (the face of the character before, or -1) is kept for neutral characters it has,
    // so spaces and digits do not cut a run. A character no face has goes to the first face.
    int FaceFor(char32_t c, int current, FontCache& cache) const;

private:
    bool AddFaces(const std::vector<FontFace>& wanted, const std::string& where, FontFiles& files, FontCache& cache);
    std::vector<FontFace> faces_;
    mutable std::vector<char32_t> reportedMissing_; // logged once each, and only the first few
};

} // namespace platform
