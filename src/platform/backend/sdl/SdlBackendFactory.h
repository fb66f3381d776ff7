#pragma once
// The desktop backend, for the app to pick without seeing SDL.
#include <memory>

#include "platform/backend/Backend.h"

namespace platform {

std::unique_ptr<Backend> MakeSdlBackend();

} // namespace platform
