// The per-world progress files: where they live, reading and writing them by position, the copy
// of the shipped defaults on first start, and what happens to a damaged file.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "StorageTestFolder.h"
#include "TestWorld.h"
#include "battle/TheIndexLevelManager.h"
#include "levels/InitDataToSDAndroid.h"
#include "levels/TheLoadXmlManager.h"
#include "levels/ThePathDataManager.h"
#include "platform/core/AppContext.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/PersistentFolder.h"
#include "platform/storage/Resources.h"

using namespace platform;

namespace {

// Three levels with odd element names and an extra child that must survive a save.
const char* const kThreeLevels = R"(<?xml version="1.0"?>
<Progress>
  <A><m>2</m><s>3</s><note keep="yes">first</note></A>
  <B><m>0</m><s>0</s></B>
  <C><m>1</m><s>1</s></C>
</Progress>
)";

class ProgressFile : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        Log::StartCapture();
        Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
        folder_ = std::make_unique<PersistentFolder>(dir_.Path().string());
        AppContext::Set(folder_.get(), nullptr, nullptr);
        TheIndexLevelManager::INDEX_WORKD = 0;
    }
    void TearDown() override {
        AppContext::Set(nullptr, nullptr, nullptr);
        Log::StopCapture();
        Log::SetStderr(true);
    }

    std::vector<int> Stars(int world) {
        std::vector<int> l{99}; // loading must empty the list first
        TheLoadXmlManager::LoadStarWorldfromXml(l, world);
        return l;
    }
    std::vector<int> Marks(int world) {
        std::vector<int> l{99};
        TheLoadXmlManager::LoadLabelDiffcuftfromXml(l, world);
        return l;
    }

    TestWorld world_;
    storage_test::TestFolder dir_;
    std::unique_ptr<PersistentFolder> folder_;
};

std::vector<int> Zeros(int n) { return std::vector<int>(static_cast<size_t>(n), 0); }

} // namespace

TEST_F(ProgressFile, EachWorldHasItsOwnFileCountedFromOne) {
    EXPECT_EQ(ThePathDataManager::GetPath_UserData(0), dir_ / "UserData_1.xml");
    EXPECT_EQ(ThePathDataManager::GetPath_UserData(2), dir_ / "UserData_3.xml");
    EXPECT_EQ(ThePathDataManager::GetPathWorld(0), "Data/GameData/World_1");
}

TEST_F(ProgressFile, ReadsMarksAndStarsByPositionAndWritesOnlyItsOwnColumn) {
    dir_.Write("UserData_2.xml", kThreeLevels);
    EXPECT_EQ(Stars(1), (std::vector<int>{3, 0, 1}));
    EXPECT_EQ(Marks(1), (std::vector<int>{2, 0, 1}));

    TheIndexLevelManager::INDEX_WORKD = 1;
    TheLoadXmlManager::SaveLabelDiffcuftToXml({3, 2, 1});
    EXPECT_EQ(Stars(1), (std::vector<int>{3, 0, 1}));
    EXPECT_EQ(Marks(1), (std::vector<int>{3, 2, 1}));
    TheLoadXmlManager::SaveStarWorldToXml({1, 2, 3});
    EXPECT_EQ(Stars(1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Marks(1), (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(Log::CapturedContains("SAVE STAR DONE !"));

    // Names, extra children and their attributes stay; only the saved texts change.
    const std::string saved = dir_.Read("UserData_2.xml");
    EXPECT_NE(saved.find("<note keep=\"yes\">first</note>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<B>"), std::string::npos);
    // Saving world 1 never touched anyone else's file.
    EXPECT_FALSE(folder_->Exists("UserData_1.xml"));
}

namespace {
std::vector<std::string> replaced;
void NoteReplaced(const std::string& path) { replaced.push_back(path); }
} // namespace

// A win's stars and mark go into the file in one replacement; values the file already holds are
// not written again; a file changed behind the game's back is read again, not remembered.
TEST_F(ProgressFile, AWinIsOneWriteAndAFileIsReadAsItNowIs) {
    dir_.Write("UserData_2.xml", kThreeLevels);
    TheIndexLevelManager::INDEX_WORKD = 1;
    replaced.clear();
    SetSavedFileListener(&NoteReplaced);
    TheLoadXmlManager::SaveStarsAndMarksToXml({1, 2, 3}, {3, 3, 2});
    EXPECT_EQ(replaced, (std::vector<std::string>{dir_ / "UserData_2.xml"}));
    EXPECT_EQ(Stars(1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Marks(1), (std::vector<int>{3, 3, 2}));
    EXPECT_NE(dir_.Read("UserData_2.xml").find("<note keep=\"yes\">first</note>"), std::string::npos);

    replaced.clear();
    Log::ClearCaptured();
    TheLoadXmlManager::SaveStarsAndMarksToXml({1, 2, 3}, {3, 3, 2});
    TheLoadXmlManager::SaveStarWorldToXml({1, 2, 3});
    SetSavedFileListener(nullptr);
    EXPECT_TRUE(replaced.empty()) << "nothing new to write";
    EXPECT_EQ(std::count(Log::Captured().begin(), Log::Captured().end(), "SAVE STAR DONE !"), 3);

    // Same length, one digit different: what the file says now is what counts.
    std::string edited = dir_.Read("UserData_2.xml");
    const size_t star = edited.find("<s>1</s>");
    ASSERT_NE(star, std::string::npos);
    edited[star + 3] = '0';
    dir_.Write("UserData_2.xml", edited);
    EXPECT_EQ(Stars(1), (std::vector<int>{0, 2, 3}));
}

TEST_F(ProgressFile, AShortListWritesWhatItCoversAndKeepsTheRest) {
    dir_.Write("UserData_1.xml", kThreeLevels);
    TheLoadXmlManager::SaveStarWorldToXml({2});
    EXPECT_EQ(Stars(0), (std::vector<int>{2, 0, 1}));
    EXPECT_TRUE(Log::CapturedContains("the other levels keep their values"));
}

TEST_F(ProgressFile, FirstStartCopiesMissingDefaultsAndLeavesExistingFilesAlone) {
    dir_.Write("UserData_2.xml", kThreeLevels); // differs from the default, and stays
    EXPECT_EQ(InitDataToSDAndroid::CopyMissingDefaults(InitDataToSDAndroid::ShippedDefaults()), 5);
    for (int w = 0; w < 6; ++w) EXPECT_TRUE(folder_->Exists(ThePathDataManager::GetFileName_UserData(w))) << w;
    EXPECT_EQ(dir_.Read("UserData_2.xml"), kThreeLevels);
    EXPECT_EQ(Stars(0), Zeros(30));
    EXPECT_EQ(Marks(5), Zeros(30));

    // The component does the same when the menu creates it, and says when it is done; a slot the
    // scene left empty is named.
    folder_->Delete("UserData_4.xml");
    Engine::Get().BeginBuild();
    SceneObject* o = Engine::Get().CreateObject("InitData");
    auto* init = o->AddComponent<InitDataToSDAndroid>();
    init->m_data = InitDataToSDAndroid::ShippedDefaults();
    init->m_data.push_back("");
    EXPECT_FALSE(init->m_bLoadDataDone);
    Engine::Get().EndBuild();
    EXPECT_TRUE(init->m_bLoadDataDone);
    EXPECT_EQ(InitDataToSDAndroid::Instance, init);
    EXPECT_TRUE(folder_->Exists("UserData_4.xml"));
    EXPECT_TRUE(Log::CapturedContains("slot 6"));
}

TEST_F(ProgressFile, DamagedFileIsSetAsideAndRestoredKeepingTheReadableLevels) {
    // Level 1 won on normal with 3 stars, level 2 on hard with 2, in a 30-level world.
    auto file = [](const std::string& level2) {
        std::string s = "<W><L><d>2</d><s>3</s></L>" + level2;
        for (int i = 2; i < 30; ++i) s += "<L><d>0</d><s>0</s></L>";
        return s + "</W>";
    };
    const struct {
        const char* what;
        std::string text;
        std::vector<int> stars; // first two levels after the repair
        std::vector<int> marks;
    } cases[] = {
        {"not XML", "<W><L><d>2</d><s>3", {3, 0}, {2, 0}}, // cut short: what came before the cut still counts
        {"level without its stars", file("<L><d>3</d></L>"), {3, 0}, {2, 0}},
        {"non-numeric mark", file("<L><d>hard</d><s>2</s></L>"), {3, 0}, {2, 0}},
        {"stars out of range", file("<L><d>3</d><s>7</s></L>"), {3, 0}, {2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir_.Write("UserData_3.xml", c.text);
        dir_.Write("UserData_1.xml", kThreeLevels);
        Log::ClearCaptured();

        const std::vector<int> stars = Stars(2);
        ASSERT_EQ(stars.size(), 30u);
        EXPECT_EQ(std::vector<int>(stars.begin(), stars.begin() + 2), c.stars);
        const std::vector<int> marks = Marks(2);
        EXPECT_EQ(std::vector<int>(marks.begin(), marks.begin() + 2), c.marks);
        EXPECT_EQ(dir_.Read("UserData_3.xml.corrupt-1"), c.text);
        std::filesystem::remove(dir_ / "UserData_3.xml.corrupt-1");
        EXPECT_TRUE(Log::CapturedContains("UserData_3.xml"));
        EXPECT_EQ(dir_.Read("UserData_1.xml"), kThreeLevels); // the other worlds are untouched

        // The restored file takes a win like any other.
        TheIndexLevelManager::INDEX_WORKD = 2;
        std::vector<int> won = stars;
        won[5] = 2;
        TheLoadXmlManager::SaveStarWorldToXml(won);
        EXPECT_EQ(Stars(2), won);
    }
}

// The line about a damaged file says exactly what was kept and what was restored.
TEST_F(ProgressFile, AFileCutShortKeepsTheLevelsBeforeTheCutAndSaysSo) {
    std::string text = "<W>";
    for (int i = 0; i < 30; ++i) text += "<L><d>1</d><s>" + std::to_string(i < 20 ? 2 : 0) + "</s></L>";
    text += "</W>";
    const std::string cut = text.substr(0, text.find("<L>", 3 + 20 * std::string("<L><d>1</d><s>2</s></L>").size()));
    const struct {
        const char* what;
        std::string text;
        const char* line;
    } cases[] = {
        {"cut after level 20", cut, "level(s) 1-20 kept as read, level(s) 21-30 restored from the shipped default"},
        {"garbage", "\x01\x02 not a progress file", "no level could be read, level(s) 1-30 restored from the shipped default"},
        {"one bad mark", "<W><L><d>1</d><s>2</s></L><L><d>x</d><s>1</s></L></W>",
         "level(s) 1 kept as read, level(s) 2 set to not won, level(s) 3-30 restored from the shipped default"},
    };
    int incident = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir_.Write("UserData_2.xml", c.text);
        Log::ClearCaptured();
        std::vector<int> stars = Stars(1);
        ASSERT_EQ(stars.size(), 30u);
        ++incident;
        EXPECT_TRUE(Log::CapturedContains("kept as UserData_2.xml.corrupt-" + std::to_string(incident)));
        EXPECT_TRUE(Log::CapturedContains(c.line));
        EXPECT_EQ(dir_.Read("UserData_2.xml.corrupt-" + std::to_string(incident)), c.text);
    }
    // The earlier incidents' copies are still there.
    EXPECT_EQ(dir_.Read("UserData_2.xml.corrupt-1"), cut);
    dir_.Write("UserData_2.xml", cut);
    EXPECT_EQ(Stars(1)[19], 2);
}

TEST_F(ProgressFile, AFifoOrFolderWhereTheFileShouldBeIsSetAsideOnceAndTheFileRestored) {
    ASSERT_EQ(::mkfifo((dir_ / "UserData_5.xml").c_str(), 0644), 0);
    Log::ClearCaptured();
    EXPECT_EQ(Stars(4), Zeros(30));
    EXPECT_TRUE(Log::CapturedContains("UserData_5.xml was a FIFO"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir_ / "UserData_5.xml.set-aside-1"));
    EXPECT_TRUE(folder_->Exists("UserData_5.xml"));
    Log::ClearCaptured();
    EXPECT_EQ(Stars(4), Zeros(30));
    EXPECT_FALSE(Log::CapturedContains("set it aside")) << "reported once, not on every read";
}

TEST_F(ProgressFile, MissingFileComesBackFromTheDefault) {
    EXPECT_EQ(Stars(3), Zeros(30));
    EXPECT_TRUE(folder_->Exists("UserData_4.xml"));
    EXPECT_FALSE(folder_->Exists("UserData_4.xml.corrupt-1"));
}

TEST_F(ProgressFile, WithoutADefaultADamagedFileIsLeftAsItIs) {
    // World 9 ships no default: nothing to restore from, so nothing is overwritten.
    const std::string text = "<W><L><d>1</d><s>2</s></L><L><d>x</d></L></W>";
    dir_.Write("UserData_9.xml", text);
    EXPECT_EQ(Stars(8), (std::vector<int>{2, 0}));
    EXPECT_EQ(dir_.Read("UserData_9.xml"), text);
    EXPECT_FALSE(folder_->Exists("UserData_9.xml.corrupt-1"));

    dir_.Write("UserData_9.xml", "garbage");
    EXPECT_TRUE(Stars(8).empty());
    TheIndexLevelManager::INDEX_WORKD = 8;
    TheLoadXmlManager::SaveStarWorldToXml({3});
    EXPECT_EQ(dir_.Read("UserData_9.xml"), "garbage");
    EXPECT_TRUE(Log::CapturedContains("not saved"));
}

TEST_F(ProgressFile, WithoutAPersistentFolderNothingCrashes) {
    AppContext::Set(nullptr, nullptr, nullptr);
    EXPECT_TRUE(Stars(0).empty());
    TheLoadXmlManager::SaveStarWorldToXml({1, 2});
    EXPECT_EQ(InitDataToSDAndroid::CopyMissingDefaults(InitDataToSDAndroid::ShippedDefaults()), 0);
    EXPECT_TRUE(Log::CapturedContains("no persistent folder"));
}
