/*
 * Turns a resource path into a clip with a file and a length, and keeps the outcome in one map
 * shared by all callers. The map owns the clips, so ClearCache invalidates the pointers that Load
 * gave out before.
 */
#include "platform/audio/AudioClip.h"

#include <map>
#include <memory>

#include "platform/audio/ClipInfo.h"
#include "platform/core/Log.h"
#include "platform/storage/Resources.h"

namespace platform {
namespace {
std::map<std::string, std::unique_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::unique_ptr<AudioClip>> cache;
    return cache;
}
} // namespace

const AudioClip* AudioClip::Load(const std::string& resourcePath) {
    auto& cache = Cache();
    auto it = cache.find(resourcePath);
    if (it != cache.end()) return it->second.get();
    std::unique_ptr<AudioClip> clip;
    static constexpr std::string_view kExt[] = {".wav", ".ogg"};
    if (auto file = Resources::ResolveFile(resourcePath, kExt)) {
        if (auto info = ReadClipInfo(*file)) {
            clip = std::make_unique<AudioClip>(resourcePath, *file, info->seconds);
        }
    } else {
        Log::Warning("sound not found: " + resourcePath);
    }
    const AudioClip* result = clip.get();
    // A null result is stored as well, so a missing or damaged sound is not searched for again
    // until the cache is cleared.
    cache.emplace(resourcePath, std::move(clip));
    return result;
}

void AudioClip::ClearCache() { Cache().clear(); }

} // namespace platform
