#include "platform/core/GameTime.h"

namespace platform {

void GameTime::Advance(double realSeconds) {
    // A long stall (debugger, window dragged) must not teleport units across the map.
    if (realSeconds > 0.1) realSeconds = 0.1;
    if (realSeconds < 0) realSeconds = 0;
    unscaledDeltaTime_ = static_cast<float>(realSeconds);
    deltaTime_ = static_cast<float>(realSeconds * timeScale_);
    time_ += static_cast<double>(deltaTime_);
    realTime_ += realSeconds;
    ++frameCount_;
}

void GameTime::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    timeScale_ = 1;
    time_ = realTime_ = 0;
    frameCount_ = 0;
    targetFrameRate_ = 60;
    keepScreenOn_ = false;
}

} // namespace platform
