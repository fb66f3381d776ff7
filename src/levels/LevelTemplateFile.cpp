/*
 * Turns a level's XML text into a Data value, or refuses the whole file with one logged reason.
 * Parse checks the root, then hands its children in document order to ReadChild, which fills Data
 * and rejects unknown elements, and ends with CheckWhole for the rules that span several elements.
 * The checks share the Reader's fault text: a failing one records its reason there and returns
 * false, which stops the && chains and the loop. A partly filled Data therefore never reaches the
 * caller.
 */
#include "levels/LevelTemplateFile.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/storage/XmlDocument.h"
#include "platform/storage/XmlNode.h"

using platform::Vec2;
using platform::XmlNode;

namespace {

// The reason a file is refused; the first fault found wins.
struct Reader {
    // Empty means nothing has failed so far; callers of Element rely on that to tell a skipped
    // comment from an error.
    std::string fault;

    // Returns false in every case, so a check can record its reason and leave in a single return
    // statement.
    bool Fail(std::string why) {
        if (fault.empty()) fault = std::move(why);
        return false;
    }

    static std::string Describe(const XmlNode& node) { return "<" + node.Name() + ">"; }

    // Both bounds are inclusive, and out is written only after every test has passed. With bounds
    // 1 and 4, roads="5" is refused as "<Level> roads=5 is outside 1..4" and out keeps its old
    // value.
    bool Int(const XmlNode& node, const char* attribute, int low, int high, int& out) {
        if (!node.HasAttribute(attribute)) return Fail(Describe(node) + " has no " + attribute);
        std::optional<int> v = node.AttributeInt(attribute);
        if (!v) return Fail(Describe(node) + " " + attribute + "=\"" + node.Attribute(attribute) + "\" is not a whole number");
        if (*v < low || *v > high)
            return Fail(Describe(node) + " " + attribute + "=" + std::to_string(*v) + " is outside " +
                        std::to_string(low) + ".." + std::to_string(high));
        out = *v;
        return true;
    }

    // A real number; an absent optional attribute keeps `out`.
    bool Real(const XmlNode& node, const char* attribute, float limit, bool required, float& out) {
        if (!node.HasAttribute(attribute)) return required ? Fail(Describe(node) + " has no " + attribute) : true;
        std::optional<float> v = node.AttributeFloat(attribute);
        if (!v) return Fail(Describe(node) + " " + attribute + "=\"" + node.Attribute(attribute) + "\" is not a number");
        // The limit applies to the magnitude and is itself allowed: with 360, a rotation of -360
        // passes and 361 is refused.
        if (std::fabs(*v) > limit) return Fail(Describe(node) + " " + attribute + " is beyond " + std::to_string(limit));
        out = *v;
        return true;
    }

    // When the point is optional, each coordinate is optional by itself: giving only x leaves y at
    // the value it already had.
    bool Point(const XmlNode& node, bool required, Vec2& out) {
        const float limit = LevelTemplateFile::MAX_COORDINATE;
        return Real(node, "x", limit, required, out.x) && Real(node, "y", limit, required, out.y);
    }

    bool Picture(const XmlNode& node, std::string& out) {
        out = node.Attribute("picture");
        if (out.empty()) return Fail(Describe(node) + " has no picture");
        return true;
    }

    // Only elements (and comments) belong in this format; stray text is a sign of a broken edit.
    bool Element(const XmlNode& node, const XmlNode& parent) {
        // False without a fault: a comment is to be skipped, not refused. Callers must look at
        // fault after a false result before deciding whether to go on or stop.
        if (node.IsComment()) return false;
        if (!node.IsElement()) return Fail("stray text inside " + Describe(parent));
        return true;
    }

    // The road is built in a local and moved into data only after its last check, so roadList
    // holds complete roads with at least two points and distinct names.
    bool ReadRoad(const XmlNode& node, LevelTemplateFile::Data& data) {
        LevelTemplateFile::Road road;
        road.name = node.Attribute("name");
        static const char* const kNames[] = {"Road_1", "Road_2", "Road_3", "Road_4", "Road_Air"};
        if (std::find(std::begin(kNames), std::end(kNames), road.name) == std::end(kNames))
            return Fail("unknown road name \"" + road.name + "\"");
        // FindRoad returns the first match, so a second road of the same name would never be
        // found.
        for (const auto& other : data.roadList)
            if (other.name == road.name) return Fail("road " + road.name + " is listed twice");
        for (const XmlNode& child : node.Children()) {
            if (!Element(child, node)) {
                if (!fault.empty()) return false;
                continue;
            }
            if (child.Name() != "Point") return Fail("unknown element " + Describe(child) + " in road " + road.name);
            // Tested before the point is added: a road may hold exactly MAX_POINTS_PER_ROAD
            // points, and the next one is refused.
            if (static_cast<int>(road.points.size()) >= LevelTemplateFile::MAX_POINTS_PER_ROAD)
                return Fail("road " + road.name + " has more than " +
                            std::to_string(LevelTemplateFile::MAX_POINTS_PER_ROAD) + " waypoints");
            Vec2 p;
            if (!Point(child, true, p)) return false;
            road.points.push_back(p);
        }
        if (road.points.size() < 2)
            return Fail("road " + road.name + " has " + std::to_string(road.points.size()) +
                        " waypoint(s), it needs at least 2");
        data.roadList.push_back(std::move(road));
        return true;
    }

    // Handles one direct child of the root. The elements may come in any order, so nothing here
    // compares one kind with another; that waits for CheckWhole. The flag sawLevel belongs to
    // Parse and has to survive from one call to the next to catch a second <Level>.
    bool ReadChild(const XmlNode& node, LevelTemplateFile::Data& data, bool& sawLevel) {
        const std::string name = node.Name();
        if (name == "Level") {
            if (sawLevel) return Fail("<Level> is listed twice");
            sawLevel = true;
            return Int(node, "roads", 1, 4, data.roads) && Int(node, "waves", 1, LevelTemplateFile::MAX_WAVES, data.waves) &&
                   Int(node, "background", 1, LevelTemplateFile::MAX_BACKGROUND, data.background);
        }
        if (name == "Enemy") {
            const std::string kind = node.Attribute("kind");
            const auto& kinds = LevelTemplateFile::EnemyKinds();
            if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
                return Fail("unknown enemy kind \"" + kind + "\"");
            if (std::find(data.enemies.begin(), data.enemies.end(), kind) != data.enemies.end())
                return Fail("enemy kind " + kind + " is listed twice");
            data.enemies.push_back(kind);
            return true;
        }
        if (name == "Path") {
            if (data.hasPath) return Fail("<Path> is listed twice");
            // Set before the attributes are read; if they turn out bad, the whole Data is thrown
            // away anyway.
            data.hasPath = true;
            return Picture(node, data.pathPicture) && Point(node, false, data.pathPosition);
        }
        if (name == "Home") {
            if (data.hasHome) return Fail("<Home> is listed twice");
            data.hasHome = true;
            // Real bounds only the magnitude, so a radius of -2 gets through it; the last test is
            // what refuses zero and negative values. Fail returns false, which makes the || record
            // the reason and fail the chain together. A radius left out keeps its preset value and
            // is tested as well.
            return Picture(node, data.homePicture) && Point(node, true, data.homePosition) &&
                   Real(node, "rotation", 360, false, data.homeRotation) &&
                   Real(node, "radius", 10, false, data.homeRadius) &&
                   (data.homeRadius > 0 || Fail("<Home> radius must be above 0"));
        }
        if (name == "Road") return ReadRoad(node, data);
        if (name == "Spot") {
            if (static_cast<int>(data.spots.size()) >= LevelTemplateFile::MAX_SPOTS)
                return Fail("more than " + std::to_string(LevelTemplateFile::MAX_SPOTS) + " build spots");
            Vec2 p;
            if (!Point(node, true, p)) return false;
            data.spots.push_back(p);
            return true;
        }
        return Fail("unknown element " + Describe(node));
    }

    const LevelTemplateFile::Road* FindRoad(const LevelTemplateFile::Data& data, const std::string& name) {
        for (const auto& r : data.roadList)
            if (r.name == name) return &r;
        return nullptr;
    }

    // What the level promises must be there: a road per ground road, an air road for airplanes.
    bool CheckWhole(const LevelTemplateFile::Data& data, bool sawLevel) {
        if (!sawLevel) return Fail("no <Level> element");
        if (data.enemies.empty()) return Fail("no enemy kind, the waves would be empty");
        // With roads="2", Road_1 and Road_2 must be there and Road_3 and Road_4 must not, so the
        // count and the listed roads cannot disagree.
        for (int i = 1; i <= 4; ++i) {
            const std::string name = "Road_" + std::to_string(i);
            const bool present = FindRoad(data, name) != nullptr;
            if (i <= data.roads && !present)
                return Fail("the level has " + std::to_string(data.roads) + " road(s) but no " + name);
            if (i > data.roads && present)
                return Fail(name + " is beyond the level's " + std::to_string(data.roads) + " road(s)");
        }
        // Searching backwards from position 0 makes this a prefix test: "Airplane_3" matches,
        // "Tank_1" does not.
        const bool airplanes = std::any_of(data.enemies.begin(), data.enemies.end(),
                                           [](const std::string& k) { return k.rfind("Airplane_", 0) == 0; });
        // The rule runs one way: a level may list Road_Air without having any airplane.
        if (airplanes && !FindRoad(data, "Road_Air")) return Fail("airplanes but no Road_Air");
        return true;
    }
};

} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. A kind left out of it is refused by ReadChild, and a new flying kind needs the
// "Airplane_" prefix for CheckWhole to demand an air road.
const std::vector<std::string>& LevelTemplateFile::EnemyKinds() {
    static const std::vector<std::string> kinds{"Soldier",    "Airplane_1", "Airplane_2", "Airplane_3", "Airplane_4",
                                                "Car_1",      "Car_2",      "Car_3",      "Car_4",      "Tank_1",
                                                "Tank_2",     "Tank_3",     "Tank_4",     "Tank_5"};
    return kinds;
}

// The parameter where serves only to name the file in the log message; it has no influence on the
// parsing.
std::optional<LevelTemplateFile::Data> LevelTemplateFile::Parse(std::string_view text, const std::string& where) {
    Reader reader;
    Data data;
    platform::XmlDocument document;
    XmlNode root;
    bool sawLevel = false;
    bool ok = true;

    if (!document.Parse(text)) {
        ok = reader.Fail("not a readable XML file");
    } else if (root = document.Root(); !root || root.Name() != "LevelTemplate") {
        ok = reader.Fail("the root element is not <LevelTemplate>");
    } else {
        data.name = root.Attribute("name");
        if (data.name.empty()) ok = reader.Fail("<LevelTemplate> has no name");
        // Testing ok first keeps the failure of a missing name from being overwritten by a good
        // position. Position and rotation may be absent and then keep their presets.
        ok = ok && reader.Point(root, false, data.position) && reader.Real(root, "rotation", 360, false, data.rotation);
        for (const XmlNode& child : root.Children()) {
            if (!ok) break;
            if (!reader.Element(child, root)) {
                // A comment leaves fault empty, so ok stays true and the walk goes on; stray text
                // sets it, and the next turn of the loop breaks.
                ok = reader.fault.empty();
                continue;
            }
            ok = reader.ReadChild(child, data, sawLevel);
        }
        // Runs after the loop because only then is it known which roads and enemies the file
        // holds, and only when nothing has failed before.
        ok = ok && reader.CheckWhole(data, sawLevel);
    }

    if (!ok) {
        platform::Log::Error("Level file " + where + " refused: " + reader.fault);
        return std::nullopt;
    }
    return data;
}
