#pragma once
// The one random source of a run, seeded from --seed, so a battle replays exactly.
#include <cstdint>

namespace platform {

class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed() { return seed_; }
    // Whole number from minInclusive up to maxExclusive (minInclusive when the range is empty).
    static int Range(int minInclusive, int maxExclusive);
    // Real number over the closed range [min, max].
    static float Range(float min, float max);
    // Real number in [0, 1].
    static float Value();
    static uint32_t NextU32();
    // The whole generator state, so a battle can be started again from exactly where it began.
    struct State {
        uint64_t seed, s0, s1;
    };
    static State GetState() { return {seed_, state_[0], state_[1]}; }
    static void SetState(const State& s) {
        seed_ = s.seed;
        state_[0] = s.s0;
        state_[1] = (s.s0 == 0 && s.s1 == 0) ? 1 : s.s1;
    }

private:
    static inline uint64_t seed_ = 1;
    static inline uint64_t state_[2] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull};
};

} // namespace platform
