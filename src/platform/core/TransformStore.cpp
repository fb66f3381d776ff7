#include "platform/core/TransformStore.h"

namespace platform {

Affine2 Affine2::Inverse() const {
    float det = a * d - b * c;
    if (det == 0.0f) return {};
    float id = 1.0f / det;
    Affine2 r;
    r.a = d * id;
    r.b = -b * id;
    r.c = -c * id;
    r.d = a * id;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine2 Affine2::Trs(Vec2 t, float degrees, Vec2 s) {
    float cs = 1, sn = 0;
    if (degrees != 0.0f) {
        float r = degrees * kDeg2Rad;
        cs = std::cos(r);
        sn = std::sin(r);
    }
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

uint32_t TransformStore::Allocate() {
    if (!free_.empty()) {
        uint32_t s = free_.back();
        free_.pop_back();
        return s;
    }
    nodes_.emplace_back();
    locals_.emplace_back();
    inverses_.emplace_back();
    return static_cast<uint32_t>(nodes_.size() - 1);
}

void TransformStore::Unlink(uint32_t s) {
    Node& n = nodes_[s];
    if (n.parent == kNone) return;
    if (n.prevSibling != kNone) nodes_[n.prevSibling].nextSibling = n.nextSibling;
    else nodes_[n.parent].firstChild = n.nextSibling;
    if (n.nextSibling != kNone) nodes_[n.nextSibling].prevSibling = n.prevSibling;
    n.parent = n.nextSibling = n.prevSibling = kNone;
}

void TransformStore::SetParent(uint32_t s, uint32_t parentSlot) {
    Unlink(s);
    if (parentSlot != kNone) {
        Node& n = nodes_[s];
        Node& p = nodes_[parentSlot];
        n.parent = parentSlot;
        n.nextSibling = p.firstChild;
        if (p.firstChild != kNone) nodes_[p.firstChild].prevSibling = s;
        p.firstChild = s;
    }
    Invalidate(s);
}

void TransformStore::Free(uint32_t s) {
    Unlink(s);
    // Children outliving their parent's entry (the engine detaches them first) become roots.
    while (nodes_[s].firstChild != kNone) SetParent(nodes_[s].firstChild, kNone);
    nodes_[s] = Node{};
    locals_[s] = Local{};
    free_.push_back(s);
}

void TransformStore::SetLocalRotation(uint32_t s, float degrees) {
    Local& l = locals_[s];
    if (l.rotation == degrees) return;
    l.rotation = degrees;
    l.cos = 1;
    l.sin = 0;
    if (degrees != 0.0f) {
        float r = degrees * kDeg2Rad;
        l.cos = std::cos(r);
        l.sin = std::sin(r);
    }
    Invalidate(s);
}

void TransformStore::Ensure(uint32_t s) {
    const uint32_t p = nodes_[s].parent;
    if (p != kNone && !nodes_[p].current) Ensure(p);
    Recompute(s);
}

void TransformStore::Recompute(uint32_t s) {
    Node& n = nodes_[s];
    const Local& l = locals_[s];
    World& w = n.world;
    const Affine2 local{l.cos * l.scale.x, l.sin * l.scale.x, -l.sin * l.scale.y, l.cos * l.scale.y,
                        l.position.x, l.position.y};
    if (n.parent != kNone) {
        const World& p = nodes_[n.parent].world;
        w.matrix = p.matrix * local;
        w.z = p.z + l.position.z;
        w.rotation = p.rotation + l.rotation;
        w.scale = {p.scale.x * l.scale.x, p.scale.y * l.scale.y, p.scale.z * l.scale.z};
    } else {
        w.matrix = local;
        w.z = l.position.z;
        w.rotation = l.rotation;
        w.scale = l.scale;
    }
    n.current = true;
    n.inverseCurrent = false;
}

void TransformStore::SetWorldPosition(uint32_t s, Vec3 world) {
    const uint32_t p = nodes_[s].parent;
    if (p == kNone) {
        SetLocalPosition(s, world);
        return;
    }
    const Vec2 local = InverseOf(p).Apply(world.XY());
    SetLocalPosition(s, {local.x, local.y, world.z - WorldOf(p).z});
}

void TransformStore::SetWorldRotation(uint32_t s, float degrees) {
    const uint32_t p = nodes_[s].parent;
    SetLocalRotation(s, p == kNone ? degrees : degrees - WorldOf(p).rotation);
}

const Affine2& TransformStore::ComputeInverse(uint32_t s) {
    const World& w = WorldOf(s);
    Node& n = nodes_[s];
    if (!n.inverseCurrent) {
        inverses_[s] = w.matrix.Inverse();
        n.inverseCurrent = true;
    }
    return inverses_[s];
}

void TransformStore::InvalidateBelow(uint32_t top) {
    // Depth first through the links, without a stack: down to a first child while the entries are
    // current, else on to the next sibling, climbing back toward `top` when a row is done.
    uint32_t at = nodes_[top].firstChild;
    while (at != top) {
        Node& n = nodes_[at];
        if (n.current) {
            n.current = false;
            if (n.firstChild != kNone) {
                at = n.firstChild;
                continue;
            }
        }
        while (at != top && nodes_[at].nextSibling == kNone) at = nodes_[at].parent;
        if (at != top) at = nodes_[at].nextSibling;
    }
}

} // namespace platform
