// Any bytes as a saved store file: Load must never crash, and whatever it accepts must come back
// unchanged after a save and a second load. Random bytes almost never carry a right checksum, so
// an input starting with '!' is taken as a body and given a correct header and checksum: that
// is how the line parser behind the checksum gets fuzzed too.
#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Crc32.h"
#include "platform/storage/KeyValueStore.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
}

const std::string& StorePath() {
    static const std::string path = [] {
        Folder() = std::filesystem::temp_directory_path() / ("siegeline-store-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Folder());
        std::atexit(RemoveFolder);
        platform::Log::SetStderr(false);
        return (Folder() / "values.store").string();
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = StorePath();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty() && bytes[0] == '!') {
        std::string body = bytes.substr(1);
        char checksum[32];
        std::snprintf(checksum, sizeof checksum, "crc32 %08x\n", static_cast<unsigned>(platform::Crc32(body)));
        bytes = "siegeline-store 1\n" + body + checksum;
    }
    if (!platform::WriteFileAtomic(path, bytes)) std::abort();

    platform::KeyValueStore store(path);
    if (!store.Load()) {
        if (!store.Entries().empty()) std::abort();
        return 0;
    }
    if (!store.Save()) std::abort();
    platform::KeyValueStore reloaded(path);
    if (!reloaded.Load() || reloaded.Entries() != store.Entries()) std::abort();
    return 0;
}
