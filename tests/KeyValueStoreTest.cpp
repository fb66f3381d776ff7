/*
 * Exercises the store through real files in a folder of the test's own: one store object saves,
 * and a second one on the same path loads, so that only the disk carries the values over. Damage
 * is planted by writing raw bytes before Load, and the outcome shows in the return value, the
 * captured log and the names left in the folder. A missing file, or a folder or FIFO in its place,
 * loads as an empty store with success, while unreadable content gives false and is moved to a
 * numbered copy.
 */
#include "platform/core/Log.h"
#include "platform/storage/Crc32.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/RescueCopies.h"

#include <sys/stat.h>
#include "StorageTestFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>

using platform::KeyValueStore;
using platform::Log;
using storage_test::TestFolder;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    // Log state is static and shared by the whole process. Capture must be running before a test
    // body provokes a message, since the checks look for it with CapturedContains.
    void SetUp() override {
        Log::SetStderr(false);
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        Log::SetStderr(true);
    }
    std::string StorePath() const { return folder_ / "values.store"; }

    TestFolder folder_;
};

// A store file with a correct checksum around any body, to reach the checks behind it.
std::string WithChecksum(const std::string& body) {
    char line[32];
    // The sum is taken over the body alone, without the header line. The body has to end in its
    // own newline, or this line would run on from its last entry.
    std::snprintf(line, sizeof line, "crc32 %08x\n", static_cast<unsigned>(platform::Crc32(body)));
    return "siegeline-store 1\n" + body + line;
}

TEST_F(KeyValueStoreTest, ChecksumIsStandardCrc32) {
    EXPECT_EQ(platform::Crc32("123456789"), 0xCBF43926u);
    // The second argument carries the sum of the bytes before, so a text summed in two pieces must
    // give the same as in one.
    EXPECT_EQ(platform::Crc32("6789", platform::Crc32("12345")), 0xCBF43926u);
}

// Old saves must stay readable: this text is what version 1 writes, byte for byte.
TEST_F(KeyValueStoreTest, FileFormatIsStable) {
    // The '=' inside the key "music=on" gets a backslash, which leaves the bare '=' before the 1
    // as the separator.
    EXPECT_EQ(KeyValueStore::Serialize({{"Level 1 stars", 3}, {"music=on", 1}}),
              "siegeline-store 1\nLevel 1 stars=3\nmusic\\=on=1\ncrc32 c27ad76d\n");
}

TEST_F(KeyValueStoreTest, RoundTripKeepsEveryKeyAndValue) {
    const std::map<std::string, int> values = {
        {"", 7},
        {"Level 1 stars", 3},
        {"a=b\\c", -1},
        {"line\nbreak\r\ttab\x01\x7f", 42},
        {"Ünïcödé ключ 鍵", 5},
        {"min", INT_MIN},
        {"max", INT_MAX},
        {"trailing=", 0},
    };
    {
        KeyValueStore store(StorePath());
        ASSERT_TRUE(store.Load());
        for (const auto& [key, value] : values) store.SetInt(key, value);
        ASSERT_TRUE(store.Save());
    }
    KeyValueStore reloaded(StorePath());
    reloaded.SetInt("stale", 1); // Load replaces what is in memory
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.Entries(), values);
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"values.store"});
}

TEST_F(KeyValueStoreTest, MissingFileIsAnEmptyStoreAndMissingKeysGiveTheDefault) {
    KeyValueStore store(StorePath());
    // No file counts as success, unlike a damaged one, for which Load returns false.
    EXPECT_TRUE(store.Load());
    EXPECT_TRUE(Log::CapturedContains("starting empty"));
    EXPECT_FALSE(store.HasKey("volume"));
    EXPECT_EQ(store.GetInt("volume"), 0);
    EXPECT_EQ(store.GetInt("volume", 80), 80);
    // A stored 0 differs from an absent key: after this the default of 80 must no longer come
    // back.
    store.SetInt("volume", 0);
    EXPECT_TRUE(store.HasKey("volume"));
    EXPECT_EQ(store.GetInt("volume", 80), 0);
}

TEST_F(KeyValueStoreTest, DeletionsAreSaved) {
    KeyValueStore store(StorePath());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteKey("a");
    store.DeleteKey("never there");
    ASSERT_TRUE(store.Save());
    KeyValueStore reloaded(StorePath());
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.Entries(), (std::map<std::string, int>{{"b", 2}}));

    reloaded.DeleteAll();
    ASSERT_TRUE(reloaded.Save());
    KeyValueStore empty(StorePath());
    ASSERT_TRUE(empty.Load());
    EXPECT_TRUE(empty.Entries().empty());
}

// Saving what the file already holds costs nothing; anything else on disk is written over.
TEST_F(KeyValueStoreTest, UnchangedStoreIsNotRewrittenButAnyOtherFileIs) {
    // A new file put in place of the old one shows as another inode number, so an unchanged number
    // means that Save did not replace it. 0 stands for no file, hence the check right after the
    // first save.
    auto inode = [&] {
        struct stat st {};
        return ::stat(StorePath().c_str(), &st) == 0 ? st.st_ino : 0;
    };
    KeyValueStore store(StorePath());
    store.SetInt("stars", 3);
    ASSERT_TRUE(store.Save());
    const auto written = inode();
    ASSERT_NE(written, 0u);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(inode(), written) << "an unchanged store was written again";
    KeyValueStore loaded(StorePath());
    ASSERT_TRUE(loaded.Load());
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(inode(), written) << "a store just loaded was written again";

    const std::string text = folder_.Read("values.store");
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The cases run in order on the same loaded store, which still holds stars=3 for the first
    // two. In the second the file says stars=1, equally long, so comparing sizes would not reveal
    // the difference.
    const Case cases[] = {
        {"removed", [&] { std::filesystem::remove(StorePath()); }},
        {"replaced by other values of the same length", [&] { folder_.Write("values.store", KeyValueStore::Serialize({{"stars", 1}})); }},
        {"a value changed", [&] { loaded.SetInt("stars", 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        ASSERT_TRUE(loaded.Save());
        KeyValueStore reloaded(StorePath());
        ASSERT_TRUE(reloaded.Load());
        EXPECT_EQ(reloaded.Entries(), loaded.Entries());
    }
    EXPECT_EQ(text.size(), folder_.Read("values.store").size());
}

TEST_F(KeyValueStoreTest, SaveThatCannotBeWrittenFailsAndKeepsValues) {
    // A path that runs through a regular file cannot be created, whatever the permissions of the
    // user running the test.
    folder_.Write("blocker", "a file, not a folder");
    KeyValueStore store(folder_ / "blocker/values.store");
    store.SetInt("stars", 3);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(Log::CapturedContains("could not save"));
    EXPECT_EQ(store.GetInt("stars"), 3);
}

TEST_F(KeyValueStoreTest, DamagedFileIsSetAsideAndStoreStartsEmpty) {
    const std::string good = KeyValueStore::Serialize({{"stars", 3}, {"volume", 80}});
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The first group damages the text as a whole; "truncated", for one, loses the newline and
    // four of the eight checksum digits. The rows built by WithChecksum carry a matching sum, so
    // their refusal has to come from reading the entries: 2147483648 and -2147483649 lie one step
    // outside int.
    const Case cases[] = {
        {"empty file", ""},
        {"truncated", good.substr(0, good.size() - 5)},
        {"checksum line missing", good.substr(0, good.find("crc32"))},
        {"wrong checksum", [&] {
             std::string s = good;
             // The last space stands before the checksum, so this is its first digit. The swap
             // below yields a different digit whatever the sum is.
             std::size_t digit = s.rfind(' ') + 1;
             s[digit] = s[digit] == '0' ? '1' : '0';
             return s;
         }()},
        {"value changed", [&] { std::string s = good; s[s.find("=3") + 1] = '9'; return s; }()},
        {"garbage bytes", std::string("\x89\0\xff\xfe garbage\n", 13)},
        {"other format", "<xml/>\n"},
        {"newer version", "siegeline-store 2\ncrc32 00000000\n"},
        {"line ending changed", "siegeline-store 1\r\n" + good.substr(good.find('\n') + 1)},
        {"text after checksum", good + "x=1\n"},
        {"value above int range", WithChecksum("stars=2147483648\n")},
        {"value below int range", WithChecksum("stars=-2147483649\n")},
        {"value with plus", WithChecksum("stars=+3\n")},
        {"value with space", WithChecksum("stars= 3\n")},
        {"value not a number", WithChecksum("stars=3a\n")},
        {"value empty", WithChecksum("stars=\n")},
        {"no separator", WithChecksum("stars\n")},
        {"raw separator in key", WithChecksum("a=b=3\n")},
        {"unknown escape", WithChecksum("a\\q=3\n")},
        {"cut escape", WithChecksum("a\\x4=3\n")},
        {"repeated key", WithChecksum("a=1\na=2\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder_.Write("values.store", c.bytes);
        Log::ClearCaptured();
        KeyValueStore store(StorePath());
        // A failed Load must drop this value too, not only refuse the file.
        store.SetInt("in memory", 1);
        EXPECT_FALSE(store.Load());
        EXPECT_TRUE(store.Entries().empty());
        EXPECT_TRUE(Log::CapturedContains("damaged"));
        EXPECT_FALSE(std::filesystem::exists(StorePath()));
        EXPECT_EQ(folder_.Read("values.store.corrupt-1"), c.bytes);
        // Frees number 1, so that the next case finds its copy under the same name.
        std::filesystem::remove(folder_ / "values.store.corrupt-1");
    }
}

TEST_F(KeyValueStoreTest, StoreStillSavesAfterSettingADamagedFileAside) {
    folder_.Write("values.store", "garbage");
    KeyValueStore store(StorePath());
    EXPECT_FALSE(store.Load());
    store.SetInt("stars", 1);
    ASSERT_TRUE(store.Save());
    KeyValueStore reloaded(StorePath());
    EXPECT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetInt("stars"), 1);
    EXPECT_EQ(folder_.Read("values.store.corrupt-1"), "garbage");
}

TEST_F(KeyValueStoreTest, FolderOrFifoInPlaceOfTheFileIsSetAsideOnceAndSavingWorksAgain) {
    std::filesystem::create_directories(StorePath() + "/inside");
    KeyValueStore store(StorePath());
    Log::ClearCaptured();
    // A folder under this name is no damaged store: it is moved away whole, and Load goes on as if
    // there were no file.
    EXPECT_TRUE(store.Load());
    int lines = 0;
    for (const std::string& line : Log::Captured()) lines += line.find("values.store") != std::string::npos;
    EXPECT_EQ(lines, 2) << "one line for the folder set aside, one for the fresh start";
    EXPECT_TRUE(std::filesystem::is_directory(StorePath() + ".set-aside-1/inside")) << "nothing inside it is lost";
    store.SetInt("stars", 2);
    EXPECT_TRUE(store.Save());

    std::filesystem::remove(StorePath());
    // Opening a FIFO for reading normally blocks until a writer comes, so Load has to recognise it
    // without waiting for one.
    ASSERT_EQ(::mkfifo(StorePath().c_str(), 0644), 0);
    Log::ClearCaptured();
    EXPECT_TRUE(store.Load());
    EXPECT_TRUE(Log::CapturedContains("was a FIFO"));
    EXPECT_TRUE(std::filesystem::is_fifo(StorePath() + ".set-aside-2"));
    EXPECT_TRUE(store.Save());
}

// Each incident keeps its own copy; after many, only the newest few remain.
TEST_F(KeyValueStoreTest, EveryDamageIncidentKeepsItsOwnNumberedCopy) {
    // Two incidents more than are kept, so copies 1 and 2 have to go. Numbers keep rising and are
    // not reused: with a limit of 5, say, copies 3 to 7 would remain.
    for (int incident = 1; incident <= platform::kRescueCopiesKept + 2; ++incident) {
        folder_.Write("values.store", "damage " + std::to_string(incident));
        KeyValueStore store(StorePath());
        EXPECT_FALSE(store.Load());
        EXPECT_TRUE(Log::CapturedContains("kept as " + StorePath() + ".corrupt-" + std::to_string(incident)));
        if (incident == 2) {
            EXPECT_EQ(folder_.Read("values.store.corrupt-1"), "damage 1");
            EXPECT_EQ(folder_.Read("values.store.corrupt-2"), "damage 2");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(StorePath() + ".corrupt-2"));
    EXPECT_EQ(folder_.Read("values.store.corrupt-3"), "damage 3");
    EXPECT_EQ(folder_.Read("values.store.corrupt-" + std::to_string(platform::kRescueCopiesKept + 2)),
              "damage " + std::to_string(platform::kRescueCopiesKept + 2));
    // The last Load moved values.store away as well, so the folder holds nothing but copies.
    EXPECT_EQ(folder_.Entries().size(), static_cast<size_t>(platform::kRescueCopiesKept));
}

} // namespace
