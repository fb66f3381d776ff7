#include "platform/render/Animator.h"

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
    time_ = 0;
    frame_ = 0;
    playing_ = !frames_.empty();
    SetUpdateIdle(!playing_);
    Show();
}

float Animator::Length() const { return frames_.empty() ? 0.0f : static_cast<float>(frames_.size()) / fps_; }

// Shown again from the start, as an effect taken from a pool expects.
void Animator::OnEnable() { Play(); }

void Animator::Update() {
    if (!playing_ || frames_.empty()) return;
    time_ += GameTime::DeltaTime() * speed_;
    int f = static_cast<int>(time_ * fps_);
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
