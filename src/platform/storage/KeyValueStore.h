#pragma once
// Small integer settings and progress values by name (volume, unlocked levels, stars...), kept
// in one file in the persistent folder. The file is plain text a person can read:
//
//   siegeline-store 1
//   Level 1 stars=3
//   music\=on=1
//   crc32 c27ad76d
//
// A key escapes '\', '=', and control bytes (\\ \= \n \r \t \xHH); everything else, UTF-8
// included, is written as is. The last line is the CRC-32 of the lines between the header and
// itself, so a truncated, hand-edited or garbled file is noticed and set aside instead of being
// half-believed.
#include <map>
#include <string>
#include <string_view>

#include "platform/storage/AtomicFile.h"

namespace platform {

class KeyValueStore {
public:
    explicit KeyValueStore(std::string filePath);

    // Replaces the values in memory with those in the file. A missing file is a first start:
    // the store is empty and the result is true. A damaged or unreadable file is renamed to its
    // next numbered rescue copy "<file>.corrupt-N" (so a player's progress can still be rescued by
    // hand), the store starts empty and the result is false. A folder or FIFO in its place is set
    // aside the same way, once.
    bool Load();
    // Rewrites the whole file atomically. On failure the old file stays as it was, the values
    // stay in memory and the result is false. A file that already holds these values as they
    // would be written is left as it is.
    bool Save() const;
    // How Save flushes the folder entry (see AtomicFile.h); Now unless told otherwise.
    void SetFolderFlush(FolderFlush flush) { folderFlush_ = flush; }

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    const std::map<std::string, int>& Entries() const { return values_; }
    const std::string& FilePath() const { return filePath_; }

    // The file's text for these values, and the reverse; Parse returns false with a short
    // reason (for the log) when the text is damaged in any way.
    static std::string Serialize(const std::map<std::string, int>& values);
    static bool Parse(std::string_view text, std::map<std::string, int>& values, std::string& problem);

private:
    void SetAside(const std::string& problem);

    std::string filePath_;
    std::map<std::string, int> values_;
    FolderFlush folderFlush_ = FolderFlush::Now;
};

} // namespace platform
