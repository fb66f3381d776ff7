/*
 * Follows one AudioSource through a one-off clip, a loop, a muted one-shot and the switching off
 * of its object, reading the recorded backend events for what IsPlaying cannot tell.
 */
#include "TestWorld.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"

using namespace platform;

TEST(AudioSource, PlaysLoopsMutesAndFallsSilentWhenSwitchedOff) {
    TestWorld w;
    AudioClip clip("Sounds/Test", "test.wav", 0.5);
    SceneObject* o = Engine::Get().CreateObject("player");
    auto* src = o->AddComponent<AudioSource>();
    src->SetClip(&clip);
    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    // These 31 steps must outlast the 0.5 second clip; the 120 below do so several times over, so
    // only looping explains continued play.
    w.Step(31);
    EXPECT_FALSE(src->IsPlaying()) << "a one-off clip ends after its length";
    src->SetLoop(true);
    src->Play();
    w.Step(120);
    EXPECT_TRUE(src->IsPlaying());
    src->SetMute(true);
    src->PlayOneShot(&clip, 0.5f);
    const auto& ev = w.Backend().AudioEvents();
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev.back().kind, AudioEvent::Kind::OneShot);
    EXPECT_TRUE(ev.back().muted) << "one-shots of a muted source are silent";
    EXPECT_FLOAT_EQ(ev.back().volume, 0.5f);
    o->SetActive(false);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(w.Backend().AudioEvents().back().kind, AudioEvent::Kind::Stop);
}
