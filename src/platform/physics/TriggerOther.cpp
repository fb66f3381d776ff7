#include "platform/physics/TriggerOther.h"

#include <string>
#include <vector>

namespace platform {

uint32_t TriggerOther::TagKeyOf(std::string_view tag) {
    // A game has a dozen tags or so, and keys are made as colliders are made, not per contact:
    // a search of a short list is all it needs.
    static std::vector<std::string> known;
    for (size_t i = 0; i < known.size(); ++i)
        if (known[i] == tag) return static_cast<uint32_t>(i);
    known.emplace_back(tag);
    return static_cast<uint32_t>(known.size() - 1);
}

} // namespace platform
