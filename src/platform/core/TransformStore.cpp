#include "platform/core/TransformStore.h"

#include <algorithm>
#include <functional>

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
    // The lowest free entry first: a tree made after a scene was cleared then takes its entries
    // in a row, in the order it is made, as on a fresh store.
    if (!free_.empty()) {
        std::pop_heap(free_.begin(), free_.end(), std::greater<>());
        uint32_t s = free_.back();
        free_.pop_back();
        return s;
    }
    heads_.emplace_back();
    nodes_.emplace_back();
    locals_.emplace_back();
    inverses_.emplace_back();
    return static_cast<uint32_t>(nodes_.size() - 1);
}

void TransformStore::GrowSpans(uint32_t parent, uint32_t child) {
    // Each entry above gains the child's entries; it stays a row only if it was one and they come
    // right after its own.
    const uint32_t childSpan = heads_[child].span;
    const uint32_t grownBy = 1u + childSpan;
    for (uint32_t a = parent; a != kNone; a = heads_[a].parent) {
        Head& h = heads_[a];
        const uint32_t grown = h.span + grownBy;
        const bool row = childSpan != kLinked && h.span != kLinked && a + h.span + 1 == child && grown < kLinked;
        h.span = row ? static_cast<uint16_t>(grown) : kLinked;
    }
}

void TransformStore::ForgetSpans(uint32_t parent) {
    // What is left above may have a gap now: walk the links there from now on.
    heads_[parent].span = nodes_[parent].firstChild == kNone ? 0 : kLinked;
    for (uint32_t a = heads_[parent].parent; a != kNone; a = heads_[a].parent) heads_[a].span = kLinked;
}

void TransformStore::Unlink(uint32_t s) {
    Head& h = heads_[s];
    if (h.parent == kNone) return;
    Node& n = nodes_[s];
    if (n.prevSibling != kNone) nodes_[n.prevSibling].nextSibling = n.nextSibling;
    else nodes_[h.parent].firstChild = n.nextSibling;
    if (n.nextSibling != kNone) nodes_[n.nextSibling].prevSibling = n.prevSibling;
    ForgetSpans(h.parent);
    h.parent = n.nextSibling = n.prevSibling = kNone;
}

void TransformStore::SetParent(uint32_t s, uint32_t parentSlot) {
    Unlink(s);
    if (parentSlot != kNone) {
        GrowSpans(parentSlot, s);
        Node& n = nodes_[s];
        Node& p = nodes_[parentSlot];
        heads_[s].parent = parentSlot;
        n.nextSibling = p.firstChild;
        if (p.firstChild != kNone) nodes_[p.firstChild].prevSibling = s;
        p.firstChild = s;
    }
    InvalidateShape(s);
}

void TransformStore::Free(uint32_t s) {
    Unlink(s);
    // Children outliving their parent's entry (the engine detaches them first) become roots.
    while (nodes_[s].firstChild != kNone) SetParent(nodes_[s].firstChild, kNone);
    heads_[s] = Head{};
    nodes_[s] = Node{};
    locals_[s] = Local{};
    free_.push_back(s);
    std::push_heap(free_.begin(), free_.end(), std::greater<>());
}

void TransformStore::Turn(uint32_t s, float degrees) {
    Local& l = locals_[s];
    l.rotation = degrees;
    l.cos = 1;
    l.sin = 0;
    if (degrees != 0.0f) {
        float r = degrees * kDeg2Rad;
        l.cos = std::cos(r);
        l.sin = std::sin(r);
    }
    InvalidateShape(s);
}

// Inlined into Ensure: nearly every entry brought up to date in a frame has only moved.
inline __attribute__((always_inline)) void TransformStore::Recompute(uint32_t s) {
    Head& h = heads_[s];
    if (h.flags & kShaped) return PlaceMoved(s, h);
    RecomputeShape(s);
}

void TransformStore::RecomputeShape(uint32_t s) {
    Head& h = heads_[s];
    const Local& l = locals_[s];
    World& w = nodes_[s].world;
    const Affine2 local{l.cos * l.scale.x, l.sin * l.scale.x, -l.sin * l.scale.y, l.cos * l.scale.y,
                        l.position.x, l.position.y};
    if (h.parent != kNone) {
        const World& p = nodes_[h.parent].world;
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
    if (Drawn* d = nodes_[s].drawn) *d = DrawnOf(w);
    h.flags = kPlaced | kShaped;
}

void TransformStore::Ensure(uint32_t s) {
    const uint32_t p = heads_[s].parent;
    if (p != kNone && !(heads_[p].flags & kPlaced)) Ensure(p);
    Recompute(s);
}

void TransformStore::EnsureLinked(uint32_t top) {
    // Depth first through the links, parents before their children, as InvalidateLinked walks.
    uint32_t at = nodes_[top].firstChild;
    if (at == kNone) return;
    while (at != top) {
        if (!(heads_[at].flags & kPlaced)) Recompute(at);
        if (nodes_[at].firstChild != kNone) {
            at = nodes_[at].firstChild;
            continue;
        }
        while (at != top && nodes_[at].nextSibling == kNone) at = heads_[at].parent;
        if (at != top) at = nodes_[at].nextSibling;
    }
}

const Affine2& TransformStore::ComputeInverse(uint32_t s) {
    const World& w = WorldOf(s);
    Head& h = heads_[s];
    Affine2& r = inverses_[s];
    if (!(h.flags & kInverseShape)) {
        r = w.matrix.Inverse();
        // Inverse's own test: a singular shape keeps the identity whatever the translation.
        if (w.matrix.a * w.matrix.d - w.matrix.b * w.matrix.c == 0.0f) h.flags |= kSingular;
        h.flags |= kInverseShape;
    } else if (!(h.flags & kSingular)) {
        // The shape's inverse stands; the translation by the same terms as Affine2::Inverse.
        r.tx = -(r.a * w.matrix.tx + r.c * w.matrix.ty);
        r.ty = -(r.b * w.matrix.tx + r.d * w.matrix.ty);
    }
    h.flags |= kInverse;
    return r;
}

void TransformStore::InvalidateLinked(uint32_t top, uint8_t test, uint8_t clear) {
    // Depth first through the links, without a stack: down to a first child while the entries are
    // current, else on to the next sibling, climbing back toward `top` when a row is done.
    const uint8_t keep = static_cast<uint8_t>(~clear);
    uint32_t at = nodes_[top].firstChild;
    while (at != top) {
        Head& h = heads_[at];
        if (h.flags & test) {
            h.flags &= keep;
            if (nodes_[at].firstChild != kNone) {
                at = nodes_[at].firstChild;
                continue;
            }
        }
        while (at != top && nodes_[at].nextSibling == kNone) at = heads_[at].parent;
        if (at != top) at = nodes_[at].nextSibling;
    }
}

} // namespace platform
