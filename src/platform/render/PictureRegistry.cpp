#include "platform/render/PictureId.h"

#include <map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/Resources.h"

namespace platform {
namespace {

struct Table {
    std::vector<PictureEntry> entries{PictureEntry{}}; // id 0 is "no picture"
    // A picture's size is read from its file when something first asks for the entry: a scene
    // interns every picture it could show, and a run without a window (every test, autoplay)
    // asks for few of them, so most files need never be opened.
    std::vector<bool> sizePending{false};
    std::map<std::string, PictureId> byPath;
};

Table& T() {
    static Table t;
    return t;
}

} // namespace

PictureId PictureRegistry::Intern(const std::string& resourcePath) {
    if (resourcePath.empty()) return kNoPicture;
    Table& t = T();
    auto it = t.byPath.find(resourcePath);
    if (it != t.byPath.end()) return it->second;
    PictureEntry e;
    e.resourcePath = resourcePath;
    bool pending = false;
    auto file = Resources::ResolveFile(resourcePath);
    auto isPicture = [](const std::string& f) {
        return f.size() > 4 && (f.ends_with(".svg") || f.ends_with(".png"));
    };
    if (!file) {
        Log::Warning("resource not found: " + resourcePath);
    } else if (!isPicture(*file)) {
        e.file = *file; // fonts share the table: the backend reads their descriptor
    } else {
        e.file = *file;
        pending = true;
    }
    PictureId id = static_cast<PictureId>(t.entries.size());
    t.entries.push_back(std::move(e));
    t.sizePending.push_back(pending);
    t.byPath.emplace(resourcePath, id);
    return id;
}

const PictureEntry& PictureRegistry::Get(PictureId id) {
    Table& t = T();
    if (id >= t.entries.size()) return t.entries[0];
    PictureEntry& e = t.entries[id];
    if (t.sizePending[id]) {
        t.sizePending[id] = false;
        // A damaged picture is logged here, once, and then has no file, as a missing one.
        if (auto info = Resources::LoadPictureInfo(e.resourcePath)) {
            e.file = info->file;
            e.width = info->width;
            e.height = info->height;
            e.isSvg = info->isSvg;
        } else {
            e.file.clear();
        }
    }
    return e;
}

void PictureRegistry::Clear() {
    T().entries.assign(1, PictureEntry{});
    T().sizePending.assign(1, false);
    T().byPath.clear();
}

} // namespace platform
