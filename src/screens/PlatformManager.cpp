/*
 * Awake makes the first manager the Instance and copies the record matching its edition into
 * MAIN_PLATFORM; a later copy asks for its own destruction there. Start and OnDestroy then act
 * only for the chosen one, so a copy going away cannot clear the pointer to the living manager.
 * NameKeyOfWorld is static and reads through Instance, so it gives a key only after Awake has run.
 */
#include "screens/PlatformManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StaticState.h"

ID_GAME PlatformManager::MAIN_PLATFORM;

namespace {
const platform::StaticState::Registration reset([] {
    PlatformManager::Instance = nullptr;
    PlatformManager::MAIN_PLATFORM = ID_GAME{};
});
} // namespace

void PlatformManager::Awake() {
    // Instance is cleared when its manager goes, so a set value is a living manager.
    if (Instance && Instance != this) {
        platform::Engine::Get().Destroy(&GameObject());
        return;
    }
    Instance = this;
    for (const ID_GAME& record : LIST_ID_GAME_CONFIG)
        if (record.ePlatform == m_ePlatform) {
            MAIN_PLATFORM = record;
            break;
        }
}

void PlatformManager::Start() {
    if (Instance != this) return;
    platform::Engine::Get().KeepAcrossScenes(&GameObject());
}

void PlatformManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string PlatformManager::NameKeyOfWorld(int pWorld) {
    const PlatformManager* manager = Instance;
    if (!manager) {
        platform::Log::Error("PlatformManager: no edition manager, world names are unknown");
        return "";
    }
    // The index counts from 0 but the log from 1: with three keys, pWorld 3 is refused and logged
    // as world 4.
    if (pWorld < 0 || pWorld >= static_cast<int>(manager->CONFIG_NAME_OF_MAP.size())) {
        platform::Log::Error("PlatformManager: the edition names no world " + std::to_string(pWorld + 1));
        return "";
    }
    return manager->CONFIG_NAME_OF_MAP[static_cast<size_t>(pWorld)];
}
