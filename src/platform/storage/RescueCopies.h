#pragma once
// What the game keeps when a save turns out damaged or is not a file at all. Every incident gets
// its own numbered copy beside the file ("settings.kv.corrupt-3"), so a second incident never
// overwrites the evidence of the first; only the newest few are kept, so a file that is damaged
// on every start cannot fill the disk.
#include <string>

namespace platform {

constexpr int kRescueCopiesKept = 5;

// The path for the next rescue copy of `path`: `path` + ".corrupt-" + (highest number in use + 1).
std::string NextRescuePath(const std::string& path);
// Deletes the oldest rescue copies of `path` until at most `keep` remain.
void PruneRescueCopies(const std::string& path, int keep = kRescueCopiesKept);

// When something that is not a regular file (a folder, a FIFO, a socket, a device) stands where
// the save `path` should be, renames it to `path` + ".set-aside-N" and logs one line saying so.
// Returns true when the path is now free or holds a regular file (or nothing); false when the
// odd thing could not be moved (also logged once).
bool SetAsideIfNotAFile(const std::string& path);

} // namespace platform
