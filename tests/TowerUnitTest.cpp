// The tower unit: target choice, cadence, turning, damage and pictures per level, sale price.
#include <cmath>
#include <string>

#include "TowerRange.h"
#include "battle/Main_Gameplay.h"
#include "battle/TheGameConfig.h"
#include "battle/TheGameStatus.h"
#include "effects/ObjectPolling.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "scenes/EffectTemplates.h"
#include "scenes/TowerTemplates.h"
#include "units/enemies/TheEnemy.h"
#include "units/towers/ThePlayer.h"
#include "units/towers/TowerPlacement.h"

using namespace platform;

namespace {


constexpr float kFrame = 1.0f / 60.0f;

} // namespace

TEST(TowerUnit, ShootsTheEnemyThatEnteredFirstUntilItLeaves) {
    Towers t;
    ThePlayer* tower = t.Build(Soldier_2);
    ASSERT_NE(tower, nullptr);
    TheEnemy* first = t.Enemy({1.6f, 0});
    t.w.Step();
    TheEnemy* nearer = t.Enemy({0.4f, 0});
    t.w.StepSeconds(5.0);
    EXPECT_LT(first->m_iHeart, 100000);
    EXPECT_EQ(nearer->m_iHeart, 100000);

    // Once the first walks out of range, the next in line is taken.
    first->GetTransform().SetPosition({6, 0, 0});
    const int firstHeart = first->m_iHeart;
    t.w.StepSeconds(3.0);
    EXPECT_EQ(first->m_iHeart, firstHeart);
    EXPECT_LT(nearer->m_iHeart, 100000);
}

TEST(TowerUnit, EveryKindShootsGroundUnitsAndAirplanesAlike) {
    struct Case {
        PLAYER_TYPE kind;
        const char* tag;
    };
    const Case cases[] = {{CanonAirplane, "isEnemy"}, {CanonAirplane, "isEnemy_Airplane"},
                          {Soldier_1, "isEnemy_Airplane"}, {Canon, "isEnemy_Airplane"}};
    for (const Case& c : cases) {
        Towers t;
        ThePlayer* tower = t.Build(c.kind);
        TheEnemy* enemy = t.Enemy({1.0f, 0.5f}, 100000, c.tag);
        t.w.StepSeconds(0.6);
        EXPECT_EQ(enemy->m_iHeart, 100000 - tower->m_iDamBullet) << ThePlayer::NameOf(c.kind) << " vs " << c.tag;
    }
}

TEST(TowerUnit, CanonWaitsItsDelayBetweenShotsAndAPauseDoesNotShortenIt) {
    Towers t;
    t.Build(Canon);
    TheEnemy* enemy = t.Enemy({1.0f, 0});
    // Play time in frames until the next hit; frames outside Playing do not count.
    auto framesToNextHit = [&](int pauseAfter = -1) {
        const int before = enemy->m_iHeart;
        int played = 0;
        while (enemy->m_iHeart == before && played < 1000) {
            if (played == pauseAfter) {
                t.status->m_eGamestatus = WaittingUser; // a panel open: time runs, the battle does not
                t.w.StepSeconds(3.0);
                t.status->m_eGamestatus = Playing;
            }
            t.w.Step();
            ++played;
        }
        return played;
    };
    const int first = framesToNextHit();
    EXPECT_NEAR(first * kFrame, 0.5f, 3 * kFrame); // a new tower's first shot
    const int second = framesToNextHit();
    EXPECT_GE(second * kFrame, TheGameConfig::TIME_DELAY_SHOT_CANON - 0.001f);
    EXPECT_LE(second * kFrame, TheGameConfig::TIME_DELAY_SHOT_CANON + 2 * kFrame);
    const int afterPause = framesToNextHit(60);
    EXPECT_EQ(afterPause, second);
}

TEST(TowerUnit, SetsRangeCadenceAndHalfPriceSaleByKind) {
    struct Case {
        PLAYER_TYPE kind;
        int sell;
    };
    // Half the build price, rounded toward zero: 100 -> 50, 25 -> 12, 75 -> 37.
    const Case cases[] = {{Soldier_1, 10}, {Soldier_2, 11}, {Soldier_3, 12},
                          {Canon, 25},     {CanonAirplane, 37}, {Rocket, 50}};
    for (const Case& c : cases) {
        Towers t;
        ThePlayer* tower = t.Build(c.kind);
        ASSERT_NE(tower, nullptr);
        t.w.Step();
        SCOPED_TRACE(ThePlayer::NameOf(c.kind));
        EXPECT_EQ(tower->m_iPriceToSellMe, c.sell);
        EXPECT_EQ(tower->m_fTimeDelayShot, ThePlayer::DelayOf(c.kind));
        const float range = ThePlayer::RangeOf(c.kind);
        EXPECT_EQ(tower->GameObject().FindChild("Circle")->GetTransform().LocalScale(), Vec3(range, range, 0));
    }
}

TEST(TowerUnit, LevelSetsPictureAndDamageAndSparklesFromLevelTwo) {
    Towers t;
    ThePlayer* tower = t.Build(Soldier_2);
    t.w.Step();
    EXPECT_EQ(t.ActiveSparkles(), 0); // built at Level_1: none
    EXPECT_EQ(tower->m_iDamBullet, TheGameConfig::DAM_SOLDIER_PE_LEVEL_1);
    EXPECT_EQ(tower->m_sLevel->Picture(), tower->m_spLevel[0]);

    tower->m_eLevel = Level_2;
    tower->SetLevelForPlayer();
    EXPECT_EQ(t.ActiveSparkles(), 1);
    EXPECT_EQ(tower->m_sLevel->Picture(), tower->m_spLevel[1]);

    tower->m_eLevel = Level_4;
    tower->SetLevelForPlayer();
    TheEnemy* enemy = t.Enemy({1.0f, 0});
    t.w.StepSeconds(0.6);
    EXPECT_EQ(enemy->m_iHeart, 100000 - TheGameConfig::DAM_SOLDIER_PE_LEVEL_4);
    EXPECT_EQ(tower->m_sLevel->Picture(), tower->m_spLevel[3]);

    // A level outside the seven changes nothing.
    tower->m_eLevel = static_cast<LEVEL>(7);
    tower->SetLevelForPlayer();
    EXPECT_EQ(tower->m_iDamBullet, TheGameConfig::DAM_SOLDIER_PE_LEVEL_4);
    EXPECT_EQ(tower->m_sLevel->Picture(), tower->m_spLevel[3]);
}

TEST(TowerUnit, TurretTurnsSixDegreesPerFrameWhateverTheFrameTime) {
    Towers t;
    ThePlayer* tower = t.Build(Canon);
    t.w.Step();
    Transform& turret = tower->m_tranPlayer->GetTransform();
    turret.SetRotation(90.0f);
    t.Enemy({0, 2.0f}); // straight above: the goal facing is 0
    t.w.Step();
    EXPECT_NEAR(turret.Rotation(), 84.0f, 1e-3f);
    GameTime::SetTimeScale(2.0f); // fast speed: twice the frame time, the same turn
    t.w.Step();
    EXPECT_NEAR(turret.Rotation(), 78.0f, 1e-3f);
    GameTime::SetTimeScale(1.0f);
    t.w.Step(13);
    EXPECT_NEAR(WrapDegrees(turret.Rotation()), 0.0f, 1e-3f); // lands on the goal, no overshoot
    t.w.Step(3);
    EXPECT_NEAR(WrapDegrees(turret.Rotation()), 0.0f, 1e-3f);
}

TEST(TowerUnit, ATowerWithNothingInRangeRestsAndActsTheFrameAnEnemyComesIn) {
    for (PLAYER_TYPE kind : {Soldier_1, Canon}) {
        Towers t;
        ThePlayer* tower = t.Build(kind);
        t.w.StepSeconds(2.0); // loaded, and the turret has come round to its goal
        Transform& turret = tower->m_tranPlayer->GetTransform();
        const float rest = turret.Rotation();
        TheEnemy* first = t.Enemy({-1.0f, 0}); // the goal facing is 90
        t.w.Step();
        EXPECT_EQ(first->m_iHeart, 100000 - tower->m_iDamBullet) << ThePlayer::NameOf(kind);
        EXPECT_NEAR(WrapDegrees(turret.Rotation() - rest), 6.0f, 1e-3f) << ThePlayer::NameOf(kind);

        // Once it has left and the tower has settled again, the next one in is shot at once too.
        first->GetTransform().SetPosition({9, 0, 0});
        t.w.StepSeconds(4.0);
        const int firstHeart = first->m_iHeart;
        TheEnemy* second = t.Enemy({0, 1.0f});
        t.w.Step();
        EXPECT_EQ(second->m_iHeart, 100000 - tower->m_iDamBullet) << ThePlayer::NameOf(kind);
        EXPECT_EQ(first->m_iHeart, firstHeart) << ThePlayer::NameOf(kind);
    }
}

TEST(TowerUnit, DropsATargetThatLeftPlayInsideTheRange) {
    Towers t;
    ThePlayer* tower = t.Build(Soldier_3);
    TheEnemy* gone = t.Enemy({1.0f, 0});
    TheEnemy* next = t.Enemy({-1.0f, 0});
    t.w.Step();
    gone->GameObject().SetActive(false); // e.g. killed by another tower
    t.w.StepSeconds(0.6);
    EXPECT_EQ(next->m_iHeart, 100000 - tower->m_iDamBullet);
    EXPECT_EQ(gone->m_iHeart, 100000);
}

TEST(TowerUnit, PlacementBuildsOnAFreeSpotOnly) {
    Towers t;
    SceneObject* spot = Engine::Get().CreateObject("PlayerPos");
    spot->GetTransform().SetPosition({2, 1, 0});
    SceneObject* tower = TowerPlacement::PlaceTowerOnSpot(spot, Rocket);
    ASSERT_NE(tower, nullptr);
    EXPECT_TRUE(tower->CompareTag("isPlayer"));
    EXPECT_EQ(tower->GetTransform().Position(), Vec3(2, 1, 0));
    EXPECT_FALSE(spot->ActiveSelf());
    // The spot now carries a tower: a second build there is refused.
    EXPECT_EQ(TowerPlacement::PlaceTowerOnSpot(spot, Canon), nullptr);
    EXPECT_TRUE(Log::CapturedContains("is not free"));
    EXPECT_EQ(TowerPlacement::PlaceTowerOnSpot(nullptr, Canon), nullptr);
}
