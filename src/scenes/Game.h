#pragma once
// The game's entry: what the command line chose, and the registration of every scene and template.
#include <string>

struct GameLaunch {
    std::string scene;      // empty: the normal start
    int world = 0;          // counted from 1; 0 = not chosen
    int level = 0;
    std::string difficulty; // "", "easy", "normal", "hard"
    std::string language;   // "" = the device's
    bool autoplay = false;
    bool campaign = false;  // --campaign: the built-in player goes through the screens
    bool cheats = false;    // --cheats; debug builds have them anyway
};

// Registers the scenes and templates and returns the name of the scene to open first.
std::string RegisterGame(const GameLaunch& launch);
// True once the game asks to end the run (autoplay finished, quit confirmed).
bool GameWantsExit(int& exitCode);
