// The door into the desktop backend when it is built as a module the game loads at run time
// (see platform/backend/module/BackendModule.h). The game passes its version: a module left
// behind by another build would share the engine's functions with the wrong layout, so it
// declines instead.
#include <cstring>

#include "platform/backend/sdl/SdlBackend.h"

extern "C" __attribute__((visibility("default"))) platform::Backend* SiegelineMakeSdlBackend(const char* version) {
    if (!version || std::strcmp(version, SIEGELINE_VERSION) != 0) return nullptr;
    return new platform::SdlBackend;
}
