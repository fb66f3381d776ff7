#pragma once
// Turns a read level file into the level's object tree, and serves level files to
// platform::Templates. Kept apart from the reader so the reader builds (and is fuzzed) on its own.
#include <optional>
#include <string>

#include "levels/LevelTemplateFile.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

class LevelTemplateLoader {
public:
    static constexpr const char* LEVEL_FOLDER = "Data/Levels/";
    static constexpr const char* SPOT_TEMPLATE = "Prefabs/PlayerPos";
    static constexpr const char* SPOT_PICTURE = "Map/BuildSpot";
    // The spot picture is 200 px (2 units) square; at this scale it and its 2 x 2 box are 1.2 units.
    static constexpr float SPOT_SCALE = 0.6f;
    // Native size of every "BG/<n>" picture in map units; at the background scale (1.7, 1.43) the
    // tappable area covers the whole map, as the picture does.
    static constexpr float BACKGROUND_WIDTH = 11.29f;
    static constexpr float BACKGROUND_HEIGHT = 7.55f;

    // The level's tree: root with ThePrefabLevel, "Background", "Path", "Home", the roads with
    // their waypoints, and the build spots.
    static platform::SceneObject* Build(const LevelTemplateFile::Data& data, platform::SceneObject* parent);
    // The free-spot picture of a world (zero-based): each world paves its spots its own way,
    // "Map/BuildSpot_<w>"; a world without its own pad uses the first world's.
    static std::string SpotPictureOfWorld(int pWorld);
    // One build spot, at a position relative to `parent`.
    static platform::SceneObject* BuildSpot(platform::SceneObject* parent, platform::Vec2 localPosition);

    // A level template for a resource path under LEVEL_FOLDER; nullopt (logged) for a missing or
    // refused file, and quietly for any other path.
    static std::optional<platform::Template> Load(const std::string& path);
    // The level template at `path`, loaded and registered on first use. A level that is missing or
    // cannot be read costs exactly one log line naming it and the reason, and gives null: the
    // caller must not open a battle on it.
    static const platform::Template* FindLevel(const std::string& path);
};
