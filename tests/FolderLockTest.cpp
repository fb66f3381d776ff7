// One game per save folder: the second copy is refused, and the lock never outlives its holder.
#include "platform/storage/FolderLock.h"

#include "StorageTestFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::FolderLock;
using storage_test::TestFolder;

// The file holds the holder's process id and a newline, and a refused lock reads the id back from
// there. The last step reuses the refused object, so a refusal must leave it able to try again.
TEST(FolderLock, SecondHolderIsRefusedUntilTheFirstReleases) {
    TestFolder folder;
    FolderLock first, second;
    ASSERT_EQ(first.Acquire(folder.Path().string()), FolderLock::Result::Acquired);
    EXPECT_EQ(folder.Read("siegeline.lock"), std::to_string(::getpid()) + "\n");
    // flock locks belong to the open file, so even a second open in the same process is refused.
    EXPECT_EQ(second.Acquire(folder.Path().string()), FolderLock::Result::HeldByOther);
    // Both locks live in this process, so the holder named here is the test's own id, without the
    // newline.
    EXPECT_EQ(second.OtherHolder(), std::to_string(::getpid()));
    EXPECT_FALSE(second.Held());
    first.Release();
    EXPECT_EQ(second.Acquire(folder.Path().string()), FolderLock::Result::Acquired);
}

TEST(FolderLock, AKilledHolderDoesNotLockTheFolderForEver) {
    TestFolder folder;
    // Carries one byte from child to parent. The read below blocks until the child has tried to
    // lock, so the parent's own attempt can't come first.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FolderLock lock;
        char ok = lock.Acquire(folder.Path().string()) == FolderLock::Result::Acquired ? 'y' : 'n';
        if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
        // The child never leaves this loop, so no destructor or Release runs and only its death
        // can free the lock.
        for (;;) ::pause();
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    FolderLock mine;
    EXPECT_EQ(mine.Acquire(folder.Path().string()), FolderLock::Result::HeldByOther);
    EXPECT_EQ(mine.OtherHolder(), std::to_string(child));
    ::kill(child, SIGKILL);
    // kill only sends the signal. The wait makes sure the child is gone, and its open files with
    // it, before the next Acquire.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(mine.Acquire(folder.Path().string()), FolderLock::Result::Acquired);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(FolderLock, AFolderThatCannotHoldALockFileSaysWhy) {
    TestFolder folder;
    folder.Write("blocker", "a file, not a folder");
    FolderLock lock;
    // The path names a plain file, so no lock file can be made inside it. That must read as
    // Unavailable, not as another holder.
    EXPECT_EQ(lock.Acquire(folder / "blocker"), FolderLock::Result::Unavailable);
    EXPECT_FALSE(lock.Problem().empty());
    EXPECT_EQ(folder.Read("blocker"), "a file, not a folder");
}

} // namespace
