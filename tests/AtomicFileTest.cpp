#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "StorageTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

using platform::Log;
using platform::ReadFile;
using platform::WriteFileAtomic;
using storage_test::TestFolder;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        Log::SetStderr(true);
    }
    TestFolder folder_;
};

TEST_F(AtomicFileTest, ReplacesContentAndLeavesNoTemporaryFile) {
    const std::string path = folder_ / "save.txt";
    ASSERT_TRUE(WriteFileAtomic(path, "first"));
    ASSERT_TRUE(WriteFileAtomic(path, std::string("second\0with nul", 15)));
    EXPECT_EQ(ReadFile(path), std::string("second\0with nul", 15));
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"save.txt"});
}

TEST_F(AtomicFileTest, FolderThatIsAFileFailsWithReason) {
    folder_.Write("blocker", "not a folder");
    EXPECT_FALSE(WriteFileAtomic(folder_ / "blocker/save.txt", "data"));
    EXPECT_TRUE(Log::CapturedContains("blocker/save.txt"));
    EXPECT_EQ(folder_.Read("blocker"), "not a folder");
}

// The rename is the last step that can fail; the temp file written before it must go away.
TEST_F(AtomicFileTest, FailedReplaceRemovesTemporaryFileAndKeepsTarget) {
    folder_.Write("target/inside.txt", "keep me");
    EXPECT_FALSE(WriteFileAtomic(folder_ / "target", "new"));
    EXPECT_TRUE(Log::CapturedContains("replacing the file failed"));
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"target"});
    EXPECT_EQ(folder_.Read("target/inside.txt"), "keep me");
}

// A save whose folder flush waits is in place at once; the folder is flushed at the next flush of
// the deferred folders or with the next save made durable at once there, and only then. A folder
// that went away in between is named when its flush fails.
TEST_F(AtomicFileTest, ADeferredFolderFlushIsOwedUntilSomeFlushCarriesIt) {
    using platform::FlushDeferredFolders;
    using platform::FolderFlush;
    platform::FlushDeferredFolders(); // nothing owed from other tests
    TestFolder a, b;
    ASSERT_TRUE(WriteFileAtomic(a / "store.kv", "one", FolderFlush::Deferred));
    ASSERT_TRUE(WriteFileAtomic(a / "store.kv", "two", FolderFlush::Deferred));
    EXPECT_EQ(ReadFile(a / "store.kv"), "two");
    EXPECT_EQ(a.Entries(), std::vector<std::string>{"store.kv"});
    ASSERT_TRUE(WriteFileAtomic(b / "store.kv", "one", FolderFlush::Deferred));
    ASSERT_TRUE(WriteFileAtomic(b / "progress.xml", "won", FolderFlush::Now));

    std::filesystem::remove_all(a.Path());
    std::filesystem::remove_all(b.Path());
    Log::ClearCaptured();
    FlushDeferredFolders();
    EXPECT_TRUE(Log::CapturedContains("could not flush the save folder " + a.Path().string()));
    EXPECT_FALSE(Log::CapturedContains(b.Path().string())) << "the durable save flushed that folder already";
    EXPECT_EQ(std::count_if(Log::Captured().begin(), Log::Captured().end(),
                            [](const std::string& l) { return l.find("could not flush") != std::string::npos; }),
              1)
        << "one folder, flushed once however many saves it owed";

    Log::ClearCaptured();
    FlushDeferredFolders();
    EXPECT_TRUE(Log::Captured().empty()) << "nothing is owed twice";
}

TEST_F(AtomicFileTest, ReadFileMissesAndRefusals) {
    EXPECT_EQ(ReadFile(folder_ / "missing"), std::nullopt);
    EXPECT_FALSE(Log::CapturedContains("missing")) << "a plain miss is for the caller to report";

    EXPECT_EQ(ReadFile(folder_.Path().string()), std::nullopt);
    EXPECT_TRUE(Log::CapturedContains("not a regular file"));

    folder_.Write("big", std::string(100, 'x'));
    EXPECT_EQ(ReadFile(folder_ / "big", 99), std::nullopt);
    EXPECT_TRUE(Log::CapturedContains("too large"));
    EXPECT_EQ(ReadFile(folder_ / "big", 100)->size(), 100u);
}

// A kill between creating the temporary file and renaming it leaves it behind; the next start
// removes exactly those and nothing that merely looks alike.
TEST_F(AtomicFileTest, LeftoverTemporariesOfInterruptedSavesAreRemoved) {
    folder_.Write("settings.kv", "kept");
    folder_.Write("settings.kv.tmp-4242-0", "half a save");
    folder_.Write("UserData_1.xml.tmp-17-3", "<W><L>");
    folder_.Write("notes.tmp-mine", "the player's own file");
    folder_.Write("x.tmp-1-", "not one of ours either");
    std::filesystem::create_directories(folder_ / "dir.tmp-1-2");
    EXPECT_EQ(platform::RemoveLeftoverTemporaries(folder_.Path().string()), 2);
    std::vector<std::string> left = folder_.Entries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"dir.tmp-1-2", "notes.tmp-mine", "settings.kv", "x.tmp-1-"}));
    EXPECT_TRUE(Log::CapturedContains("removed 2 temporary file(s)"));
    Log::ClearCaptured();
    EXPECT_EQ(platform::RemoveLeftoverTemporaries(folder_.Path().string()), 0);
    EXPECT_TRUE(Log::Captured().empty()) << "a clean folder is not worth a line";
}

TEST_F(AtomicFileTest, AFolderThatCannotBeWrittenIsReportedOncePerFolder) {
    folder_.Write("blocker", "not a folder");
    const std::string folder = folder_ / "blocker";
    Log::ClearCaptured();
    for (int save = 0; save < 5; ++save) EXPECT_FALSE(WriteFileAtomic(folder + "/file" + std::to_string(save), "x"));
    int warnings = 0;
    for (const std::string& line : Log::Captured()) warnings += line.find("cannot be written") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // Another folder is news of its own.
    folder_.Write("blocker2", "not a folder either");
    EXPECT_FALSE(WriteFileAtomic(folder_ / "blocker2/file", "x"));
    EXPECT_TRUE(Log::CapturedContains("blocker2 cannot be written"));
}

} // namespace
