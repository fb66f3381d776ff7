#include "platform/backend/module/BackendModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

#ifndef SIEGELINE_MODULE_FROM_BIN
#define SIEGELINE_MODULE_FROM_BIN "../lib/siegeline"
#endif

namespace platform {

namespace {

constexpr const char* kModuleFile = "siegeline-sdl.so";
constexpr const char* kEntry = "SiegelineMakeSdlBackend";
using Entry = Backend* (*)(const char* version);

std::string BinaryFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

} // namespace

std::vector<std::string> BackendModuleFolders(const std::string& binaryFolder) {
    if (binaryFolder.empty()) return {};
    const std::filesystem::path bin(binaryFolder);
    return {bin.string(), (bin / SIEGELINE_MODULE_FROM_BIN).lexically_normal().string()};
}

std::unique_ptr<Backend> LoadSdlBackend() {
    const std::vector<std::string> folders = BackendModuleFolders(BinaryFolder());
    std::string looked, problems;
    for (const std::string& folder : folders) {
        const std::string path = (std::filesystem::path(folder) / kModuleFile).string();
        looked += (looked.empty() ? "" : ", ") + path;
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        // Local: the module's own symbols are nobody else's business; it takes the engine's from
        // the game binary, which exports them. Lazy for the libraries behind it; the module binds
        // its own symbols as it loads (it is linked so), so a missing one is an error here.
        void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            problems += std::string("; ") + path + " does not load: " + (why ? why : "?");
            continue;
        }
        auto entry = reinterpret_cast<Entry>(dlsym(module, kEntry));
        Backend* backend = entry ? entry(SIEGELINE_VERSION) : nullptr;
        if (!backend) {
            problems += "; " + path + (entry ? " belongs to another version of the game" : " is not the game's backend");
            dlclose(module);
            continue;
        }
        // Never unloaded: the backend's code, and what SDL leaves to run at exit, live in it.
        return std::unique_ptr<Backend>(backend);
    }
    Log::Error(std::string("the desktop backend (") + kModuleFile + ") could not be loaded (looked for " +
               (looked.empty() ? std::string("it, but the game's own folder is unknown") : looked) + ")" + problems +
               "; reinstall the game, or run it with --headless");
    return nullptr;
}

} // namespace platform
