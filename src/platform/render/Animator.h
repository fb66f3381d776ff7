#pragma once
// Plays a row of pictures on the SpriteDrawer of its object, at a speed the game can change.
#include <vector>

#include "platform/core/Component.h"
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
    void Update() override;

private:
    void Show();
    // The drawer shown on, found once: a crowd of soldiers turns hundreds of pages a frame, and
    // searching the object's components for each would cost more than the page itself.
    Ref<SpriteDrawer> drawer_;
    std::vector<PictureId> frames_;
    float fps_ = 12;
    float speed_ = 1;
    float time_ = 0;
    int frame_ = 0;
    bool loop_ = true;
    bool playing_ = false;
};

} // namespace platform
