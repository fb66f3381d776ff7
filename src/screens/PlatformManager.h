#pragma once
// The edition manager: which edition this build is, that edition's record (links, identifiers),
// and the string-table keys of the world names. One lives for the whole run: every menu scene
// carries one so that whichever scene opens first has it, and the copies that come after it
// remove themselves instead of standing beside it.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "screens/ID_GAME.h"
#include "screens/PLATFORM_MANAGER.h"

class PlatformManager : public platform::Component {
public:
    static inline PlatformManager* Instance = nullptr;
    // The chosen edition's record; kept when no record matches.
    static ID_GAME MAIN_PLATFORM;

    // ---- given by the scene ----
    PLATFORM_MANAGER m_ePlatform = ANDROID_Vostrel;
    std::vector<std::string> CONFIG_NAME_OF_MAP; // world-name keys by world index
    std::vector<ID_GAME> LIST_ID_GAME_CONFIG;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The world's name key, or "" (logged) for a world the edition does not name.
    static std::string NameKeyOfWorld(int pWorld);
};
