#pragma once
// The built-in player of --autoplay. It plays the battle only through the pointer, as a person
// would: it looks at the screen (what the scene shows), taps build spots, cards, towers, the
// level-up and start buttons and the skills when they are ready, and at the end reports the result.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/BattleTypes.h"
#include "platform/backend/Backend.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform {
class SceneObject;
}
class ThePlayer;

class AutoPlayer {
public:
    // How long a decided battle runs on before its result is read: a win shows its panel a
    // second later and has paid and shown everything three and a half seconds after that.
    static constexpr double kWinSettleSeconds = 4.5;
    static constexpr double kLossSettleSeconds = 1.0;

    // Replaces this frame's pointer with the player's own taps (window events stay).
    void Drive(platform::RawInput& input);
    // The tap the player would make now, without making it, for a real finger to make instead
    // (the browser tests play by touch this way); nullopt: nothing to tap at the moment.
    std::optional<platform::Vec2> Advise();
    bool Finished() const { return finished_; }
    // "result: win|loss stars=S hearts=H kills=K misses=M waves=W/N coins=C gems=G sim_seconds=T"
    const std::string& ResultLine() const { return result_; }
    bool Won() const { return won_; }
    int Stars() const { return stars_; }

private:
    enum class Phase { Idle, Pressing, Releasing };
    struct Plan {
        bool tap = false;
        platform::Vec2 at;
    };

    Plan Think();
    Plan TapObject(const char* name) const;
    Plan CloseTutorial() const;
    Plan BuildOrUpgrade();
    Plan UseSkills();
    void Finish(bool won);

    Phase phase_ = Phase::Idle;
    platform::Vec2 tapAt_;
    int cooldown_ = 30;       // frames until the next look at the screen
    bool finished_ = false;
    double decidedAt_ = -1;   // game time at which the battle was won or lost
    double startTime_ = -1;
    std::string result_;
    bool won_ = false;
    int stars_ = 0;
    // The build in progress: the spot tapped, waiting for its cards.
    int pendingKind_ = -1;
    int pendingFrames_ = 0;
    bool upgradePending_ = false;
    std::vector<platform::Vec2> roadSamples_;
    std::vector<platform::Vec2> airSamples_;

    // It looks every fifth of a second for a whole battle, so what does not change between looks
    // is worked out once: the road a tower kind covers from a place, and each tower's component.
    int CoverOf(platform::Vec2 at, PLAYER_TYPE kind);
    ThePlayer* TowerOf(platform::SceneObject* object);
    struct CoverKey {
        uint32_t x, y;
        int kind;
        bool operator==(const CoverKey&) const = default;
    };
    struct CoverKeyHash {
        size_t operator()(const CoverKey& k) const {
            return (static_cast<size_t>(k.x) * 0x9E3779B97F4A7C15ull) ^ (static_cast<size_t>(k.y) << 7) ^
                   static_cast<size_t>(k.kind);
        }
    };
    std::unordered_map<CoverKey, int, CoverKeyHash> covers_;
    struct KnownTower {
        platform::SceneObject* seen; // compared first; the handle says whether it is still that object
        platform::Ref<platform::SceneObject> object;
        platform::Ref<ThePlayer> player;
    };
    std::vector<KnownTower> knownTowers_;
    std::vector<platform::SceneObject*> found_;
    std::vector<ThePlayer*> towers_;
};
