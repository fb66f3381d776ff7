/*
 * Reads whole files, compares them with bytes in memory, and replaces them through a temporary
 * file. A save writes and flushes the temporary, renames it over the target, then flushes the
 * folder entry at once or queues the folder for FlushDeferredFolders, and last tells the listener.
 * Two lists are shared by all saves in the process, each behind its own mutex: folders already
 * reported as unwritable, and folders waiting for a flush. Failures come back as return values and
 * log lines, and the low-level helpers pass the cause on through errno or an error argument.
 */
#include "platform/storage/AtomicFile.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string Reason(int error) { return std::strerror(error); }

void WarnWrite(const std::string& path, std::string_view what, int error) {
    Log::Warning("could not save " + path + ": " + std::string(what) + " (" + Reason(error) + ")");
}

// Interrupted or short writes are normal for write(2); only a real error stops us.
bool WriteAll(int fd, std::string_view bytes, int& error) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Two saves of the same file from one process (or two processes) must not share a temp file.
std::string TempNameFor(const std::string& path) {
    // The process id separates running processes and the counter separates calls within one: the
    // first two names for "a.sav" in process 4321 are "a.sav.tmp-4321-0" and "a.sav.tmp-4321-1".
    // IsOurTemporary must keep recognising this shape.
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

// Folders already reported as not writable; every save there would say the same thing again.
std::mutex unwritableMutex;
std::set<std::string>& UnwritableFolders() {
    static std::set<std::string> folders;
    return folders;
}

bool IsUnwritableError(int error) {
    // ENOENT and ENOTDIR belong here because the open that gets tested creates its file: a missing
    // name can then only mean that the folder itself is missing or is not a folder.
    return error == EACCES || error == EPERM || error == EROFS || error == ENOENT || error == ENOTDIR;
}

// True when the line was written (first time for this folder).
bool NoteUnwritable(const std::string& folder, const std::string& reason, const std::string& path = {}) {
    std::lock_guard<std::mutex> lock(unwritableMutex);
    // The insert is both the test and the mark, under one lock, so two threads failing in the same
    // folder cannot both write the line.
    if (!UnwritableFolders().insert(folder).second) return false;
    Log::Warning((path.empty() ? std::string() : "could not save " + path + ": ") + "the save folder " + folder +
                 " cannot be written (" + reason + "); play goes on, but nothing is saved there until it can be");
    return true;
}

void NoteWritable(const std::string& folder) {
    std::lock_guard<std::mutex> lock(unwritableMutex);
    UnwritableFolders().erase(folder);
}

bool IsOurTemporary(const std::string& name) {
    // "<file>.tmp-<digits>-<digits>"
    size_t at = name.rfind(".tmp-");
    // The last ".tmp-" counts, and something must stand before it: a name that is nothing but the
    // suffix has no file it could belong to.
    if (at == std::string::npos || at == 0) return false;
    std::string_view rest(name);
    rest.remove_prefix(at + 5);
    size_t dash = rest.find('-');
    // Both numbers must have at least one digit, which the digits check below would not notice, as
    // it accepts an empty piece. "a.sav.tmp-12-3" leaves "12-3" with the dash at 2 and passes;
    // "a.sav.tmp-12-" is refused here.
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return false;
    auto digits = [](std::string_view s) {
        for (char c : s)
            if (c < '0' || c > '9') return false;
        return true;
    };
    return digits(rest.substr(0, dash)) && digits(rest.substr(dash + 1));
}

std::atomic<SavedFileListener> savedFileListener{nullptr};

// Folders holding a replaced file whose folder entry has not been flushed yet. A handful at most.
std::mutex deferredMutex;
std::vector<std::string>& DeferredFolders() {
    static std::vector<std::string> folders;
    return folders;
}

bool FlushFolder(const std::string& folder) {
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = dirFd >= 0 && ::fsync(dirFd) == 0;
    // close may overwrite errno, and callers build their warning from errno after a false result,
    // so the value is kept across it.
    const int error = errno;
    if (dirFd >= 0) ::close(dirFd);
    errno = error;
    return ok;
}

} // namespace

void SetSavedFileListener(SavedFileListener listener) { savedFileListener.store(listener); }

void NotifyFileSaved(const std::string& path) {
    // Loaded once into a local, so a listener cleared by another thread between the test and the
    // call cannot turn into a null call.
    if (SavedFileListener listener = savedFileListener.load()) listener(path);
}

void ReportUnwritableFolder(const std::string& folder, const std::string& reason) { NoteUnwritable(folder, reason); }

int RemoveLeftoverTemporaries(const std::string& folder) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing; the scan just ends,
    // and what was removed so far is still counted.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (!IsOurTemporary(name) || !it->is_regular_file(typeError)) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    if (removed > 0)
        Log::Info("removed " + std::to_string(removed) + " temporary file(s) left in " + folder +
                  " by saves that were interrupted");
    return removed;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, FolderFlush flush) {
    if (path.empty()) {
        Log::Warning("could not save: empty file path");
        return false;
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();

    std::string tempPath;
    int fd = -1;
    // O_EXCL refuses a name that exists, for example one left by an earlier process with the same
    // id. Only that case is worth another name from the counter; any other error would repeat, so
    // the loop stops and leaves errno for the code below.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tempPath = TempNameFor(path);
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int error = errno;
        if (IsUnwritableError(error)) {
            if (!NoteUnwritable(folder, Reason(error), path)) Log::Debug("not saved (folder not writable): " + path);
        } else {
            WarnWrite(path, "cannot create a temporary file", error);
        }
        return false;
    }

    // Common way out once the temporary exists. Callers pass errno as an argument, so it is copied
    // before close and unlink can change it.
    auto abandon = [&](std::string_view what, int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(tempPath.c_str());
        WarnWrite(path, what, error);
        return false;
    };

    int error = 0;
    if (!WriteAll(fd, bytes, error)) return abandon("write failed", error);
    // The bytes must be on disk before the rename; otherwise a power cut could leave the new name
    // pointing at content that never arrived.
    if (::fsync(fd) != 0) return abandon("flush to disk failed", errno);
    int closeResult = ::close(fd);
    // Marks the descriptor as gone even when close failed, so abandon does not close a number that
    // another thread may have been given meanwhile.
    fd = -1;
    if (closeResult != 0) return abandon("close failed", errno);
    if (::rename(tempPath.c_str(), path.c_str()) != 0) return abandon("replacing the file failed", errno);
    NoteWritable(folder);

    // The rename only survives a power cut once the folder entry itself is on disk. The new
    // content is already in place, so a failure here is worth a line but not a failed save.
    {
        std::lock_guard<std::mutex> lock(deferredMutex);
        std::vector<std::string>& deferred = DeferredFolders();
        // A folder is queued at most once, however many deferred saves it sees, so one flush later
        // covers them all.
        const auto pending = std::find(deferred.begin(), deferred.end(), folder);
        if (flush == FolderFlush::Deferred) {
            if (pending == deferred.end()) deferred.push_back(folder);
        } else {
            // This flush carries every earlier rename in the folder with it.
            if (pending != deferred.end()) deferred.erase(pending);
            if (!FlushFolder(folder))
                Log::Warning("saved " + path + " but could not flush its folder (" + Reason(errno) + ")");
        }
    }
    // Runs after deferredMutex is released, so a listener that saves a file itself does not
    // deadlock on it.
    NotifyFileSaved(path);
    return true;
}

void FlushDeferredFolders() {
    std::vector<std::string> folders;
    {
        std::lock_guard<std::mutex> lock(deferredMutex);
        // Taking the whole list in one swap empties it and lets the slow flushes below run without
        // the lock, so other saves need not wait for them.
        folders.swap(DeferredFolders());
    }
    for (const std::string& folder : folders)
        if (!FlushFolder(folder))
            Log::Warning("could not flush the save folder " + folder + " (" + Reason(errno) + ")");
}

bool FileHolds(const std::string& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    // The size is compared first, so a file of another length is turned down without reading any
    // of it.
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                static_cast<unsigned long long>(info.st_size) == bytes.size();
    char buffer[4096];
    std::size_t at = 0;
    while (same && at < bytes.size()) {
        ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, bytes.size() - at));
        if (got < 0 && errno == EINTR) continue;
        // A read of 0 bytes here means the file shrank after fstat; that counts as different and
        // also ends the loop.
        same = got > 0 && std::memcmp(buffer, bytes.data() + at, static_cast<std::size_t>(got)) == 0;
        at += got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    ::close(fd);
    return same;
}

std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) {
    // O_NONBLOCK keeps a stray FIFO from hanging the game; it changes nothing for regular files.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT) Log::Warning("could not open " + path + ": " + Reason(errno));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Log::Warning("could not read " + path + ": not a regular file");
        ::close(fd);
        return std::nullopt;
    }
    // Refuses by the reported size before any memory is reserved for the content.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        Log::Warning("could not read " + path + ": file is too large (" + std::to_string(info.st_size) +
                     " bytes)");
        ::close(fd);
        return std::nullopt;
    }

    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    // Reads until end of file instead of trusting st_size, which is only a reservation hint and
    // may be out of date by now.
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            Log::Warning("could not read " + path + ": " + Reason(errno));
            ::close(fd);
            return std::nullopt;
        }
        // The file may grow while we read it; the limit still holds.
        if (content.size() + static_cast<std::size_t>(got) > maxBytes) {
            Log::Warning("could not read " + path + ": file is too large");
            ::close(fd);
            return std::nullopt;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return content;
}

} // namespace platform
