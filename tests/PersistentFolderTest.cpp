/*
 * Checks the folder that holds the game's own files: it makes its root, then writes, reads and
 * deletes by plain file name. The fixture starts capturing the log before a test builds its
 * PersistentFolder, because a root that cannot be made is reported there and later writes return
 * false. Where something is refused, the tests check both the result of the call and that the disk
 * is unchanged.
 */
#include "platform/core/Log.h"
#include "platform/storage/PersistentFolder.h"
#include "StorageTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using platform::Log;
using platform::PersistentFolder;
using storage_test::TestFolder;

namespace {

class PersistentFolderTest : public ::testing::Test {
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

TEST_F(PersistentFolderTest, CreatesNestedRootAndRoundTripsFiles) {
    PersistentFolder data(folder_ / "a/b/Siegeline");
    ASSERT_TRUE(std::filesystem::is_directory(data.Root()));
    EXPECT_FALSE(data.Exists("Settings.xml"));
    ASSERT_TRUE(data.WriteTextAtomic("Settings.xml", "<Settings/>"));
    EXPECT_TRUE(data.Exists("Settings.xml"));
    EXPECT_EQ(data.ReadText("Settings.xml"), "<Settings/>");
    EXPECT_EQ(data.PathOf("Settings.xml"), folder_ / "a/b/Siegeline/Settings.xml");
    EXPECT_TRUE(data.Delete("Settings.xml"));
    EXPECT_FALSE(data.Exists("Settings.xml"));
    EXPECT_TRUE(data.Delete("Settings.xml")) << "deleting what is gone already is not an error";
    EXPECT_EQ(data.ReadText("Settings.xml"), std::nullopt);
}

TEST_F(PersistentFolderTest, NamesThatCouldLeaveTheFolderAreRefused) {
    folder_.Write("outside.txt", "precious");
    PersistentFolder data(folder_ / "data");
    // The length 3 keeps the zero byte in the last name; built from the literal alone it would be
    // "a", a plain name.
    const std::string names[] = {
        "",           ".",         "..",       "../outside.txt", "sub/file", "/etc/passwd",
        "..\\outside.txt", "a\\b", "evil..",   std::string("a\0b", 3),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Cleared for each name, so the message from one refusal cannot pass for the next.
        Log::ClearCaptured();
        EXPECT_FALSE(data.WriteTextAtomic(name, "overwritten"));
        EXPECT_EQ(data.ReadText(name), std::nullopt);
        EXPECT_FALSE(data.Exists(name));
        EXPECT_FALSE(data.Delete(name));
        EXPECT_EQ(data.PathOf(name), "");
        EXPECT_TRUE(Log::CapturedContains("not a plain file name"));
    }
    EXPECT_EQ(folder_.Read("outside.txt"), "precious");
    EXPECT_TRUE(std::filesystem::is_empty(folder_ / "data"));
}

// "Saves" is empty, and std::filesystem::remove would take an empty directory, so Delete has to
// tell folders from files.
TEST_F(PersistentFolderTest, DeleteLeavesFoldersAlone) {
    PersistentFolder data(folder_.Path().string());
    std::filesystem::create_directory(folder_ / "Saves");
    EXPECT_FALSE(data.Delete("Saves"));
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "Saves"));
}

// "blocker" is a file, so no directory can be made below it. Construction still succeeds, and the
// file keeps its content.
TEST_F(PersistentFolderTest, RootThatCannotBeCreatedIsLoggedAndWritesFail) {
    folder_.Write("blocker", "a file");
    PersistentFolder data(folder_ / "blocker/data");
    EXPECT_TRUE(Log::CapturedContains("could not be created"));
    EXPECT_FALSE(data.WriteTextAtomic("Settings.xml", "x"));
    EXPECT_EQ(folder_.Read("blocker"), "a file");
}

} // namespace
