#include "platform/render/Animator.h"

#include <cstdint>
#include <cstring>

#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteDrawer.h"

namespace platform {

void Animator::SetFrames(std::vector<PictureId> frames, float framesPerSecond, bool loop) {
    frames_ = std::move(frames);
    fps_ = framesPerSecond > 0 ? framesPerSecond : 12;
    loop_ = loop;
    Play();
}

void Animator::Play() {
    Dense& clock = Engine::DenseOf(*this);
    clock.time = 0;
    frame_ = 0;
    playing_ = !frames_.empty();
    SetUpdateIdle(!playing_);
    PlanTurns(clock);
    Show();
}

float Animator::Length() const { return frames_.empty() ? 0.0f : static_cast<float>(frames_.size()) / fps_; }

// Shown again from the start, as an effect taken from a pool expects.
void Animator::OnEnable() { Play(); }

void Animator::Turn(Dense& clock) {
    int f = PageAt(clock.time);
    int n = static_cast<int>(frames_.size());
    if (f >= n) {
        if (loop_) {
            f %= n;
        } else {
            f = n - 1;
            playing_ = false;
            SetUpdateIdle(true); // played to its end: nothing to step until played again
        }
    }
    if (f != frame_) {
        frame_ = f;
        Show();
    }
    PlanTurns(clock);
}

namespace {
// The neighbouring readings of a positive finite clock: one step of its bits.
float Above(float t) {
    uint32_t bits;
    std::memcpy(&bits, &t, sizeof bits);
    ++bits;
    std::memcpy(&t, &bits, sizeof bits);
    return t;
}
float Below(float t) {
    uint32_t bits;
    std::memcpy(&bits, &t, sizeof bits);
    --bits;
    std::memcpy(&t, &bits, sizeof bits);
    return t;
}
} // namespace

// The product rounds the same way for every reading, so the page never goes down as the clock
// goes up: the earliest reading is found next to the plain quotient, a step or two away.
float Animator::TurnTime(int page) const {
    float t = static_cast<float>(page) / fps_;
    for (int i = 0; i < 8 && PageAt(t) < page; ++i) t = Above(t);
    for (int i = 0; i < 8 && PageAt(Below(t)) >= page; ++i) t = Below(t);
    return t;
}

void Animator::PlanTurns(Dense& clock) {
    // An empty span: every step takes the plain test. So it is far from where a page number
    // could overflow, on a clock gone below zero, and wherever the span below cannot be shown
    // to hold one page only.
    const float now = clock.time;
    clock.stayFrom = clock.stayUntil = now;
    if (!playing_ || !(now >= 0.0f) || !(now * fps_ < 1e6f)) return;
    const int page = PageAt(now);
    const float until = TurnTime(page + 1);
    // The page only rises with the clock, so a last reading before `until` on this page means
    // every reading from now to then is.
    if (!(until > now) || PageAt(Below(until)) != page) return;
    clock.stayUntil = until;
}

void Animator::Show() {
    if (frames_.empty()) return;
    SpriteDrawer* s = drawer_.Get();
    if (!s) {
        s = GameObject().GetComponent<SpriteDrawer>();
        drawer_.Reset(s);
    }
    if (s) s->SetPicture(frames_[static_cast<size_t>(frame_)]);
}

} // namespace platform
