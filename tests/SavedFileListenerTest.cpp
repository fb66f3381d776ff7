// The browser keeps the save folder in memory and copies it to IndexedDB when told a save
// happened: every replaced or deleted file must be told, and a failed save must not be.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StorageTestFolder.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/PersistentFolder.h"

using namespace platform;

namespace {

std::vector<std::string> told;
void Listen(const std::string& path) { told.push_back(path); }

class SavedFileListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        told.clear();
        SetSavedFileListener(&Listen);
    }
    void TearDown() override { SetSavedFileListener(nullptr); }
    storage_test::TestFolder folder_;
};

} // namespace

TEST_F(SavedFileListenerTest, EverySaveAndDeleteIsToldAndFailuresAreNot) {
    PersistentFolder saves(folder_.Path().string());
    ASSERT_TRUE(saves.WriteTextAtomic("UserData_1.xml", "<World/>"));
    KeyValueStore store(saves.PathOf("settings.kv"));
    store.SetInt("GemUser", 12);
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(saves.Delete("UserData_1.xml"));
    EXPECT_TRUE(saves.Delete("never-there.xml")); // nothing changed: nothing to tell
    EXPECT_EQ(told, (std::vector<std::string>{saves.PathOf("UserData_1.xml"), saves.PathOf("settings.kv"),
                                              saves.PathOf("UserData_1.xml")}));

    told.clear();
    EXPECT_FALSE(WriteFileAtomic(folder_ / "no-such-folder/UserData_2.xml", "x"));
    EXPECT_TRUE(told.empty()) << "a save that failed changed nothing";

    SetSavedFileListener(nullptr);
    EXPECT_TRUE(saves.WriteTextAtomic("UserData_3.xml", "<World/>"));
    EXPECT_TRUE(told.empty());
}
