// The two skill objects as the skill bar makes them from their templates: the home defence's show
// and what it blows up, and the level-up that raises towers one level at a time.
#include <gtest/gtest.h>

#include <vector>

#include "TestWorld.h"
#include "battle/BattleTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "scenes/SkillBar.h"
#include "skills/Skill_HomeDefense.h"
#include "skills/Skill_LevelUp.h"
#include "units/towers/ThePlayer.h"

using namespace platform;

namespace {

constexpr Vec3 HOME{-6.0f, 0.5f, 0};
constexpr Vec3 FAR_AWAY{40.0f, 40.0f, 0};

class SkillEffectsTest : public ::testing::Test {
protected:
    SkillEffectsTest() {
        Log::SetStderr(false);
        RegisterSkillTemplates();
    }
    ~SkillEffectsTest() override { Log::SetStderr(true); }

    SceneObject* Make(const char* path, Vec3 at) {
        const Template* t = Templates::Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? Instantiate(*t, at, 0.0f) : nullptr;
    }
    // A bare unit with the tag the home defence looks for and a body for its area to see.
    SceneObject* Unit(const char* tag, Vec3 at) {
        SceneObject* o = Engine::Get().CreateObject(tag);
        o->SetTag(tag);
        o->GetTransform().SetPosition(at);
        o->AddComponent<CircleCollider>()->SetRadius(0.3f);
        return o;
    }
    SceneObject* Tower(LEVEL level, Vec3 at) {
        SceneObject* o = Engine::Get().CreateObject("Tower");
        o->SetTag("isPlayer");
        o->GetTransform().SetPosition(at);
        o->AddComponent<BoxCollider>()->SetSize({1, 1});
        o->AddComponent<ThePlayer>()->m_eLevel = level;
        return o;
    }
    static int Shown(const Skill_HomeDefense& show) {
        int n = 0;
        for (const Ref<SceneObject>& blast : show.m_arrExplosion) n += blast && blast->ActiveSelf();
        return n;
    }

    TestWorld w;
};

TEST_F(SkillEffectsTest, HomeDefenceBlowsUpGroundUnitsAndAirplanesThenHidesItself) {
    SceneObject* defense = Make(SKILL_HOME_DEFENSE, HOME);
    ASSERT_NE(defense, nullptr);
    auto* show = defense->GetComponent<Skill_HomeDefense>();
    ASSERT_NE(show, nullptr);
    ASSERT_EQ(show->m_arrExplosion.size(), static_cast<size_t>(SKILL_HOME_DEFENSE_EXPLOSIONS));
    SceneObject* tank = Unit("isEnemy", HOME + Vec3{1.0f, 0, 0});
    SceneObject* plane = Unit("isEnemy_Airplane", HOME + Vec3{0, -1.0f, 0});
    SceneObject* stranger = Unit("Untagged", HOME);
    w.Step();
    ASSERT_FALSE(defense->ActiveSelf());

    defense->SetActive(true);
    w.StepSeconds(1.05); // past the longest delay of the units already inside
    EXPECT_FALSE(tank->ActiveSelf());
    EXPECT_FALSE(plane->ActiveSelf());
    EXPECT_TRUE(stranger->ActiveSelf());

    // n blasts last between 0.2 n + 1 and 0.3 n + 1 seconds.
    const double n = SKILL_HOME_DEFENSE_EXPLOSIONS;
    w.StepSeconds(0.2 * n + 1 - 1.05 - 0.05);
    EXPECT_TRUE(defense->ActiveSelf());
    w.StepSeconds(0.1 * n + 0.1);
    EXPECT_FALSE(defense->ActiveSelf());
}

TEST_F(SkillEffectsTest, AnEnemyWhoseDelayOutlastsTheShowCarriesOn) {
    SceneObject* defense = Make(SKILL_HOME_DEFENSE, HOME);
    ASSERT_NE(defense, nullptr);
    auto* show = defense->GetComponent<Skill_HomeDefense>();
    SceneObject* late = Unit("isEnemy", FAR_AWAY);
    w.Step();
    defense->SetActive(true);

    // The last blast goes off, and with the blasts hiding themselves, watch for it as it happens.
    int guard = 0;
    bool lastSeen = false;
    while (!lastSeen && guard++ < 600) {
        w.Step();
        const Ref<SceneObject>& last = show->m_arrExplosion.back();
        lastSeen = last && last->ActiveSelf();
    }
    ASSERT_TRUE(lastSeen);
    // Under half a second is left: every delay (0.5 to 1 s) is longer.
    w.StepSeconds(0.6);
    late->GetTransform().SetPosition(HOME);
    w.Step(2);
    EXPECT_EQ(show->RunningRoutineCount(), 2) << "the show and the late unit's blow-up";
    w.StepSeconds(0.5);
    ASSERT_FALSE(defense->ActiveSelf());
    w.StepSeconds(1.0);
    EXPECT_TRUE(late->ActiveSelf());
    EXPECT_EQ(show->RunningRoutineCount(), 0);
}

TEST_F(SkillEffectsTest, LevelUpRaisesLevel6To7AndStopsThere) {
    SceneObject* levelUp = Make(SKILL_LEVEL_UP, Vec3{0, 0, 0});
    ASSERT_NE(levelUp, nullptr);
    auto* six = Tower(Level_6, {1, 1, 0})->GetComponent<ThePlayer>();
    auto* one = Tower(Level_1, {-2, 1, 0})->GetComponent<ThePlayer>();
    w.Step();

    for (LEVEL expected : {Level_7, Level_7}) {
        levelUp->SetActive(true);
        w.Step(2);
        EXPECT_EQ(six->m_eLevel, expected);
        // The template's own timer hides it again.
        w.StepSeconds(1.1);
        ASSERT_FALSE(levelUp->ActiveSelf());
    }
    // One level per use, never more for a tower that stays in the area.
    EXPECT_EQ(one->m_eLevel, Level_3);
    EXPECT_NE(levelUp->GetComponent<Skill_LevelUp>()->pThePlayer.Get(), nullptr);
}

} // namespace
