/*
 * Moves scene objects within the hierarchy and converts between local and world space. Parent and
 * child links live here, while placements live in TransformStore under slot_. LinkParent updates
 * parent_ and the store together; the methods here keep children_ or the engine's root list in
 * step around it.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace platform {

void Transform::SetPosition(Vec3 world) { TransformStore::Get().SetWorldPosition(slot_, world); }

void Transform::SetRotation(float worldDegrees) { TransformStore::Get().SetWorldRotation(slot_, worldDegrees); }

Vec2 Transform::Up() const { return Rotate({0, 1}, Rotation()); }

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec2 p = LocalToWorld().Apply(local.XY());
    return {p.x, p.y, Position().z + local.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec2 p = TransformStore::Get().InverseOf(slot_).Apply(world.XY());
    return {p.x, p.y, world.z - Position().z};
}

// Leaves the transform in neither a parent's list nor the root list, so SetParent adds it to one
// straight after.
void Transform::DetachFromParent() {
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
        LinkParent(nullptr);
    } else {
        Engine::Get().RemoveRoot(owner_);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return; // would make a cycle
    Component::NoteListenersChanged();
    // World values and the active state are read before the detach, because relinking changes what
    // they resolve to.
    Vec3 pos = Position();
    float rot = Rotation();
    Vec3 scale = LossyScale();
    bool wasActive = owner_->ActiveInHierarchy();
    DetachFromParent();
    LinkParent(parent);
    if (parent) {
        parent->children_.push_back(this);
    } else {
        Engine::Get().AddRoot(owner_);
    }
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        if (parent) {
            Vec3 ps = parent->LossyScale();
            // A zero parent scale cannot be divided out, so the world value is kept as the local
            // one. Otherwise world scale 6 under parent scale 2 gives local 3.
            auto safe = [](float v, float p) { return p != 0.0f ? v / p : v; };
            SetLocalScale({safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)});
        } else {
            SetLocalScale(scale);
        }
    }
    owner_->RefreshActiveAfterReparent(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes the first child matching each name and does not backtrack. An empty path returns this
// transform, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->owner_->Name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(at);
}

int Transform::SiblingIndex() const {
    const auto& sib = parent_ ? parent_->children_ : Engine::Get().RootTransforms();
    auto it = std::find(sib.begin(), sib.end(), this);
    return it == sib.end() ? 0 : static_cast<int>(it - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // Clamped after the erase, so size() is the last valid position: among four siblings,
    // SetAsLastSibling's huge index becomes 3.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

} // namespace platform
