// The three self-ending effect behaviours: the life timer (switch off or destroy, the laser's
// sound), the explosion fade and the spin / colour fade.
#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "audio/TheAudio.h"
#include "effects/ExplosionShadow.h"
#include "effects/ModuleAboutTranform.h"
#include "effects/TheTimeLife.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteDrawer.h"
#include "units/towers/ThePlayer.h"

using namespace platform;

namespace {

// Each test builds one behaviour, steps the world to just before and just after its end, and
// checks the object on both sides of that moment.
class EffectBehavioursTest : public ::testing::Test {
protected:
    EffectBehavioursTest() {
        Log::SetStderr(false);
        Log::StartCapture();
    }
    ~EffectBehavioursTest() override {
        Log::StopCapture();
        Log::SetStderr(true);
    }

    // An object built as a template would build it: its values are set before it wakes.
    template <class T>
    T* Make(const char* name, void (*setup)(T&)) {
        // setup is a plain function pointer, so the lambdas passed in cannot capture anything. It
        // runs before EndBuild, and the drawer is added ahead of the behaviour, so both values and
        // drawer are in place when the behaviour wakes.
        Engine& e = Engine::Get();
        e.BeginBuild();
        SceneObject* o = e.CreateObject(name);
        o->AddComponent<SpriteDrawer>();
        T* c = o->AddComponent<T>();
        setup(*c);
        e.EndBuild();
        return c;
    }

    // Counts only one-shots of the laser file at volume 0.5; the same sound at another volume
    // would be missed.
    int LaserShots() const {
        int n = 0;
        for (const AudioEvent& ev : world_.Backend().AudioEvents())
            if (ev.kind == AudioEvent::Kind::OneShot && ev.file == laser_.File() && ev.volume == 0.5f) ++n;
        return n;
    }

    // Mutable so that the const LaserShots can reach the backend through it.
    mutable TestWorld world_;
    AudioClip laser_{"Sounds/Laser", "laser.ogg", 0.3};
};

TEST_F(EffectBehavioursTest, TimeLifeSwitchesOffAndRestartsWholeOnEverySwitchOn) {
    TheTimeLife* life = Make<TheTimeLife>("Flash", [](TheTimeLife& t) {
        t.m_eType = TheTimeLife::Actice;
        t.m_fTimeLife = 0.5f;
    });
    SceneObject& flash = life->GameObject();
    // Checks either side of the 0.5 second life: still on at 0.45, off at 0.51.
    world_.StepSeconds(0.45);
    EXPECT_TRUE(flash.ActiveSelf());
    world_.StepSeconds(0.06);
    ASSERT_FALSE(flash.ActiveSelf());

    // Shown again at once: a whole life, not the scrap left over.
    flash.SetActive(true);
    // The timer is full as soon as the object is switched on, before any step has run.
    EXPECT_FLOAT_EQ(life->m_fTime, 0.5f);
    world_.StepSeconds(0.45);
    EXPECT_TRUE(flash.ActiveSelf());
    world_.StepSeconds(0.06);
    EXPECT_FALSE(flash.ActiveSelf());
}

TEST_F(EffectBehavioursTest, TimeLifeOfTypeDestroyRemovesTheObject) {
    TheTimeLife* life = Make<TheTimeLife>("Shot", [](TheTimeLife& t) {
        t.m_eType = TheTimeLife::Destroy;
        t.m_fTimeLife = 0.2f;
    });
    // The Ref turns empty when the object is destroyed, while the raw life pointer would dangle,
    // so only the Ref is used from here on.
    Ref<SceneObject> shot(&life->GameObject());
    // The life is 0.2 seconds: the object is still there at 0.15 and gone at 0.25.
    world_.StepSeconds(0.15);
    ASSERT_TRUE(shot);
    world_.StepSeconds(0.1);
    EXPECT_FALSE(shot);
}

TEST_F(EffectBehavioursTest, LaserBeamSoundsOnEachSwitchOnOnlyWhenItKnowsItsTower) {
    Engine& e = Engine::Get();
    SceneObject* player = e.CreateObject("SoundPlayer");
    player->SetTag("isSound");
    player->AddComponent<AudioSource>();
    player->AddComponent<TheAudio>()->m_auShotLaser = &laser_;
    // The tower stays switched off: only its presence matters here.
    SceneObject* tower = e.CreateObject("Tower");
    tower->SetActive(false);
    ThePlayer* towerComponent = tower->AddComponent<ThePlayer>();
    world_.Step();

    auto makeBeam = [&](const char* name, ThePlayer* owner) {
        e.BeginBuild();
        SceneObject* beam = e.CreateObject(name);
        auto* life = beam->AddComponent<TheTimeLife>();
        life->m_eType = TheTimeLife::Actice;
        life->m_fTimeLife = 0.2f;
        life->pThePlayer = owner;
        // Switched off before the build ends, so a beam's first switch-on is the one the test
        // makes.
        beam->SetActive(false);
        e.EndBuild();
        return beam;
    };
    SceneObject* laser = makeBeam("Laser", towerComponent);
    SceneObject* plain = makeBeam("Plain", nullptr);
    world_.Backend().ClearAudioEvents();

    plain->SetActive(true);
    world_.StepSeconds(0.3);
    EXPECT_EQ(LaserShots(), 0);

    laser->SetActive(true);
    // Longer than the 0.2 second life, so the beam has gone off by itself and the next SetActive
    // is a real switch-on. That makes the second of the two shots.
    world_.StepSeconds(0.3);
    ASSERT_FALSE(laser->ActiveSelf());
    laser->SetActive(true);
    EXPECT_EQ(LaserShots(), 2);

    // A sold and removed tower leaves a silent beam.
    e.Destroy(tower);
    // The wait also lets the beam's second showing run out; otherwise switching it on would change
    // nothing and the unchanged count would prove nothing.
    world_.StepSeconds(0.3);
    laser->SetActive(true);
    EXPECT_EQ(LaserShots(), 2);
}

TEST_F(EffectBehavioursTest, ExplosionShadowFadesToNothingAndStartsFullWhenShownAgain) {
    // The empty setup keeps the behaviour's own length, which is 3 seconds.
    ExplosionShadow* shadow = Make<ExplosionShadow>("Scorch", [](ExplosionShadow&) {});
    SceneObject& scorch = shadow->GameObject();
    const SpriteDrawer& picture = *scorch.GetComponent<SpriteDrawer>();

    // Half of the 3 seconds. Red, green and blue fall along with alpha here, unlike the colour
    // fade further down, which changes alpha alone.
    world_.StepSeconds(1.5);
    Color half = picture.GetColor();
    EXPECT_NEAR(half.r, 0.5f, 0.01f);
    EXPECT_NEAR(half.g, 0.5f, 0.01f);
    EXPECT_NEAR(half.b, 0.5f, 0.01f);
    EXPECT_NEAR(half.a, 0.5f, 0.01f);
    // The total is now 2.95 seconds, so the object is still on; the next 0.06 takes it past 3.
    world_.StepSeconds(1.45);
    EXPECT_TRUE(scorch.ActiveSelf());
    world_.StepSeconds(0.06);
    ASSERT_FALSE(scorch.ActiveSelf());
    // The time is already whole again while the object is off, ready for its next showing.
    EXPECT_FLOAT_EQ(shadow->m_fTime, 3.0f);

    scorch.SetActive(true);
    // The colour is read after one step, by which time the fade has barely begun and alpha is
    // still within 0.01 of full.
    world_.Step();
    EXPECT_NEAR(picture.GetColor().a, 1.0f, 0.01f);
    world_.StepSeconds(2.9);
    EXPECT_TRUE(scorch.ActiveSelf());
}

TEST_F(EffectBehavioursTest, FadesWithNoLengthEndAtOnceInsteadOfDividingByZero) {
    // Zero is the fade's whole length in both behaviours, so working out the share of time left
    // would divide by it. One step must give alpha 0 and an object switched off.
    ExplosionShadow* shadow = Make<ExplosionShadow>("Scorch", [](ExplosionShadow& s) { s.m_fTime = 0; });
    ModuleAboutTranform* fade = Make<ModuleAboutTranform>("Glow", [](ModuleAboutTranform& m) {
        m.m_eTyleTranform = ModuleAboutTranform::Color;
        m.m_fSetSpeed = 0;
    });
    world_.Step();
    for (Component* c : {static_cast<Component*>(shadow), static_cast<Component*>(fade)}) {
        SceneObject& o = c->GameObject();
        EXPECT_FALSE(o.ActiveSelf()) << o.Name();
        EXPECT_EQ(o.GetComponent<SpriteDrawer>()->GetColor().a, 0.0f) << o.Name();
    }
}

TEST_F(EffectBehavioursTest, RotationTurnsByFrameWhateverTheGameSpeed) {
    ModuleAboutTranform* spin = Make<ModuleAboutTranform>("Wheel", [](ModuleAboutTranform& m) {
        m.m_eTyleTranform = ModuleAboutTranform::Rotation;
        m.m_fSetSpeed = 5;
    });
    // The speed is in degrees per step: 60 steps of 5 give 300.
    world_.Step(60);
    EXPECT_FLOAT_EQ(spin->GetTransform().LocalRotation(), 300.0f);
    // With game time stopped the two steps still add 10 degrees, giving 310. The scale is shared
    // by everything that runs, so it goes back to 1 before the check.
    GameTime::SetTimeScale(0);
    world_.Step(2);
    GameTime::SetTimeScale(1);
    EXPECT_FLOAT_EQ(spin->GetTransform().LocalRotation(), 310.0f);
}

TEST_F(EffectBehavioursTest, ColourFadeKeepsTheColourAndEndsWithTheObjectOff) {
    ModuleAboutTranform* fade = Make<ModuleAboutTranform>("Glow", [](ModuleAboutTranform& m) {
        m.m_eTyleTranform = ModuleAboutTranform::Color;
        // For a colour fade this value is the length in seconds, not a rate: after 1 of 2 seconds
        // alpha is 0.5.
        m.m_fSetSpeed = 2;
        m.m_cColor = Color::Rgba8(242, 185, 15);
    });
    SceneObject& glow = fade->GameObject();
    const SpriteDrawer& picture = *glow.GetComponent<SpriteDrawer>();
    world_.StepSeconds(1.0);
    const Color c = picture.GetColor();
    EXPECT_NEAR(c.a, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(c.r, Color::Rgba8(242, 185, 15).r);
    EXPECT_FLOAT_EQ(c.g, Color::Rgba8(242, 185, 15).g);
    // 2.05 seconds in all, just past the length.
    world_.StepSeconds(1.05);
    ASSERT_FALSE(glow.ActiveSelf());
    // The running time has been refilled from m_fSetSpeed, so another showing would start whole.
    EXPECT_FLOAT_EQ(fade->m_fSpeed, 2.0f);
}

} // namespace
