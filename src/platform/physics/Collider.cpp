/*
 * Turns a collider's settings and its object's transform into a world outline, and passes its
 * lifecycle on to the physics system. Awake registers a proxy, enabling and disabling switch it,
 * and destruction removes it. Offset changes only refresh the outline, while trigger, layer or
 * mask changes replace the proxy.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    Reregister();
}
void Collider::SetLayerBits(uint32_t bits) {
    if (bits == layerBits_) return;
    layerBits_ = bits;
    Reregister();
}
void Collider::SetAreaMask(uint32_t mask) {
    if (mask == areaMask_) return;
    areaMask_ = mask;
    Reregister();
}

// The solver fixes a proxy's kind at Add; a change of kind makes a new proxy (contacts start afresh).
void Collider::Reregister() {
    // Before registration the new value just waits in its field for Register to read.
    if (!registered_) return;
    PhysicsSystem::Get().Unregister(this);
    PhysicsSystem::Get().Register(this);
    // Register leaves the new proxy switched off.
    if (IsActiveAndEnabled()) PhysicsSystem::Get().SetEnabled(this, true);
}

void Collider::SetOffset(Vec2 offset) {
    offset_ = offset;
    OutlineChanged();
}

void Collider::OutlineChanged() { PhysicsSystem::Get().Refeed(this); }

void Collider::Awake() { PhysicsSystem::Get().Register(this); }
void Collider::OnEnable() { PhysicsSystem::Get().SetEnabled(this, true); }
void Collider::OnDisable() { PhysicsSystem::Get().SetEnabled(this, false); }
void Collider::OnDestroy() { PhysicsSystem::Get().Unregister(this); }

bool Collider::ContainsPoint(Vec2 p) const {
    Shape s = WorldShape();
    if (s.kind == Shape::Kind::Circle) return (p - s.center).SqrMagnitude() <= s.radius * s.radius;
    // Turning the point back by the box's rotation lets the test compare along the box's own axes.
    Vec2 local = Rotate(p - s.center, -s.rotationDeg);
    return std::fabs(local.x) <= s.halfExtents.x && std::fabs(local.y) <= s.halfExtents.y;
}

Shape CircleCollider::WorldShape() const {
    const Transform& t = GameObject().GetTransform();
    Vec3 scale = t.LossyScale();
    // The larger scale keeps the outline a circle: radius 0.5 at scale (2, -3) gives 1.5.
    float k = std::max(std::fabs(scale.x), std::fabs(scale.y));
    Vec2 center = t.TransformPoint(Vec3(Offset())).XY();
    return Shape::MakeCircle(center, radius_ * k);
}

Shape BoxCollider::WorldShape() const {
    const Transform& t = GameObject().GetTransform();
    Vec3 scale = t.LossyScale();
    Vec2 center = t.TransformPoint(Vec3(Offset())).XY();
    // Absolute scale lets a mirrored object keep its outline size: width 1 at scale -2 gives half
    // extent 1.
    Vec2 half{size_.x * std::fabs(scale.x) * 0.5f, size_.y * std::fabs(scale.y) * 0.5f};
    return Shape::MakeBox(center, half, t.Rotation());
}

} // namespace platform
