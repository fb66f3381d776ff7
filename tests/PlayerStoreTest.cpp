// The player store over a real key-value store file in a scratch folder, so "flushed" means the
// value is on disk, not just in memory.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "StorageTestFolder.h"
#include "TestWorld.h"
#include "platform/core/AppContext.h"
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "wallet/TheCoinAndGem.h"

using platform::AppContext;
using platform::Engine;
using platform::KeyValueStore;

namespace {

// Runs the wallet component against a real store and compares up to three views of a value: the
// file as a second store object reads it, the getters, and the component's public fields. The
// fixture registers its store in AppContext before a test body runs, so creating a wallet through
// the engine loads the values or grants the starting ones. Getters follow the store, while the
// fields are a copy taken at creation or by Init, and several tests rely on the two drifting
// apart.
class PlayerStoreTest : public ::testing::Test {
protected:
    PlayerStoreTest() : store_(folder_ / "prefs.txt") {
        AppContext::Set(nullptr, &store_, nullptr);
        platform::Log::StartCapture();
    }
    // This body runs before the members are destroyed, so AppContext lets go of the store pointer
    // while store_ still exists.
    ~PlayerStoreTest() override {
        platform::Log::StopCapture();
        AppContext::Set(nullptr, nullptr, nullptr);
    }

    TheCoinAndGem* CreateStore() {
        return Engine::Get().CreateObject("Store")->AddComponent<TheCoinAndGem>();
    }
    // What a later run would read from the file.
    KeyValueStore OnDisk() {
        // A separate object loaded from the same path sees nothing that store_ holds only in
        // memory, so a save that was not flushed shows up as a mismatch.
        KeyValueStore disk(store_.FilePath());
        disk.Load();
        return disk;
    }

    // Declaration order matters: folder_ must come before store_, whose path is built from it, and
    // world_ is destroyed last, after the store is gone.
    TestWorld world_;
    storage_test::TestFolder folder_;
    KeyValueStore store_;
};

TEST_F(PlayerStoreTest, FirstCreationGrantsAndFlushes) {
    TheCoinAndGem* wallet = CreateStore();
    EXPECT_EQ(TheCoinAndGem::Instance, wallet);

    KeyValueStore disk = OnDisk();
    EXPECT_EQ(disk.GetInt("GemUser"), 10);
    for (const char* key : {"SkillFreeze", "SkillDefense", "SkillExplosion", "SkillA"})
        EXPECT_EQ(disk.GetInt(key), 2) << key;
    EXPECT_EQ(disk.GetInt("Music"), 1);
    EXPECT_EQ(disk.GetInt("Sound"), 1);
    EXPECT_EQ(disk.GetInt("FirstTime"), 1);

    EXPECT_EQ(wallet->GEM_USER, 10);
    EXPECT_EQ(wallet->SKILL_FREEZE, 2);
    EXPECT_EQ(wallet->SKILL_DEFENSE, 2);
    EXPECT_EQ(wallet->SKILL_EXPLOSION, 2);
    EXPECT_EQ(wallet->SKILL_A, 2);
    EXPECT_EQ(wallet->m_iOnOffMusic, 1);
    EXPECT_EQ(wallet->m_iOnOffSound, 1);
    EXPECT_EQ(wallet->m_iFirstTime, 0); // the value read before the grants
}

TEST_F(PlayerStoreTest, LaterCreationOnlyLoads) {
    CreateStore();
    // No Save is needed, because the second wallet reads through this same store_ object.
    store_.SetInt("GemUser", 3);
    store_.SetInt("SkillA", 0);
    store_.SetInt("Music", 0);

    TheCoinAndGem* second = CreateStore();
    EXPECT_EQ(TheCoinAndGem::Instance, second);
    // The first creation left FirstTime at 1, so nothing is granted and the 3 gems stay 3 instead
    // of going back to 10.
    EXPECT_EQ(second->m_iFirstTime, 1);
    EXPECT_EQ(second->GEM_USER, 3);
    EXPECT_EQ(second->SKILL_A, 0);
    EXPECT_EQ(second->m_iOnOffMusic, 0);
}

TEST_F(PlayerStoreTest, ResetOfTheStoreGrantsAgain) {
    CreateStore()->SaveGemUser(77);
    // This removes FirstTime too, so the next creation reads 0 for it and grants 10 gems; the 77
    // is gone.
    store_.DeleteAll();
    ASSERT_TRUE(store_.Save());

    TheCoinAndGem* after = CreateStore();
    EXPECT_EQ(after->m_iFirstTime, 0);
    EXPECT_EQ(after->GEM_USER, 10);
    EXPECT_EQ(OnDisk().GetInt("GemUser"), 10);
}

TEST_F(PlayerStoreTest, KnownPlayerWithMissingGemsGetsNothing) {
    // FirstTime alone decides about the grant. With it set, missing keys read as 0 and loading
    // does not create them.
    store_.SetInt("FirstTime", 1);
    TheCoinAndGem* wallet = CreateStore();
    EXPECT_EQ(wallet->GEM_USER, 0);
    EXPECT_EQ(wallet->SKILL_FREEZE, 0);
    EXPECT_FALSE(store_.HasKey("GemUser"));
    EXPECT_FALSE(store_.HasKey("SkillFreeze"));
}

TEST_F(PlayerStoreTest, DirectStoreWriteLeavesCopyStaleUntilInit) {
    TheCoinAndGem* wallet = CreateStore();
    store_.SetInt("GemUser", 500); // the money cheat writes the store itself
    EXPECT_EQ(wallet->GetGemUser(), 500);
    EXPECT_EQ(wallet->GEM_USER, 10);
    // FirstTime is already 1 here, so Init copies the 500 into the field without granting 10
    // again.
    wallet->Init();
    EXPECT_EQ(wallet->GEM_USER, 500);
}

TEST_F(PlayerStoreTest, EverySaveWritesItsKeyFlushedAndLeavesTheCopy) {
    TheCoinAndGem* wallet = CreateStore();
    struct Case {
        const char* key;
        std::function<void(int)> save;
        std::function<int()> get;
    };
    const Case cases[] = {
        {"GemUser", [&](int v) { wallet->SaveGemUser(v); }, [&] { return wallet->GetGemUser(); }},
        {"SkillFreeze", [&](int v) { wallet->Save_Skill_Freeze(v); }, [&] { return wallet->Get_Skill_Freeze(); }},
        {"SkillDefense", [&](int v) { wallet->Save_Skill_Defense(v); }, [&] { return wallet->Get_Skill_Defense(); }},
        {"SkillExplosion", [&](int v) { wallet->Save_Skill_Explosion(v); }, [&] { return wallet->Get_Skill_Explosion(); }},
        {"SkillA", [&](int v) { wallet->Save_Skill_A(v); }, [&] { return wallet->Get_Skill_A(); }},
        {"Music", [&](int v) { wallet->SaveStatusMusic(v); }, [&] { return wallet->GetStatusMusic(); }},
        {"Sound", [&](int v) { wallet->SaveStatusSound(v); }, [&] { return wallet->GetStatusSound(); }},
        {"year", [&](int v) { wallet->Time_SaveYear(v); }, [&] { return wallet->Time_GetYear(); }},
        {"month", [&](int v) { wallet->Time_SaveMonth(v); }, [&] { return wallet->Time_GetMonth(); }},
        {"day", [&](int v) { wallet->Time_SaveDay(v); }, [&] { return wallet->Time_GetDay(); }},
    };
    // Each case gets its own value, from -7 for GemUser down to -16 for day, so a save that lands
    // under another case's key cannot pass unnoticed.
    int value = -7; // negative values are stored as they are
    for (const Case& c : cases) {
        c.save(value);
        EXPECT_EQ(c.get(), value) << c.key;
        // The fallback 12345 matches no saved value, so a key missing from the file fails the
        // check.
        EXPECT_EQ(OnDisk().GetInt(c.key, 12345), value) << c.key;
        --value;
    }
    EXPECT_EQ(wallet->GEM_USER, 10);
    EXPECT_EQ(wallet->SKILL_FREEZE, 2);
    EXPECT_EQ(wallet->SKILL_A, 2);
    EXPECT_EQ(wallet->m_iOnOffMusic, 1);
    EXPECT_EQ(wallet->m_iOnOffSound, 1);
}

TEST_F(PlayerStoreTest, InstanceClearedOnlyByItsOwnComponent) {
    TheCoinAndGem* first = CreateStore();
    TheCoinAndGem* second = CreateStore();
    // The second creation has already taken over Instance, so removing the first wallet must not
    // clear it.
    Engine::Get().Destroy(&first->GameObject());
    world_.Step();
    EXPECT_EQ(TheCoinAndGem::Instance, second);
    Engine::Get().Destroy(&second->GameObject());
    world_.Step();
    EXPECT_EQ(TheCoinAndGem::Instance, nullptr);
}

TEST_F(PlayerStoreTest, WithoutAStoreEverythingReadsZeroAndIsLoggedOnce) {
    AppContext::Set(nullptr, nullptr, nullptr);
    TheCoinAndGem* wallet = CreateStore();
    wallet->SaveGemUser(40);
    EXPECT_EQ(wallet->GetGemUser(), 0);
    EXPECT_EQ(wallet->GEM_USER, 0);
    // Creation, the save and the read all go without a store, yet together they may log the
    // warning only once.
    int warnings = 0;
    for (const std::string& line : platform::Log::Captured())
        if (line.find("no key-value store") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

} // namespace
