#pragma once
// A collider gives its object an outline on the map: for the point hit test (taps) and, when it is
// a trigger area, for enter and leave callbacks from every other collider that overlaps it.
// Callbacks go to the components of the area's object and of its nearest PhysicsBody ancestor.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/ContactEvent.h"
#include "platform/physics/Shape.h"

namespace platform {

class Collider : public Component {
public:
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Layers this collider is on, and (for an area) the layers it sees.
    uint32_t LayerBits() const { return layerBits_; }
    void SetLayerBits(uint32_t bits);
    uint32_t AreaMask() const { return areaMask_; }
    void SetAreaMask(uint32_t mask);
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    virtual Shape WorldShape() const = 0;
    // Whether a map point lies inside (boundary included).
    bool ContainsPoint(Vec2 world) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    ProxyId Proxy() const { return proxy_; }
    bool Registered() const { return registered_; }

protected:
    // Tells the physics system's per-frame feed that the outline changed.
    void OutlineChanged();

private:
    friend class PhysicsSystem;
    void Reregister();
    // For an area: the components that hear its callbacks (its object's, then its nearest
    // body's, each in order, only kinds with trigger steps of their own), as of listenersEpoch_.
    std::vector<Ref<Component>> listeners_;
    uint64_t listenersEpoch_ = UINT64_MAX;
    bool isTrigger_ = false;
    uint32_t layerBits_ = 1;
    uint32_t areaMask_ = 0xFFFFFFFFu;
    Vec2 offset_{};
    ProxyId proxy_ = 0;
    bool registered_ = false;
};

class CircleCollider final : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r < 0 ? 0 : r;
        OutlineChanged();
    }
    // The radius grows with the larger of the object's x and y scale.
    Shape WorldShape() const override;

private:
    float radius_ = 0.5f;
};

class BoxCollider final : public Collider {
public:
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 s) {
        size_ = s;
        OutlineChanged();
    }
    Shape WorldShape() const override;

private:
    Vec2 size_{1, 1};
};

// Marks the object that hears the trigger callbacks of the collider areas below it.
class PhysicsBody final : public Component {};

} // namespace platform
