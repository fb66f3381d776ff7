#pragma once
// The desktop backend lives in a module of its own (siegeline-sdl.so), loaded only when a window
// is opened, so a run without one never loads the window system, sound and image libraries.
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"

namespace platform {

// The folders searched for the module, in order: beside the game binary (a build folder), then
// where an install puts it relative to the binary (PREFIX/bin -> PREFIX/lib/siegeline).
std::vector<std::string> BackendModuleFolders(const std::string& binaryFolder);

// Loads the module and makes its backend; empty (with a log line that says why and where it
// looked) when it is missing or does not belong to this build. The module stays loaded.
std::unique_ptr<Backend> LoadSdlBackend();

} // namespace platform
