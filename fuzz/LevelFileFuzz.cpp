// Any bytes as a level file: the reader must never crash, and whatever it accepts must hold
// everything the level assembly and the battle count on, so no accepted file can break a battle.
#include "levels/LevelTemplateFile.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Aborts rather than using assert, so a broken rule stops the run even in a build with NDEBUG, and
// the fuzzer reports the input that caused it.
void Require(bool condition) {
    if (!condition) std::abort();
}

// The limit is inclusive on both axes and both signs: a coordinate of exactly MAX_COORDINATE
// passes.
bool Finite(platform::Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= LevelTemplateFile::MAX_COORDINATE &&
           std::fabs(p.y) <= LevelTemplateFile::MAX_COORDINATE;
}

// Returns the first road of that name, or null; the pointer leads into `d`, so it holds only while
// `d` lives unchanged.
const LevelTemplateFile::Road* FindRoad(const LevelTemplateFile::Data& d, const std::string& name) {
    for (const auto& r : d.roadList)
        if (r.name == name) return &r;
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::Log::SetStderr(false);
        return true;
    }();
    (void)quiet;

    // The view carries the length because the fuzzer's bytes have no terminating zero.
    auto level = LevelTemplateFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!level) return 0;

    Require(!level->name.empty());
    Require(level->roads >= 1 && level->roads <= 4);
    Require(level->waves >= 1 && level->waves <= LevelTemplateFile::MAX_WAVES);
    Require(level->background >= 1);
    Require(!level->enemies.empty());
    const auto& kinds = LevelTemplateFile::EnemyKinds();
    for (const std::string& k : level->enemies) Require(std::find(kinds.begin(), kinds.end(), k) != kinds.end());
    // Checked both ways: with roads == 2, Road_1 and Road_2 must exist and Road_3 and Road_4 must
    // not.
    for (int i = 1; i <= 4; ++i) Require((FindRoad(*level, "Road_" + std::to_string(i)) != nullptr) == (i <= level->roads));
    for (const auto& road : level->roadList) {
        Require(road.points.size() >= 2 && road.points.size() <= LevelTemplateFile::MAX_POINTS_PER_ROAD);
        for (auto p : road.points) Require(Finite(p));
    }
    // rfind from position 0 can match only at the start, so this is a prefix test.
    const bool airplanes = std::any_of(level->enemies.begin(), level->enemies.end(),
                                       [](const std::string& k) { return k.rfind("Airplane_", 0) == 0; });
    Require(!airplanes || FindRoad(*level, "Road_Air"));
    Require(level->spots.size() <= static_cast<size_t>(LevelTemplateFile::MAX_SPOTS));
    for (auto p : level->spots) Require(Finite(p));
    Require(Finite(level->position) && std::isfinite(level->rotation));
    // Home fields count only when hasHome is set; a NaN radius fails the > 0 comparison too.
    Require(!level->hasHome || (Finite(level->homePosition) && level->homeRadius > 0 && !level->homePicture.empty()));
    Require(!level->hasPath || !level->pathPicture.empty());
    return 0;
}
