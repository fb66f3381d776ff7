// The string-table service against small tables written for each test, and the shipped tables
// checked for completeness against every key the game asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "StorageTestFolder.h"
#include "TestWorld.h"
#include "localisation/DeviceLanguage.h"
#include "localisation/Localisation.h"
#include "localisation/TranslateKey.h"
#include "platform/core/AppContext.h"
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/Resources.h"
#include "platform/storage/XmlDocument.h"

using platform::AppContext;
using platform::KeyValueStore;
using platform::Log;
using platform::Resources;

namespace {

// Counts lines, not occurrences: a line holding the fragment twice counts once. It serves the
// checks where the number of log lines matters and not just their presence.
int CountLines(const std::string& fragment) {
    const auto& lines = Log::Captured();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(fragment) != std::string::npos;
    }));
}

// The body goes in as raw XML, so a caller must escape it and can also pass markup that is no
// string entry.
std::string Table(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Strings>\n" + body + "\n</Strings>\n";
}

// Gives each test its own asset root, settings file and device language. GEMS, OnlyEnglish and
// Format are missing from the Arabic table, so a lookup can show which table is loaded.
class LocalisationTest : public ::testing::Test {
protected:
    LocalisationTest() : store_(folder_ / "prefs.txt") {
        folder_.Write("assets/Localisation/English.xml",
                      Table(R"(<string name="Yes">Yes</string>
                               <string name="GEMS">GEMS</string>
                               <string name="Close">Close</string>
                               <string name="OnlyEnglish">only here</string>
                               <string name="Format">{1} beats {0} {{x}}</string>)"));
        folder_.Write("assets/Localisation/Arabic.xml",
                      Table(R"(<string name="Yes">نعم</string>
                               <string name="Close">إغلاق</string>)"));
        // The picture registry keeps what it first resolved for the rest of the binary: intern
        // the shipped fonts now, so a load below never files them as missing for later tests.
        Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
        Localisation::ArabicFont();
        Localisation::DefaultFont();
        Resources::SetRoot(folder_ / "assets");
        // The service takes the saved language from this store and the device's languages from
        // this backend, so a test steers it by changing either one.
        AppContext::Set(nullptr, &store_, &world_.Backend());
        world_.Backend().SetLanguages({"en"});
        Log::StartCapture();
    }
    // AppContext was handed the addresses of store_ and of the world's backend. Members are
    // destroyed right after this body, so the pointers are withdrawn here first.
    ~LocalisationTest() override {
        Log::StopCapture();
        AppContext::Set(nullptr, nullptr, nullptr);
        Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
    }

    // Sets the language directly, which passes over the saved setting and the device, and then
    // reads the table for it.
    void Load(LanguageId language) {
        Localisation::CurrentLanguage = language;
        Localisation::LoadLanguage();
    }

    // The order of these members matters: store_ is initialised with a path inside folder_, so the
    // folder has to be declared first. On the way out the store goes before the folder.
    TestWorld world_;
    storage_test::TestFolder folder_;
    KeyValueStore store_;
};

TEST_F(LocalisationTest, FirstLookupDetectsAndLoadsTheDeviceLanguage) {
    world_.Backend().SetLanguages({"ar_EG"});
    // Has to come before the first GetString, because that call detects the language and loads the
    // table by itself. The region in ar_EG plays no part in the choice.
    EXPECT_FALSE(Localisation::IsLoaded());
    EXPECT_EQ(Localisation::GetString("Yes"), "نعم");
    EXPECT_TRUE(Localisation::IsLoaded());
    EXPECT_EQ(Localisation::CurrentLanguage, LanguageId::Arabic);
    EXPECT_TRUE(Log::CapturedContains("LoadLanguage: Arabic"));
}

TEST_F(LocalisationTest, MissingKeyShowsCaretAndIsLoggedEveryTime) {
    Load(LanguageId::English);
    // The label is an optional second argument. Its object's name goes into the log, which helps
    // to find the place that asks for a missing key.
    platform::SceneObject* label = platform::Engine::Get().CreateObject("GemLabel");
    EXPECT_EQ(Localisation::GetString("gems", label), "^gems"); // keys are case-sensitive
    EXPECT_EQ(Localisation::GetString("gems"), "^gems");
    // One line for the lookup with a label and one for the lookup without: a repeated miss is not
    // silenced.
    EXPECT_EQ(CountLines("Unknown string: 'gems'"), 2);
    EXPECT_TRUE(Log::CapturedContains("GemLabel"));
}

TEST_F(LocalisationTest, TableEntriesFollowTheFileFormat) {
    // Replaces the English table written by the fixture. It has to happen before Load, which is
    // when the file is read.
    folder_.Write("assets/Localisation/English.xml",
                  Table(R"(<string name="Yes">first</string>
                           <string name="Yes">second</string>
                           <group><section><string name="Nested">deep</string></section></group>
                           <string name="Empty"></string>
                           <string name="Rich">Tom &amp; <b>Jerry</b></string>
                           <string>nameless</string>
                           <other name="NotAString">x</other>)"));
    Load(LanguageId::English);
    EXPECT_EQ(Localisation::GetString("Yes"), "first");
    // The first of two equal keys wins and the second is logged; the Russian text says that the
    // alias already exists in the file English.
    EXPECT_TRUE(Log::CapturedContains("Alias 'Yes' уже существует в файле English"));
    // This entry sits two elements deep, so string elements count at any depth.
    EXPECT_EQ(Localisation::GetString("Nested"), "deep");
    // An empty entry is a value and not a missing key, so it gives no caret.
    EXPECT_EQ(Localisation::GetString("Empty"), "");
    // The entity is decoded, and the <b> tags are dropped while the text between them is kept.
    EXPECT_EQ(Localisation::GetString("Rich"), "Tom & Jerry");
    EXPECT_EQ(Localisation::GetString("NotAString"), "^NotAString");
    // The four are Yes, Nested, Empty and Rich. The second Yes, the nameless string and the other
    // element add nothing.
    EXPECT_EQ(Localisation::EntryCount(), 4);
}

// The fixture has no French table. The strings then come from English, but the chosen language
// stays French, so CurrentLanguage does not tell which table is in use.
TEST_F(LocalisationTest, LanguageWithoutTableFallsBackToEnglishButKeepsItsNumber) {
    Load(LanguageId::French);
    EXPECT_EQ(Localisation::GetString("Yes"), "Yes");
    EXPECT_EQ(Localisation::CurrentLanguage, LanguageId::French);
    // The Russian line says that the file for French was not found and that the default, English,
    // was loaded.
    EXPECT_EQ(CountLines("Файл с языком French не найден, загружен стандартный: English"), 1);
    // Written, but left for the next flush of any other setting.
    EXPECT_EQ(store_.GetInt("GameLanguage", -1), static_cast<int>(LanguageId::French));
    // A second store on the same path sees what is on disk and not what store_ holds in memory.
    // The key is missing there, so loading a language did not flush the settings.
    KeyValueStore disk(store_.FilePath());
    disk.Load();
    EXPECT_FALSE(disk.HasKey("GameLanguage"));
}

TEST_F(LocalisationTest, SwitchReplacesTheWholeTable) {
    Load(LanguageId::English);
    ASSERT_EQ(Localisation::GetString("OnlyEnglish"), "only here");
    // Arabic lacks OnlyEnglish, so the key must now give a caret and not the text left from the
    // previous table. The fallback to English works for a whole table, not for a single key.
    Load(LanguageId::Arabic);
    EXPECT_EQ(Localisation::GetString("Close"), "إغلاق");
    EXPECT_EQ(Localisation::GetString("OnlyEnglish"), "^OnlyEnglish");
}

TEST_F(LocalisationTest, BrokenTablesNeverCrash) {
    // The string element is never closed, so the document is not well formed and the table is
    // refused as a whole, not just this entry.
    folder_.Write("assets/Localisation/Arabic.xml", "<Strings><string name='Yes'>نعم</Strings>");
    Load(LanguageId::Arabic);
    EXPECT_EQ(Localisation::GetString("Yes"), "Yes"); // English rather than a screen of carets
    EXPECT_TRUE(Log::CapturedContains("the table Arabic could not be read"));

    // With English gone as well there is nothing left to fall back to.
    std::filesystem::remove(folder_.Path() / "assets/Localisation/English.xml");
    Load(LanguageId::English);
    // Loaded means that a load was carried out, not that it found a table: lookups now give
    // carets.
    EXPECT_TRUE(Localisation::IsLoaded());
    EXPECT_EQ(Localisation::GetString("Yes"), "^Yes");
    EXPECT_TRUE(Log::CapturedContains("no string table could be loaded"));
}

TEST_F(LocalisationTest, SubscribersRunInOrderAndMayLeaveDuringTheCall) {
    std::vector<std::string> calls;
    // The first subscriber captures this by reference, so it reads the id assigned further down at
    // the time of the call and not the zero it starts with.
    int second = 0;
    Localisation::LanguageChanged.Add([&] {
        calls.push_back("first");
        Localisation::LanguageChanged.Remove(second); // switched off by the first one
    });
    second = Localisation::LanguageChanged.Add([&] { calls.push_back("second"); });
    int third = Localisation::LanguageChanged.Add([&] { calls.push_back("third"); });
    // Loading raises LanguageChanged. The first subscriber removes the second before its turn
    // comes, so the second is not called, and the third must not be skipped because of the
    // removal.
    Load(LanguageId::English);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));

    // Only the first subscriber is left. On the next load it removes the same id again, and
    // removing an id that is already gone must do no harm.
    Localisation::LanguageChanged.Remove(third);
    calls.clear();
    Load(LanguageId::English);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(LocalisationTest, ValuesFillPlaceholders) {
    Load(LanguageId::English);
    // The fixture's text is "{1} beats {0} {{x}}". Values are numbered from zero, so {1} takes
    // rocket and {0} takes tank, and the doubled braces come out as single ones.
    EXPECT_EQ(Localisation::GetStringWithValues("Format", {"tank", "rocket"}), "rocket beats tank {x}");
    // Too few values: the gap stays visible and logged, nothing throws.
    EXPECT_EQ(Localisation::GetStringWithValues("Format", {"tank"}), "{1} beats tank {x}");
    EXPECT_TRUE(Log::CapturedContains("has {1} but only 1 values"));
}

TEST_F(LocalisationTest, SavedLanguageIsReadOnlyWhenItNamesALanguage) {
    world_.Backend().SetLanguages({"de_AT"});
    EXPECT_EQ(Localisation::GetSavedLanguage(), LanguageId::German); // no key: the device

    // The setting holds the number of the enum value, so renumbering LanguageId would change the
    // meaning of settings already saved.
    store_.SetInt("GameLanguage", static_cast<int>(LanguageId::Arabic));
    EXPECT_EQ(Localisation::GetSavedLanguage(), LanguageId::Arabic);
    // Reading the saved language has also made it the current one.
    EXPECT_EQ(Localisation::CurrentLanguage, LanguageId::Arabic);

    // A number outside the enum is logged and ignored, and the choice goes back to the device,
    // here German for de_AT.
    store_.SetInt("GameLanguage", 99);
    EXPECT_EQ(Localisation::GetSavedLanguage(), LanguageId::German);
    EXPECT_TRUE(Log::CapturedContains("stored language 99 is not a language"));
}

TEST_F(LocalisationTest, CommandLineOverrideBeatsTheDevice) {
    // The device says English, so Arabic can only come from the override. Its name is matched
    // without regard to case.
    world_.Backend().SetLanguages({"en_US"});
    Localisation::SetLanguageOverride("aRaBiC");
    Localisation::InitializeLocalisation();
    EXPECT_EQ(Localisation::CurrentLanguage, LanguageId::Arabic);
    EXPECT_EQ(Localisation::GetString("Yes"), "نعم");

    // An unknown name is reported as soon as it is set. It also ends the earlier Arabic override,
    // so the next initialisation follows the device again.
    Localisation::SetLanguageOverride("Klingon");
    EXPECT_TRUE(Log::CapturedContains("unknown language 'Klingon'"));
    Localisation::InitializeLocalisation();
    EXPECT_EQ(Localisation::CurrentLanguage, LanguageId::English);
}

TEST(LocalisationDevice, LocalesMapToLanguages) {
    struct Case { const char* locale; LanguageId expected; };
    // Underscore and hyphen both separate the parts, letter case is ignored and an encoding suffix
    // is dropped. For Chinese the script decides if given, otherwise the region: TW and HK are
    // traditional, CN and SG simplified, and plain zh counts as simplified. Codes such as iw and
    // nb lead to the language they belong to. What cannot be matched gives Unknown and not
    // English, so the fallback is left to the caller.
    const Case cases[] = {
        {"en", LanguageId::English},           {"ar", LanguageId::Arabic},
        {"pt_BR", LanguageId::Portuguese},     {"pt-PT", LanguageId::Portuguese},
        {"zh_Hans", LanguageId::ChineseSimplified}, {"zh-Hant-TW", LanguageId::ChineseTraditional},
        {"zh_TW", LanguageId::ChineseTraditional},  {"zh_CN", LanguageId::ChineseSimplified},
        {"zh", LanguageId::ChineseSimplified}, {"zh_HK", LanguageId::ChineseTraditional},
        {"zh_SG", LanguageId::ChineseSimplified}, {"nb_NO", LanguageId::Norwegian},
        {"iw", LanguageId::Hebrew},            {"sr_Latn", LanguageId::SerboCroatian},
        {"de_DE.UTF-8", LanguageId::German},   {"FR", LanguageId::French},
        {"C", LanguageId::Unknown},            {"", LanguageId::Unknown},
        {"tlh", LanguageId::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(DeviceLanguage::FromLocale(c.locale), c.expected) << c.locale;
    // A device in any language we ship a table for gets that table, not English.
    const Case shipped[] = {
        {"en_GB", LanguageId::English},     {"ar_EG", LanguageId::Arabic},   {"he_IL", LanguageId::Hebrew},
        {"fr_CA", LanguageId::French},      {"de_CH", LanguageId::German},   {"es_MX", LanguageId::Spanish},
        {"pt_BR", LanguageId::Portuguese},  {"it_IT", LanguageId::Italian},  {"ru_RU", LanguageId::Russian},
        {"uk_UA", LanguageId::Ukrainian},   {"pl_PL", LanguageId::Polish},   {"tr_TR", LanguageId::Turkish},
        {"id_ID", LanguageId::Indonesian},  {"vi_VN", LanguageId::Vietnamese}, {"th_TH", LanguageId::Thai},
        {"ja_JP", LanguageId::Japanese},    {"ko_KR", LanguageId::Korean},
        {"zh_CN", LanguageId::ChineseSimplified}, {"zh_TW", LanguageId::ChineseTraditional},
    };
    // This test runs without the fixture, so it sets the root itself before looking for files.
    Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
    for (const Case& c : shipped) {
        EXPECT_EQ(DeviceLanguage::FromLocale(c.locale), c.expected) << c.locale;
        // A table is found by the language's name, so renaming a language in the code means
        // renaming its file too.
        EXPECT_TRUE(Resources::ResolveFile("Localisation/" + LanguageName(c.expected), Resources::kTextExtensions))
            << c.locale << " has no table";
    }
    // The list is in order of preference: tlh is passed over as unknown, and ar_SA wins over the
    // later en.
    EXPECT_EQ(DeviceLanguage::FromLocales({"tlh", "ar_SA", "en"}), LanguageId::Arabic);
    EXPECT_EQ(DeviceLanguage::FromLocales({}), LanguageId::Unknown);
}

// Every key the game's code and scenes ask for. Keep in step with the callers.
const std::vector<std::string> kKeysTheGameAsksFor = {
    // battle board, skill shop, gift and wheel
    "Wave", "Last", "Back", "You get", "GEMS", "Spin the wheel", "Good Luck", "Spin With",
    // world selection and menu
    "Easy", "Normal", "Hard", "Daily Reward", "Setting", "Restore", "Close", "Loading ...",
    // world names of the edition
    "Green Valley", "Desert Pass", "Frozen Ridge", "Dark Forest", "Volcano Fort", "Storm Coast",
    // battle screens
    "Do You want to buy it", "NotEnoughSkill", "Not Enought Coin", "Pause", "Victory", "Restart",
    "Menu", "Continue", "Reward", "Game Over", "You'll get", "hearts !", "Revive now !",
    "Level selection", "Skip", "Next", "HOW TO GET OUR SOLDIERS", "HOW TO GET OUR SOLDIERS !",
    "HOW TO UPGRADE SOLDIERS !", "PLACE", "Level", "KILLED", "MISS", "Not enough gems",
    // settings, quit and tutorial
    "Music on", "Music off", "Sound on", "Sound off", "Quit", "Yes", "No", "ExitConfirmation",
    // captions of scene labels that carry a translating component
    "Tutorial", "Reset", "Buy", "Like us",
    // the last wave's board
    "Last wave",
    // tower names, the skill shop and the purchase panel
    "Laser Trooper", "Rifleman", "Machine Gunner", "Cannon", "Flak Cannon", "Rocket Launcher", "Skill shop",
    "Freeze", "Home defence", "Coins x5", "Tower level-up", "{0} gems for {1} uses",
    "Gem packs are not sold in this edition.",
    // level selection's star line
    "Current Stars:",
};

// The languages the game is written in; each must ship a complete table.
const char* const kShippedLanguages[] = {
    "English", "Arabic", "Hebrew", "French", "German", "Spanish", "Portuguese", "Italian", "Russian",
    "Ukrainian", "Polish", "Turkish", "Indonesian", "Vietnamese", "Thai", "Japanese", "Korean",
    "ChineseSimplified", "ChineseTraditional"};

// Placeholders ("{0}") and rich-text tags ("<b>", "</color>") of a text, in order: the code fills
// and the label reads them, so a translation must carry the same ones.
std::vector<std::string> Markers(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char open = text[i];
        if (open != '{' && open != '<') continue;
        // The nearest closer ends the marker and nesting is not followed, so "{{x}}" gives the
        // single marker "{{x}". That is enough here, as the two texts are cut by the same rule and
        // then compared.
        std::size_t close = text.find(open == '{' ? '}' : '>', i + 1);
        // An opener without its closer ends the scan, and the markers found so far are returned.
        if (close == std::string::npos) break;
        out.push_back(text.substr(i, close - i + 1));
        // The loop's own increment then steps past the closer, so nothing inside a marker is read
        // as another one.
        i = close;
    }
    return out;
}

// Reads the table's XML directly and not through Localisation, so the loader can be checked
// against it. A missing or unreadable table gives an empty set, the same as a table without
// entries, and equal names collapse into one.
std::set<std::string> KeysOf(const std::string& resourcePath) {
    std::set<std::string> keys;
    auto text = Resources::LoadText(resourcePath);
    if (!text) return keys;
    platform::XmlDocument document;
    if (!document.Parse(*text)) return keys;
    for (const platform::XmlNode& node : document.SelectNodes("//string")) keys.insert(node.Attribute("name"));
    return keys;
}

TEST(LocalisationTables, ShippedTablesHaveEveryKey) {
    Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
    const std::set<std::string> english = KeysOf("Localisation/English");
    // English is the reference for all tables below, so the test stops if it could not be read.
    ASSERT_FALSE(english.empty());
    for (const std::string& key : kKeysTheGameAsksFor) EXPECT_TRUE(english.count(key)) << "English lacks " << key;
    // A wrong value in one of these constants would otherwise show up only on screen, as a key
    // behind a caret.
    for (const char* key : {TranslateKey::Easy, TranslateKey::Gems, TranslateKey::NotEnoughtCoin,
                            TranslateKey::HOWTOGETOURSOLDIERS, TranslateKey::NotEnoughGems, TranslateKey::Loading})
        EXPECT_TRUE(english.count(key)) << "English lacks " << key;

    const std::vector<std::string> tables = Resources::ListTextResources("Localisation");
    // Looks for each expected language among the files. The loop after it goes the other way and
    // takes every file in the folder, so a table not named in the list is compared as well.
    for (const char* language : kShippedLanguages)
        EXPECT_NE(std::find(tables.begin(), tables.end(), std::string("Localisation/") + language), tables.end())
            << language << " is not shipped";
    for (const std::string& table : tables) {
        const std::set<std::string> keys = KeysOf(table);
        // The two loops together demand equal key sets. A key added to English therefore has to be
        // added to every other table in the same change.
        for (const std::string& key : english) EXPECT_TRUE(keys.count(key)) << table << " lacks " << key;
        for (const std::string& key : keys) EXPECT_TRUE(english.count(key)) << table << " has extra " << key;
    }
}

TEST(LocalisationTables, ShippedTablesLoadWithoutComplaint) {
    TestWorld world;
    Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
    Log::StartCapture();
    const std::vector<std::string> tables = Resources::ListTextResources("Localisation");
    // An empty or short listing would let the loop below pass with little or nothing checked. More
    // tables than expected are fine and are checked like the rest.
    ASSERT_GE(tables.size(), std::size(kShippedLanguages));
    std::map<std::string, std::string> english;
    for (const std::string& table : tables) {
        SCOPED_TRACE(table);
        // The file name is the language's name, or no device would ever load it.
        std::optional<LanguageId> language = LanguageFromName(table.substr(table.find('/') + 1));
        // The value is dereferenced below, so a file whose name is no language ends the test here.
        ASSERT_TRUE(language.has_value());
        // Cleared for each table, so that a complaint counts only against the table that caused
        // it.
        Log::ClearCaptured();
        Localisation::CurrentLanguage = *language;
        Localisation::LoadLanguage();
        // These are fragments of the loader's messages for a repeated key, a table that was not
        // found, one that was not readable, and an entry without a name.
        EXPECT_FALSE(Log::CapturedContains("Alias"));
        EXPECT_FALSE(Log::CapturedContains("не найден"));
        EXPECT_FALSE(Log::CapturedContains("could not be read"));
        EXPECT_FALSE(Log::CapturedContains("without a name"));
        // Sets the loader's own count against the keys read straight from the English file, so an
        // entry lost while loading shows up even if nothing was logged.
        EXPECT_EQ(Localisation::EntryCount(), static_cast<int>(KeysOf("Localisation/English").size()));
        // The English texts are read once, on the first pass, whichever table that is. They come
        // from the file, because Localisation holds the table under test at this moment.
        if (english.empty()) {
            platform::XmlDocument document;
            ASSERT_TRUE(document.Parse(*Resources::LoadText("Localisation/English")));
            for (const platform::XmlNode& node : document.SelectNodes("//string"))
                english[node.Attribute("name")] = node.InnerText();
        }
        for (const auto& [key, text] : english) {
            const std::string translated = Localisation::GetString(key);
            EXPECT_FALSE(translated.empty()) << key;
            // The markers are compared in order, so a translation that swaps {0} and {1} fails
            // even though it has both.
            EXPECT_EQ(Markers(translated), Markers(text)) << key << ": " << translated;
        }
    }
    // The loop ends on whichever table is listed last, so Arabic is loaded again before one known
    // text is checked through the whole path from file to lookup.
    Localisation::CurrentLanguage = LanguageId::Arabic;
    Localisation::LoadLanguage();
    EXPECT_EQ(Localisation::GetString(TranslateKey::LastWave), "الموجة الأخيرة");
    Log::StopCapture();
}

} // namespace
