#pragma once
// Whole-file reads and crash-safe whole-file writes. A save is either the old file or the new
// one, never a half-written mix: the bytes go to a temporary file next to the target, reach the
// disk, and only then replace the target by rename.
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// When the folder entry of a replaced file is flushed. The new bytes always reach the disk before
// they replace the old ones, so a power cut leaves either the old file or the new one, whole;
// what the folder flush adds is that the new one is the one found afterwards.
enum class FolderFlush {
    Now,      // before the call returns: the save is durable when it says it is saved
    Deferred, // at the next FlushDeferredFolders(), or with the next Now save in that folder
};

// Replaces `path` with `bytes`. On failure the old file is untouched, no temporary file is left
// behind, the reason is logged as a warning and the result is false.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, FolderFlush flush = FolderFlush::Now);

// Flushes the folders of every Deferred save since the last flush of each. Call it before anything
// that reports those saves as kept (a batch's result line) and before the process ends.
void FlushDeferredFolders();

// Told the path of every file a save replaced or deleted. A backend whose file system is only a
// copy in memory (the browser's) pushes the change to durable storage from here; nullptr: nobody.
using SavedFileListener = void (*)(const std::string& path);
void SetSavedFileListener(SavedFileListener listener);
void NotifyFileSaved(const std::string& path);

// The whole content of a regular file. A missing file gives nullopt quietly (the caller knows
// whether that matters); other failures, non-regular files and files larger than `maxBytes`
// are logged as warnings.
std::optional<std::string> ReadFile(const std::string& path,
                                    std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Whether `path` is a regular file holding exactly `bytes`; quietly false on any doubt. A save
// that would write what is already there can then skip the write and its waits for the disk.
bool FileHolds(const std::string& path, std::string_view bytes);

// Removes the temporary files that saves interrupted by a crash or a kill left in `folder` (only
// names this writer makes: "<file>.tmp-<pid>-<n>"). Call it only while holding the folder's lock,
// or a save of another copy in flight could lose its temporary file. Returns how many went.
int RemoveLeftoverTemporaries(const std::string& folder);

// A save folder that cannot be written is said once per start (and again only after a save there
// has worked in between); this is that one line, for callers that find out first.
void ReportUnwritableFolder(const std::string& folder, const std::string& reason);

} // namespace platform
