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
    inverses_.emplace_back();
    return static_cast<uint32_t>(nodes_.size() - 1);
}

void TransformStore::Free(uint32_t s) {
    nodes_[s] = Node{};
    free_.push_back(s);
}

void TransformStore::SetLocalRotation(uint32_t s, float degrees) {
    Node& n = nodes_[s];
    Local& l = n.local;
    if (l.rotation == degrees) return;
    l.rotation = degrees;
    l.cos = 1;
    l.sin = 0;
    if (degrees != 0.0f) {
        float r = degrees * kDeg2Rad;
        l.cos = std::cos(r);
        l.sin = std::sin(r);
    }
    Touch(n);
}

void TransformStore::Ensure(uint32_t s) {
    const uint32_t p = nodes_[s].parent;
    if (p != kNone && nodes_[p].checkedAt != epoch_) Ensure(p);
    Node& n = nodes_[s];
    if (n.dirty || (p != kNone && n.parentSeen != nodes_[p].version)) Recompute(s);
    n.checkedAt = epoch_;
}

void TransformStore::Recompute(uint32_t s) {
    Node& n = nodes_[s];
    const Local& l = n.local;
    World& w = n.world;
    const Affine2 local{l.cos * l.scale.x, l.sin * l.scale.x, -l.sin * l.scale.y, l.cos * l.scale.y,
                        l.position.x, l.position.y};
    if (n.parent != kNone) {
        const World& p = nodes_[n.parent].world;
        w.matrix = p.matrix * local;
        w.z = p.z + l.position.z;
        w.rotation = p.rotation + l.rotation;
        w.scale = {p.scale.x * l.scale.x, p.scale.y * l.scale.y, p.scale.z * l.scale.z};
        n.parentSeen = nodes_[n.parent].version;
    } else {
        w.matrix = local;
        w.z = l.position.z;
        w.rotation = l.rotation;
        w.scale = l.scale;
    }
    n.dirty = false;
    if (++n.version == 0) n.version = 1;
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

const Affine2& TransformStore::InverseOf(uint32_t s) {
    const World& w = WorldOf(s);
    Node& n = nodes_[s];
    if (n.inverseOf != n.version) {
        inverses_[s] = w.matrix.Inverse();
        n.inverseOf = n.version;
    }
    return inverses_[s];
}

} // namespace platform
