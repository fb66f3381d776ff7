// The enemy unit on the real enemy templates, in a small battle: a controller with hand-laid
// roads, the battle state, the effect store and, where a test needs it, the skill bar's factors.
// Covers health at and below zero, the coin factor, the freeze, the road's end for ground units
// and airplanes, carriers and the one wave request of the last unit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "battle/Main_Gameplay.h"
#include "battle/PhysicsLayers.h"
#include "battle/TheGameStatus.h"
#include "battle/TheHomeOfLevel.h"
#include "effects/ObjectPolling.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/TextMesh.h"
#include "scenes/EffectTemplates.h"
#include "scenes/EnemyTemplates.h"
#include "skills/TheSkillManager.h"
#include "units/enemies/TheEnemy.h"

using platform::Engine;
using platform::Ref;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

namespace {

using Road = std::vector<Ref<SceneObject>>;

class EnemyUnitTest : public ::testing::Test {
protected:
    EnemyUnitTest() {
        platform::Log::StartCapture();
        platform::Log::SetStderr(false);
        RegisterEffectTemplates();
        RegisterEnemyTemplates();
        Engine& e = Engine::Get();

        e.BeginBuild();
        SceneObject* effects = e.CreateObject("ObjectPolling");
        store_ = effects->AddComponent<ObjectPolling>();
        GiveEffectTemplates(*store_);
        store_->m_arrTextBlood = CreateTextBloodObjects(effects, {-6, 3, 0}, 1);

        battle_ = e.CreateObject("Gameplay")->AddComponent<Main_Gameplay>();
        battle_->m_iCurrentWave = -1;
        battle_->m_iBallandFactor = 1;
        battle_->m_objSoldier = platform::Templates::Find(ENEMY_SOLDIER);
        group_ = e.CreateObject("GroupEnemy");
        battle_->m_tranGroupEnemy = group_;

        status_ = e.CreateObject("GameStatus")->AddComponent<TheGameStatus>();
        status_->m_eGamestatus = Playing;
        e.EndBuild();
        world_.Step(); // first runs: the controller sets the battle's hearts

        battle_->m_listRoad_1 = MakeRoad({{0, 0}, {1, 0}});
        battle_->m_listRoad_AirPlane = MakeRoad({{0, 0}, {4, 0}});
        battle_->m_iCurrentHeart = 20;
    }
    ~EnemyUnitTest() override {
        platform::Log::SetStderr(true);
        platform::Log::StopCapture();
    }

    Road MakeRoad(std::vector<Vec2> points) {
        Road road;
        for (Vec2 p : points) {
            SceneObject* o = Engine::Get().CreateObject("Waypoint");
            o->GetTransform().SetPosition({p.x, p.y, 0});
            road.emplace_back(o);
        }
        return road;
    }

    // As the spawner does it: off the map, then road, delay and health set before the first run.
    TheEnemy* Spawn(const std::string& kind, ROAD road = Road_1, float delay = 0, int heart = -1) {
        const platform::Template* t = platform::Templates::Find("Prefabs/Em/" + kind);
        EXPECT_NE(t, nullptr) << kind;
        SceneObject* o = platform::Instantiate(*t, {40, 40, 0}, 0, group_);
        TheEnemy* e = o->GetComponent<TheEnemy>();
        e->m_eRoad = road;
        e->m_fDelayMove = delay;
        if (heart >= 0) e->m_iHeart = heart;
        return e;
    }

    // The skill bar's two factors, without the rest of the bar: an object that never runs.
    TheSkillManager* Skills(float freeze, int coin) {
        SceneObject* o = Engine::Get().CreateObject("SkillBar");
        o->SetActive(false);
        TheSkillManager* s = o->AddComponent<TheSkillManager>();
        s->m_fHeSo_Freeze = freeze;
        s->m_iHesoCoin = coin;
        TheSkillManager::Instance = s;
        return s;
    }

    static bool Active(const TheEnemy* e) { return e->GameObject().ActiveInHierarchy(); }

    template <class Pred>
    void StepUntil(Pred done, double maxSeconds) {
        const double until = platform::GameTime::Time() + maxSeconds;
        while (!done() && platform::GameTime::Time() < until) world_.Step();
    }

    TestWorld world_;
    ObjectPolling* store_ = nullptr;
    Main_Gameplay* battle_ = nullptr;
    TheGameStatus* status_ = nullptr;
    SceneObject* group_ = nullptr;
};

TEST_F(EnemyUnitTest, TemplatesCarryKindTagAndAnUntappableCollider) {
    struct Row {
        const char* kind;
        ENEMY_TYPE type;
        const char* tag;
    };
    const Row rows[] = {{"Soldier", Soldier, "isEnemy"},           {"Car_3", Car_3, "isEnemy"},
                        {"Tank_5", Tank_5, "isEnemy"},             {"Airplane_1", AirPlane_1, "isEnemy_Airplane"},
                        {"Airplane_4", AirPlane_4, "isEnemy_Airplane"}};
    for (const Row& r : rows) {
        TheEnemy* e = Spawn(r.kind);
        SceneObject& o = e->GameObject();
        EXPECT_EQ(o.Name(), r.kind);
        EXPECT_EQ(o.Tag(), r.tag) << r.kind;
        EXPECT_EQ(e->m_eEnemyType, r.type) << r.kind;
        ASSERT_TRUE(e->m_tranRender && e->m_tranBarHeart && e->m_tranShadow) << r.kind;
        EXPECT_EQ(e->m_tranBarHeart->GetTransform().ChildCount(), 1) << r.kind;
        auto* c = o.GetComponent<platform::CircleCollider>();
        ASSERT_NE(c, nullptr) << r.kind;
        EXPECT_FALSE(c->IsTrigger());
        EXPECT_EQ(c->LayerBits() & LAYER_MASK_TAP, 0u) << r.kind << " would steal taps";
    }
    EXPECT_NE(Spawn("Soldier")->GameObject().FindChild("Render_Soldier"), nullptr);
}

TEST_F(EnemyUnitTest, HealthAtZeroLivesWithAnEmptyBarAndTheNextHitKills) {
    struct Case {
        int coinFactor;
        int paid;
    };
    // A Car_2 is worth 5 coins, times the coin factor of the moment.
    for (Case c : {Case{1, 5}, Case{5, 25}}) {
        Skills(1.0f, c.coinFactor);
        TheEnemy* e = Spawn("Car_2", Road_1, 5.0f, 40);
        world_.Step();
        const int coins = battle_->m_iCurrentCoin, killed = battle_->m_iKilled;

        e->HitButllet(40);
        EXPECT_TRUE(Active(e));
        EXPECT_EQ(e->m_iHeart, 0);
        EXPECT_FLOAT_EQ(e->m_tranBarHeart->GetTransform().GetChild(0)->LocalScale().x, 0.0f);
        EXPECT_EQ(battle_->m_iCurrentCoin, coins);

        e->HitButllet(1);
        EXPECT_FALSE(Active(e));
        EXPECT_EQ(battle_->m_iCurrentCoin, coins + c.paid) << "coin factor " << c.coinFactor;
        EXPECT_EQ(battle_->m_iKilled, killed + 1);

        // A late shot on the wreck pays nothing more.
        e->HitButllet(10);
        EXPECT_EQ(battle_->m_iCurrentCoin, coins + c.paid);
        EXPECT_EQ(battle_->m_iKilled, killed + 1);
        battle_->StopAllRoutines(); // no wave step between the cases
    }
}

TEST_F(EnemyUnitTest, BarShrinksWithHealthLeft) {
    TheEnemy* e = Spawn("Tank_1", Road_1, 5.0f, 200);
    world_.Step();
    e->HitButllet(50);
    const Vec3 s = e->m_tranBarHeart->GetTransform().GetChild(0)->LocalScale();
    EXPECT_FLOAT_EQ(s.x, 0.75f);
    EXPECT_FLOAT_EQ(s.y, 1.0f);
}

TEST_F(EnemyUnitTest, FreezeSlowsDelayAndWalkingButNotTurning) {
    Skills(0.3f, 1);
    battle_->m_listRoad_1 = MakeRoad({{0, 0}, {0, -10}});
    TheEnemy* e = Spawn("Tank_1", Road_1, 0.3f);
    world_.Step(); // first run

    // 0.3 s of delay take 1 s of game time at 30%.
    world_.StepSeconds(0.9);
    EXPECT_FALSE(e->m_bMove);
    EXPECT_EQ(e->GetTransform().Position(), Vec3(40, 40, 0));
    StepUntil([&] { return e->m_bMove; }, 0.5);
    ASSERT_TRUE(e->m_bMove);

    // Put on waypoint 0, it aims at waypoint 1 straight below: atan2(10, 0) + 90 degrees.
    EXPECT_EQ(e->GetTransform().Position(), Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(e->m_quaGoalDirection, 180.0f);
    const float y0 = e->GetTransform().Position().y;
    const float r0 = e->m_tranRender->GetTransform().Rotation();
    world_.StepSeconds(1.0);
    const float walked = y0 - e->GetTransform().Position().y;
    EXPECT_NEAR(walked, 0.3f * 0.5f, 0.01f);
    // Full turning speed: 80 degrees in that second, toward 180.
    EXPECT_NEAR(std::fabs(platform::WrapDegrees(e->m_tranRender->GetTransform().Rotation() - r0)), 80.0f, 1.5f);
}

// A walking unit keeps the placement slots of its body and shadow between frames; a body swapped
// in later must be the one that turns, with the shadow following it, not the old one.
TEST_F(EnemyUnitTest, SwappedBodyTurnsAndTheShadowFollowsIt) {
    battle_->m_listRoad_1 = MakeRoad({{0, 0}, {0, -10}});
    TheEnemy* e = Spawn("Tank_1");
    world_.StepSeconds(0.2); // walking, the slots of the template's parts taken
    ASSERT_TRUE(e->m_bMove);
    SceneObject* oldBody = e->m_tranRender.Get();
    SceneObject* shadow = e->m_tranShadow.Get();
    ASSERT_NE(oldBody, nullptr);
    ASSERT_NE(shadow, nullptr);

    SceneObject* body = Engine::Get().CreateObject("NewBody", &e->GameObject());
    e->m_tranRender = body;
    const float oldFacing = oldBody->GetTransform().Rotation();
    world_.StepSeconds(0.2);
    EXPECT_EQ(oldBody->GetTransform().Rotation(), oldFacing) << "the old body no longer turns";
    EXPECT_NE(body->GetTransform().Rotation(), 0.0f) << "the new one does";
    const Vec3 at = body->GetTransform().Position();
    const Vec3 s = shadow->GetTransform().Position();
    EXPECT_NEAR(s.x, at.x + e->m_vShadow.x, 1e-4f);
    EXPECT_NEAR(s.y, at.y + e->m_vShadow.y, 1e-4f);
}

TEST_F(EnemyUnitTest, GroundUnitAtTheRoadsEndCostsHeartsAndMayLoseTheBattle) {
    struct Case {
        int heartsBefore;
        int heartsAfter;
        GAME_STATUS state;
    };
    for (Case c : {Case{12, 7, Playing}, Case{5, 0, Losing}}) {
        status_->m_eGamestatus = Playing;
        battle_->m_iCurrentHeart = c.heartsBefore;
        const int misses = battle_->m_iMiss;
        TheEnemy* e = Spawn("Tank_1");
        StepUntil([&] { return !Active(e); }, 4.0);

        ASSERT_FALSE(Active(e));
        EXPECT_EQ(battle_->m_iCurrentHeart, c.heartsAfter);
        EXPECT_EQ(battle_->m_iMiss, misses + 1);
        EXPECT_EQ(status_->m_eGamestatus, c.state);
        EXPECT_EQ(store_->m_arrTextBlood[0]->GetComponentInChildren<platform::TextMesh>(true)->Text(), "- 5");
        store_->m_arrTextBlood[0]->SetActive(false);
        battle_->StopAllRoutines(); // no wave step between the cases
    }
}

TEST_F(EnemyUnitTest, AirplanePaysAtTheHomeAndLeavesTheAirRoadFree) {
    // The home's area sits across the middle of the air road.
    SceneObject* home = Engine::Get().CreateObject("Home");
    home->SetTag("isHome");
    home->GetTransform().SetPosition({2, 0, 0});
    home->AddComponent<TheHomeOfLevel>();
    auto* area = home->AddComponent<platform::BoxCollider>();
    area->SetSize({1, 1});
    area->SetTrigger(true);

    TheEnemy* plane = Spawn("Airplane_1", Road_Air);
    StepUntil([&] { return plane->m_bMove && plane->GetTransform().Position().x > 3.0f; }, 8.0);
    // The home counts the pass and takes Airplane_1's 3 hearts as it flies out of the area.
    EXPECT_EQ(battle_->m_iMiss, 1);
    EXPECT_EQ(battle_->m_iCurrentHeart, 17);

    StepUntil([&] { return !Active(plane); }, 4.0);
    ASSERT_FALSE(Active(plane));
    EXPECT_EQ(battle_->m_iCurrentHeart, 17);
    EXPECT_EQ(battle_->m_iMiss, 1);
}

TEST_F(EnemyUnitTest, CarrierReleasesFourSoldiersAndOnlyTheLastUnitAsksForTheNextWave) {
    battle_->m_listRoad_1 = MakeRoad({{0, 0}, {3, 0}, {3, 3}});
    TheEnemy* truck = Spawn("Car_3", Road_1, 0, 10);
    ASSERT_EQ(truck->m_eExtra, BringSoldier);
    EXPECT_EQ(battle_->m_iTotalEnemyOnWave, 1);
    StepUntil([&] { return truck->m_bMove && truck->GetTransform().Position().x > 1.0f; }, 4.0);
    const Vec3 at = truck->GetTransform().Position();
    const int routines = battle_->RunningRoutineCount();

    truck->HitButllet(11);
    ASSERT_FALSE(Active(truck));
    std::vector<TheEnemy*> soldiers;
    for (platform::Transform* t : group_->GetTransform().Children())
        if (t->GameObject().Name() == "Soldier") soldiers.push_back(t->GameObject().GetComponent<TheEnemy>());
    ASSERT_EQ(soldiers.size(), 4u);
    EXPECT_EQ(battle_->m_iTotalEnemyOnWave, 4);
    EXPECT_EQ(battle_->RunningRoutineCount(), routines) << "the wave is not over while its soldiers live";
    for (size_t i = 0; i < soldiers.size(); ++i) {
        EXPECT_FLOAT_EQ(soldiers[i]->m_fDelayMove, 0.5f * static_cast<float>(i));
        EXPECT_EQ(soldiers[i]->m_iIndexRoad, truck->m_iIndexRoad);
        EXPECT_EQ(soldiers[i]->GetTransform().Position(), at);
    }
    world_.Step(); // their first run varies each delay by up to 10%
    for (size_t i = 1; i < soldiers.size(); ++i) {
        EXPECT_NEAR(soldiers[i]->m_fDelayMove, 0.5f * static_cast<float>(i), 0.05f * static_cast<float>(i) + 1e-4f);
    }
    // They walk on from the wreck toward the truck's waypoint, not back to the road's start.
    world_.StepSeconds(0.5);
    EXPECT_GT(soldiers[0]->GetTransform().Position().x, at.x);

    // Three leave by a kill, the last by the home defence switching it off: one request only.
    for (int i = 0; i < 3; ++i) soldiers[i]->HitButllet(10'000);
    EXPECT_EQ(battle_->RunningRoutineCount(), routines);
    soldiers[3]->GameObject().SetActive(false);
    EXPECT_EQ(battle_->m_iTotalEnemyOnWave, 0);
    EXPECT_EQ(battle_->RunningRoutineCount(), routines + 1);
}

TEST_F(EnemyUnitTest, PauseStopsTheSoldiersWalkAndResumeRestoresTheFreezeFactor) {
    TheSkillManager* skills = Skills(0.3f, 1);
    TheEnemy* s = Spawn("Soldier");
    world_.StepSeconds(0.2);
    ASSERT_TRUE(s->m_ani);
    EXPECT_FLOAT_EQ(s->m_ani->Speed(), 0.3f);
    // The factor changing mid-walk (a freeze ending) reaches the walk at the next step.
    skills->m_fHeSo_Freeze = 1.0f;
    world_.Step();
    EXPECT_FLOAT_EQ(s->m_ani->Speed(), 1.0f);
    skills->m_fHeSo_Freeze = 0.3f;
    world_.Step();
    EXPECT_FLOAT_EQ(s->m_ani->Speed(), 0.3f);
    const Vec3 before = s->GetTransform().Position();

    status_->m_eGamestatus = Pausing;
    world_.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(s->m_ani->Speed(), 0.0f);
    EXPECT_EQ(s->GetTransform().Position(), before);

    status_->m_eGamestatus = Playing;
    world_.Step();
    EXPECT_FLOAT_EQ(s->m_ani->Speed(), 0.3f);
}

TEST_F(EnemyUnitTest, RoadWithoutWaypointsIsLoggedAndTheUnitLeavesPlay) {
    battle_->m_listRoad_2.clear();
    TheEnemy* e = Spawn("Tank_2", Road_2);
    world_.Step();
    EXPECT_FALSE(Active(e));
    EXPECT_EQ(battle_->m_iTotalEnemyOnWave, 0);
    EXPECT_TRUE(platform::Log::CapturedContains("has no waypoints"));
}

} // namespace
