#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "StorageTestFolder.h"

#include <gtest/gtest.h>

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

} // namespace
