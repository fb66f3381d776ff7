#include "platform/storage/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

FolderLock::Result FolderLock::Acquire(const std::string& folder, const std::string& fileName) {
    Release();
    other_.clear();
    problem_.clear();
    path_ = (std::filesystem::path(folder) / fileName).string();
    // O_NOFOLLOW: a link planted in place of the lock file must not make us create files elsewhere.
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        problem_ = std::strerror(errno);
        return Result::Unavailable;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            char buffer[32] = {};
            ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
            for (ssize_t i = 0; i < got && buffer[i] >= '0' && buffer[i] <= '9'; ++i) other_ += buffer[i];
            ::close(fd);
            return Result::HeldByOther;
        }
        problem_ = std::strerror(errno);
        ::close(fd);
        return Result::Unavailable;
    }
    // The id is only a hint for the refusal line of a second copy; the lock itself is the flock.
    // Written over the last holder's id and cut to length only when that was longer: emptying the
    // file first would free its block and allocate it again, a wait for the disk's journal at every
    // start.
    std::string id = std::to_string(::getpid()) + "\n";
    if (::pwrite(fd, id.data(), id.size(), 0) == static_cast<ssize_t>(id.size())) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_size != static_cast<off_t>(id.size())) {
            int ignored = ::ftruncate(fd, static_cast<off_t>(id.size()));
            (void)ignored;
        }
    }
    fd_ = fd;
    return Result::Acquired;
}

void FolderLock::Release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

} // namespace platform
