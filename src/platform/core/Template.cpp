/*
 * Maps resource paths to templates and builds object trees from them. A lookup tries the stored
 * templates, then the remembered misses, then the loaders in the order they were added, and it
 * stores the first hit so later lookups skip the loaders. Instantiate runs a recipe between the
 * engine's BeginBuild and EndBuild.
 */
#include "platform/core/Template.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace platform {
namespace {

struct Registry {
    // std::map: node addresses stay put, so the pointers Find hands out remain valid.
    std::map<std::string, Template> templates;
    std::map<std::string, bool> missing;
    std::vector<Templates::FileLoader> loaders;
};

Registry& Reg() {
    static Registry r;
    return r;
}

} // namespace

void Templates::Register(Template t) {
    std::string path = t.path;
    Reg().missing.erase(path);
    // Registering a path again assigns into the same node, so pointers already handed out see the
    // new template.
    Reg().templates[path] = std::move(t);
}

const Template* Templates::Find(const std::string& path) {
    Registry& r = Reg();
    auto it = r.templates.find(path);
    if (it != r.templates.end()) return &it->second;
    if (r.missing.count(path)) return nullptr;
    for (const auto& loader : r.loaders) {
        if (std::optional<Template> t = loader(path)) {
            // Replaces whatever path the loader set, so the stored path equals the map key.
            t->path = path;
            auto [pos, _] = r.templates.emplace(path, std::move(*t));
            return &pos->second;
        }
    }
    Log::Warning("template not found: " + path);
    r.missing[path] = true;
    return nullptr;
}

const Template* Templates::FindRegistered(const std::string& path) {
    Registry& r = Reg();
    auto it = r.templates.find(path);
    return it != r.templates.end() ? &it->second : nullptr;
}

void Templates::AddFileLoader(FileLoader loader) {
    Reg().loaders.push_back(std::move(loader));
    // The new loader may supply paths that failed before.
    Reg().missing.clear();
}

void Templates::Clear() {
    Reg().templates.clear();
    Reg().missing.clear();
    Reg().loaders.clear();
}

SceneObject* Instantiate(const Template& t, SceneObject* parent) {
    if (!t.build) return nullptr;
    Engine& e = Engine::Get();
    e.BeginBuild();
    SceneObject* root = t.build(parent);
    e.EndBuild();
    return root;
}

SceneObject* Instantiate(const Template& t, Vec3 position, float rotationDeg, SceneObject* parent) {
    if (!t.build) return nullptr;
    Engine& e = Engine::Get();
    e.BeginBuild();
    SceneObject* root = t.build(parent);
    if (root) {
        // World values, set before EndBuild closes the build; they replace the recipe's own
        // placement.
        root->GetTransform().SetPosition(position);
        root->GetTransform().SetRotation(rotationDeg);
    }
    e.EndBuild();
    return root;
}

} // namespace platform
