#pragma once
// Batch play: every level of a range times every seed of a range, on one world and difficulty,
// one battle after another in this process, so a whole balance matrix costs no start-up per
// battle and memory can be watched over thousands of battles. Each battle starts as a fresh run
// would: a clean engine and static state, the store as it was when the batch began, the seed.
// So a battle's result line is the one a single `--autoplay --seed S` run from the same save
// folder prints, with the combination added at the end.
#include <cstdint>
#include <map>
#include <string>

#include "app/CommandLine.h"

namespace platform {
class KeyValueStore;
}
struct GameLaunch;

class BatchPlay {
public:
    // While the batch runs, the store's and the progress files' saves flush their folder only
    // before a result line goes out (and at the end): each save would otherwise wait twice for
    // the disk, and nothing is reported kept before its line. Each save still reaches the disk
    // whole before it replaces the file, so a power cut leaves the old file or the new one.
    BatchPlay(const CommandLine& pOptions, platform::KeyValueStore& pPrefs);
    ~BatchPlay();
    BatchPlay(const BatchPlay&) = delete;
    BatchPlay& operator=(const BatchPlay&) = delete;

    // Sets up the next battle that can be played (engine, statics, store, seed, then the game's
    // scenes) and returns the scene to open; empty once every combination has had its turn. A
    // combination whose level cannot be opened prints its line and is passed over.
    std::string StartNext(GameLaunch& pLaunch);
    // The finished battle's result line with its combination; counts it for the summary. What
    // the battle saved is durable by then.
    std::string Record(const std::string& pResultLine);
    // "batch: battles=N wins=W stars=S refused=R sim_seconds=T max_rss_kb=M"
    std::string Summary() const;
    bool AnyPlayed() const { return battles_ > 0; }

private:
    std::string Combination() const;

    CommandLine options_;
    platform::KeyValueStore& prefs_;
    std::map<std::string, int> storeAtStart_;
    int level_ = 0;
    uint64_t seed_ = 0;
    bool started_ = false;
    int battles_ = 0, wins_ = 0, stars_ = 0, refused_ = 0;
    double simSeconds_ = 0;
};
