// The developers' money and language buttons, and when a game has them at all.
#include <gtest/gtest.h>

#include <string>

#include "StorageTestFolder.h"
#include "TestWorld.h"
#include "app/CommandLine.h"
#include "localisation/Cheats.h"
#include "localisation/Localisation.h"
#include "localisation/SwitchLanguageCheat.h"
#include "platform/core/AppContext.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"
#include "scenes/CheatsPanel.h"
#include "scenes/TopBar.h"
#include "wallet/TheBarTop.h"
#include "wallet/TheCoinAndGem.h"

using namespace platform;

namespace {

// The fixture puts each test on its own temporary folder, preferences file and captured log.
// Resource root, log and application context are shared by the whole process, so whatever the
// constructor changes there the destructor has to put back.
class DebugCheatsTest : public ::testing::Test {
protected:
    // The source asset folder must be the root before the fonts are asked for, because ShipTables
    // later moves the root to a folder that holds only language tables. Capture starts last, so
    // messages from this set-up are not among those a test searches.
    DebugCheatsTest() : prefs_(folder_ / "prefs.txt") {
        Log::SetStderr(false);
        Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
        Localisation::ArabicFont(); // interned from the shipped assets, as the game does
        Localisation::DefaultFont();
        prefs_.SetInt("FirstTime", 1);
        AppContext::Set(nullptr, &prefs_, &w.Backend());
        Log::StartCapture();
    }
    // This body runs before the members are destroyed, so the context lets go of prefs_ while
    // prefs_ still exists. The root is set again because ShipTables may have left it pointing into
    // the temporary folder.
    ~DebugCheatsTest() override {
        Log::StopCapture();
        AppContext::Set(nullptr, nullptr, nullptr);
        Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
        Log::SetStderr(true);
    }
    // Tables named as given, each with one entry naming itself.
    void ShipTables(std::initializer_list<const char*> names) {
        // Each table holds one string whose value is the table's own name: "Arabic" gives
        // Arabic.xml with Me = Arabic. GetString("Me") therefore tells which table is really
        // loaded.
        for (const char* name : names)
            folder_.Write(std::string("assets/Localisation/") + name + ".xml",
                          std::string("<Strings><string name=\"Me\">") + name + "</string></Strings>");
        Resources::SetRoot(folder_ / "assets");
    }
    // The button and label are assigned between BeginBuild and EndBuild, so the cheat already has
    // both when it wakes and hooks itself up.
    SwitchLanguageCheat* MakeSwitch() {
        Engine& e = Engine::Get();
        e.BeginBuild();
        SceneObject* o = e.CreateObject("Cheats");
        auto* cheat = o->AddComponent<SwitchLanguageCheat>();
        cheat->swithLanguageButton = e.CreateObject("Button")->AddComponent<Button>();
        cheat->currentLanguage = e.CreateObject("Name")->AddComponent<RichLabel>();
        // A text that is no language name shows whether the cheat wrote to the label or left it
        // alone.
        cheat->currentLanguage->SetText("authored");
        e.EndBuild();
        return cheat;
    }

    TestWorld w;
    // Must stay declared before prefs_, which is built from a path inside this folder; members are
    // initialised in the order they are declared.
    storage_test::TestFolder folder_;
    KeyValueStore prefs_;
};

TEST_F(DebugCheatsTest, MoneySetsTheStoredBalanceAndTheCounterShowsIt) {
    // Starting from 12 tells setting from adding: the press must leave 500, not 512.
    prefs_.SetInt("GemUser", 12);
    Engine::Get().CreateObject("PlayerStore")->AddComponent<TheCoinAndGem>();
    SetCheatsEnabled(true);
    TheBarTop* bar = AddTopBarToScene(TopBarLayout{});
    w.Step();
    auto* cheats = Engine::Get().FindObjectOfType<Cheats>();
    ASSERT_NE(cheats, nullptr);
    // Switched off and on again: still one handler, so one press is one payment.
    cheats->SetEnabled(false);
    cheats->SetEnabled(true);
    EXPECT_EQ(cheats->giveMoneyButton->ListenerCount(), 1);
    cheats->giveMoneyButton->Click();
    EXPECT_EQ(prefs_.GetInt("GemUser", -1), 500);
    // A second store loaded from the same file sees only what was written to disk, so this proves
    // the press saved the balance and did not just change it in memory.
    KeyValueStore disk(prefs_.FilePath());
    disk.Load();
    EXPECT_EQ(disk.GetInt("GemUser", -1), 500);
    EXPECT_EQ(bar->m_txtGem->Text(), "500");
}

TEST_F(DebugCheatsTest, LanguageSwitchStepsThroughTheTablesAndSkipsOtherFiles) {
    ShipTables({"English", "Arabic"});
    folder_.Write("assets/Localisation/README.txt", "notes");
    folder_.Write("assets/Localisation/english.xml", "<Strings/>"); // not the list's spelling
    // The language is chosen before the cheat is built, since the cheat looks up its starting
    // index then. The list is sorted, not in shipping order, so English is found at 1.
    Localisation::CurrentLanguage = LanguageId::English;
    Localisation::LoadLanguage();

    SwitchLanguageCheat* cheat = MakeSwitch();
    EXPECT_EQ(cheat->_languages, (std::vector<std::string>{"Arabic", "English"}));
    EXPECT_EQ(cheat->_currentIndex, 1);
    EXPECT_EQ(cheat->currentLanguage->Text(), "English");
    EXPECT_TRUE(Log::CapturedContains("'Localisation/README' is not a language table"));

    // From index 1 of two the step wraps round to 0, Arabic; the next click goes back to 1,
    // English.
    cheat->swithLanguageButton->Click();
    EXPECT_EQ(Localisation::CurrentLanguage, LanguageId::Arabic);
    EXPECT_EQ(Localisation::GetString("Me"), "Arabic");
    EXPECT_EQ(cheat->currentLanguage->Text(), "Arabic");
    EXPECT_TRUE(Log::CapturedContains("LoadLanguage: Arabic"));
    cheat->swithLanguageButton->Click();
    EXPECT_EQ(Localisation::CurrentLanguage, LanguageId::English);

    cheat->SetEnabled(false);
    // A second handler would make one click step twice, which with two tables lands on the
    // language it started from.
    cheat->SetEnabled(true);
    EXPECT_EQ(cheat->swithLanguageButton->ListenerCount(), 1);
}

TEST_F(DebugCheatsTest, OneTableReloadsItselfAndNoneDoesNothing) {
    ShipTables({"English"});
    Localisation::CurrentLanguage = LanguageId::French; // no table of its own: no match in the list
    SwitchLanguageCheat* one = MakeSwitch();
    EXPECT_EQ(one->_currentIndex, 0);
    EXPECT_EQ(one->currentLanguage->Text(), "authored");
    // With one entry each step wraps back to index 0, so English is loaded even though the
    // language before was French. The second call shows the index does not run past the list.
    one->SwithLanguageCheat();
    one->SwithLanguageCheat();
    EXPECT_EQ(Localisation::CurrentLanguage, LanguageId::English);
    EXPECT_EQ(Localisation::GetString("Me"), "English");

    std::filesystem::remove_all(folder_.Path() / "assets/Localisation");
    // The folder is made again but left empty, so the case is a folder without tables and not a
    // missing folder.
    std::filesystem::create_directories(folder_.Path() / "assets/Localisation");
    SwitchLanguageCheat* none = MakeSwitch();
    none->SwithLanguageCheat();
    EXPECT_TRUE(none->_languages.empty());
    EXPECT_EQ(Localisation::CurrentLanguage, LanguageId::English);
    EXPECT_TRUE(Log::CapturedContains("no language tables are shipped"));
}

TEST_F(DebugCheatsTest, OnlyDebugBuildsAndTheCommandLineHaveThem) {
    // Set explicitly because the flag outlives a test: the money test switches it on and does not
    // switch it off.
    SetCheatsEnabled(false);
    EXPECT_EQ(AddCheatsPanelToScene(), nullptr);
    auto parsed = ParseCommandLine({"--cheats"});
    // An assertion and not an expectation, because the next line dereferences the options.
    ASSERT_TRUE(parsed.options);
    EXPECT_TRUE(parsed.options->cheats);
    EXPECT_FALSE(ParseCommandLine({}).options->cheats);
    EXPECT_NE(std::string(UsageText()).find("--cheats"), std::string::npos);
}

} // namespace
