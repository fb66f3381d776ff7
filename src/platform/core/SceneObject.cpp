/*
 * Keeps an object's own tag, active flag and component list, and tells the engine when a change
 * affects more than the object itself. Active changes, direct or through a new parent, go to the
 * engine's PropagateActive with the parent's state.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Engine.h"

namespace platform {

SceneObject::SceneObject(std::string name, uint64_t seq)
    : name_(std::move(name)), transform_(*this), creationSeq_(seq) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    if (!components_.empty()) ++tagEpoch_;
    Engine::Get().TagChanged(this, old);
}

void SceneObject::SetActive(bool active) {
    // An object awaiting destruction may record the flag as true, but the change is not
    // propagated.
    if (activeSelf_ == active || (destroyPending_ && active)) {
        activeSelf_ = active;
        return;
    }
    activeSelf_ = active;
    Transform* parent = transform_.Parent();
    // A root object has no parent to switch it off, so it counts as having an active one.
    Engine::Get().PropagateActive(this, parent ? parent->GameObject().ActiveInHierarchy() : true);
}

SceneObject* SceneObject::FindInDescendants(std::string_view name, bool includeInactive) const {
    for (Transform* t : transform_.Children()) {
        SceneObject& c = t->GameObject();
        // Skips the whole branch, since nothing below an inactive object is active.
        if (!includeInactive && !c.ActiveInHierarchy()) continue;
        if (c.Name() == name) return &c;
        if (SceneObject* found = c.FindInDescendants(name, includeInactive)) return found;
    }
    return nullptr;
}

void SceneObject::Attach(Component* c, uint32_t updateBucket) {
    c->gameObject_ = this;
    c->objectActive_ = activeInHierarchy_;
    components_.push_back(c);
    Component::NoteListenersChanged();
    Engine::Get().OnComponentAttached(c, updateBucket);
}

void SceneObject::RefreshActiveAfterReparent(bool wasActive) {
    Transform* parent = transform_.Parent();
    bool parentActive = parent ? parent->GameObject().ActiveInHierarchy() : true;
    if ((parentActive && activeSelf_) != wasActive) Engine::Get().PropagateActive(this, parentActive);
}

} // namespace platform
