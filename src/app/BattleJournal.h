#pragma once
// The journal of one battle, so a battle the phone killed can be played back to where it was.
// It holds what the battle started from (world, level, difficulty, the random generator, the time
// scale, every value of the store) and then every frame: its length and, when there was any, the
// pointer and back key. A person can read it:
//
//   siegeline-journal 1
//   battle world=1 level=3 difficulty=1 timescale=1 seed=7 random=9e3779b97f4a7c15,bf58476d1ce4e5b9
//   siegeline-store 1          <- the store's own text, checksum line included
//   GemUser=10
//   crc32 1a2b3c4d
//   begin 5e6f7a8b             <- CRC-32 of every line above
//   d 0x1.1111111111111p-6     <- the length of the frames that follow (exact, as hex)
//   f 30                       <- 30 frames without input
//   i 1 960 540                <- one frame with input: flags, pointer x, y
//   p                          <- the game paused the battle itself here
//
// A last line without its line break was cut by a kill and is dropped; any other damage refuses
// the whole journal, which is then kept aside for a person to look at.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/core/Random.h"

struct JournalStart {
    int world = 1;      // counted from 1
    int level = 1;      // counted from 1
    int difficulty = 0; // 0 easy, 1 normal, 2 hard
    float timeScale = 1;
    platform::Random::State random{1, 0, 1};
    std::map<std::string, int> store;
};

struct JournalEntry {
    enum class Kind : uint8_t { Frame, Pause };
    Kind kind = Kind::Frame;
    double seconds = 0;  // frame length
    uint8_t flags = 0;   // JournalFlag bits
    float x = 0, y = 0;
};

// What a frame's input can hold; held is not stored, it follows from down and up.
enum JournalFlag : uint8_t {
    kDown = 1,
    kUp = 2,
    kBack = 4,
    kFocusLost = 8,
    kFocusGained = 16,
};

struct BattleJournal {
    JournalStart start;
    std::vector<JournalEntry> entries;
    size_t validBytes = 0; // the well-formed beginning; a journal that goes on is cut back to it

    int FrameCount() const;

    static std::string HeaderText(const JournalStart& start);
    // Nullopt and a short reason for a journal that is damaged or not one of ours.
    static std::optional<BattleJournal> Parse(std::string_view text, std::string& problem);

    static uint8_t FlagsOf(const platform::RawInput& in);
    // The input of a journaled frame; `held` carries the pointer's state from frame to frame.
    static void ApplyFlags(const JournalEntry& e, bool& held, platform::RawInput& in);
};
