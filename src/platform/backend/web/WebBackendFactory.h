#pragma once
// The browser backend, for the app to pick without seeing the page's interfaces.
#include <memory>

#include "platform/backend/Backend.h"

namespace platform {

std::unique_ptr<Backend> MakeWebBackend();

} // namespace platform
