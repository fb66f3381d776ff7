#include "platform/core/Handle.h"

namespace platform {
namespace {
std::vector<uint32_t> freeSlots;
}

uint32_t HandleTable::Acquire(uint32_t& generation) {
    auto& g = generations_;
    if (g.empty()) g.push_back(0); // slot 0 stays unused: a default Ref names no object
    uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(g.size());
        g.push_back(0);
    }
    // Generations only grow, so an old Ref to a reused slot never matches again.
    g[slot] = g[slot] + 1;
    if (g[slot] == 0) g[slot] = 1;
    generation = g[slot];
    return slot;
}

void HandleTable::Release(uint32_t slot) {
    auto& g = generations_;
    if (slot == 0 || slot >= g.size()) return;
    g[slot] = g[slot] + 1;
    if (g[slot] == 0) g[slot] = 1;
    freeSlots.push_back(slot);
}

Object::Object() { slot_ = HandleTable::Acquire(generation_); }
Object::~Object() { HandleTable::Release(slot_); }

} // namespace platform
