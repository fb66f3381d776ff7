#pragma once
// A template is a named recipe that makes a fresh object tree each time it is instantiated. Its
// name and tag can be read without building it. Templates are registered by resource path
// ("Prefabs/Em/Soldier"); file loaders can turn shipped files into templates on first use.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace platform {

class SceneObject;

struct Template {
    std::string path; // resource path it is found by
    std::string name; // name of the root object it makes
    std::string tag;  // tag of the root object it makes
    // Makes the tree under `parent` (may be null) and returns its root, placed where the recipe says.
    std::function<SceneObject*(SceneObject* parent)> build;
};

class Templates {
public:
    static void Register(Template t);
    // A registered template, or one a file loader makes from the shipped resource; null if none.
    static const Template* Find(const std::string& path);
    // Only what is registered already (or was loaded before): no file loader runs, nothing is logged.
    static const Template* FindRegistered(const std::string& path);
    using FileLoader = std::function<std::optional<Template>(const std::string& path)>;
    static void AddFileLoader(FileLoader loader);
    static void Clear();
};

// Creates a copy of the template's tree; Awake and OnEnable run once the whole tree exists.
SceneObject* Instantiate(const Template& t, SceneObject* parent = nullptr);
SceneObject* Instantiate(const Template& t, Vec3 position, float rotationDeg, SceneObject* parent = nullptr);

} // namespace platform
