// The rocket tower's homing rocket: flight, impact, pause, relaunch, and late arrivals.
#include <string>

#include "TowerRange.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheGameStatus.h"
#include "effects/ObjectPolling.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "scenes/EffectTemplates.h"
#include "scenes/TowerTemplates.h"
#include "units/enemies/TheEnemy.h"
#include "units/towers/ThePlayer.h"
#include "units/towers/TheRocket.h"
#include "units/towers/TowerPlacement.h"

using namespace platform;

namespace {

constexpr int kFull = 100000;

// A bare battle with one rocket tower at the origin.
class RocketRange : public Towers {
public:
    RocketRange() {
        Engine& e = Engine::Get();
        SceneObject* spot = e.CreateObject("PlayerPos");
        tower = TowerPlacement::PlaceTowerOnSpot(spot, Rocket)->GetComponent<ThePlayer>();
        rocketObj = tower->m_objRocket.Get();
        rocket = rocketObj->GetComponent<TheRocket>();
    }
    TheEnemy* Enemy(Vec2 at, int heart = kFull) {
        TheEnemy* enemy = Towers::Enemy(at, heart);
        enemy->m_iCoin = 7;
        return enemy;
    }
    // Steps until the rocket is switched on; returns false if it never is.
    bool StepUntilLaunch() {
        for (int i = 0; i < 600 && !rocketObj->ActiveSelf(); ++i) w.Step();
        return rocketObj->ActiveSelf();
    }
    int ActiveRocketFlashes() const {
        int n = 0;
        for (const auto& f : ObjectPolling::Instance->m_arrFireBullet_Rocket) n += f && f->ActiveSelf();
        return n;
    }

    ThePlayer* tower = nullptr;
    SceneObject* rocketObj = nullptr;
    TheRocket* rocket = nullptr;
};

} // namespace

TEST(Rocket, HitsAStandingTargetAfterDistanceOverSpeedWithItsOwnDamage) {
    RocketRange r;
    r.tower->m_eLevel = Level_7; // the tower's level does not change the rocket's damage
    r.tower->SetLevelForPlayer();
    TheEnemy* enemy = r.Enemy({2.9f, 0});
    ASSERT_TRUE(r.StepUntilLaunch());
    EXPECT_EQ(r.rocketObj->GetTransform().Position(), Vec3(0, 0, 0));
    const double launched = GameTime::Time();
    while (enemy->m_iHeart == kFull && GameTime::Time() - launched < 3.0) r.w.Step();
    EXPECT_NEAR(GameTime::Time() - launched, 2.9 / 4.0, 1.5 / 60.0);
    EXPECT_EQ(enemy->m_iHeart, kFull - r.rocket->m_iDam);
    EXPECT_FALSE(r.rocketObj->ActiveSelf()); // parked for the next launch
    EXPECT_EQ(r.ActiveRocketFlashes(), 1);
}

TEST(Rocket, FollowsAMovingTargetAndFreezesWhileTheBattleIsHeld) {
    RocketRange r;
    TheEnemy* enemy = r.Enemy({2.0f, 0});
    ASSERT_TRUE(r.StepUntilLaunch());
    Transform& target = enemy->GetTransform();
    auto walkAway = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            target.SetPosition(target.Position() + Vec3(0.75f / 60.0f, 0.3f / 60.0f, 0));
            r.w.Step();
        }
    };
    walkAway(10);
    // Held: the rocket hangs where it is, the target may be moved, nothing lands.
    r.status->m_eGamestatus = WaittingUser;
    const Vec3 held = r.rocketObj->GetTransform().Position();
    walkAway(30);
    EXPECT_EQ(r.rocketObj->GetTransform().Position(), held);
    EXPECT_EQ(enemy->m_iHeart, kFull);
    r.status->m_eGamestatus = Playing;
    for (int i = 0; i < 120 && enemy->m_iHeart == kFull; ++i) walkAway(1);
    EXPECT_EQ(enemy->m_iHeart, kFull - r.rocket->m_iDam);
    // Its picture swung round toward the target on the way: up axis roughly along +x.
    EXPECT_NEAR(WrapDegrees(r.rocketObj->GetTransform().Rotation()), -90.0f, 25.0f);
}

TEST(Rocket, ARelaunchInFlightRestartsFromTheTower) {
    RocketRange r;
    r.rocket->m_fSpeed = 0.2f; // slow enough to still be flying at the next shot
    r.Enemy({2.5f, 0});
    ASSERT_TRUE(r.StepUntilLaunch());
    r.w.StepSeconds(2.0);
    float x = r.rocketObj->GetTransform().Position().x;
    EXPECT_GT(x, 0.3f);
    // Within the next shot's delay the tower fires again and pulls it back; from there it has
    // flown at most one frame.
    float last = x;
    for (int i = 0; i < 60 && x >= last; ++i) {
        last = x;
        r.w.Step();
        x = r.rocketObj->GetTransform().Position().x;
    }
    EXPECT_LE(x, 0.2f / 60.0f + 1e-4f);
    EXPECT_TRUE(r.rocketObj->ActiveSelf());
}

TEST(Rocket, ATargetThatLeftPlayBeforeImpactIsNotHitAgain) {
    // Killed by another tower, or switched off at the end of its road, while the rocket flies.
    for (bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "left at the road's end");
        RocketRange r;
        TheEnemy* enemy = r.Enemy({2.5f, 0}, 100);
        ASSERT_TRUE(r.StepUntilLaunch());
        r.w.StepSeconds(0.2);
        if (killed) enemy->HitButllet(1000);
        else enemy->GameObject().SetActive(false);
        const int coins = r.gameplay->m_iCurrentCoin;
        const int kills = r.gameplay->m_iKilled;
        const int heart = enemy->m_iHeart;
        for (int i = 0; i < 120 && r.rocketObj->ActiveSelf(); ++i) r.w.Step();
        // It flew on to where the target left play, exploded there and parked, and paid nothing.
        EXPECT_FALSE(r.rocketObj->ActiveSelf());
        EXPECT_EQ(r.rocketObj->GetTransform().Position(), Vec3(2.5f, 0, 0));
        EXPECT_EQ(r.ActiveRocketFlashes(), 1);
        EXPECT_EQ(enemy->m_iHeart, heart);
        EXPECT_EQ(r.gameplay->m_iKilled, kills);
        EXPECT_EQ(r.gameplay->m_iCurrentCoin, coins);
    }
}
