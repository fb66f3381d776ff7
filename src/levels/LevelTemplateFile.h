#pragma once
// Our level template files, "Data/Levels/World_<w>/Level_<l>": a small XML file per level that
// says what the level's object tree carries. The reader is strict, because a level that loads
// with a hole in it (a road of one point, a typo in an enemy kind) fails much later, in the
// middle of a battle. Any fault refuses the whole file with one log line naming the file and
// the reason.
//
//   <LevelTemplate name="Level_1" x="0" y="0" rotation="0">
//     <Level roads="1" waves="4" background="1"/>
//     <Enemy kind="Soldier"/>                       one per kind, in any order
//     <Path picture="Path/World_1/Level_1"/>        optional; x, y optional
//     <Home picture="Map/Home" x="-5.9" y="0.4" radius="0.9"/>   optional; rotation optional
//     <Road name="Road_1">                          Road_1..Road_<roads>, and Road_Air for airplanes
//       <Point x="10.4" y="2.5"/>                   at least 2, in travel order
//     </Road>
//     <Spot x="3.5" y="1.2"/>                       build spots
//   </LevelTemplate>
//
// Positions are map units relative to the root; the root's own x, y and rotation are where the
// level's tree is placed. Comments may appear anywhere.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

class LevelTemplateFile {
public:
    struct Road {
        std::string name; // "Road_1" .. "Road_4", "Road_Air"
        std::vector<platform::Vec2> points;
    };

    struct Data {
        std::string name;
        platform::Vec2 position{};
        float rotation = 0;
        int roads = 1;
        int waves = 4;
        int background = 1;
        std::vector<std::string> enemies; // kind names as in the file, each once
        bool hasPath = false;
        std::string pathPicture;
        platform::Vec2 pathPosition{};
        bool hasHome = false;
        std::string homePicture;
        platform::Vec2 homePosition{};
        float homeRotation = 0;
        float homeRadius = 1;
        std::vector<Road> roadList; // in file order
        std::vector<platform::Vec2> spots;
    };

    // Limits that keep a damaged file from building an absurd tree.
    static constexpr int MAX_WAVES = 100;
    static constexpr int MAX_BACKGROUND = 99;
    static constexpr int MAX_POINTS_PER_ROAD = 128;
    static constexpr int MAX_SPOTS = 64;
    static constexpr float MAX_COORDINATE = 100.0f;

    // The enemy kinds a file may name, in the order the level lists its templates.
    static const std::vector<std::string>& EnemyKinds();

    // Reads a file's text; `where` names it in the log line of a refusal.
    static std::optional<Data> Parse(std::string_view text, const std::string& where);
};

// Lets platform::Templates::Find turn "Data/Levels/World_<w>/Level_<l>" into a level template,
// and registers the build-spot template "Prefabs/PlayerPos" that the level's spots are made of.
void RegisterLevelTemplates();
