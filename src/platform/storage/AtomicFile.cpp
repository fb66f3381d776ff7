#include "platform/storage/AtomicFile.h"

#include "platform/core/Log.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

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
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

std::atomic<SavedFileListener> savedFileListener{nullptr};

} // namespace

void SetSavedFileListener(SavedFileListener listener) { savedFileListener.store(listener); }

void NotifyFileSaved(const std::string& path) {
    if (SavedFileListener listener = savedFileListener.load()) listener(path);
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
    if (path.empty()) {
        Log::Warning("could not save: empty file path");
        return false;
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();

    std::string tempPath;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tempPath = TempNameFor(path);
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        WarnWrite(path, "cannot create a temporary file", errno);
        return false;
    }

    auto abandon = [&](std::string_view what, int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(tempPath.c_str());
        WarnWrite(path, what, error);
        return false;
    };

    int error = 0;
    if (!WriteAll(fd, bytes, error)) return abandon("write failed", error);
    if (::fsync(fd) != 0) return abandon("flush to disk failed", errno);
    int closeResult = ::close(fd);
    fd = -1;
    if (closeResult != 0) return abandon("close failed", errno);
    if (::rename(tempPath.c_str(), path.c_str()) != 0) return abandon("replacing the file failed", errno);

    // The rename only survives a power cut once the folder entry itself is on disk. The new
    // content is already in place, so a failure here is worth a line but not a failed save.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0 || ::fsync(dirFd) != 0) {
        Log::Warning("saved " + path + " but could not flush its folder (" + Reason(errno) + ")");
    }
    if (dirFd >= 0) ::close(dirFd);
    NotifyFileSaved(path);
    return true;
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
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        Log::Warning("could not read " + path + ": file is too large (" + std::to_string(info.st_size) +
                     " bytes)");
        ::close(fd);
        return std::nullopt;
    }

    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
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
