#pragma once
// The placement data of every transform, side by side in a few arrays instead of inside the scene
// objects scattered over the heap. A crowded battle asks for thousands of world positions a frame;
// reading them from one dense block, with the parent a few entries away, is what keeps that cheap.
//
// World placements are kept lazily, without marking children when something moves: each entry
// remembers which version of its parent it was computed from, and a global change counter lets a
// placement checked since the last change be read without looking up the chain at all (drawing,
// where nothing moves, reads every placement that way).
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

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

class TransformStore {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    struct World {
        Affine2 matrix;
        float z = 0;
        float rotation = 0;
        Vec3 scale{1, 1, 1};
    };

    static TransformStore& Get() {
        static TransformStore store;
        return store;
    }

    uint32_t Allocate();
    void Free(uint32_t slot);
    void SetParent(uint32_t slot, uint32_t parentSlot) {
        nodes_[slot].parent = parentSlot;
        nodes_[slot].dirty = true;
        ++epoch_;
    }

    Vec3 LocalPosition(uint32_t s) const { return nodes_[s].local.position; }
    float LocalRotation(uint32_t s) const { return nodes_[s].local.rotation; }
    Vec3 LocalScale(uint32_t s) const { return nodes_[s].local.scale; }
    void SetLocalPosition(uint32_t s, Vec3 p) {
        Node& n = nodes_[s];
        if (n.local.position == p) return;
        n.local.position = p;
        Touch(n);
    }
    void SetLocalRotation(uint32_t s, float degrees);
    void SetLocalScale(uint32_t s, Vec3 v) {
        Node& n = nodes_[s];
        if (n.local.scale == v) return;
        n.local.scale = v;
        Touch(n);
    }

    // The world placement, brought up to date first.
    const World& WorldOf(uint32_t s) {
        if (nodes_[s].checkedAt != epoch_) Ensure(s);
        return nodes_[s].world;
    }
    // The inverse of the world matrix, kept until the placement changes: units that are children of
    // a group set their world position every frame, and the group never moves.
    const Affine2& InverseOf(uint32_t s);

    // World placement set through the parent kept here, so a unit moving its parts by their slots
    // never has to visit the scene objects; Transform's setters come through here as well, so both
    // ways give the same floats.
    void SetWorldPosition(uint32_t s, Vec3 world);
    void SetWorldRotation(uint32_t s, float degrees);
    Vec3 WorldPosition(uint32_t s) {
        const World& w = WorldOf(s);
        return {w.matrix.tx, w.matrix.ty, w.z};
    }

private:
    struct Local {
        Vec3 position{};
        float rotation = 0;
        Vec3 scale{1, 1, 1};
        float cos = 1, sin = 0; // of rotation, kept so a placement costs no trigonometry
    };
    // One entry holds all a placement needs, so reading one costs one or two cache lines.
    struct alignas(64) Node {
        World world;
        Local local;
        uint32_t parent = kNone;
        uint32_t version = 0;     // bumped whenever the world placement is recomputed
        uint32_t parentSeen = 0;  // the parent's version this placement was computed from
        uint32_t inverseOf = 0;   // version the cached inverse belongs to (0: none)
        uint64_t checkedAt = 0;   // epoch_ at which the placement was last known current
        bool dirty = true;        // the local values changed since the last computation
    };

    void Touch(Node& n) {
        n.dirty = true;
        ++epoch_;
    }
    void Ensure(uint32_t s);
    void Recompute(uint32_t s);

    std::vector<Node> nodes_;
    std::vector<Affine2> inverses_;
    std::vector<uint32_t> free_;
    uint64_t epoch_ = 1;
};

} // namespace platform
