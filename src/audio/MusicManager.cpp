#include "audio/MusicManager.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StaticState.h"

namespace {
const platform::StaticState::Registration reset([] { MusicManager::Instance = nullptr; });
} // namespace

void MusicManager::Awake() {
    // Instance is cleared when its component goes, so a non-null value is a living guard.
    if (Instance && Instance != this) {
        platform::Engine::Get().Destroy(&GameObject());
        return;
    }
    Instance = this;
    platform::Engine::Get().KeepAcrossScenes(&GameObject());
}

void MusicManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
