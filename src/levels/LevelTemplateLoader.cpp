/*
 * Turns parsed level data into scene objects and offers them as templates. A level path goes
 * through Load, which reads and parses the text and wraps the result in a build function; running
 * that function calls Build, which makes the tree and calls BuildSpot for its spots. FindLevel
 * takes the same path but also registers the loaded template, so a later lookup finds it without
 * reading the file again. It refuses unregistered levels until RegisterLevelTemplates has set the
 * shared filesServed flag.
 */
#include "levels/LevelTemplateLoader.h"

#include <memory>
#include <utility>

#include "battle/TheHomeOfLevel.h"
#include "levels/ThePlayerPos.h"
#include "levels/ThePrefabLevel.h"
#include "levels/isRoad.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteDrawer.h"
#include "platform/storage/Resources.h"

using namespace platform;

namespace {

// Level files are served once the game has registered its level templates (a bare test scene
// that registers none sees only the templates it registers itself).
bool filesServed = false;
// After this reset, RegisterLevelTemplates has to run again before FindLevel will read files.
const StaticState::Registration reset([] { filesServed = false; });

SceneObject* Child(const char* name, SceneObject* parent, Vec2 localPosition = {}) {
    SceneObject* o = Engine::Get().CreateObject(name, parent);
    o->GetTransform().SetLocalPosition(Vec3(localPosition));
    return o;
}

// Kinds are matched by exact text, and one that is not in the table is skipped without a log line.
// A kind added to LevelTemplateFile::EnemyKinds therefore needs a row here too, or a level naming
// it would load without it. Flags are only ever set, so calls for several kinds add up.
void SetKindFlag(ThePrefabLevel& level, const std::string& kind) {
    struct Flag {
        const char* kind;
        bool ThePrefabLevel::*flag;
    };
    static const Flag kFlags[] = {
        {"Soldier", &ThePrefabLevel::m_bSoldier},       {"Airplane_1", &ThePrefabLevel::m_bAirplane_1},
        {"Airplane_2", &ThePrefabLevel::m_bAirplane_2}, {"Airplane_3", &ThePrefabLevel::m_bAirplane_3},
        {"Airplane_4", &ThePrefabLevel::m_bAirplane_4}, {"Car_1", &ThePrefabLevel::m_bCar_1},
        {"Car_2", &ThePrefabLevel::m_bCar_2},           {"Car_3", &ThePrefabLevel::m_bCar_3},
        {"Car_4", &ThePrefabLevel::m_bCar_4},           {"Tank_1", &ThePrefabLevel::m_bTank_1},
        {"Tank_2", &ThePrefabLevel::m_bTank_2},         {"Tank_3", &ThePrefabLevel::m_bTank_3},
        {"Tank_4", &ThePrefabLevel::m_bTank_4},         {"Tank_5", &ThePrefabLevel::m_bTank_5},
    };
    for (const Flag& f : kFlags)
        if (kind == f.kind) level.*(f.flag) = true;
}

} // namespace

std::string LevelTemplateLoader::SpotPictureOfWorld(int pWorld) {
    if (pWorld <= 0) return SPOT_PICTURE;
    // pWorld counts from zero and picture names from one: world 1 looks for "Map/BuildSpot_2".
    const std::string own = std::string(SPOT_PICTURE) + "_" + std::to_string(pWorld + 1);
    return Resources::ResolveFile(own, Resources::kPictureExtensions) ? own : SPOT_PICTURE;
}

SceneObject* LevelTemplateLoader::BuildSpot(SceneObject* parent, Vec2 localPosition) {
    SceneObject* spot = Child("PlayerPos", parent, localPosition);
    spot->SetTag("isSoliderPos");
    spot->GetTransform().SetLocalScale({SPOT_SCALE, SPOT_SCALE, 1});
    // Starts with the first world's picture whatever the world, since neither the data nor the
    // parent is asked for one here.
    spot->AddComponent<SpriteDrawer>()->SetPicture(SPOT_PICTURE);
    spot->AddComponent<ThePlayerPos>();
    return spot;
}

// Relies on Parse having checked the data and repeats none of its limits. All parts hang below the
// root at local positions, so the root's position and rotation carry the whole level.
SceneObject* LevelTemplateLoader::Build(const LevelTemplateFile::Data& data, SceneObject* parent) {
    SceneObject* root = Engine::Get().CreateObject(data.name, parent);
    root->GetTransform().SetLocalPosition(Vec3(data.position));
    root->GetTransform().SetLocalRotation(data.rotation);

    auto* level = root->AddComponent<ThePrefabLevel>();
    level->m_iIIIINumOfRoad = data.roads;
    level->m_iIIIINumOfWave = data.waves;
    level->m_iBackgroundIndex = data.background;
    for (const std::string& kind : data.enemies) SetKindFlag(*level, kind);

    // The background takes the taps that miss everything else, so a tap on open ground closes menus.
    SceneObject* background = Child("Background", root);
    background->SetTag("isBackground");
    background->AddComponent<SpriteDrawer>();
    // The size is unscaled, and no scale is set here; at (1.7, 1.43) the box spans about 19.2 x
    // 10.8 units.
    background->AddComponent<BoxCollider>()->SetSize({BACKGROUND_WIDTH, BACKGROUND_HEIGHT});

    if (data.hasPath) {
        SceneObject* path = Child("Path", root, data.pathPosition);
        path->AddComponent<SpriteDrawer>()->SetPicture(data.pathPicture);
    }

    if (data.hasHome) {
        SceneObject* home = Child("Home", root, data.homePosition);
        home->SetTag("isHome");
        home->GetTransform().SetLocalRotation(data.homeRotation);
        home->AddComponent<SpriteDrawer>()->SetPicture(data.homePicture);
        auto* area = home->AddComponent<CircleCollider>();
        area->SetRadius(data.homeRadius);
        area->SetTrigger(true);
        home->AddComponent<TheHomeOfLevel>();
    }

    for (const LevelTemplateFile::Road& road : data.roadList) {
        SceneObject* r = Child(road.name.c_str(), root);
        r->AddComponent<isRoad>();
        // Names count from 0 in travel order, so a road of two points gets Point_0 and Point_1.
        // The road object stays at the root's origin, which keeps the file's coordinates valid for
        // its points.
        for (size_t i = 0; i < road.points.size(); ++i)
            Child(("Point_" + std::to_string(i)).c_str(), r, road.points[i]);
    }

    for (Vec2 p : data.spots) BuildSpot(root, p);
    return root;
}

std::optional<Template> LevelTemplateLoader::Load(const std::string& path) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (path.rfind(LEVEL_FOLDER, 0) != 0) return std::nullopt;
    // Looked up first so that a level that is not there is said once, here, and not again by the
    // resource loader.
    std::optional<std::string> text;
    if (Resources::ResolveFile(path, Resources::kTextExtensions)) text = Resources::LoadText(path);
    if (!text) {
        Log::Error("Level file " + path + " refused: it cannot be read");
        return std::nullopt;
    }
    std::optional<LevelTemplateFile::Data> data = LevelTemplateFile::Parse(*text, path);
    if (!data) return std::nullopt;
    // The build function outlives this call and may run more than once, so it shares ownership of
    // the data, const so that no build alters it for the next.
    auto shared = std::make_shared<const LevelTemplateFile::Data>(std::move(*data));
    Template t;
    t.path = path;
    t.name = shared->name;
    t.tag = "Untagged";
    t.build = [shared](SceneObject* parent) { return Build(*shared, parent); };
    return t;
}

const Template* LevelTemplateLoader::FindLevel(const std::string& path) {
    // Registered templates come first, so one registered by hand works even while files are not
    // served, and wins over a file of the same path.
    if (const Template* t = Templates::FindRegistered(path)) return t;
    if (!filesServed) {
        Log::Error("Level file " + path + " refused: no such level template");
        return nullptr;
    }
    // Load would turn such a path away silently; checking here keeps the promise of a log line for
    // each refusal.
    if (path.rfind(LEVEL_FOLDER, 0) != 0) {
        Log::Error("Level file " + path + " refused: levels live under " + LEVEL_FOLDER);
        return nullptr;
    }
    std::optional<Template> t = Load(path);
    if (!t) return nullptr;
    Templates::Register(std::move(*t));
    // Looked up again because t is a local, already moved from; the pointer must refer to the
    // registered template.
    return Templates::FindRegistered(path);
}

void RegisterLevelTemplates() {
    filesServed = true;
    Templates::AddFileLoader(&LevelTemplateLoader::Load);
    // Uses the same BuildSpot as the level's own spots, placed at the parent's origin.
    Templates::Register({LevelTemplateLoader::SPOT_TEMPLATE, "PlayerPos", "isSoliderPos",
                         [](SceneObject* parent) { return LevelTemplateLoader::BuildSpot(parent, {}); }});
}
