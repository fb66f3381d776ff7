/*
 * Finds files under one asset root by a path without extension, and reads texts and picture sizes
 * from them. LoadText and LoadPictureInfo both go through ResolveFile, which checks the spelling
 * of the path, probes the extensions and then has FileInsideRoot check where the hit really lies;
 * ListTextResources does its own checks while walking a folder. One shared ResourceState holds the
 * root and the answers derived from it. Its mutex is not recursive, so CanonicalRoot and
 * FileInsideRoot must be called with it released.
 */
#include "platform/storage/Resources.h"

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Crc32.h"
#include "platform/storage/XmlDocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

#ifdef SIEGELINE_SOURCE_ASSET_DIR
constexpr const char* kDefaultRoot = SIEGELINE_SOURCE_ASSET_DIR;
#else
// A relative root, so it depends on the working directory of the process.
constexpr const char* kDefaultRoot = "assets";
#endif

// Largest SVG we are willing to read just to learn its size, and the largest size we believe.
constexpr std::size_t kMaxSvgBytes = 64 * 1024 * 1024;
// 1 << 20 is 1048576, so a side that passes the check fits an int after rounding.
constexpr double kMaxPictureSide = 1 << 20;

struct ResourceState {
    std::mutex mutex;
    std::string root = kDefaultRoot;
    // An entry holding nullopt is a remembered miss; a path with no entry has not been asked for
    // yet.
    std::map<std::string, std::optional<PictureInfo>> pictures;
    // Where the asset folder really is, and for each folder inside it whether it really lies
    // inside: worked out once each, since following every link from / for every picture made
    // thousands of system calls at start-up.
    bool rootResolved = false;
    fs::path canonicalRoot;
    std::map<std::string, bool, std::less<>> foldersInside;
};

ResourceState& State() {
    // Built on first use, and the language makes that first use safe between threads.
    static ResourceState state;
    return state;
}

// Paths go into log lines; keep control bytes and runaway lengths out of them.
std::string Printable(std::string_view path) {
    std::string out;
    for (char ch : path.substr(0, 300)) {
        auto byte = static_cast<unsigned char>(ch);
        out += (byte < 0x20 || byte == 0x7F) ? '?' : ch;
    }
    if (path.size() > 300) out += "...";
    return out;
}

void LogRefusal(std::string_view resourcePath, std::string_view reason) {
    Log::Warning("resources: refused \"" + Printable(resourcePath) + "\": " + std::string(reason));
}

fs::path CanonicalRoot() {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.rootResolved) {
        std::error_code ec;
        fs::path root = fs::weakly_canonical(fs::absolute(state.root, ec), ec);
        // A failure is remembered as an empty path, which makes InsideRoot refuse everything until
        // SetRoot resets it.
        state.canonicalRoot = ec ? fs::path() : root;
        state.rootResolved = true;
    }
    return state.canonicalRoot;
}

// Where the path really leads, symlinks followed, must still be under the asset folder.
bool InsideRoot(const fs::path& path, const fs::path& canonicalRoot) {
    if (canonicalRoot.empty()) return false;
    std::error_code ec;
    // Follows links in the part of the path that exists and tidies the rest by text, so a missing
    // file is not an error in itself.
    fs::path real = fs::weakly_canonical(path, ec);
    if (ec) return false;
    fs::path relative = real.lexically_relative(canonicalRoot);
    // With root /game/assets, /game/assets/BG/1.png gives "BG/1.png" and is inside, while
    // /game/assets2/x gives "../assets2/x" and is not. Comparing whole components is what tells
    // assets2 from assets. The root itself gives "." and counts as inside.
    return !relative.empty() && *relative.begin() != "..";
}

// The folder part of a file's path, as std::filesystem's parent_path() gives it ("a/b//c" ->
// "a/b"), without building a path.
std::string FolderOf(const std::string& file) {
    std::size_t slash = file.rfind('/');
    if (slash == std::string::npos) return {};
    while (slash > 0 && file[slash - 1] == '/') --slash;
    // A slash left at position 0 means the file sits directly under "/", so "/x" gives "/" and not
    // an empty string.
    return slash == 0 ? std::string("/") : file.substr(0, slash);
}

// InsideRoot for a file found under the asset folder, with its folder's answer remembered: only a
// file that is itself a link is followed again. Strings and plain system calls: every picture,
// sound and text of a scene comes through here at start-up.
bool FileInsideRoot(const std::string& file) {
    const std::string key = FolderOf(file);
    ResourceState& state = State();
    std::optional<bool> folderInside;
    {
        // The lock covers just the lookup, because CanonicalRoot below takes the same mutex and
        // would deadlock if it were still held.
        std::lock_guard lock(state.mutex);
        if (auto it = state.foldersInside.find(key); it != state.foldersInside.end()) folderInside = it->second;
    }
    if (!folderInside) {
        folderInside = InsideRoot(fs::path(key), CanonicalRoot());
        std::lock_guard lock(state.mutex);
        // Two threads may work out the same folder at once; emplace keeps the first answer and
        // ignores the second.
        state.foldersInside.emplace(key, *folderInside);
    }
    if (!*folderInside) return false;
    struct stat link {};
    // lstat describes the entry itself and does not follow it. Links higher up in the path are
    // already covered by the folder's answer, so an ordinary file needs no further resolving.
    if (::lstat(file.c_str(), &link) != 0) return false;
    return !S_ISLNK(link.st_mode) || InsideRoot(fs::path(file), CanonicalRoot());
}

bool IsTextExtension(std::string_view extension) {
    return std::find(Resources::kTextExtensions.begin(), Resources::kTextExtensions.end(), extension) !=
           Resources::kTextExtensions.end();
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// "120", "120.5", "120px"; other units (%, em, mm) are left to the viewBox.
std::optional<double> ParseSvgLength(std::string_view text) {
    text = Trim(text);
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr == text.data()) return std::nullopt;
    // What follows the number is the unit: "120 px" leaves "px" and passes, "50%" leaves "%" and
    // counts as no length at all.
    std::string_view unit = Trim(std::string_view(ptr, static_cast<std::size_t>(text.data() + text.size() - ptr)));
    if (!unit.empty() && unit != "px") return std::nullopt;
    // from_chars also reads "inf" and "nan", so a parsed number still has to be checked for being
    // finite.
    if (!std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

// "min-x min-y width height", separated by spaces and/or commas.
bool ParseViewBox(std::string_view text, double& width, double& height) {
    double numbers[4];
    int count = 0;
    const char* cursor = text.data();
    const char* end = text.data() + text.size();
    // Each round skips separators and then reads one number. "0 0 200,100" fills the array with 0,
    // 0, 200 and 100, giving width 200 and height 100; fewer than four numbers fail inside the
    // loop.
    while (count < 4) {
        while (cursor < end && std::string_view(" ,\t\r\n").find(*cursor) != std::string_view::npos) ++cursor;
        auto [ptr, ec] = std::from_chars(cursor, end, numbers[count]);
        if (ec != std::errc() || ptr == cursor || !std::isfinite(numbers[count])) return false;
        cursor = ptr;
        ++count;
    }
    // Anything but white space after the fourth number, such as a fifth number, makes the whole
    // box invalid.
    if (!Trim(std::string_view(cursor, static_cast<std::size_t>(end - cursor))).empty()) return false;
    width = numbers[2];
    height = numbers[3];
    // The outputs are already written here even when the answer is false, so a caller may use them
    // only after true.
    return width > 0 && height > 0;
}

bool ToPixels(double value, int& pixels) {
    // Written as a negation so that NaN is refused too. The upper limit has to be tested before
    // rounding, or the cast to int could overflow.
    if (!(value > 0) || value > kMaxPictureSide) return false;
    // A side of 0.3 rounds to 0 and is raised to 1, so an accepted picture never has an empty
    // side.
    pixels = std::max(1, static_cast<int>(std::lround(value)));
    return true;
}

bool ReadSvgSize(const std::string& file, PictureInfo& info, std::string& problem) {
    std::optional<std::string> text = ReadFile(file, kMaxSvgBytes);
    if (!text) {
        problem = "file could not be read";
        return false;
    }
    XmlDocument document;
    if (!document.Parse(*text)) {
        problem = "not a picture (neither PNG nor valid SVG)";
        return false;
    }
    XmlNode svg = document.Root();
    std::string name = svg.Name();
    // The root may carry a namespace prefix, as in "svg:svg"; the length test demands at least one
    // character before ":svg".
    if (name != "svg" && !(name.size() > 4 && name.ends_with(":svg"))) {
        problem = "not a picture (root element is <" + name + ">)";
        return false;
    }
    std::optional<double> width = ParseSvgLength(svg.Attribute("width"));
    std::optional<double> height = ParseSvgLength(svg.Attribute("height"));
    double boxWidth = 0, boxHeight = 0;
    // The viewBox is read only when a side is missing or unusable, as with "100%". Width 50 and a
    // box of 200 by 100 give height 50 * 100 / 200 = 25. ParseViewBox accepts only positive sides,
    // so neither division can be by zero.
    if (!(width && height) && ParseViewBox(svg.Attribute("viewBox"), boxWidth, boxHeight)) {
        // A single given side keeps the viewBox's aspect ratio, as a browser would draw it.
        if (width) height = *width * boxHeight / boxWidth;
        else if (height) width = *height * boxWidth / boxHeight;
        else {
            width = boxWidth;
            height = boxHeight;
        }
    }
    if (!width || !height) {
        problem = "SVG has no usable width/height or viewBox";
        return false;
    }
    if (!ToPixels(*width, info.width) || !ToPixels(*height, info.height)) {
        problem = "SVG size is out of range";
        return false;
    }
    info.isSvg = true;
    return true;
}

std::uint32_t BigEndian32(const unsigned char* bytes) {
    // Each byte is widened before its shift, so a first byte of 0x80 or more does not run into the
    // sign bit of an int. Bytes 0, 0, 1, 0 give 256.
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
           std::uint32_t(bytes[3]);
}

// The size sits in the IHDR chunk right after the signature: no need to read the image.
bool ReadPngSize(std::string_view head, PictureInfo& info, std::string& problem) {
    // 33 bytes are the signature (8), chunk length (4), chunk type (4), IHDR data (13) and
    // checksum (4). The fixed offsets below rely on this check.
    if (head.size() < 33) {
        problem = "PNG is cut short";
        return false;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(head.data());
    if (BigEndian32(bytes + 8) != 13 || head.substr(12, 4) != "IHDR") {
        problem = "PNG does not start with an IHDR header";
        return false;
    }
    // The checksum covers type and data, 4 + 13 = 17 bytes from offset 12, and is stored right
    // behind them at 12 + 17 = 29.
    if (Crc32(head.substr(12, 17)) != BigEndian32(bytes + 29)) {
        problem = "PNG header checksum does not match";
        return false;
    }
    std::uint32_t width = BigEndian32(bytes + 16);
    std::uint32_t height = BigEndian32(bytes + 20);
    // A double holds every 32-bit value exactly, so sizes too large for an int are refused by
    // ToPixels and not wrapped.
    if (!ToPixels(width, info.width) || !ToPixels(height, info.height)) {
        problem = "PNG size is out of range";
        return false;
    }
    info.isSvg = false;
    return true;
}

std::optional<PictureInfo> ReadPictureInfo(const std::string& resourcePath) {
    // The picture extensions end with "", so a path that already carries its extension is found as
    // well: "BG/1.png" is tried as "BG/1.png.svg", "BG/1.png.png" and then as it stands.
    std::optional<std::string> file = Resources::ResolveFile(resourcePath, Resources::kPictureExtensions);
    if (!file) {
        Log::Warning("resources: picture \"" + Printable(resourcePath) + "\" not found");
        return std::nullopt;
    }
    PictureInfo info;
    info.file = *file;
    std::string head(33, '\0');
    std::ifstream in(*file, std::ios::binary);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Cut to what was really read, so a short file is seen as short and not as padded with zeros.
    // A file that did not open leaves an empty head and goes on to ReadSvgSize, which tries to
    // read it again.
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));

    constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
    std::string problem;
    // The content decides, not the extension: a PNG named ".svg" is still read as a PNG, and
    // whatever lacks the signature is tried as SVG.
    bool ok = head.starts_with(kPngSignature) ? ReadPngSize(head, info, problem)
                                              : ReadSvgSize(*file, info, problem);
    if (!ok) {
        Log::Warning("resources: picture " + *file + " is damaged: " + problem);
        return std::nullopt;
    }
    return info;
}

} // namespace

void Resources::SetRoot(std::string root) {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    state.root = std::move(root);
    // Pictures, canonical root and folder answers all follow from the old root, so they are
    // dropped under the same lock that changes it. A new field derived from the root belongs in
    // this list.
    state.pictures.clear();
    state.rootResolved = false;
    state.canonicalRoot.clear();
    state.foldersInside.clear();
}

const std::string& Resources::Root() { return State().root; }

// The empty path passes here: ListTextResources takes it as the asset folder itself, while
// ResolveFile refuses it separately.
bool Resources::IsSafeResourcePath(std::string_view resourcePath) {
    if (resourcePath.starts_with('/')) return false;
    if (resourcePath.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) return false;
    std::size_t start = 0;
    // The bound includes size() so that the empty piece after a final slash is looked at too: for
    // "a/" the second round starts at 2, finds no slash and leaves the loop.
    while (start <= resourcePath.size()) {
        std::size_t slash = resourcePath.find('/', start);
        std::size_t length = slash == std::string_view::npos ? std::string_view::npos : slash - start;
        // Compares whole pieces between slashes, so "a/../b" is refused and "a..b/c" is allowed.
        if (resourcePath.substr(start, length) == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::string> Resources::ResolveFile(const std::string& resourcePath,
                                                  std::span<const std::string_view> extensions) {
    if (resourcePath.empty()) {
        LogRefusal(resourcePath, "empty resource path");
        return std::nullopt;
    }
    if (!IsSafeResourcePath(resourcePath)) {
        LogRefusal(resourcePath, "it could leave the asset folder");
        return std::nullopt;
    }
    // The root joined as std::filesystem's operator/ joins it: a separator unless it ends in one.
    const std::string& root = Root();
    std::string candidate = root;
    if (!candidate.empty() && candidate.back() != '/') candidate += '/';
    candidate += resourcePath;
    const std::size_t stem = candidate.size();
    for (std::string_view extension : extensions) {
        // Cuts off the extension tried in the previous round, so one string serves all the
        // candidates.
        candidate.resize(stem);
        candidate += extension;
        struct stat info {};
        // stat follows links, so a link to a regular file counts as a hit and is judged next. A
        // folder of the same name, which the "" extension would match, is passed over.
        if (::stat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (!FileInsideRoot(candidate)) {
            LogRefusal(candidate, "it leads outside the asset folder");
            // A hit that leads outside ends the search; later extensions are not tried in its
            // place.
            return std::nullopt;
        }
        return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& resourcePath) {
    std::optional<std::string> file = ResolveFile(resourcePath, kTextExtensions);
    if (!file) {
        Log::Warning("resources: text \"" + Printable(resourcePath) + "\" not found");
        return std::nullopt;
    }
    return ReadFile(*file);
}

std::vector<std::string> Resources::ListTextResources(const std::string& folderPath) {
    if (!IsSafeResourcePath(folderPath)) {
        LogRefusal(folderPath, "it could leave the asset folder");
        return {};
    }
    // Without its trailing slashes "Data/" gives the same names as "Data", with one slash before
    // the stem.
    std::string prefix = folderPath;
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    fs::path canonicalRoot = CanonicalRoot();
    fs::path folder = prefix.empty() ? fs::path(Root()) : fs::path(Root()) / prefix;
    if (!InsideRoot(folder, canonicalRoot)) {
        LogRefusal(folder.string(), "it leads outside the asset folder");
        return {};
    }

    // The set sorts the names and merges doubles: "A.xml" and "A.txt" are both listed as "A",
    // which LoadText then resolves to the .xml.
    std::set<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        Log::Warning("resources: folder " + folder.string() + " could not be listed: " + ec.message());
        return {};
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            Log::Warning("resources: listing " + folder.string() + " stopped: " + ec.message());
            break;
        }
        const fs::path& entry = it->path();
        std::string stem = entry.stem().string();
        // Only the last extension is taken off, so "a.b.xml" becomes "a.b". A file named just
        // ".xml" has no extension by the rules of std::filesystem and is skipped.
        if (stem.empty() || !IsTextExtension(entry.extension().string())) continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        // The type check above follows links, so a link to a text file gets this far and its
        // target must be checked. An ordinary file is covered by the check of the folder.
        if (it->is_symlink(typeError) && !InsideRoot(entry, canonicalRoot)) {
            LogRefusal(entry.string(), "it leads outside the asset folder");
            continue;
        }
        names.insert(prefix.empty() ? stem : prefix + "/" + stem);
    }
    return {names.begin(), names.end()};
}

std::optional<PictureInfo> Resources::LoadPictureInfo(const std::string& resourcePath) {
    ResourceState& state = State();
    {
        std::lock_guard lock(state.mutex);
        auto it = state.pictures.find(resourcePath);
        if (it != state.pictures.end()) return it->second;
    }
    // Read outside the lock: two threads asking for the same new picture just both read it.
    std::optional<PictureInfo> info = ReadPictureInfo(resourcePath);
    std::lock_guard lock(state.mutex);
    // If another thread stored the same path first, its entry stays and this call still returns
    // what it read itself.
    state.pictures.emplace(resourcePath, info);
    return info;
}

void Resources::ClearPictureCache() {
    ResourceState& state = State();
    std::lock_guard lock(state.mutex);
    // Only the picture answers go; the resolved root and the folder answers stay until SetRoot is
    // called.
    state.pictures.clear();
}

} // namespace platform
