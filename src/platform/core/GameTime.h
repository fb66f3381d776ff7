#pragma once
// Game time: real frame time multiplied by the global time scale (0 while paused, 2 at fast speed).
#include <cstdint>

namespace platform {

class GameTime {
public:
    static float DeltaTime() { return deltaTime_; }
    static float UnscaledDeltaTime() { return unscaledDeltaTime_; }
    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static double Time() { return time_; }           // scaled seconds since start
    static double RealTime() { return realTime_; }   // unscaled seconds since start
    static uint64_t FrameCount() { return frameCount_; }
    static int TargetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static bool KeepScreenOn() { return keepScreenOn_; }
    static void SetKeepScreenOn(bool on) { keepScreenOn_ = on; }

    // The engine advances the clock once per frame.
    static void Advance(double realSeconds);
    static void Reset();

private:
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float timeScale_ = 1;
    static inline double time_ = 0;
    static inline double realTime_ = 0;
    static inline uint64_t frameCount_ = 0;
    static inline int targetFrameRate_ = 60;
    static inline bool keepScreenOn_ = false;
};

} // namespace platform
