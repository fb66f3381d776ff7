// Every scene of the game in every shipped language: no label may show English (or any other
// words) that the chosen language's own table does not hold, and none may show a missing key.
// Hidden panels are read too, since a player may open any of them; the wheel and the daily gift
// are opened on the way, so their written texts are read as well.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BattleHarness.h"
#include "localisation/LanguageId.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/TextMesh.h"
#include "platform/storage/Resources.h"
#include "platform/storage/XmlDocument.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Label.h"
#include "wallet/Screen_DailyGift.h"
#include "wallet/TheBarTop.h"

using namespace platform;

namespace {

// Scenes that are not the game's screens: the hand-over at start-up, and the text engine's own
// showcase, which shows an English and an Arabic line side by side on purpose.
const std::set<std::string> kNotScreens = {"Boot", "Demo"};
// Names kept in Latin letters in every language.
const std::set<std::string> kLatinNames = {"Siegeline", "SIEGELINE"};
// The developers' buttons (debug builds, --cheats) show table names such as "Arabic" on purpose.
const char kCheats[] = "Canvas_Cheats";

// Runs of letters: ASCII letters, and everything outside ASCII (a run of Thai or Han has no
// spaces to split on, and a table's own punctuation rides along with it).
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (unsigned char c : text) {
        const bool letter = c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'';
        if (letter) {
            word += static_cast<char>(c);
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

std::vector<std::string> TableTexts(const std::string& language) {
    std::vector<std::string> texts;
    auto file = Resources::LoadText("Localisation/" + language);
    XmlDocument document;
    if (!file || !document.Parse(*file)) return texts;
    for (const XmlNode& node : document.SelectNodes("//string")) texts.push_back(node.InnerText());
    return texts;
}

bool UnderCheats(const SceneObject& o) {
    for (const Transform* t = &o.GetTransform(); t; t = t->Parent())
        if (t->GameObject().Name() == kCheats) return true;
    return false;
}

struct Shown {
    std::string object;
    std::string text;
};

std::vector<Shown> EveryText() {
    std::vector<Shown> out;
    for (SceneObject* o : Engine::Get().AllObjects()) {
        if (!o || o->IsDestroyPending() || UnderCheats(*o)) continue;
        for (Label* l : o->GetComponents<Label>()) out.push_back({o->Name(), l->Text()});
        for (TextMesh* m : o->GetComponents<TextMesh>()) out.push_back({o->Name(), m->Text()});
        for (Dropdown* d : o->GetComponents<Dropdown>())
            for (const std::string& option : d->Options()) out.push_back({o->Name() + " (option)", option});
    }
    return out;
}

// What the player can open without leaving the screen: the wheel, and a gift box of the gift.
void OpenWhatThePlayerCan(TestWorld& w) {
    if (TheBarTop* bar = TheBarTop::Instance)
        if (SceneObject* wheel = bar->m_objScreenSpin.Get()) wheel->SetActive(true);
    w.Step(2);
    if (auto* gift = Engine::Get().FindObjectOfType<Screen_DailyGift>())
        if (Button* box = gift->M_bButton1.Get()) box->Click();
    w.Step(2);
}

TEST(SceneLanguages, NoScreenShowsWordsOutsideTheChosenLanguage) {
    Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
    std::vector<std::string> languages;
    for (const std::string& path : Resources::ListTextResources("Localisation"))
        languages.push_back(path.substr(path.find('/') + 1));
    ASSERT_GE(languages.size(), 19u);

    int scenesWalked = 0;
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        const std::vector<std::string> table = TableTexts(language);
        ASSERT_FALSE(table.empty());
        auto inTable = [&](const std::string& word) {
            if (kLatinNames.count(word)) return true;
            for (const std::string& text : table)
                if (text.find(word) != std::string::npos) return true;
            return false;
        };

        BattleHarness h("languages-" + language);
        GameLaunch launch;
        launch.language = language;
        ASSERT_TRUE(!RegisterGame(launch).empty());
        for (const std::string& scene : Engine::Get().SceneNames()) {
            if (kNotScreens.count(scene)) continue;
            SCOPED_TRACE(scene);
            ASSERT_TRUE(Engine::Get().LoadSceneNow(scene));
            h.World().Step(2);
            OpenWhatThePlayerCan(h.World());
            ++scenesWalked;
            for (const Shown& s : EveryText()) {
                EXPECT_EQ(s.text.find('^'), std::string::npos) << s.object << " shows a missing key: " << s.text;
                for (const std::string& word : Words(s.text))
                    EXPECT_TRUE(inTable(word)) << s.object << " shows \"" << s.text << "\": \"" << word
                                               << "\" is not in the " << language << " table";
            }
        }
    }
    EXPECT_GE(scenesWalked, static_cast<int>(languages.size()));
}

} // namespace
