// The battle's effect store with the real effect templates: pools made once and parked, the
// lowest free object reused, exhausted pools and unknown ids dropped, and every effect ending
// its own showing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "effects/ObjectPolling.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/PictureId.h"
#include "platform/render/TextMesh.h"
#include "platform/storage/Resources.h"
#include "scenes/EffectTemplates.h"

using platform::Engine;
using platform::Ref;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

namespace {

using Pool = std::vector<Ref<SceneObject>>;

// Each test makes its own store from the registered templates and looks straight into its pools.
// Nothing advances until the world is stepped, so effects shown one after another are all still on
// when they are counted.
class EffectPoolsTest : public ::testing::Test {
protected:
    // Capture starts before the templates are registered, so messages from registration are kept
    // too. Registration has to come before MakeStore, which hands the templates over.
    EffectPoolsTest() {
        platform::Log::StartCapture();
        RegisterEffectTemplates();
    }
    ~EffectPoolsTest() override { platform::Log::StopCapture(); }

    // The store as the battle scene makes it: templates and parking place given before it is created.
    ObjectPolling* MakeStore(bool withTemplates = true) {
        Engine& e = Engine::Get();
        e.BeginBuild();
        SceneObject* obj = e.CreateObject("ObjectPolling");
        auto* store = obj->AddComponent<ObjectPolling>();
        if (withTemplates) GiveEffectTemplates(*store);
        // Given before EndBuild because the store parks its objects here as soon as it is created.
        store->HIDE_POSION = kHide;
        // Two texts only, which is what lets the text test use them up with its third request.
        // They are made even when the store gets no templates.
        store->m_arrTextBlood = CreateTextBloodObjects(nullptr, {-8, 4, 0}, 2);
        e.EndBuild();
        return store;
    }

    static int ActiveCount(const Pool& pool) {
        int n = 0;
        // Asks for activity in the hierarchy, so an object under a switched-off parent counts as
        // hidden. Each entry is dereferenced, so the pool must hold live objects.
        for (const auto& o : pool) n += o->ActiveInHierarchy() ? 1 : 0;
        return n;
    }

    // Far from each position the tests show effects at, so a parked object cannot pass for a
    // placed one.
    static constexpr Vec2 kHide{300.0f, -200.0f};
    TestWorld world_;
};

TEST_F(EffectPoolsTest, CreationMakesEveryPoolParkedAndSwitchedOff) {
    ObjectPolling* store = MakeStore();
    ASSERT_EQ(ObjectPolling::Instance, store);

    // The rows stand in creation order, which the sequence check relies on: swapping two rows here
    // would fail the test, as would swapping two pools in the store.
    const struct {
        const char* name;
        const Pool& pool;
        size_t size;
    } pools[] = {{"shadow", store->m_arrShadowExplosion, 20},  {"soldier", store->m_arrFireBullet_Soldier, 10},
                 {"canon", store->m_arrFireBullet_Canon, 10},   {"airplane", store->m_arrFireBullet_Airplane, 10},
                 {"rocket", store->m_arrFireBullet_Rocket, 10}, {"ring", store->m_arrCircleDistance, 5},
                 {"level-up", store->m_arrEffLevelUp, 30},      {"air blast", store->m_arrExplosionAirplane, 5}};
    // Carried across the pools and not reset for each one, so the first object of a pool must be
    // newer than the last object of the pool before it.
    uint64_t lastSeq = 0;
    for (const auto& p : pools) {
        SCOPED_TRACE(p.name);
        ASSERT_EQ(p.pool.size(), p.size);
        for (const auto& o : p.pool) {
            ASSERT_TRUE(o);
            EXPECT_FALSE(o->ActiveInHierarchy());
            EXPECT_EQ(o->GetTransform().Parent(), &store->GetTransform());
            EXPECT_EQ(o->GetTransform().Position(), Vec3(kHide.x, kHide.y, 0));
            // Made in the order of creation, pool by pool.
            EXPECT_GT(o->CreationSeq(), lastSeq);
            lastSeq = o->CreationSeq();
        }
    }
    // These single objects have no parent, unlike the pooled ones, and are newer than the last
    // pooled object. lastSeq is not moved on here, so their order among themselves is left open.
    for (const Ref<SceneObject>* single :
         {&store->m_preProperties, &store->m_preSmockingBuilding, &store->m_preHomeExplosionByAirplane}) {
        ASSERT_TRUE(*single);
        EXPECT_EQ((*single)->GetTransform().Parent(), nullptr);
        EXPECT_EQ((*single)->GetTransform().Position(), Vec3(kHide.x, kHide.y, 0));
        EXPECT_GT((*single)->CreationSeq(), lastSeq);
    }
    EXPECT_NE(store->m_objLight, nullptr);
    EXPECT_NE(store->m_preBloodDie, nullptr);
}

TEST_F(EffectPoolsTest, ExhaustedPoolDropsTheRequestAndLeavesTheShowingOnes) {
    ObjectPolling* store = MakeStore();
    // Exactly the pool's size, each at its own x, so that an object taken over by a later request
    // would show up as moved.
    for (int i = 0; i < 20; ++i) store->ShowShadowExplosion({static_cast<float>(i), 1}, {1, 1, 1});
    ASSERT_EQ(ActiveCount(store->m_arrShadowExplosion), 20);

    // The twenty-first request differs in both place and scale; the loop then checks that no
    // showing object took on either.
    store->ShowShadowExplosion({-5, -5}, {0.5f, 0.5f, 0.5f});
    for (int i = 0; i < 20; ++i) {
        const auto& t = store->m_arrShadowExplosion[static_cast<size_t>(i)]->GetTransform();
        EXPECT_EQ(t.Position(), Vec3(static_cast<float>(i), 1, 0));
        EXPECT_EQ(t.LocalScale(), Vec3(1, 1, 1));
    }
}

TEST_F(EffectPoolsTest, LowestFreeIndexWins) {
    ObjectPolling* store = MakeStore();
    Pool& pool = store->m_arrEffLevelUp;
    store->ShowEffLevelUp({1, 1});
    store->ShowEffLevelUp({2, 2});
    EXPECT_EQ(pool[1]->GetTransform().Position(), Vec3(2, 2, 0));

    pool[0]->SetActive(false); // the first one's life is over
    // Objects 0 and 1 have been used and 0 is free again, so the request goes to 0 and not on to
    // the unused 2. The count therefore stays at two.
    store->ShowEffLevelUp({3, 3});
    EXPECT_TRUE(pool[0]->ActiveInHierarchy());
    EXPECT_EQ(pool[0]->GetTransform().Position(), Vec3(3, 3, 0));
    EXPECT_EQ(pool[1]->GetTransform().Position(), Vec3(2, 2, 0));
    EXPECT_EQ(ActiveCount(pool), 2);
}

TEST_F(EffectPoolsTest, FlashIdChoosesThePoolAndOtherIdsShowNothing) {
    ObjectPolling* store = MakeStore();
    // Listed in the order of the ids, which start at 1, so id n is found at index n - 1.
    const Pool* byId[] = {&store->m_arrFireBullet_Soldier, &store->m_arrFireBullet_Canon,
                          &store->m_arrFireBullet_Airplane, &store->m_arrFireBullet_Rocket};
    // The nearest ids on either side of 1 to 4, and a negative one; each must be dropped without
    // touching a pool.
    for (int bad : {0, 5, -1}) store->ShowFireBullet_Soldier(bad, {1, 1});
    for (const Pool* p : byId) EXPECT_EQ(ActiveCount(*p), 0);

    // Earlier flashes stay on as the ids go up: after id 2 the first two pools show one object
    // each and the last two none. A flash sent to the wrong pool breaks the pattern at once.
    for (int id = 1; id <= 4; ++id) {
        store->ShowFireBullet_Soldier(id, {static_cast<float>(id), -2});
        for (int other = 1; other <= 4; ++other)
            EXPECT_EQ(ActiveCount(*byId[other - 1]), other <= id ? 1 : 0) << "id " << id << " pool " << other;
        EXPECT_EQ((*byId[id - 1])[0]->GetTransform().Position(), Vec3(static_cast<float>(id), -2, 0));
    }
}

TEST_F(EffectPoolsTest, ShowSetsScaleThenPlacesOnTheMapPlane) {
    ObjectPolling* store = MakeStore();
    store->ShowCircleDistance({2, 3}, 3.0f);
    const auto& ring = store->m_arrCircleDistance[0]->GetTransform();
    // The one number given sets the x and y scale, and z becomes 0; the explosion below passes its
    // own three values through unchanged.
    EXPECT_EQ(ring.LocalScale(), Vec3(3, 3, 0));
    EXPECT_EQ(ring.Position(), Vec3(2, 3, 0));

    store->ShowShadowExplosion({-1, 4}, {0.5f, 0.5f, 0.5f});
    const auto& blast = store->m_arrShadowExplosion[0]->GetTransform();
    EXPECT_EQ(blast.LocalScale(), Vec3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(blast.Position(), Vec3(-1, 4, 0));
}

TEST_F(EffectPoolsTest, TextBloodWritesTheAmountAndStaysInPlace) {
    ObjectPolling* store = MakeStore();
    // Noted before anything is shown, since these texts stay where the scene put them and a
    // request carries only an amount.
    const Vec3 placed = store->m_arrTextBlood[0]->GetTransform().Position();
    // Zero is an amount like the others: it takes a text and reads "- 0".
    store->ShowTextBlood(0);
    store->ShowTextBlood(3);
    store->ShowTextBlood(9); // both texts are showing: dropped
    EXPECT_EQ(store->m_arrTextBlood[0]->GetComponent<platform::TextMesh>()->Text(), "- 0");
    EXPECT_EQ(store->m_arrTextBlood[1]->GetComponent<platform::TextMesh>()->Text(), "- 3");
    EXPECT_EQ(store->m_arrTextBlood[0]->GetTransform().Position(), placed);
}

TEST_F(EffectPoolsTest, HomeExplosionIsNotRestartedWhileShowing) {
    ObjectPolling* store = MakeStore();
    // There is a single object for this effect, so a request made while it shows has nothing else
    // to use.
    SceneObject& blast = *store->m_preHomeExplosionByAirplane;
    store->ShowExploisionAtHomeByAirplane({-7, 0});
    // Ignored: the blast stays at -7, 0. The same request works further down, once the first
    // showing has ended.
    store->ShowExploisionAtHomeByAirplane({5, 5});
    EXPECT_TRUE(blast.ActiveInHierarchy());
    EXPECT_EQ(blast.GetTransform().Position(), Vec3(-7, 0, 0));

    world_.StepSeconds(2.0);
    ASSERT_FALSE(blast.ActiveInHierarchy());
    store->ShowExploisionAtHomeByAirplane({5, 5});
    EXPECT_EQ(blast.GetTransform().Position(), Vec3(5, 5, 0));
}

TEST_F(EffectPoolsTest, EveryEffectEndsItsOwnShowingAndCanBeShownAgainWhole) {
    ObjectPolling* store = MakeStore();
    // Lights one object of each kind: nine from pools, counting the four flashes and the text, and
    // two single objects, which makes the 11 expected below.
    const auto showAll = [store] {
        store->ShowShadowExplosion({0, 0}, {1, 1, 1});
        store->ShowExplosionAirplane({0, 0});
        for (int id = 1; id <= 4; ++id) store->ShowFireBullet_Soldier(id, {0, 0});
        store->ShowCircleDistance({0, 0}, 2);
        store->ShowEffLevelUp({0, 0});
        store->ShowTextBlood(1);
        store->ShowExploisionAtHomeByAirplane({0, 0});
        // The smoke is switched on directly, so its own life is tested without a request to the
        // store.
        store->m_preSmockingBuilding->SetActive(true);
    };
    const std::vector<const Pool*> pools = {
        &store->m_arrShadowExplosion,  &store->m_arrExplosionAirplane,   &store->m_arrFireBullet_Soldier,
        &store->m_arrFireBullet_Canon, &store->m_arrFireBullet_Airplane, &store->m_arrFireBullet_Rocket,
        &store->m_arrCircleDistance,   &store->m_arrEffLevelUp,          &store->m_arrTextBlood};
    const auto showing = [&] {
        // The two truth values add as 0 or 1, so single objects and pooled ones end up in one sum.
        int n = store->m_preHomeExplosionByAirplane->ActiveInHierarchy() +
                store->m_preSmockingBuilding->ActiveInHierarchy();
        for (const Pool* p : pools) n += ActiveCount(*p);
        return n;
    };

    showAll();
    ASSERT_EQ(showing(), 11);
    // The test switches nothing off itself, so a sum of 0 means that each effect ended on its own
    // within 2 seconds.
    world_.StepSeconds(2.0);
    EXPECT_EQ(showing(), 0);

    // Shown again near the end of a life, a flash gets its whole life back.
    world_.StepSeconds(0.05);
    store->ShowFireBullet_Soldier(2, {0, 0});
    world_.StepSeconds(0.2);
    ASSERT_TRUE(store->m_arrFireBullet_Canon[0]->ActiveInHierarchy());
    // Ended by hand with 0.2 seconds already used. If the timer carried on from there, the flash
    // would be 0.4 seconds into its life at the last check; started afresh it is only 0.2.
    store->m_arrFireBullet_Canon[0]->SetActive(false);
    store->ShowFireBullet_Soldier(2, {0, 0});
    world_.StepSeconds(0.2);
    EXPECT_TRUE(store->m_arrFireBullet_Canon[0]->ActiveInHierarchy());
}

TEST_F(EffectPoolsTest, EveryPictureOfTheEffectsIsInTheAssets) {
    const std::string assets = SIEGELINE_SOURCE_ASSET_DIR;
    // Without the picture folder there is nothing to check, so the test is skipped and does not
    // fail.
    if (!std::filesystem::is_directory(assets + "/Effects")) GTEST_SKIP() << "no effect pictures in the assets";
    // The root is shared by the whole process, so it is kept here and put back at the end.
    const std::string previousRoot = platform::Resources::Root();
    platform::Resources::SetRoot(assets);
    // Emptied so that pictures are looked up afresh under the new root, and emptied again at the
    // end so that later tests do not get entries made under it.
    platform::PictureRegistry::Clear();
    // Messages from before the root was changed must not count against the shipped pictures.
    platform::Log::ClearCaptured();
    ObjectPolling* store = MakeStore();
    // The store keeps these two as templates and makes no objects from them, so they are
    // instantiated here to have their pictures looked up as well.
    platform::Instantiate(*store->m_objLight);
    platform::Instantiate(*store->m_preBloodDie);
    EXPECT_FALSE(platform::Log::CapturedContains("resource not found"));
    platform::Resources::SetRoot(previousRoot);
    platform::PictureRegistry::Clear();
}

TEST_F(EffectPoolsTest, MissingTemplatesAreLoggedAndShowNothing) {
    ObjectPolling* store = MakeStore(false);
    EXPECT_TRUE(platform::Log::CapturedContains("ObjectPolling: the scene gave no m_preShadowExplosion"));
    EXPECT_TRUE(store->m_arrShadowExplosion.empty());
    EXPECT_FALSE(store->m_preHomeExplosionByAirplane);
    // Each of these calls meets an empty pool or an empty reference. Getting through them and the
    // step without a crash is the check.
    store->ShowShadowExplosion({0, 0}, {1, 1, 1});
    store->ShowFireBullet_Soldier(1, {0, 0});
    store->ShowExploisionAtHomeByAirplane({0, 0});
    world_.Step();
}

TEST_F(EffectPoolsTest, InstanceNamesTheStoreCreatedLast) {
    ObjectPolling* first = MakeStore();
    ObjectPolling* second = MakeStore();
    EXPECT_EQ(ObjectPolling::Instance, second);
    // The old scene's store going away must not take the new one's Instance with it.
    Engine::Get().Destroy(&first->GameObject());
    // The step gives the destruction time to finish before Instance is read; the first store's
    // removal may clear Instance only if it still names that store.
    world_.Step();
    EXPECT_EQ(ObjectPolling::Instance, second);
    // This is the store that Instance names, so its removal must leave null and not a dangling
    // pointer.
    Engine::Get().Destroy(&second->GameObject());
    world_.Step();
    EXPECT_EQ(ObjectPolling::Instance, nullptr);
}

} // namespace
