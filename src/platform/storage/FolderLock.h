#pragma once
// One game per save folder. Two copies writing the same progress file take turns overwriting each
// other's wins, so the second copy must find out before it reads or writes anything. The lock is
// an advisory flock on a small file in the folder: the kernel drops it when the holder dies, so a
// crashed or killed game never locks the folder for ever.
#include <string>

namespace platform {

class FolderLock {
public:
    enum class Result { Acquired, HeldByOther, Unavailable };

    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock on `folder`/`fileName`. Writes nothing but the holder's process id into the
    // lock file, and only once the lock is ours. HeldByOther: another live process has it (its id,
    // when it wrote one, is in OtherHolder()). Unavailable: the lock file cannot be made at all
    // (a read-only folder); the reason is in Problem(), nothing was logged.
    Result Acquire(const std::string& folder, const std::string& fileName = "siegeline.lock");
    void Release();
    bool Held() const { return fd_ >= 0; }

    const std::string& OtherHolder() const { return other_; }
    const std::string& Problem() const { return problem_; }
    const std::string& Path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
    std::string other_;
    std::string problem_;
};

} // namespace platform
