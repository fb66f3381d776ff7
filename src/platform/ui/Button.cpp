#include "platform/ui/Button.h"

#include <algorithm>

namespace platform {

ListenerId Button::AddListener(std::function<void()> listener) {
    if (!listener) return 0;
    ListenerId id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

bool Button::RemoveListener(ListenerId id) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; });
    if (it == listeners_.end()) return false;
    listeners_.erase(it);
    return true;
}

void Button::Click() {
    if (!Interactable() || !IsActiveAndEnabled()) return;
    // A listener may change the list or end the button (a scene load deletes it at once): run a
    // copy, and stop once the button is gone since the rest usually belong to the same screen.
    auto listeners = listeners_;
    Ref<Button> self(this);
    for (auto& [id, fn] : listeners) {
        fn();
        if (!self) break;
    }
}

} // namespace platform
