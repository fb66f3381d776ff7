/*
 * Turns a font descriptor into an ordered list of usable font files and picks a face from it for
 * each character. FontFiles indexes the font folders at the first lookup, and AddFaces keeps the
 * wanted faces whose file is found there and opens through FontCache. Load reads the descriptor
 * and hands its text to LoadFromText; both fall back on LoadBuiltIn when they get no usable face.
 * FaceFor returns indexes into the list, so an index from before a reload or a Prepend may mean
 * another face afterwards.
 */
#include "platform/backend/sdl/FontChain.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "platform/backend/sdl/FontCache.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// What ships in "Universal Fonts/DefaultFont.xml"; used when that file cannot be read.
const FontFace kBuiltIn[] = {
    {"DejaVuSans-Bold.ttf", "", {Script::Arabic, Script::Hebrew}},
    {"NotoSansArabic-Bold.ttf", "", {}},
    {"NotoSansHebrew-Bold.ttf", "", {}},
    {"NotoSansThai-Bold.ttf", "", {}},
    {"DroidSansFallbackFull.ttf", "", {Script::Hangul}},
    {"NanumGothicBold.ttf", "", {}},
};

// Characters of these two scripts may take the face of the text around them.
bool IsNeutral(Script s) { return s == Script::Common || s == Script::Inherited; }

} // namespace

FontFiles::FontFiles(std::vector<std::string> folders) : folders_(std::move(folders)) {}

std::vector<std::string> FontFiles::DefaultFolders(const std::string& assetRoot) {
    std::vector<std::string> out;
    if (!assetRoot.empty()) {
        fs::path root(assetRoot);
        // A "fonts" folder beside the asset folder lets a build carry its own files.
        fs::path parent = root.has_filename() ? root.parent_path() : root.parent_path().parent_path();
        // With or without a trailing slash the result is the same: "/game/assets" and
        // "/game/assets/" both give "/game/fonts".
        out.push_back((parent / "fonts").string());
    }
    out.push_back("/usr/share/fonts");
    out.push_back("/usr/local/share/fonts");
    return out;
}

void FontFiles::Scan() {
    // Set even if no folder exists, so that a machine without fonts is not searched again at every
    // Find.
    scanned_ = true;
    for (const auto& folder : folders_) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        std::vector<std::pair<std::string, std::string>> found;
        // An error while walking ends this folder only: what was found so far is kept and the next
        // folder is still read.
        for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code typeError;
            if (!it->is_regular_file(typeError)) continue;
            found.emplace_back(it->path().filename().string(), it->path().string());
        }
        // Directory order is the file system's whim; sorting keeps the choice the same everywhere.
        std::sort(found.begin(), found.end());
        // Sorting is done within one folder and the folders are appended in turn, so a file in an
        // earlier folder wins over one of the same name in a later folder.
        index_.insert(index_.end(), found.begin(), found.end());
    }
}

// The name must match exactly, upper and lower case included; an empty result means not found.
std::string FontFiles::Find(const std::string& fileName) {
    if (!scanned_) Scan();
    for (const auto& [name, path] : index_)
        if (name == fileName) return path;
    return {};
}

// Replaces the whole chain, keeping the order of `wanted`. One missing file does not fail the
// call; the result is false only when no face is left.
bool FontChain::AddFaces(const std::vector<FontFace>& wanted, const std::string& where, FontFiles& files,
                         FontCache& cache) {
    faces_.clear();
    std::string missing;
    // Copied, because the path is filled in here while `wanted` stays as it was.
    for (FontFace face : wanted) {
        face.path = files.Find(face.name);
        if (face.path.empty() || !cache.Usable(face.path)) {
            missing += (missing.empty() ? "" : ", ") + face.name;
            continue;
        }
        faces_.push_back(std::move(face));
    }
    if (!missing.empty()) Log::Warning("text: " + where + ": font files not found: " + missing);
    return !faces_.empty();
}

bool FontChain::LoadFromText(const std::string& xml, const std::string& where, FontFiles& files, FontCache& cache) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        Log::Warning("text: damaged font descriptor " + where + ": " + parsed.description() + " at byte " +
                     std::to_string(parsed.offset));
        LoadBuiltIn(files, cache);
        return false;
    }
    std::vector<FontFace> wanted;
    for (pugi::xml_node n : doc.document_element().children("font")) {
        FontFace face;
        face.name = n.attribute("file").as_string();
        // The index holds bare file names, so a name with a folder in it could never match.
        if (face.name.empty() || face.name.find('/') != std::string::npos) continue;
        std::istringstream skip(n.attribute("skipScripts").as_string());
        for (std::string word; skip >> word;) {
            Script s = ScriptFromName(word);
            // Common is taken as the answer for an unknown word, so a descriptor cannot make a
            // face skip Common itself.
            if (s == Script::Common) Log::Warning("text: " + where + ": unknown script \"" + word + "\"");
            else face.skip.push_back(s);
        }
        wanted.push_back(std::move(face));
    }
    if (wanted.empty()) {
        Log::Warning("text: font descriptor " + where + " names no font file");
        LoadBuiltIn(files, cache);
        return false;
    }
    // The descriptor was sound but none of its files can be used; AddFaces has already logged
    // their names.
    if (!AddFaces(wanted, where, files, cache)) {
        LoadBuiltIn(files, cache);
        return false;
    }
    return true;
}

bool FontChain::Load(const std::string& descriptorPath, FontFiles& files, FontCache& cache) {
    std::ifstream in(descriptorPath, std::ios::binary);
    if (!in) {
        Log::Warning("text: cannot read font descriptor \"" + descriptorPath + "\"; using the built-in font list");
        LoadBuiltIn(files, cache);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadFromText(text.str(), descriptorPath, files, cache);
}

void FontChain::LoadBuiltIn(FontFiles& files, FontCache& cache) {
    if (!AddFaces(std::vector<FontFace>(std::begin(kBuiltIn), std::end(kBuiltIn)), "built-in font list", files, cache))
        Log::Error("text: no font file found at all; text will not show");
}

// Every face already in the chain moves up by one index.
void FontChain::Prepend(FontFace face, FontCache& cache) {
    if (face.path.empty() || !cache.Usable(face.path)) return; // FontCache said why
    faces_.insert(faces_.begin(), std::move(face));
}

// Tries the current face for neutral characters, then the faces that do not skip the script, then
// all faces. With the whole built-in list present, an Arabic letter passes over face 0, which
// skips Arabic, and lands on face 1 if that file has it; if no other face has the letter, the
// second search comes back to face 0.
int FontChain::FaceFor(char32_t c, int current, FontCache& cache) const {
    if (faces_.empty()) return -1;
    Script s = ScriptOf(c);
    // The range check covers both -1 at the start of a text and an index beyond the present chain.
    if (current >= 0 && current < static_cast<int>(faces_.size())) {
        // A combining mark stays on its base letter's face even if another face has it too.
        if (s == Script::Inherited) return current;
        // A space after a word on face 1 stays on face 1 if that file has a space, even when face
        // 0 has one too.
        if (IsNeutral(s) && cache.Provides(faces_[current].path, c)) return current;
    }
    for (size_t i = 0; i < faces_.size(); ++i) {
        const FontFace& f = faces_[i];
        if (std::find(f.skip.begin(), f.skip.end(), s) != f.skip.end()) continue;
        if (cache.Provides(f.path, c)) return static_cast<int>(i);
    }
    // A face that skips the script still beats a box.
    for (size_t i = 0; i < faces_.size(); ++i)
        if (cache.Provides(faces_[i].path, c)) return static_cast<int>(i);
    // Spaces and control characters are not reported, and after 32 different characters the log
    // stays quiet, so a long text in an uncovered script cannot flood it.
    if (c > 0x20 && reportedMissing_.size() < 32 &&
        std::find(reportedMissing_.begin(), reportedMissing_.end(), c) == reportedMissing_.end()) {
        reportedMissing_.push_back(c);
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        Log::Warning(std::string("text: no font file has ") + code + "; it shows as a box");
    }
    return 0;
}

} // namespace platform
