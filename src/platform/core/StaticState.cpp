/*
 * Collects reset callbacks in a function-local static, so registrations made during static
 * initialisation in any file find the list built.
 */
#include "platform/core/StaticState.h"

#include <vector>

namespace platform {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
} // namespace

void StaticState::Add(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void StaticState::ResetAll() {
    for (auto& r : Resets()) r();
}

} // namespace platform
