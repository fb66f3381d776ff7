// Any bytes as a --replay record: reading must never crash, and replaying every frame it names
// (and the ones between) must hand out sane input.
#include "app/InputLog.h"
#include "platform/core/Log.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::Log::SetStderr(false);
        return true;
    }();
    (void)quiet;
    InputLog log;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!log.ParseReplay(text, "fuzz")) {
        if (log.Replaying()) std::abort();
        return 0;
    }
    for (uint64_t frame = 0; frame < 64; ++frame) {
        platform::RawInput in;
        log.Replay(frame, in);
        if (in.pointerUp && in.pointerHeld && !in.pointerDown) std::abort();
    }
    return 0;
}
