// The components that put the string tables on labels: the right-to-left pair, the label
// translators, the list translator and the two scene translators, against small tables.
#include <gtest/gtest.h>

#include <string>

#include "StorageTestFolder.h"
#include "TestWorld.h"
#include "battle/TheGameConfig.h"
#include "localisation/GamePlayLocalisation.h"
#include "localisation/LocalisedMeshText.h"
#include "localisation/LocalisedRTLText3D.h"
#include "localisation/LocalisedRTLTextUI.h"
#include "localisation/LocalisedRichTextUI.h"
#include "localisation/LocalisedUIInChildren.h"
#include "localisation/LocalisedUIText.h"
#include "localisation/Localisation.h"
#include "localisation/WorldSelectionLocalisation.h"
#include "platform/core/AppContext.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/TextMesh.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichLabel.h"

using namespace platform;

namespace {

std::string Table(const std::string& body) { return "<Strings>" + body + "</Strings>"; }

// Each test gets its own folder with three small tables: seven names in English, four in Arabic,
// one in Hebrew. The shipped fonts are resolved before the resource root moves to that folder, so
// the tests can compare against real font ids. Log output is captured instead of printed, because
// several tests look for messages in it.
class LocalisedTextTest : public ::testing::Test {
protected:
    LocalisedTextTest() : store_(folder_ / "prefs.txt") {
        folder_.Write("assets/Localisation/English.xml",
                      Table(R"(<string name="Close">Close</string><string name="Easy">Easy</string>
                               <string name="Normal">Normal</string><string name="Hard">Hard</string>
                               <string name="Daily Reward">Daily Reward</string>
                               <string name="You'll get">You'll get</string><string name="hearts !">hearts!</string>)"));
        folder_.Write("assets/Localisation/Arabic.xml",
                      Table(R"(<string name="Close">إغلاق</string><string name="Easy">سهل</string>
                               <string name="You'll get">ستحصل على</string><string name="hearts !">قلبًا!</string>)"));
        folder_.Write("assets/Localisation/Hebrew.xml", Table(R"(<string name="Close">סגור</string>)"));
        // Intern the shipped fonts first: the registry keeps what it first resolved.
        Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
        arabicFont_ = Localisation::ArabicFont();
        defaultFont_ = Localisation::DefaultFont();
        Resources::SetRoot(folder_ / "assets");
        AppContext::Set(nullptr, &store_, &w.Backend());
        Log::SetStderr(false);
        Log::StartCapture();
    }
    // This body runs before the members are destroyed, so the context lets go of the store and the
    // world's backend while both still exist. The resource root and standard error are
    // process-wide and are put back for the tests that follow.
    ~LocalisedTextTest() override {
        Log::StopCapture();
        Log::SetStderr(true);
        AppContext::Set(nullptr, nullptr, nullptr);
        Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
    }

    // LoadLanguage takes no argument and works from CurrentLanguage, so the language is set first.
    // Listening labels have changed by the time this returns; the tests read them without stepping
    // a frame.
    static void Load(LanguageId language) {
        Localisation::CurrentLanguage = language;
        Localisation::LoadLanguage();
    }
    // A rich label with the pair on it, authored at `size`.
    RichLabel* RtlLabel(const char* name, float size) {
        SceneObject* o = Engine::Get().CreateObject(name);
        auto* label = o->AddComponent<RichLabel>();
        label->SetFontSize(size);
        // The pair goes on last because it acts as soon as it is added to an active object, and
        // the size it finds then counts as the authored one.
        o->AddComponent<LocalisedRTLTextUI>();
        return label;
    }

    // The order of these members matters: the store's path comes from folder_, so folder_ has to
    // be built before store_, and destruction runs the other way round.
    TestWorld w;
    storage_test::TestFolder folder_;
    KeyValueStore store_;
    PictureId arabicFont_ = kNoPicture;
    PictureId defaultFont_ = kNoPicture;
};

// A right-to-left language adds 5 to the authored size: 36 becomes 41. The label is shown once
// when made and four times more in the loop, so adding 5 to whatever size it found each time would
// end at 61. English takes the 5 off again and brings back the default font.
TEST_F(LocalisedTextTest, RightToLeftLabelKeepsItsSizeThroughShowAndHide) {
    for (LanguageId rtl : {LanguageId::Arabic, LanguageId::Hebrew}) {
        SCOPED_TRACE(LanguageName(rtl));
        Load(rtl);
        RichLabel* label = RtlLabel("Title", 36);
        for (int i = 0; i < 4; ++i) {
            label->GameObject().SetActive(false);
            label->GameObject().SetActive(true);
            w.Step();
        }
        EXPECT_FLOAT_EQ(label->FontSize(), 41);
        EXPECT_TRUE(label->RightToLeft());
        EXPECT_TRUE(label->KeepDigits());
        EXPECT_EQ(label->Font(), arabicFont_);

        Load(LanguageId::English);
        EXPECT_FLOAT_EQ(label->FontSize(), 36);
        EXPECT_FALSE(label->RightToLeft());
        EXPECT_EQ(label->Font(), defaultFont_);
    }
}

TEST_F(LocalisedTextTest, ListeningLabelsFollowASwitchIncludingOneDisabledMeanwhile) {
    Load(LanguageId::English);
    RichLabel* shown = RtlLabel("Shown", 40);
    RichLabel* hidden = RtlLabel("Hidden", 30);
    SceneObject& hiddenObject = hidden->GameObject();
    hiddenObject.SetActive(false);

    // The visible label goes from 40 to 45 during the load. The hidden one has no subscription
    // while it is off, so it stays at 30 and catches up when it is switched on, by reading the
    // current language then: 30 + 5 = 35.
    Load(LanguageId::Arabic);
    EXPECT_FLOAT_EQ(shown->FontSize(), 45);
    EXPECT_FLOAT_EQ(hidden->FontSize(), 30) << "a switched-off label does not listen";
    hiddenObject.SetActive(true);
    EXPECT_FLOAT_EQ(hidden->FontSize(), 35);
    EXPECT_TRUE(hidden->RightToLeft());

    Load(LanguageId::English);
    EXPECT_FLOAT_EQ(shown->FontSize(), 40);
    EXPECT_FLOAT_EQ(hidden->FontSize(), 30);

    // A size set by the screen later (a ResizeFont) becomes the authored one.
    shown->SetFontSize(48);
    // The 48 was set while English was on, so it holds no extra 5. The pair has to start from it,
    // 48 + 5 = 53, and not from the 40 it saw first, which would give 45.
    Load(LanguageId::Arabic);
    EXPECT_FLOAT_EQ(shown->FontSize(), 53);
}

TEST_F(LocalisedTextTest, PairStopsListeningWhenDisabledOrDestroyed) {
    Load(LanguageId::English);
    // LanguageChanged is static and may have other listeners, so the test compares with the count
    // at its start rather than with zero.
    const int before = Localisation::LanguageChanged.Count();
    RichLabel* a = RtlLabel("A", 30);
    RichLabel* b = RtlLabel("B", 30);
    EXPECT_EQ(Localisation::LanguageChanged.Count(), before + 2);
    a->GameObject().SetActive(false);
    a->GameObject().SetActive(true);
    EXPECT_EQ(Localisation::LanguageChanged.Count(), before + 2) << "one subscription per label, however often shown";
    // Here the component alone is switched off while its object stays active; that has to end the
    // subscription just as hiding the object does.
    a->GameObject().GetComponent<LocalisedRTLTextUI>()->SetEnabled(false);
    EXPECT_EQ(Localisation::LanguageChanged.Count(), before + 1);
    Engine::Get().Destroy(&b->GameObject());
    // A frame is stepped before counting, so the check does not depend on Destroy taking effect
    // within the call.
    w.Step();
    EXPECT_EQ(Localisation::LanguageChanged.Count(), before);
    Load(LanguageId::Arabic); // nothing destroyed is called
}

// The same rule on a TextMesh, whose size is authored as a character size: 0.45 reads as font size
// 45 in English and 50 in Hebrew. Hiding and showing must leave it at 50, not 55. The pair still
// listens in English, since otherwise a later switch to Hebrew would miss it.
TEST_F(LocalisedTextTest, MapTextGetsTheSameTreatment) {
    Load(LanguageId::Hebrew);
    SceneObject* o = Engine::Get().CreateObject("MapText");
    auto* mesh = o->AddComponent<TextMesh>();
    mesh->SetCharacterSize(0.45f);
    auto* pair = o->AddComponent<LocalisedRTLText3D>();
    EXPECT_EQ(mesh->FontSize(), 50);
    EXPECT_TRUE(mesh->RightToLeft());
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(mesh->FontSize(), 50);
    Load(LanguageId::English);
    EXPECT_EQ(mesh->FontSize(), 45);
    EXPECT_FALSE(mesh->RightToLeft());
    EXPECT_TRUE(pair->Listening());
}

// The authored text serves as the key and is overwritten by its translation in the first frame. A
// key that the table lacks is shown with a leading "^" and logged with the object's name, so
// "Victory" becomes "^Victory".
TEST_F(LocalisedTextTest, TranslatorsReplaceTheAuthoredKeyOnceAtTheirFirstRun) {
    Load(LanguageId::Arabic);
    Engine& e = Engine::Get();
    SceneObject* plain = e.CreateObject("Plain");
    plain->AddComponent<Label>()->SetText("Close");
    plain->AddComponent<LocalisedUIText>();
    SceneObject* rich = e.CreateObject("Rich");
    rich->AddComponent<RichLabel>()->SetText("Easy");
    rich->AddComponent<LocalisedRichTextUI>();
    SceneObject* mesh = e.CreateObject("Mesh");
    mesh->AddComponent<TextMesh>()->SetText("Close");
    mesh->AddComponent<LocalisedMeshText>();
    SceneObject* missing = e.CreateObject("Missing");
    missing->AddComponent<Label>()->SetText("Victory");
    missing->AddComponent<LocalisedUIText>();
    // A plain-label translator finds no plain label on a rich one, and says nothing about it.
    SceneObject* wrongKind = e.CreateObject("WrongKind");
    wrongKind->AddComponent<RichLabel>()->SetText("Close");
    wrongKind->AddComponent<LocalisedUIText>();
    w.Step();

    EXPECT_EQ(plain->GetComponent<Label>()->Text(), "إغلاق");
    EXPECT_EQ(rich->GetComponent<RichLabel>()->Text(), "سهل");
    EXPECT_EQ(mesh->GetComponent<TextMesh>()->Text(), "إغلاق");
    EXPECT_EQ(missing->GetComponent<Label>()->Text(), "^Victory");
    EXPECT_TRUE(Log::CapturedContains("Unknown string: 'Victory' (object 'Missing')"));
    EXPECT_EQ(wrongKind->GetComponent<RichLabel>()->Text(), "Close");
    EXPECT_FALSE(Log::CapturedContains("WrongKind"));

    // By now the label holds the Arabic word and no longer the key "Close", so text that is
    // already translated keeps its language when the player switches.
    Load(LanguageId::English);
    w.Step();
    EXPECT_EQ(plain->GetComponent<Label>()->Text(), "إغلاق") << "translated once, not on every switch";
}

TEST_F(LocalisedTextTest, ListTranslatorReachesHiddenLabelsAtCreation) {
    Load(LanguageId::Arabic);
    Engine& e = Engine::Get();
    // The list translator works as soon as it is created, so the build bracket holds it back until
    // EndBuild, when its list has been filled. The holder stands outside the hidden panel: it is
    // active and can reach a label that is not.
    e.BeginBuild();
    SceneObject* panel = e.CreateObject("Panel");
    auto* label = e.CreateObject("Text", panel)->AddComponent<Label>();
    label->SetText("Close");
    panel->SetActive(false);
    SceneObject* holder = e.CreateObject("Holder");
    holder->AddComponent<LocalisedUIInChildren>()->texts = {label};
    e.EndBuild();
    EXPECT_EQ(label->Text(), "إغلاق") << "before the panel is ever shown";

    Log::ClearCaptured();
    // Without the build bracket the translator runs inside AddComponent, while its list is still
    // empty, and logs its complaint at once.
    e.CreateObject("Empty")->AddComponent<LocalisedUIInChildren>();
    EXPECT_TRUE(Log::CapturedContains("Не выставлен текст!"));
}

TEST_F(LocalisedTextTest, SceneTranslatorsWriteTheirFixedKeys) {
    Load(LanguageId::Arabic);
    Engine& e = Engine::Get();
    auto label = [&](const char* name, const char* authored) {
        auto* l = e.CreateObject(name)->AddComponent<RichLabel>();
        l->SetText(authored);
        return l;
    };
    // These two look up keys of their own and ignore what the label says, hence the "x". Their
    // labels may be assigned after AddComponent because the texts are written when the frame is
    // stepped.
    auto* battle = e.CreateObject("GamePlayLocalisation")->AddComponent<GamePlayLocalisation>();
    battle->closeButtonText = label("Close", "x");
    battle->giveHeartsText = label("Hearts", "x");
    auto* world = e.CreateObject("WorldSelectionLocalisation")->AddComponent<WorldSelectionLocalisation>();
    world->easyText = label("Easy", "x");
    world->closeButtonText = label("SettingClose", "authored");
    w.Step();

    EXPECT_EQ(battle->closeButtonText->Text(), "إغلاق");
    // The sentence is put together from two table entries with the number of hearts between them,
    // so the expected text follows the config constant when that changes.
    EXPECT_EQ(battle->giveHeartsText->Text(),
              "ستحصل على " + std::to_string(TheGameConfig::NUM_LIFE_WHEN_BUY_LIFE) + " قلبًا!");
    EXPECT_EQ(world->easyText->Text(), "سهل");
    EXPECT_EQ(world->closeButtonText->Text(), "authored") << "left to the label's own translator";

    battle->DebugBtn();
    EXPECT_TRUE(Log::CapturedContains("Button press "));
}

} // namespace
