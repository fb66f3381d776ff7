// The battle's skill bar in the battle scene as the player gets it: the opening recharges, the
// overlays, spending and storing uses, the purchase panel when none are left, the timed effects
// and the two skill objects.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "StorageTestFolder.h"
#include "TestWorld.h"
#include "audio/TheAudio.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheGameStatus.h"
#include "battle/TheIndexLevelManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AppContext.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/render/PictureId.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichLabel.h"
#include "scenes/GameplayScene.h"
#include "scenes/SkillBar.h"
#include "skills/TheSkillManager.h"
#include "wallet/TheCoinAndGem.h"

using namespace platform;

namespace {

// The position the test level gives its home. The skill bar has to place the home-defence object
// on exactly this spot, which the skill object test compares.
constexpr Vec3 HOME_AT{-6.2f, 0.5f, 0};

// These values index kNames, kKeys, the clips, the starting uses and the arrays in ButtonOf and
// OverlayOf. A change of order here has to be made in all of them.
enum Skill { Freeze, Defense, Coin, LevelUp };
const char* const kNames[] = {"freeze", "home defence", "coin multiplier", "level-up"};
// Store keys in enum order. Two differ from the skill they serve: the coin multiplier is kept
// under "SkillExplosion" and the level-up under "SkillA".
const char* const kKeys[] = {"SkillFreeze", "SkillDefense", "SkillExplosion", "SkillA"};

// A battle on a bare test level that holds only the home, with a returning player's store.
class SkillBattle {
public:
    // Writes the store, registers the level and selects it before loading the scene, because the
    // battle reads all three as it opens. `uses` holds the starting count of each skill in enum
    // order.
    explicit SkillBattle(std::array<int, 4> uses = {2, 2, 2, 2}) : prefs_(folder_ / "prefs.txt") {
        Log::SetStderr(false);
        // Capture starts before the scene is loaded, so messages logged during loading can be
        // searched as well.
        Log::StartCapture();
        prefs_.SetInt("FirstTime", 1);
        for (int i = 0; i < 4; ++i) prefs_.SetInt(kKeys[i], uses[static_cast<size_t>(i)]);
        AppContext::Set(nullptr, &prefs_, nullptr);

        // Registered under the path the battle looks up for the level chosen below; the home
        // carries the tag "isHome" that marks it.
        Templates::Register({"Data/Levels/World_9/Level_1", "Level_9_1", "Untagged", [](SceneObject* parent) {
                                 SceneObject* level = Engine::Get().CreateObject("Level_9_1", parent);
                                 SceneObject* home = Engine::Get().CreateObject("Home", level);
                                 home->SetTag("isHome");
                                 home->GetTransform().SetPosition(HOME_AT);
                                 return level;
                             }});
        // The indexes count from zero while the template path counts from one: 8 and 0 select
        // World_9/Level_1.
        TheIndexLevelManager::INDEX_WORKD = 8;
        TheIndexLevelManager::INDEX_LEVEL = 0;
        RegisterGameplayScene();
        Engine::Get().LoadSceneNow("Gameplay");

        // The scene is loaded without the game's audio object, so one is made here with a separate
        // clip for each skill. The step that follows lets the new objects start before the two
        // instances are read.
        SceneObject* sound = Engine::Get().CreateObject("Sound");
        sound->SetTag("isSound");
        sound->AddComponent<AudioSource>();
        auto* audio = sound->AddComponent<TheAudio>();
        audio->m_auSkillFrezze = &clips_[Freeze];
        audio->m_auSkillDefense = &clips_[Defense];
        audio->m_auSkillExplosion = &clips_[Coin];
        audio->m_auSkillLevelUp = &clips_[LevelUp];
        w.Step();
        bar = TheSkillManager::Instance;
        status = TheGameStatus::Instance;
    }
    ~SkillBattle() {
        // The context points at prefs_, a member that is destroyed right after this body, so the
        // pointer is cleared first.
        AppContext::Set(nullptr, nullptr, nullptr);
        Log::StopCapture();
        Log::SetStderr(true);
    }

    Button& ButtonOf(Skill s) const {
        // Holds the addresses of the references in enum order; the first star at the return
        // follows the address, the second the reference itself.
        const Ref<Button>* b[] = {&bar->m_buSkill_Freeze, &bar->m_buSkill_HomeDefense, &bar->m_buSkill_Exploision,
                                  &bar->m_buSkill_A};
        return **b[s];
    }
    Image& OverlayOf(Skill s) const {
        const Ref<Image>* o[] = {&bar->m_imageBlackFreeze, &bar->m_imageBlackDefense, &bar->m_imageBlackExplosion,
                                 &bar->m_imageBlackSkillA};
        return **o[s];
    }
    // The badge on the button: the number of uses left, or "+" when there are none.
    std::string LabelOf(Skill s) const { return ButtonOf(s).GameObject().GetComponentInChildren<RichLabel>()->Text(); }
    // Reads the store and not the bar. The default of -1 keeps a missing key from passing for zero
    // uses.
    int Stored(Skill s) { return prefs_.GetInt(kKeys[s], -1); }
    // A finger on the button's centre: the overlay and the badge over it must let it through.
    void Press(Skill s) {
        Vec2 c = RectTransform::Of(ButtonOf(s).GameObject()).ScreenCenter();
        w.Backend().QueueTap(c.x, c.y);
        w.Step(2);
    }
    // An empty reference counts as hidden, and so does an object whose parent is inactive.
    bool Shown(const Ref<SceneObject>& o) const { return o && o->ActiveInHierarchy(); }
    // Counts the plays of this skill's clip since the world was made, and only those at full
    // volume. The clips are told apart by file name, so each needs its own.
    int Sounds(Skill s) const {
        int n = 0;
        for (const AudioEvent& e : w.Backend().AudioEvents())
            if (e.kind == AudioEvent::Kind::OneShot && e.file == clips_[s].File() && e.volume == 1.0f) ++n;
        return n;
    }
    // Steps until `seconds` of battle have passed since the scene was made.
    void At(double seconds) { w.StepSeconds(seconds - GameTime::Time()); }

    // Declared first, so the engine exists before the other members and outlives them. It is
    // mutable because Sounds() is const but still has to reach the backend.
    mutable TestWorld w;
    TheSkillManager* bar = nullptr;
    TheGameStatus* status = nullptr;

private:
    // Must stay above prefs_, whose path is built from this folder; members are made in order of
    // declaration.
    storage_test::TestFolder folder_;
    KeyValueStore prefs_;
    std::array<AudioClip, 4> clips_{AudioClip("Sounds/F", "f.ogg", 1), AudioClip("Sounds/D", "d.ogg", 1),
                                    AudioClip("Sounds/C", "c.ogg", 1), AudioClip("Sounds/L", "l.ogg", 1)};
};

} // namespace

// Pins the moment each skill becomes usable. A skill is ready once less than 0.1 s of its recharge
// is left, so an opening recharge of 10 s gives 9.9 s.
TEST(SkillBar, OpeningRechargesLetTheSkillsComeReadyOneByOne) {
    SkillBattle b;
    ASSERT_NE(b.bar, nullptr);
    for (Skill s : {Freeze, Defense, Coin, LevelUp}) EXPECT_EQ(b.LabelOf(s), "2") << kNames[s];

    // Each skill is pressed just before and just after the moment it comes ready.
    const struct {
        Skill skill;
        double ready;
    } cases[] = {{Freeze, 9.9}, {LevelUp, 11.9}, {Defense, 13.9}, {Coin, 15.9}};
    // The rows must stay in order of time, since the battle only steps forward. For freeze the
    // presses come at 9.8 s and 9.92 s, then level-up follows at 11.8 s.
    for (const auto& c : cases) {
        b.At(c.ready - 0.1);
        b.Press(c.skill);
        // Still 2: a press during the recharge neither spends a use nor delays the moment of
        // readiness.
        EXPECT_EQ(b.Stored(c.skill), 2) << kNames[c.skill] << " acted before " << c.ready << " s";
        b.At(c.ready + 0.02);
        b.Press(c.skill);
        EXPECT_EQ(b.Stored(c.skill), 1) << kNames[c.skill] << " not ready at " << c.ready << " s";
        EXPECT_EQ(b.LabelOf(c.skill), "1") << kNames[c.skill];
        EXPECT_EQ(b.Sounds(c.skill), 1) << kNames[c.skill];
        // A use starts the recharge anew, so the overlay is full again right after the press.
        EXPECT_NEAR(b.OverlayOf(c.skill).FillAmount(), 1.0f, 0.01f) << kNames[c.skill];
    }
    // With uses left in the store, no press, early or accepted, may open the purchase panel.
    EXPECT_FALSE(b.Shown(b.status->m_objIAP));
}

// An overlay shows the time left divided by ten seconds, capped at 1. Opening recharges longer
// than that therefore stay fully dark at first.
TEST(SkillBar, OverlaysStayDarkWhileTheTimeLeftExceedsTheFullTimeThenDrainAndStop) {
    SkillBattle b;
    const struct {
        // Worked row: at 1.9 s freeze has 8.1 of its 10 s left, giving 0.81, while level-up has
        // 10.1 of 12 s left and is capped at 1. At 12.5 s defence has 1.5 s left, giving 0.15.
        double at;
        // The columns follow the order in which the skills come ready, not the order of the enum.
        float freeze, levelUp, defense, coin;
    } cases[] = {
        {1.9, 0.81f, 1, 1, 1},       {3.9, 0.61f, 0.81f, 1, 1},    {5.9, 0.41f, 0.61f, 0.81f, 1},
        {7.9, 0.21f, 0.41f, 0.61f, 0.81f}, {12.5, 0, 0, 0.15f, 0.35f}, {17.0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        b.At(c.at);
        EXPECT_NEAR(b.OverlayOf(Freeze).FillAmount(), c.freeze, 0.01f) << c.at << " s";
        EXPECT_NEAR(b.OverlayOf(LevelUp).FillAmount(), c.levelUp, 0.01f) << c.at << " s";
        EXPECT_NEAR(b.OverlayOf(Defense).FillAmount(), c.defense, 0.01f) << c.at << " s";
        EXPECT_NEAR(b.OverlayOf(Coin).FillAmount(), c.coin, 0.01f) << c.at << " s";
    }
    // Once empty the timer stops counting, so the skill stays just below ready, not far below.
    EXPECT_GT(b.bar->m_fTimeReset_Freeze, -0.1f);

    // With every overlay empty there is nothing to count down; a use starts the count again.
    b.At(20);
    b.Press(Freeze);
    // Read after the two steps of the press, so it lies slightly later than the real start; the
    // tolerance below absorbs that.
    const double used = GameTime::Time();
    b.At(used + 5);
    EXPECT_NEAR(b.OverlayOf(Freeze).FillAmount(), 0.5f, 0.01f);
    b.At(used + 10.5);
    EXPECT_EQ(b.OverlayOf(Freeze).FillAmount(), 0.0f);
    EXPECT_GT(b.bar->m_fTimeReset_Freeze, -0.1f);
}

TEST(SkillBar, FreezeSlowsTheEnemiesUnderTheIceAndIgnoresPressesWhileItLasts) {
    SkillBattle b;
    // Set before the press, because a use copies this value into the running recharge.
    b.bar->m_fSetTimeReset_Freeze = 4; // recharged well before the ice melts
    b.At(10);
    b.Press(Freeze);
    EXPECT_FLOAT_EQ(b.bar->m_fHeSo_Freeze, 0.3f);
    EXPECT_TRUE(b.Shown(b.bar->m_objScreenSkillIce));
    EXPECT_EQ(b.Stored(Freeze), 1);

    b.At(16); // recharged, but the ice is still there
    // Makes sure the recharge is over, so that only the ice can be the reason the next press is
    // ignored.
    ASSERT_LT(b.bar->m_fTimeReset_Freeze, 0.1f);
    b.Press(Freeze);
    EXPECT_EQ(b.Stored(Freeze), 1);
    EXPECT_EQ(b.Sounds(Freeze), 1);

    // The ice lasts ten seconds from the press at 10 s; the checks at 19.9 and 20.1 s enclose its
    // end.
    b.At(19.9);
    EXPECT_FLOAT_EQ(b.bar->m_fHeSo_Freeze, 0.3f);
    b.At(20.1);
    EXPECT_FLOAT_EQ(b.bar->m_fHeSo_Freeze, 1.0f);
    EXPECT_FALSE(b.Shown(b.bar->m_objScreenSkillIce));
    // The same press that was ignored under the ice now works and spends the last use, which turns
    // the badge to "+".
    b.Press(Freeze);
    EXPECT_EQ(b.Stored(Freeze), 0);
    EXPECT_EQ(b.LabelOf(Freeze), "+");
}

TEST(SkillBar, CoinMultiplierPaysFiveTimesForTwentySecondsWhileItsOverlayDrainsInTheLastTen) {
    SkillBattle b;
    // Picture 0 is the normal coin text, picture 1 the multiplied one.
    const PictureId normal = b.bar->m_arrSpriteTextCoin.at(0), multiplied = b.bar->m_arrSpriteTextCoin.at(1);
    EXPECT_EQ(b.bar->m_imageTextCoin->Sprite(), normal);
    b.At(16);
    b.Press(Coin);
    const double used = GameTime::Time();
    EXPECT_EQ(b.bar->m_iHesoCoin, 5);
    EXPECT_EQ(b.bar->m_imageTextCoin->Sprite(), multiplied);
    EXPECT_EQ(b.Stored(Coin), 1);

    // The recharge takes 20 s but the overlay measures against 10: with 10.1 s left it is still
    // full, with 5 s left it is half.
    b.At(used + 9.9);
    EXPECT_FLOAT_EQ(b.OverlayOf(Coin).FillAmount(), 1.0f);
    b.At(used + 15);
    EXPECT_NEAR(b.OverlayOf(Coin).FillAmount(), 0.5f, 0.01f);
    b.Press(Coin); // still recharging
    EXPECT_EQ(b.Stored(Coin), 1);
    b.At(used + 19.9);
    EXPECT_EQ(b.bar->m_iHesoCoin, 5);
    b.At(used + 20.1);
    EXPECT_EQ(b.bar->m_iHesoCoin, 1);
    EXPECT_EQ(b.bar->m_imageTextCoin->Sprite(), normal);
}

// Readiness comes 0.1 s before the effect ends, so a second use can overlap the first. The first
// use's ending must not cut the second one short.
TEST(SkillBar, CoinMultiplierUsedAgainJustBeforeTheLastOneEndsKeepsItsWholeTime) {
    SkillBattle b;
    b.At(16);
    b.Press(Coin);
    const double used = GameTime::Time();
    b.At(used + 19.93); // ready again: less than 0.1 s of recharge left
    b.Press(Coin);
    // Both uses must be gone here, otherwise the second press was ignored and the checks below
    // would prove nothing.
    ASSERT_EQ(b.Stored(Coin), 0);
    // Past the first use's end at 20 s; the second runs until about 39.9 s, so the multiplier must
    // still be 5.
    b.At(used + 21);
    EXPECT_EQ(b.bar->m_iHesoCoin, 5);
    EXPECT_EQ(b.bar->m_imageTextCoin->Sprite(), b.bar->m_arrSpriteTextCoin.at(1));
    b.At(used + 40.1);
    EXPECT_EQ(b.bar->m_iHesoCoin, 1);
}

TEST(SkillBar, ReadySkillWithoutUsesOpensThePurchasePanelAndSpendsNothing) {
    for (Skill s : {Freeze, Defense, Coin, LevelUp}) {
        // A new battle for each skill, so a panel opened by one cannot cover the button of the
        // next.
        SkillBattle b({0, 0, 0, 0});
        EXPECT_EQ(b.LabelOf(s), "+") << kNames[s];
        // Recharging: ignored, even with no uses left.
        b.At(5);
        b.Press(s);
        EXPECT_FALSE(b.Shown(b.status->m_objIAP)) << kNames[s];

        // By 16 s all four are ready, the coin multiplier last at 15.9 s.
        b.At(16);
        b.Press(s);
        EXPECT_TRUE(b.Shown(b.status->m_objIAP)) << kNames[s];
        EXPECT_EQ(b.LabelOf(s), "+") << kNames[s];
        EXPECT_EQ(b.Stored(s), 0) << kNames[s];
        // An empty overlay shows that the recharge was not started for a skill that did not act.
        EXPECT_EQ(b.OverlayOf(s).FillAmount(), 0.0f) << kNames[s];
        EXPECT_EQ(b.Sounds(s), 0) << kNames[s];
        EXPECT_FLOAT_EQ(b.bar->m_fHeSo_Freeze, 1.0f);
        EXPECT_EQ(b.bar->m_iHesoCoin, 1);
    }
}

TEST(SkillBar, SkillObjectsWaitHiddenAndShowOnUse) {
    SkillBattle b;
    Ref<SceneObject> defense = b.bar->m_objSkillHomeDefense, levelUp = b.bar->m_objSkillLevelUp;
    ASSERT_TRUE(defense);
    ASSERT_TRUE(levelUp);
    EXPECT_EQ(defense->GetTransform().Position(), HOME_AT);
    EXPECT_FALSE(defense->ActiveSelf());
    EXPECT_FALSE(levelUp->ActiveSelf());
    // Both objects find their targets through a trigger area, so each needs a collider that
    // reports contact without blocking.
    for (const Ref<SceneObject>* o : {&defense, &levelUp}) {
        auto* area = (*o)->GetComponent<Collider>();
        ASSERT_NE(area, nullptr) << (*o)->Name();
        EXPECT_TRUE(area->IsTrigger()) << (*o)->Name();
    }
    // The blasts are numbered from 1 and found by name.
    for (int i = 1; i <= SKILL_HOME_DEFENSE_EXPLOSIONS; ++i) {
        SceneObject* blast = defense->FindChild("Explosion_" + std::to_string(i));
        ASSERT_NE(blast, nullptr) << i;
        EXPECT_FALSE(blast->ActiveSelf()) << i;
    }

    // Level-up: the tower panel and the spot marker close, and the object hides itself again.
    // The open panel lies over the bar, so the button is clicked directly.
    Main_Gameplay* g = Main_Gameplay::Instance;
    // Both are opened by hand so that the skill has something to close.
    g->m_objPopupProperties->SetActive(true);
    g->m_objCircle->SetActive(true);
    b.At(12);
    b.ButtonOf(LevelUp).Click();
    EXPECT_TRUE(levelUp->ActiveSelf());
    EXPECT_FALSE(g->m_objPopupProperties->ActiveSelf());
    EXPECT_FALSE(g->m_objCircle->ActiveSelf());
    EXPECT_TRUE(Log::CapturedContains("SKILL UP"));
    // Late enough for the level-up object to have hidden itself and for home defence, ready from
    // 13.9 s, to accept a press.
    b.At(14);
    EXPECT_FALSE(levelUp->ActiveSelf());

    // Home defence: busy while its object is shown, whatever the recharge says.
    b.Press(Defense);
    EXPECT_TRUE(defense->ActiveSelf());
    EXPECT_EQ(b.Stored(Defense), 1);
    // Clears the recharge by hand, leaving the shown object as the only thing that can refuse the
    // second press.
    b.bar->m_fTimeReset_Defense = 0;
    b.Press(Defense);
    EXPECT_EQ(b.Stored(Defense), 1);
    EXPECT_EQ(b.Sounds(Defense), 1);
}

TEST(SkillBar, EveryPictureOfTheBarAndItsObjectsIsInTheAssets) {
    // The resource root is shared with other tests, so the old one is kept and put back at the
    // end.
    const std::string previousRoot = Resources::Root();
    Resources::SetRoot(SIEGELINE_SOURCE_ASSET_DIR);
    PictureRegistry::Clear();
    {
        // Loads the scene against the real assets. The log is read while the battle lives, since
        // its destructor stops the capture.
        SkillBattle b;
        for (const std::string& line : Log::Captured()) {
            // Only paths of the skill bar and its effects count; other resources missing from this
            // bare battle are not this test's concern.
            const bool ours = line.find("Skills/") != std::string::npos || line.find("Effects/") != std::string::npos;
            EXPECT_FALSE(ours && line.find("resource not found") != std::string::npos) << line;
        }
    }
    Resources::SetRoot(previousRoot);
    PictureRegistry::Clear();
}
