#pragma once
// A tappable area. Listeners run in the Input step, when the pointer comes up over the button it
// went down on; they may hide or destroy the button, or load a scene.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/ui/Selectable.h"

namespace platform {

using ListenerId = uint32_t;

class Button final : public Selectable {
public:
    ListenerId AddListener(std::function<void()> listener);
    bool RemoveListener(ListenerId id);
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    // Runs the listeners as a tap would (when active and interactable): back keys, tests.
    void Click();

protected:
    void Tapped() override { Click(); }

private:
    std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
    ListenerId nextId_ = 1;
};

} // namespace platform
