#pragma once
// The folder where the game keeps what it writes: settings, progress, the log. Everything in it
// is addressed by a plain file name; a name that could reach another folder is refused, so a
// name built from outside input can never write anywhere else.
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/AtomicFile.h"

namespace platform {

class PersistentFolder {
public:
    // Creates the folder (and its parents) if needed; a failure is logged and later writes fail.
    explicit PersistentFolder(std::string root);

    const std::string& Root() const { return root_; }

    // True for an existing regular file of that name.
    bool Exists(const std::string& fileName) const;
    std::optional<std::string> ReadText(const std::string& fileName) const;
    bool WriteTextAtomic(const std::string& fileName, std::string_view text,
                         FolderFlush flush = FolderFlush::Now) const;
    // True when the file is gone afterwards, including when there was none.
    bool Delete(const std::string& fileName) const;
    // Root + "/" + fileName, or "" (logged) for a refused name.
    std::string PathOf(const std::string& fileName) const;

    // A plain name: not empty, not ".", no '/', '\', "..", or NUL.
    static bool IsPlainFileName(std::string_view fileName);

private:
    // Logs the refusal; returns false for names that must not be used.
    bool Accept(const std::string& fileName, std::string_view action) const;

    std::string root_;
};

} // namespace platform
