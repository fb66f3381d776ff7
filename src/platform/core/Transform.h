#pragma once
// Position, facing and size of a scene object relative to its parent. Facing is a rotation in
// degrees about the axis perpendicular to the map, counter-clockwise.
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class SceneObject;

struct Affine2 {
    // x' = a x + c y + tx ; y' = b x + d y + ty
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2 Inverse() const;
    static Affine2 Trs(Vec2 t, float degrees, Vec2 s);
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    SceneObject& GameObject() const { return *owner_; }

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        MarkDirty();
    }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        MarkDirty();
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        MarkDirty();
    }

    Vec3 Position() const { return World().position; }
    void SetPosition(Vec3 worldPosition);
    float Rotation() const { return World().rotation; }
    void SetRotation(float worldDegrees);
    Vec3 LossyScale() const { return World().scale; }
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

private:
    friend class SceneObject;
    friend class Engine;
    void DetachFromParent();

    // The world placement is kept until this object or one above it moves: thousands of units ask
    // for their position several times a frame, and hierarchies are a few levels deep.
    struct WorldPlacement {
        Affine2 matrix;
        Vec3 position;
        float rotation = 0;
        Vec3 scale{1, 1, 1};
    };
    const WorldPlacement& World() const {
        if (dirty_) Recompute();
        return world_;
    }
    void Recompute() const;
    // A clean object has clean parents, so a dirty one has only dirty children: stop there.
    void MarkDirty() {
        if (dirty_) return;
        dirty_ = true;
        for (Transform* c : children_) c->MarkDirty();
    }
    mutable WorldPlacement world_;
    mutable bool dirty_ = true;

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
};

} // namespace platform
