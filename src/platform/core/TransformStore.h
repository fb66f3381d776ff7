#pragma once
// The placement data of every transform, side by side in a few arrays instead of inside the scene
// objects scattered over the heap. A crowded battle asks for thousands of world positions a frame;
// reading them from one dense block, with the parent a few entries away, is what keeps that cheap.
//
// World placements are kept lazily: a change marks the entry and the entries below it out of date
// (stopping at any already out of date, since everything below one of those is too), and a read
// recomputes only what is marked, from the nearest current ancestor down. Reading a current
// placement costs one flag test and writes nothing, so drawing a crowd that has not moved since it
// was last read only streams through the entries. The links to children live here too, so marking
// never visits a scene object.
#include <cstdint>
#include <vector>

#include "platform/core/ConstInit.h"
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

    // Constant-initialised, so reaching it costs no first-use test on every call.
    static TransformStore& Get() { return store_; }

    uint32_t Allocate();
    void Free(uint32_t slot);
    void SetParent(uint32_t slot, uint32_t parentSlot);

    Vec3 LocalPosition(uint32_t s) const { return locals_[s].position; }
    float LocalRotation(uint32_t s) const { return locals_[s].rotation; }
    Vec3 LocalScale(uint32_t s) const { return locals_[s].scale; }
    void SetLocalPosition(uint32_t s, Vec3 p) {
        Local& l = locals_[s];
        if (l.position == p) return;
        l.position = p;
        Invalidate(s);
    }
    void SetLocalRotation(uint32_t s, float degrees);
    void SetLocalScale(uint32_t s, Vec3 v) {
        Local& l = locals_[s];
        if (l.scale == v) return;
        l.scale = v;
        Invalidate(s);
    }

    // The world placement, brought up to date first.
    const World& WorldOf(uint32_t s) {
        if (!nodes_[s].current) Ensure(s);
        return nodes_[s].world;
    }
    // Asks for an entry's lines ahead of reading it: drawing visits thousands of placements a
    // frame by slot, several entries apart, which the hardware does not foresee.
    void Prefetch(uint32_t s) const {
        __builtin_prefetch(&nodes_[s]);
        __builtin_prefetch(&locals_[s]);
    }
    // The inverse of the world matrix, kept until the placement changes: units that are children of
    // a group set their world position every frame, and the group never moves.
    const Affine2& InverseOf(uint32_t s) {
        const Node& n = nodes_[s];
        if (n.current && n.inverseCurrent) return inverses_[s];
        return ComputeInverse(s);
    }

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
    // What a read touches, in one cache line; the local values sit in their own array, read only
    // when the placement is recomputed or set.
    struct alignas(64) Node {
        World world;
        uint32_t parent = kNone;
        uint32_t firstChild = kNone;
        uint32_t nextSibling = kNone;
        uint32_t prevSibling = kNone;
        bool current = false;        // world agrees with the local values of it and its ancestors
        bool inverseCurrent = false; // inverses_ holds the inverse of this world matrix
    };
    static_assert(sizeof(Node) == 64, "a placement entry is one cache line");

    // Marks the entry and everything below it out of date.
    void Invalidate(uint32_t s) {
        Node& n = nodes_[s];
        if (!n.current) return; // everything below is out of date already
        n.current = false;
        if (n.firstChild != kNone) InvalidateBelow(s);
    }
    void InvalidateBelow(uint32_t s);
    const Affine2& ComputeInverse(uint32_t s);
    void Unlink(uint32_t s);
    void Ensure(uint32_t s);
    void Recompute(uint32_t s);

    std::vector<Node> nodes_;
    std::vector<Local> locals_;
    std::vector<Affine2> inverses_;
    std::vector<uint32_t> free_;

    static TransformStore store_;
};

SIEGELINE_CONSTINIT inline TransformStore TransformStore::store_;

} // namespace platform
