#pragma once
// The command line: parsed and checked before anything opens, so a typo costs one clear line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool fullscreen = false;
    int width = 1280, height = 720;
    std::string language;     // --lang
    std::string saveDir;      // --save-dir
    std::optional<uint64_t> seed;
    bool headless = false;
    int frames = 0;           // 0: until the window closes
    std::string screenshot;
    std::string scene;
    int world = 0, level = 0; // counted from 1; 0 = not given
    std::string difficulty;   // easy | normal | hard
    bool autoplay = false;
    // Batch play (--autoplay --world W --levels A-B [--seeds S1-S2]): every level and seed of the
    // ranges, one battle after another in this process. 0 = not given.
    int levelsFrom = 0, levelsTo = 0;
    uint64_t seedsFrom = 0, seedsTo = 0;
    bool seedRange = false;
    bool campaign = false;    // --campaign: through the screens, by taps
    int battles = 0;          // --battles: 0 = until every level of the world is won
    std::string recordFile;
    std::string replayFile;
    bool resume = false;      // --resume: go straight back into the battle the app lost
    int hashAtFrame = 0;      // --hash-at N: print each battle's state hash at its frame N
    bool sound = true;
    bool cheats = false;      // --cheats: the developers' gem and language buttons
    bool help = false;
    bool version = false;
    std::string arguments;    // the options as given, for the first line of the log
};

struct ParseResult {
    std::optional<CommandLine> options; // empty on error
    std::string error;                  // one line
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();
