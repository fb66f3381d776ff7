// The music and sound players: switches read from the player store when they first run, the
// engine-noise loops that follow the number of living units, and the keep-one guard.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "StorageTestFolder.h"
#include "TestWorld.h"
#include "audio/MusicManager.h"
#include "audio/TheAudio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AppContext.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/Resources.h"
#include "scenes/AudioTemplates.h"
#include "wallet/TheCoinAndGem.h"

using platform::AudioClip;
using platform::AudioEvent;
using platform::AudioSource;
using platform::Engine;
using platform::SceneObject;

namespace {

// Holds everything the players depend on: a store in its own folder, and clips that the players
// point at by address. Members are built in declaration order, so folder_ exists before store_
// opens a path inside it. Objects belong to the engine; music_ and sound_ are plain pointers into
// it and must be fetched again after a reset.
class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() : store_(folder_ / "prefs.txt") {
        // Only the store is supplied; the other two context slots stay null for the whole test.
        platform::AppContext::Set(nullptr, &store_, nullptr);
        platform::Log::StartCapture();
        // An empty scene, so a test can change scenes and see which objects survive.
        Engine::Get().RegisterScene("Other", [] {});
    }
    ~AudioManagerTest() override {
        platform::Log::StopCapture();
        // The context drops its pointer here because this body runs before the members are
        // destroyed, while store_ still exists.
        platform::AppContext::Set(nullptr, nullptr, nullptr);
    }

    // The player store as a returning player left it.
    void Switches(int music, int sound) {
        // All three keys are written before the wallet component exists, so whatever it reads on
        // its first run already has these values.
        store_.SetInt("FirstTime", 1);
        store_.SetInt("Music", music);
        store_.SetInt("Sound", sound);
        Engine::Get().CreateObject("Wallet")->AddComponent<TheCoinAndGem>();
    }

    // A player as its template would make it, with clips that need no files.
    TheAudio* MakePlayer(const char* tag, bool withGuard = false) {
        Engine& e = Engine::Get();
        // Fields, guard and loop children are all attached between BeginBuild and EndBuild, so the
        // player is complete when the build closes.
        e.BeginBuild();
        SceneObject* root = e.CreateObject(tag);
        root->SetTag(tag);
        // Only the music player's main source loops. The tag goes through std::string because
        // comparing two char pointers would compare addresses, not text.
        root->AddComponent<AudioSource>()->SetLoop(std::string(tag) == "isMusic");
        auto* a = root->AddComponent<TheAudio>();
        a->m_auSoundtrack_Menu = &menu_;
        a->m_auSoundtrack = {&battle_[0], &battle_[1], &battle_[2]};
        a->M_auWIN = &win_;
        a->m_auLOSE = &lose_;
        if (withGuard) root->AddComponent<MusicManager>();
        const AudioClip* loops[] = {&car_, &tank_, &plane_};
        const char* names[] = {"SoundExtral_Car", "SoundExtral_Tank", "SoundExtral_Airplane"};
        // The tag test sits in the loop condition, so a music player gets no loop children. names
        // and loops are parallel arrays: entry i of one belongs to entry i of the other. The child
        // names matter, since TheAudio refers to its loop sources by them.
        for (int i = 0; i < 3 && std::string(tag) == "isSound"; ++i) {
            auto* s = e.CreateObject(names[i], root)->AddComponent<AudioSource>();
            s->SetClip(loops[i]);
            s->SetLoop(true);
        }
        e.EndBuild();
        return a;
    }

    // Both players after their first run, with the given switches.
    void Players(int music, int sound) {
        // The switches must be stored before the step, because the players take their mute state
        // on their first run.
        Switches(music, sound);
        music_ = MakePlayer("isMusic");
        sound_ = MakePlayer("isSound");
        world_.Step();
        // Drops whatever the first run played, so Count and LastOneShot see only what the test
        // itself causes.
        world_.Backend().ClearAudioEvents();
    }

    // Counts events of one kind on one source since the list was last cleared. Voices are matched
    // by handle slot, which keeps the main source and the three loops apart.
    int Count(AudioEvent::Kind kind, const AudioSource& source) {
        int n = 0;
        for (const AudioEvent& ev : world_.Backend().AudioEvents())
            if (ev.kind == kind && ev.voice == source.HandleSlot()) ++n;
        return n;
    }
    // Returns null when no one-shot was played. The pointer leads into the backend's event list,
    // so use it before more sounds are played or the list is cleared.
    const AudioEvent* LastOneShot() {
        const AudioEvent* last = nullptr;
        for (const AudioEvent& ev : world_.Backend().AudioEvents())
            if (ev.kind == AudioEvent::Kind::OneShot) last = &ev;
        return last;
    }

    TestWorld world_;
    storage_test::TestFolder folder_;
    platform::KeyValueStore store_;
    // Path, file and length in seconds. Events report the file, so each clip needs a different one
    // to be told apart.
    AudioClip menu_{"Sounds/Music_Menu", "menu.ogg", 60};
    AudioClip battle_[3] = {{"Sounds/Music_Battle_1", "b1.ogg", 60},
                            {"Sounds/Music_Battle_2", "b2.ogg", 60},
                            {"Sounds/Music_Battle_3", "b3.ogg", 60}};
    AudioClip win_{"Sounds/Win", "win.wav", 2}, lose_{"Sounds/Lose", "lose.wav", 2};
    AudioClip car_{"Sounds/Loop_Car", "car.wav", 1}, tank_{"Sounds/Loop_Tank", "tank.wav", 1},
        plane_{"Sounds/Loop_Airplane", "plane.wav", 1};
    // Set by Players only; a test that calls MakePlayer directly must keep the returned pointer
    // itself.
    TheAudio* music_ = nullptr;
    TheAudio* sound_ = nullptr;
};

TEST_F(AudioManagerTest, FirstRunPublishesPlayersAndAppliesTheStoredSwitches) {
    struct Case {
        int music, sound;
        bool musicMuted, soundMuted;
    };
    // Only 0 mutes. The 2 and 7 of the last case show that other values count as on, not just 1.
    for (const Case c : {Case{0, 1, true, false}, Case{1, 0, false, true}, Case{2, 7, false, false}}) {
        SCOPED_TRACE("music " + std::to_string(c.music) + " sound " + std::to_string(c.sound));
        platform::Log::ClearCaptured();
        // Players and their Instance pointers outlive a scene change, so each case has to clear
        // the engine and the statics, or it would meet the players of the case before.
        Engine::Get().Reset();
        platform::StaticState::ResetAll();
        Players(c.music, c.sound);
        // Published on first run, not on creation.
        ASSERT_EQ(TheAudio::Instance_Mu, music_);
        ASSERT_EQ(TheAudio::Instance_So, sound_);
        EXPECT_EQ(music_->m_audioSource->Mute(), c.musicMuted);
        EXPECT_EQ(sound_->isMute(), c.soundMuted);
        // The log was cleared at the top of the case, so a match cannot come from an earlier one.
        EXPECT_TRUE(platform::Log::CapturedContains("TheCoinAndGem.Instance.m_iOnOffSound " + std::to_string(c.sound)));
        // The loops start silenced, and both players outlive a scene change.
        ASSERT_TRUE(sound_->m_audioSound_Tank);
        EXPECT_TRUE(sound_->m_audioSound_Tank->Mute());
        Engine::Get().LoadSceneNow("Other");
        EXPECT_EQ(TheAudio::Instance_Mu, music_);
        EXPECT_EQ(TheAudio::Instance_So, sound_);
    }
}

TEST_F(AudioManagerTest, NewPlayerIsNotPublishedUntilItFirstRuns) {
    Switches(1, 1);
    // Calls MakePlayer rather than Players, because Players already steps the world and would hide
    // the moment before the first run.
    MakePlayer("isSound");
    EXPECT_EQ(TheAudio::Instance_So, nullptr);
    world_.Step();
    EXPECT_NE(TheAudio::Instance_So, nullptr);
}

// The length of the list is the number of living cars, and Play_Sound_Car acts on it only when
// called, so each push or pop is followed by a call. The count runs 1, 2, 1, 0: the loop starts at
// 1, carries on at 2 and stops at 0.
TEST_F(AudioManagerTest, TwoCarsPlayTheCarLoopOnceAndTheLastOneStopsIt) {
    Players(1, 1);
    AudioSource& loop = *sound_->m_audioSound_Car;
    sound_->m_listControlSoundCar.push_back(true);
    sound_->Play_Sound_Car();
    sound_->m_listControlSoundCar.push_back(true);
    sound_->Play_Sound_Car();
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_FALSE(loop.Mute());
    // A restart for the second car would make this 2.
    EXPECT_EQ(Count(AudioEvent::Kind::Play, loop), 1);

    sound_->m_listControlSoundCar.pop_back();
    sound_->Play_Sound_Car();
    EXPECT_TRUE(loop.IsPlaying());
    sound_->m_listControlSoundCar.pop_back();
    sound_->Play_Sound_Car();
    EXPECT_FALSE(loop.IsPlaying());
    // The other families are untouched.
    EXPECT_EQ(Count(AudioEvent::Kind::Play, *sound_->m_audioSound_Tank), 0);
}

// The main source's mute is the sound switch. While it is on, a count of 1 starts nothing, and
// lifting it does not start the loop by itself.
TEST_F(AudioManagerTest, WithSoundOffTheLoopStartsOnlyWhenTheCountNextBecomesOne) {
    Players(1, 0);
    AudioSource& loop = *sound_->m_audioSound_Tank;
    auto& tanks = sound_->m_listControlSoundTank;
    tanks.push_back(true);
    sound_->Play_Sound_Tank();
    EXPECT_FALSE(loop.IsPlaying());
    tanks.push_back(true);
    sound_->Play_Sound_Tank();

    sound_->m_audioSource->SetMute(false); // the settings screen switches sound on
    EXPECT_FALSE(loop.IsPlaying());
    // The count falls from 2 to 1, and reaching 1 starts the loop even though a tank left rather
    // than arrived.
    tanks.pop_back();
    sound_->Play_Sound_Tank();
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_FALSE(loop.Mute());
}

TEST_F(AudioManagerTest, PlayingLoopIgnoresSoundOffUntilStopSoundExtral) {
    Players(1, 1);
    AudioSource& loop = *sound_->m_audioSound_Airplane;
    sound_->m_listControlAirplane.push_back(true);
    sound_->Play_Sound_Airplane();
    ASSERT_TRUE(loop.IsPlaying());

    sound_->m_audioSource->SetMute(true);
    // With the main source muted, Play_Sound_Airplane leaves the loop alone, so even a count of 0
    // does not stop it.
    sound_->m_listControlAirplane.clear();
    sound_->Play_Sound_Airplane();
    EXPECT_TRUE(loop.IsPlaying());

    // Unlike the Play_Sound calls, this one works with sound off: it stops the loop and mutes it
    // again.
    sound_->Stop_SoundExtral();
    EXPECT_FALSE(loop.IsPlaying());
    EXPECT_TRUE(loop.Mute());
    EXPECT_TRUE(sound_->m_listControlAirplane.empty());
}

TEST_F(AudioManagerTest, WinAndLoseStopTheMusicAndPlayOnTheSoundSwitch) {
    for (bool won : {true, false}) {
        const AudioClip* clip = won ? &win_ : &lose_;
        for (int sound : {0, 1}) {
            SCOPED_TRACE(std::string(won ? "win" : "lose") + " sound " + std::to_string(sound));
            Engine::Get().Reset();
            platform::StaticState::ResetAll();
            Players(0, sound); // music off: the jingle must not depend on it
            // A muted source still counts as playing, which lets the test see the music stop even
            // with the music switch off.
            music_->PlaySoundtrack();
            ASSERT_TRUE(music_->m_audioSource->IsPlaying());

            if (won)
                sound_->Sound_WIN(1.0f);
            else
                sound_->Sound_LOSE(1.0f);
            // The call went to the sound player, yet the source that has to stop belongs to the
            // music player.
            EXPECT_FALSE(music_->m_audioSource->IsPlaying());
            const AudioEvent* shot = LastOneShot();
            ASSERT_NE(shot, nullptr);
            EXPECT_EQ(shot->voice, sound_->m_audioSource->HandleSlot());
            EXPECT_EQ(shot->file, clip->File());
            // With sound off the one-shot is still issued and recorded, only marked as muted.
            EXPECT_EQ(shot->muted, sound == 0);
        }
    }
}

TEST_F(AudioManagerTest, SoundtrackDrawsEveryTuneAndMenuReplacesIt) {
    Players(1, 1);
    std::set<const AudioClip*> heard;
    // Enough draws to make a miss negligible: with an even choice among three tunes, the chance
    // that one is never heard in 60 draws is about 3 x (2/3)^60, less than one in ten billion.
    for (int i = 0; i < 60; ++i) {
        music_->PlaySoundtrack();
        heard.insert(music_->m_audioSource->Clip());
        EXPECT_TRUE(music_->m_audioSource->IsPlaying());
    }
    EXPECT_EQ(heard.size(), 3u); // the last tune can be drawn too

    music_->PlaySoundMenu();
    EXPECT_EQ(music_->m_audioSource->Clip(), &menu_);
    EXPECT_TRUE(music_->m_audioSource->IsPlaying());
}

TEST_F(AudioManagerTest, BrokenPlayersDoNothingInsteadOfCrashing) {
    Players(1, 1);
    // Empty clip lists: a draw would read past the end.
    sound_->m_auSoldierEnemyDie.clear();
    sound_->m_arrSoundExplosion.clear();
    music_->m_auSoundtrack.clear();
    sound_->EnemySoldierdie(1);
    sound_->Sound_Explosion(1);
    music_->PlaySoundtrack();
    EXPECT_EQ(LastOneShot(), nullptr);
    EXPECT_TRUE(platform::Log::CapturedContains("empty clip list"));

    // A player without its main source, and a sound player without its loop children.
    Engine& e = Engine::Get();
    // This object has no AudioSource and no children, so both lookups fail on its first run; the
    // step below is what triggers them.
    SceneObject* bare = e.CreateObject("Bare");
    bare->SetTag("isSound");
    TheAudio* broken = bare->AddComponent<TheAudio>();
    world_.Step();
    // A count of one is the value that would normally start the loop.
    broken->m_listControlSoundCar.push_back(true);
    broken->Play_Sound_Car();
    broken->PlaySoundtrack();
    broken->Click(1);
    broken->Stop_SoundExtral();
    // Without a main source the player reports itself as not muted.
    EXPECT_FALSE(broken->isMute());
    EXPECT_TRUE(platform::Log::CapturedContains("no audio source on child SoundExtral_Car"));
}

TEST_F(AudioManagerTest, MusicManagerKeepsTheFirstPlayer) {
    Switches(1, 1);
    TheAudio* first = MakePlayer("isMusic", true);
    world_.Step();
    ASSERT_EQ(MusicManager::Instance, first->GameObject().GetComponent<MusicManager>());

    // The first player has to survive the scene change, as it would when the player returns to a
    // scene that builds its own copy.
    Engine::Get().LoadSceneNow("Other");
    // A Ref turns false once its object is destroyed; a raw pointer to the copy could not be
    // tested after the step.
    platform::Ref<SceneObject> copy(&MakePlayer("isMusic", true)->GameObject());
    world_.Step();
    EXPECT_FALSE(copy);
    // The copy that removed itself took nothing with it.
    EXPECT_EQ(TheAudio::Instance_Mu, first);
    EXPECT_EQ(MusicManager::Instance, first->GameObject().GetComponent<MusicManager>());
    // Searching by tag confirms that the whole object went, not just its guard component.
    EXPECT_EQ(Engine::Get().FindAllWithTag("isMusic").size(), 1u);
}

TEST_F(AudioManagerTest, TemplatesCarryEveryClipFromTheAssets) {
    const std::string assets = SIEGELINE_SOURCE_ASSET_DIR;
    if (!std::filesystem::is_directory(assets + "/Sounds")) GTEST_SKIP() << "no sounds in the assets yet";
    // The resource root is shared by the process, so the old one is kept and put back at the end.
    const std::string previousRoot = platform::Resources::Root();
    platform::Resources::SetRoot(assets);
    // Clips cached under the previous root must not stand in for those of the real assets.
    platform::AudioClip::ClearCache();
    RegisterAudioTemplates();
    Switches(1, 1);

    for (const char* path : {MUSIC_PLAYER_TEMPLATE, SOUND_PLAYER_TEMPLATE}) {
        SCOPED_TRACE(path);
        const platform::Template* t = platform::Templates::Find(path);
        ASSERT_NE(t, nullptr);
        SceneObject* obj = platform::Instantiate(*t);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->Tag(), t->tag);
        const TheAudio* a = obj->GetComponent<TheAudio>();
        ASSERT_NE(a, nullptr);
        ASSERT_NE(obj->GetComponent<AudioSource>(), nullptr);
        // The position in this list is the number a failure prints, counted from 0: "clip field
        // #11" is M_auWIN. A clip field added to TheAudio is covered only once it is listed here.
        const std::vector<const AudioClip*> singles = {
            a->m_auSoundtrack_Menu, a->m_auSoldierShot, a->m_auClick, a->m_auMoveBoard, a->m_auMoveBoardSingle,
            a->m_auShotRocket, a->m_auShotCanon, a->m_auShotLaser, a->m_auShotAirplane, a->m_auExplosion,
            a->m_auLostBlood, a->M_auWIN, a->m_auLOSE, a->m_auStar, a->m_auGunMachine, a->m_auUsingPlayer,
            a->m_auTouchPlayerPos, a->m_auCoin, a->m_auProperties_Sell, a->m_auProperties_LevelUp,
            a->m_auAirplaneMove, a->m_auTankMove, a->m_auCarMove, a->m_auSkillFrezze, a->m_auSkillExplosion,
            a->m_auSkillDefense, a->m_auSkillLevelUp};
        for (size_t i = 0; i < singles.size(); ++i) EXPECT_NE(singles[i], nullptr) << "clip field #" << i;
        for (const auto* list : {&a->m_auSoundtrack, &a->m_auSoldierEnemyDie, &a->m_arrSoundExplosion}) {
            // Checked separately because the loop below would pass without testing anything on an
            // empty list.
            EXPECT_FALSE(list->empty());
            for (const AudioClip* c : *list) EXPECT_NE(c, nullptr);
        }
    }
    // Instance pointers and loop sources are filled in on the first run, so they can be read only
    // after this step.
    world_.Step();
    ASSERT_NE(TheAudio::Instance_So, nullptr);
    for (const auto* loop : {&TheAudio::Instance_So->m_audioSound_Car, &TheAudio::Instance_So->m_audioSound_Tank,
                             &TheAudio::Instance_So->m_audioSound_Airplane}) {
        ASSERT_TRUE(*loop);
        EXPECT_TRUE((*loop)->Loop());
        EXPECT_NE((*loop)->Clip(), nullptr);
    }
    EXPECT_TRUE(TheAudio::Instance_Mu->m_audioSource->Loop());
    platform::Resources::SetRoot(previousRoot);
}

} // namespace
