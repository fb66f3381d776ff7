#pragma once
// Position, facing and size of a scene object relative to its parent. Facing is a rotation in
// degrees about the axis perpendicular to the map, counter-clockwise.
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/TransformStore.h"

namespace platform {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner), slot_(TransformStore::Get().Allocate()) {}
    ~Transform() { TransformStore::Get().Free(slot_); }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GameObject() const { return *owner_; }

    Vec3 LocalPosition() const { return TransformStore::Get().LocalPosition(slot_); }
    void SetLocalPosition(Vec3 p) { TransformStore::Get().SetLocalPosition(slot_, p); }
    float LocalRotation() const { return TransformStore::Get().LocalRotation(slot_); }
    void SetLocalRotation(float degrees) { TransformStore::Get().SetLocalRotation(slot_, degrees); }
    Vec3 LocalScale() const { return TransformStore::Get().LocalScale(slot_); }
    void SetLocalScale(Vec3 s) { TransformStore::Get().SetLocalScale(slot_, s); }

    Vec3 Position() const {
        const TransformStore::World& w = World();
        return {w.matrix.tx, w.matrix.ty, w.z};
    }
    void SetPosition(Vec3 worldPosition);
    float Rotation() const { return TransformStore::Get().WorldRotation(slot_); }
    void SetRotation(float worldDegrees);
    Vec3 LossyScale() const { return TransformStore::Get().WorldScale(slot_); }
    // The object's local up axis in the world.
    Vec2 Up() const;
    void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }

    Affine2 LocalToWorld() const { return World().matrix; }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* Parent() const { return parent_; }
    // With worldPositionStays the object keeps its place, facing and size on the map.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();
    // This transform's entry in the placement store (fixed for the object's life).
    uint32_t Slot() const { return slot_; }

private:
    friend class SceneObject;
    friend class Engine;
    void DetachFromParent();

    const TransformStore::World& World() const { return TransformStore::Get().WorldOf(slot_); }
    // Engine and SceneObject link parents through here, so the placement data follows.
    void LinkParent(Transform* parent) {
        parent_ = parent;
        TransformStore::Get().SetParent(slot_, parent ? parent->slot_ : TransformStore::kNone);
    }

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint32_t slot_;
};

} // namespace platform
