/*
 * Keeps named integers in memory and stores them as a small text file: a header line, one escaped
 * "key=value" line per entry, and a closing checksum line over the entries. Load replaces the
 * values in memory with the file's, all or nothing; a file that fails a check is renamed to a
 * rescue path and the store starts empty. The setters and deleters change memory only, so nothing
 * reaches the disk until Save. Serialize and Parse must stay in step, as Parse refuses anything
 * the writer would not have escaped.
 */
#include "platform/storage/KeyValueStore.h"

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Crc32.h"
#include "platform/storage/RescueCopies.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace platform {
namespace {

constexpr std::string_view kHeader = "siegeline-store 1\n";
constexpr std::string_view kHeaderName = "siegeline-store ";
constexpr std::string_view kChecksumPrefix = "crc32 ";
// A store holds a few hundred values; anything this big is not one of ours.
constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

constexpr char kHexDigits[] = "0123456789abcdef";

// Keeps each entry on one line with a single unescaped '='. The key "a=b" becomes "a\=b" and a
// byte of 1 becomes "\x01"; bytes from 0x80 up pass unchanged, so UTF-8 keys stay readable.
void AppendEscapedKey(std::string& out, std::string_view key) {
    for (char ch : key) {
        auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
        case '\\': out += "\\\\"; break;
        case '=': out += "\\="; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                out += "\\x";
                out += kHexDigits[byte >> 4];
                out += kHexDigits[byte & 0xF];
            } else {
                out += ch;
            }
        }
    }
}

int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Reverses AppendEscapedKey and returns false on an unknown or unfinished escape. The key may then
// hold a partial result, so callers must not use it after false.
bool UnescapeKey(std::string_view text, std::string& key) {
    key.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F || ch == '=') return false; // the writer never leaves these raw
        if (ch != '\\') {
            key += ch;
            continue;
        }
        // Steps onto the character after the backslash; a backslash at the very end has nothing to
        // escape.
        if (++i == text.size()) return false;
        switch (text[i]) {
        case '\\': key += '\\'; break;
        case '=': key += '='; break;
        case 'n': key += '\n'; break;
        case 'r': key += '\r'; break;
        case 't': key += '\t'; break;
        case 'x': {
            // i stands on the 'x', so both hex digits exist only if i + 2 is still a valid index.
            if (i + 2 >= text.size()) return false;
            int high = HexValue(text[i + 1]);
            int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) return false;
            key += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default: return false;
        }
    }
    return true;
}

// Exactly what std::to_string writes: an optional '-' and digits, no '+', no spaces, in range.
bool ParseValue(std::string_view text, int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

std::string ChecksumLine(std::string_view body) {
    char line[32];
    // Padded to eight digits, so the line is 15 characters long, newline included. The header is
    // not part of the sum.
    std::snprintf(line, sizeof line, "crc32 %08x\n", static_cast<unsigned>(Crc32(body)));
    return line;
}

} // namespace

KeyValueStore::KeyValueStore(std::string filePath) : filePath_(std::move(filePath)) {}

std::string KeyValueStore::Serialize(const std::map<std::string, int>& values) {
    std::string body;
    // The map walks its keys in sorted order, so equal values give identical bytes whatever order
    // they were set in. Save relies on this when it compares the text with the file.
    for (const auto& [key, value] : values) {
        AppendEscapedKey(body, key);
        body += '=';
        body += std::to_string(value);
        body += '\n';
    }
    std::string text(kHeader);
    text += body;
    text += ChecksumLine(body);
    return text;
}

// Fills `values` only when the whole text is good; on failure it stays empty and `problem` says
// why. The checksum is tested before the entries, so ordinary damage is reported as such and not
// as a malformed line.
bool KeyValueStore::Parse(std::string_view text, std::map<std::string, int>& values, std::string& problem) {
    values.clear();
    if (text.empty()) {
        problem = "file is empty";
        return false;
    }
    if (!text.starts_with(kHeader)) {
        problem = text.starts_with(kHeaderName) ? "unsupported format version" : "not a value store";
        return false;
    }
    text.remove_prefix(kHeader.size());
    if (text.empty() || text.back() != '\n') {
        problem = "file is cut short";
        return false;
    }
    // The checksum line is the last one; everything between the header and it is the body.
    std::size_t lastLine = text.size() < 2 ? std::string_view::npos : text.rfind('\n', text.size() - 2);
    // The search skips the final newline. For "a=1\n" followed by the 15-character checksum line
    // it finds index 3, so the checksum starts at 4; a store without entries finds none and starts
    // at 0, with an empty body.
    lastLine = lastLine == std::string_view::npos ? 0 : lastLine + 1;
    std::string_view body = text.substr(0, lastLine);
    std::string_view checksum = text.substr(lastLine);
    if (!checksum.starts_with(kChecksumPrefix)) {
        problem = "checksum line is missing";
        return false;
    }
    // Compares the whole line with a freshly built one, so extra characters or capital hex digits
    // fail as well.
    if (checksum != ChecksumLine(body)) {
        problem = "checksum does not match";
        return false;
    }

    std::map<std::string, int> parsed;
    std::string key;
    int lineNumber = 1;
    while (!body.empty()) {
        ++lineNumber;
        std::size_t end = body.find('\n'); // the body always ends in '\n'
        std::string_view line = body.substr(0, end);
        body.remove_prefix(end + 1);
        // A value never contains '=', so the last one is the separator even when the key has an
        // escaped one: "a\=b=5" splits into "a\=b" and "5".
        std::size_t equals = line.rfind('=');
        int value = 0;
        if (equals == std::string_view::npos || !UnescapeKey(line.substr(0, equals), key) ||
            !ParseValue(line.substr(equals + 1), value)) {
            problem = "line " + std::to_string(lineNumber) + " is malformed";
            return false;
        }
        // emplace does not overwrite, so a repeated key is caught here instead of one value
        // silently winning.
        if (!parsed.emplace(key, value).second) {
            problem = "line " + std::to_string(lineNumber) + " repeats a key";
            return false;
        }
    }
    values = std::move(parsed);
    return true;
}

bool KeyValueStore::Load() {
    values_.clear();
    // A folder or a FIFO in place of the file is moved out of the way once, with one line; the
    // store then starts empty and saves again.
    if (!SetAsideIfNotAFile(filePath_)) return false;
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(filePath_, ec);
    // Tested before ec because status may set ec for a missing file too, and a first start is a
    // success, not a failure.
    if (status.type() == std::filesystem::file_type::not_found) {
        Log::Info("no saved values in " + filePath_ + " yet, starting empty");
        return true;
    }
    if (ec) {
        Log::Warning("could not check saved values in " + filePath_ + ": " + ec.message() + "; starting empty");
        return false;
    }

    std::optional<std::string> content = ReadFile(filePath_, kMaxFileBytes);
    if (!content) {
        SetAside("file could not be read");
        return false;
    }
    std::string problem;
    if (!Parse(*content, values_, problem)) {
        SetAside(problem);
        return false;
    }
    return true;
}

void KeyValueStore::SetAside(const std::string& problem) {
    // Starts empty whether or not the move below works. The rename takes the damaged file off the
    // store's path, so the next Save cannot overwrite it.
    values_.clear();
    std::string aside = NextRescuePath(filePath_);
    std::error_code ec;
    std::filesystem::rename(filePath_, aside, ec);
    if (ec) {
        Log::Warning("saved values in " + filePath_ + " are damaged (" + problem + ") and could not be moved to " +
                     aside + " (" + ec.message() + "); nothing was kept, starting empty");
    } else {
        // Runs only once the new copy is in place; after a failed rename the existing copies are
        // left alone.
        PruneRescueCopies(filePath_);
        Log::Warning("saved values in " + filePath_ + " are damaged (" + problem + "); the whole file was kept as " +
                     aside + ", no value could be restored, starting empty");
    }
}

bool KeyValueStore::Save() const {
    const std::string text = Serialize(values_);
    // Every exit and every pause saves, and most change nothing: the rewrite's two waits for the
    // disk are then skipped. Whatever else the file holds, or none there, is written over.
    if (FileHolds(filePath_, text)) return true;
    // With folderFlush_ set to Deferred, a true result still needs FlushDeferredFolders, or a
    // later Now save in the folder, before the rename is sure to survive a power cut.
    return WriteFileAtomic(filePath_, text, folderFlush_);
}

bool KeyValueStore::HasKey(const std::string& key) const { return values_.contains(key); }

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void KeyValueStore::SetInt(const std::string& key, int value) { values_[key] = value; }

void KeyValueStore::DeleteKey(const std::string& key) { values_.erase(key); }

void KeyValueStore::DeleteAll() { values_.clear(); }

} // namespace platform
