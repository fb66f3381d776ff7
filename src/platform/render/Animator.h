#pragma once
// Plays a row of pictures on the SpriteDrawer of its object, at a speed the game can change.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/Handle.h"
#include "platform/render/PictureId.h"

namespace platform {

class SpriteDrawer;

class Animator final : public Component {
public:
    Animator() { SetUpdateIdle(true); } // nothing to play yet
    void SetFrames(std::vector<PictureId> frames, float framesPerSecond, bool loop);
    float Speed() const { return Engine::DenseOf(*this).speed; }
    void SetSpeed(float s) { Engine::DenseOf(*this).speed = s; }
    // Starts again from the first picture.
    void Play();
    bool IsPlaying() const { return playing_; }
    int CurrentFrame() const { return frame_; }
    // Seconds one pass of the row takes at speed 1.
    float Length() const;

    void OnEnable() override;
    void Update() override {
        if (!playing_) return;
        Dense& clock = Engine::DenseOf(*this);
        if (!StepDense(clock)) Turn(clock);
    }

    // What a step reads while no page is due: the clock and the readings between which the page
    // stays what it is, so a step between them only adds to the clock. They live in the engine's
    // walk, not here: a crowd of soldiers steps thousands of animators a frame and turns a page
    // on few of them, and those steps then read 16 bytes each, in order, instead of a line of
    // each animator. The span is worked out from the same formula as the page, so a page turns
    // exactly when the plain test would turn it; from the last turn's reading, as the clock only
    // goes forward (any other way takes the plain test).
    struct Dense {
        float time = 0;
        float speed = 1;
        float stayFrom = 0, stayUntil = 0;
    };
    // The walk steps an animator only while it plays (it is idle otherwise), as Update does.
    static bool StepDense(Dense& d) {
        d.time += GameTime::DeltaTime() * d.speed;
        return d.time < d.stayUntil && d.time >= d.stayFrom;
    }
    void StepDue(Dense& clock) { Turn(clock); }
    // The same sum as the step, so the walk asks ahead only for a page about to turn.
    static bool DueNext(const Dense& d) {
        const float next = d.time + GameTime::DeltaTime() * d.speed;
        return !(next < d.stayUntil && next >= d.stayFrom);
    }
    // Asked by the engine's walk a few animators ahead of one whose next step turns a page: the
    // row of pictures and the drawer it shows the page on, both elsewhere in memory.
    [[gnu::always_inline]] void PrefetchHot() const {
        __builtin_prefetch(frames_.data());
        if (const auto* d = static_cast<const char*>(drawer_.HintAddress())) {
            __builtin_prefetch(d);
            __builtin_prefetch(d + 64);
        }
    }

private:
    // The page a clock reading falls on before the row wraps; the one formula every step uses.
    int PageAt(float t) const { return static_cast<int>(t * fps_); }
    // The earliest clock reading whose page is `page` or later, for a page above 0.
    float TurnTime(int page) const;
    void PlanTurns(Dense& clock);
    void Turn(Dense& clock);
    void Show();

    bool playing_ = false;
    bool loop_ = true;
    int frame_ = 0;
    float fps_ = 12;
    std::vector<PictureId> frames_;
    // The drawer shown on, found once: a crowd of soldiers turns hundreds of pages a frame, and
    // searching the object's components for each would cost more than the page itself.
    Ref<SpriteDrawer> drawer_;
};

} // namespace platform
