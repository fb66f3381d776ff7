/*
 * Joins plain file names to one root folder and hands reading and atomic writing on to the
 * AtomicFile functions. Each operation that takes a name first passes it through Accept, which
 * applies IsPlainFileName and logs a refusal, so only a checked name is ever joined to the root.
 * The root is the sole state; a constructor that cannot create it logs the problem and still
 * leaves an object behind.
 */
#include "platform/storage/PersistentFolder.h"

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace platform {
namespace {

// Names go into log lines; keep a hostile one from spilling control bytes or pages of text.
std::string Printable(std::string_view name) {
    std::string out;
    // The limit counts bytes before replacement, and substr shortens itself for smaller names.
    // "a\nb" comes out as "a?b"; bytes from 0x80 up pass, which keeps UTF-8 readable.
    for (char ch : name.substr(0, 200)) {
        auto byte = static_cast<unsigned char>(ch);
        out += (byte < 0x20 || byte == 0x7F) ? '?' : ch;
    }
    if (name.size() > 200) out += "...";
    return out;
}

} // namespace

PersistentFolder::PersistentFolder(std::string root) : root_(std::move(root)) {
    if (root_.empty()) {
        Log::Warning("persistent folder: no folder given; saving will fail");
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(root_, ec);
    if (ec) {
        // The same one line the saves would give, so a start says it once.
        ReportUnwritableFolder(root_, "it could not be created: " + ec.message());
    } else if (!std::filesystem::is_directory(root_, ec)) {
        Log::Warning("persistent folder " + root_ + " is not a folder; saving will fail");
    }
}

bool PersistentFolder::IsPlainFileName(std::string_view fileName) {
    if (fileName.empty() || fileName == ".") return false;
    // Refused anywhere in the name, not just as the whole of it, so "save..bak" is turned down
    // too.
    if (fileName.find("..") != std::string_view::npos) return false;
    // The explicit length 3 keeps the NUL in the set; without it the literal would end there and a
    // NUL in a name would pass.
    return fileName.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool PersistentFolder::Accept(const std::string& fileName, std::string_view action) const {
    if (IsPlainFileName(fileName)) return true;
    Log::Warning("persistent folder: refused to " + std::string(action) + " \"" + Printable(fileName) +
                 "\": not a plain file name");
    return false;
}

std::string PersistentFolder::PathOf(const std::string& fileName) const {
    if (!Accept(fileName, "use")) return {};
    return (std::filesystem::path(root_) / fileName).string();
}

bool PersistentFolder::Exists(const std::string& fileName) const {
    if (!Accept(fileName, "look up")) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(root_) / fileName, ec);
}

std::optional<std::string> PersistentFolder::ReadText(const std::string& fileName) const {
    if (!Accept(fileName, "read")) return std::nullopt;
    return ReadFile((std::filesystem::path(root_) / fileName).string());
}

bool PersistentFolder::WriteTextAtomic(const std::string& fileName, std::string_view text, FolderFlush flush) const {
    if (!Accept(fileName, "write")) return false;
    return WriteFileAtomic((std::filesystem::path(root_) / fileName).string(), text, flush);
}

bool PersistentFolder::Delete(const std::string& fileName) const {
    if (!Accept(fileName, "delete")) return false;
    std::filesystem::path path = std::filesystem::path(root_) / fileName;
    std::error_code ec;
    // Looks at the link itself: a link to a folder can be removed, and a dangling link still
    // counts as present.
    std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return true;
    if (status.type() == std::filesystem::file_type::directory) {
        Log::Warning("persistent folder: refused to delete " + path.string() + ": it is a folder");
        return false;
    }
    // remove gives false without an error when the file vanished since the check, which counts as
    // deleted.
    if (!std::filesystem::remove(path, ec) && ec) {
        Log::Warning("persistent folder: could not delete " + path.string() + ": " + ec.message());
        return false;
    }
    NotifyFileSaved(path.string());
    return true;
}

} // namespace platform
