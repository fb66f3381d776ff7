#include "platform/render/PictureId.h"

#include <map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/Resources.h"

namespace platform {
namespace {

struct Table {
    std::vector<PictureEntry> entries{PictureEntry{}}; // id 0 is "no picture"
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
    auto file = Resources::ResolveFile(resourcePath);
    auto isPicture = [](const std::string& f) {
        return f.size() > 4 && (f.ends_with(".svg") || f.ends_with(".png"));
    };
    if (!file) {
        Log::Warning("resource not found: " + resourcePath);
    } else if (!isPicture(*file)) {
        e.file = *file; // fonts share the table: the backend reads their descriptor
    } else if (auto info = Resources::LoadPictureInfo(resourcePath)) {
        e.file = info->file;
        e.width = info->width;
        e.height = info->height;
        e.isSvg = info->isSvg;
    }
    PictureId id = static_cast<PictureId>(t.entries.size());
    t.entries.push_back(std::move(e));
    t.byPath.emplace(resourcePath, id);
    return id;
}

const PictureEntry& PictureRegistry::Get(PictureId id) {
    Table& t = T();
    return id < t.entries.size() ? t.entries[id] : t.entries[0];
}

void PictureRegistry::Clear() {
    T().entries.assign(1, PictureEntry{});
    T().byPath.clear();
}

} // namespace platform
