#pragma once
// Plays a row of pictures on the SpriteDrawer of its object, at a speed the game can change.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameTime.h"
#include "platform/core/Handle.h"
#include "platform/render/PictureId.h"

namespace platform {

class SpriteDrawer;

class Animator final : public Component {
public:
    Animator() { SetUpdateIdle(true); } // nothing to play yet
    void SetFrames(std::vector<PictureId> frames, float framesPerSecond, bool loop);
    float Speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    // Starts again from the first picture.
    void Play();
    bool IsPlaying() const { return playing_; }
    int CurrentFrame() const { return frame_; }
    // Seconds one pass of the row takes at speed 1.
    float Length() const;

    void OnEnable() override;
    // Between page turns a step only moves the clock: in the header, so the engine's loop over
    // every animator makes no call for it.
    void Update() override {
        if (!playing_) return;
        time_ += GameTime::DeltaTime() * speed_;
        if (time_ < stayUntil_ && time_ >= stayFrom_) return;
        Turn();
    }

    // Asked by the engine's walk a few animators ahead: when this one's next step turns a page,
    // the row of pictures and the drawer it shows the page on, both elsewhere in memory. The
    // same sum as the step, so a hint goes out only for a page about to turn.
    [[gnu::always_inline]] void PrefetchHot() const {
        if (!playing_) return;
        const float next = time_ + GameTime::DeltaTime() * speed_;
        if (next < stayUntil_ && next >= stayFrom_) return;
        __builtin_prefetch(frames_.data());
        if (const SpriteDrawer* d = drawer_.Get()) {
            __builtin_prefetch(d);
            __builtin_prefetch(reinterpret_cast<const char*>(d) + 64);
        }
    }

private:
    // The page a clock reading falls on before the row wraps; the one formula every step uses.
    int PageAt(float t) const { return static_cast<int>(t * fps_); }
    // The earliest clock reading whose page is `page` or later, for a page above 0.
    float TurnTime(int page) const;
    void PlanTurns();
    void Turn();
    void Show();

    // What a step reads while no page is due sits first, next to the engine's own flags: a crowd
    // of soldiers steps thousands of animators a frame and turns a page on few of them.
    float time_ = 0;
    float speed_ = 1;
    // The clock readings between which the page stays what it is, so a step between them only
    // adds to the clock. Worked out from the same formula as the page, so a page turns exactly
    // when the plain test would turn it; from the last turn's reading, as the clock only goes
    // forward (any other way takes the plain test).
    float stayFrom_ = 0, stayUntil_ = 0;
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
