#pragma once
// Scene names as the scene list registers them, and two gift keys kept for later use.
// Plain character arrays: they convert to std::string and std::string_view alike and need no
// start-up code, so they are safe to read from any other static initialiser.
#include <string>

class TheConstDefine {
public:
    static constexpr char NAME_SCENE_MENU[] = "Menu";
    static constexpr char NAME_SCENE_WORLD_SELECTION[] = "WorldSelection";
    static constexpr char NAME_SCENE_LEVEL_SELECTION[] = "LevelSelection";
    static constexpr char NAME_SCENE_GAMEPLAY[] = "Gameplay";
    static constexpr char GIFT_COIN[] = "giftcoin";
    static std::string GIFT_LIFE; // "giftlife"; defined with its reset in the .cpp
};
