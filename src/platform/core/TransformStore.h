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
//
// What every read and mark looks at first (flags, parent, whether the children lie in a row) sits
// in a small head apart from the placement itself, eight entries to a cache line: a unit's move
// marks its parts out of date through their heads alone, and their placements are fetched only
// when they are drawn.
//
// A move leaves the facing and size of everything below it alone: almost every change in a battle
// is a walking unit's move, so the store keeps "the shape is current" (matrix without its
// translation, rotation, scale) apart from "the placement is current". Bringing a moved entry up to
// date then recomputes only its translation, and its facing can be read without that. Each value
// is computed by the same expression from the same inputs whichever way it is brought up to date,
// so the floats are those of a full recomputation.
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

    // What drawing a sprite reads of a world placement, as a copy the store keeps where the draw
    // walk wants it (see AttachDrawn).
    struct Drawn {
        float tx = 0, ty = 0;
        float sx = 1, sy = 1;
        float rotation = 0;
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
        InvalidatePlace(s);
    }
    void SetLocalRotation(uint32_t s, float degrees) {
        if (locals_[s].rotation != degrees) Turn(s, degrees);
    }
    void SetLocalScale(uint32_t s, Vec3 v) {
        Local& l = locals_[s];
        if (l.scale == v) return;
        l.scale = v;
        InvalidateShape(s);
    }

    // The world placement, brought up to date first.
    const World& WorldOf(uint32_t s) {
        if (!(heads_[s].flags & kPlaced)) Ensure(s);
        return nodes_[s].world;
    }
    // World facing and size need only the shape: a unit reading its drawn body's facing right
    // after moving itself pays no recomputation.
    float WorldRotation(uint32_t s) {
        if (!(heads_[s].flags & kShaped)) Ensure(s);
        return nodes_[s].world.rotation;
    }
    Vec3 WorldScale(uint32_t s) {
        if (!(heads_[s].flags & kShaped)) Ensure(s);
        return nodes_[s].world.scale;
    }
    // Asks for an entry's lines ahead of reading it: drawing visits thousands of placements a
    // frame by slot, several entries apart, which the hardware does not foresee.
    [[gnu::always_inline]] void Prefetch(uint32_t s) const {
        __builtin_prefetch(&heads_[s]);
        __builtin_prefetch(&nodes_[s]);
        __builtin_prefetch(&locals_[s]);
    }
    // The parts of that a unit moving its parts by slot reads besides: the local values of one
    // placed through its parent, the inverse of that parent.
    [[gnu::always_inline]] void PrefetchLocal(uint32_t s) const { __builtin_prefetch(&locals_[s]); }
    [[gnu::always_inline]] void PrefetchInverse(uint32_t s) const { __builtin_prefetch(&inverses_[s]); }
    // Only the lines a world read touches (the head says whether the placement is current), for a
    // caller walking many placements ahead of reading.
    void PrefetchWorld(uint32_t s) const {
        __builtin_prefetch(&heads_[s]);
        __builtin_prefetch(&nodes_[s]);
    }
    // Marks kept on an entry for the one reader that must tell, for every entry it reads each frame,
    // whether the placement may have changed since it last read it: the physics push, which
    // otherwise reads every standing collider's placement a frame to find it unchanged. A mark is
    // cleared with the placement (whatever may change it clears the entry's place flags) and set
    // only by that reader, on an entry it has just read. There are two, so that a reader visiting
    // an entry more than once in a pass (two colliders on one object) can hand the mark from one
    // to the other and still see in the second visit what the first one saw.
    static constexpr uint8_t kReadMarkA = 32, kReadMarkB = 64;
    // Moves the mark `from` to `to` if it is set; false (and nothing changed) if not.
    bool PassReadMark(uint32_t s, uint8_t from, uint8_t to) {
        uint8_t& f = heads_[s].flags;
        if (!(f & from)) return false;
        f = static_cast<uint8_t>((f & ~from) | to);
        return true;
    }
    // On an entry whose placement is current (just read with WorldOf) only.
    void SetReadMark(uint32_t s, uint8_t mark) { heads_[s].flags |= mark; }
    void ClearReadMarks(uint32_t s) { heads_[s].flags &= static_cast<uint8_t>(~(kReadMarkA | kReadMarkB)); }

    // The inverse of the world matrix, kept until the placement changes: units that are children of
    // a group set their world position every frame, and the group never moves. A moved entry keeps
    // the inverse of its shape, so only the translation is worked out again.
    const Affine2& InverseOf(uint32_t s) {
        if (heads_[s].flags & kInverse) return inverses_[s];
        return ComputeInverse(s);
    }

    // World placement set through the parent kept here, so a unit moving its parts by their slots
    // never has to visit the scene objects; Transform's setters come through here as well, so both
    // ways give the same floats.
    // Inline: a walking crowd sets thousands a frame, most of them through a parent already up to date.
    void SetWorldPosition(uint32_t s, Vec3 world) {
        const uint32_t p = heads_[s].parent;
        if (p == kNone) {
            SetLocalPosition(s, world);
            return;
        }
        const Vec2 local = InverseOf(p).Apply(world.XY());
        SetLocalPosition(s, {local.x, local.y, world.z - WorldOf(p).z});
    }
    void SetWorldRotation(uint32_t s, float degrees) {
        const uint32_t p = heads_[s].parent;
        SetLocalRotation(s, p == kNone ? degrees : degrees - WorldRotation(p));
    }
    Vec3 WorldPosition(uint32_t s) {
        const World& w = WorldOf(s);
        return {w.matrix.tx, w.matrix.ty, w.z};
    }

    // Brings the entry and everything below it up to date now. A unit that has just moved its
    // parts has their inputs (its own placement, their local values) at hand; the draw walk,
    // reading the parts one kind at a time across the whole crowd, would fetch each part's parent
    // and local values from memory again. The values are the ones a later read would compute.
    // Inline: a walking crowd does this for each unit every frame, and its parts have only moved.
    void EnsureTree(uint32_t s) {
        if (!(heads_[s].flags & kPlaced)) Ensure(s);
        const uint32_t span = heads_[s].span;
        if (span == 0) return;
        if (span == kLinked) return EnsureLinked(s);
        // In a row every entry's parent comes before it, so one pass in order finds each parent
        // current by the time its children are reached.
        for (uint32_t i = s + 1; i <= s + span; ++i) {
            Head& h = heads_[i];
            if (h.flags & kPlaced) continue;
            if ((h.flags & kShaped) && (h.parent == kNone || (heads_[h.parent].flags & kPlaced))) PlaceMoved(i, h);
            else Ensure(i);
        }
    }
    // How many entries right after `s` are all of what lies below it, or kNone when they are not
    // known to lie in a row: what a caller may ask for ahead of EnsureTree.
    uint32_t RowBelow(uint32_t s) const {
        const uint16_t span = heads_[s].span;
        return span == kLinked ? kNone : span;
    }
    // The placements of up to four entries from `s` on, to be written soon, and the local values
    // of the last of them: for a caller about to bring a row up to date (a hint only; entries
    // past the end are left alone).
    [[gnu::always_inline]] void PrefetchRow(uint32_t s, uint32_t count) const {
        if (count == 0 || s + count > nodes_.size()) return;
        const Node* n = nodes_.data() + s;
        __builtin_prefetch(n, 1);
        if (count > 1) __builtin_prefetch(n + 1, 1);
        if (count > 2) __builtin_prefetch(n + 2, 1);
        if (count > 3) __builtin_prefetch(n + 3, 1);
        __builtin_prefetch(locals_.data() + s + (count - 1));
    }

    // The draw walk visits placements by slot, several entries apart, one cache line each, for the
    // twenty bytes a sprite needs of them. So the store can keep a copy of those fields at a place
    // the walk chooses (beside its own entries, in the order it visits them): written wherever the
    // placement is, so it always holds the placement's current fields, and read, once the entry
    // is placed, in the walk's own order. One copy per entry: false if the entry has another.
    bool AttachDrawn(uint32_t s, Drawn* to) {
        Node& n = nodes_[s];
        if (n.drawn && n.drawn != to) return false;
        n.drawn = to;
        *to = DrawnOf(n.world);
        return true;
    }
    // The copy kept for the entry has moved to `to`.
    void MoveDrawn(uint32_t s, Drawn* to) {
        nodes_[s].drawn = to;
        *to = DrawnOf(nodes_[s].world);
    }
    // Stops the copy at `from`, if the entry still keeps one there (its slot may be someone
    // else's by now).
    void DetachDrawn(uint32_t s, const Drawn* from) {
        if (s < nodes_.size() && nodes_[s].drawn == from) nodes_[s].drawn = nullptr;
    }
    // Brings the placement up to date, and with it any copy of it.
    void EnsurePlaced(uint32_t s) {
        if (!(heads_[s].flags & kPlaced)) Ensure(s);
    }
    // Whether entries are placed, for a walk testing thousands in a row (see PlacedView).
    class PlacedView;
    PlacedView Placed() const;
    static Drawn DrawnOf(const World& w) { return {w.matrix.tx, w.matrix.ty, w.scale.x, w.scale.y, w.rotation}; }

private:
    struct Local {
        Vec3 position{};
        float rotation = 0;
        Vec3 scale{1, 1, 1};
        float cos = 1, sin = 0; // of rotation, kept so a placement costs no trigonometry
    };
    // What the flags of an entry promise, each about it and its ancestors' local values:
    enum : uint8_t {
        kPlaced = 1,        // the whole world placement agrees
        kShaped = 2,        // the world matrix without its translation, rotation and scale agree
        kInverse = 4,       // inverses_ holds the inverse of the world matrix
        kInverseShape = 8,  // inverses_ holds the inverse of the shape (its translation may be old)
        kSingular = 16,     // that shape has no inverse; the identity stands in for it
    };
    // Out of date below stays out of date: an entry without kPlaced has none below it without
    // kPlaced cleared too, and the same for kShaped. kPlaced implies kShaped, and the inverse flags
    // go with the placement and shape they were taken from; a read mark implies kPlaced.
    static constexpr uint8_t kPlaceFlags = kPlaced | kInverse | kReadMarkA | kReadMarkB;
    static constexpr uint8_t kAllFlags = kPlaceFlags | kShaped | kInverseShape | kSingular;

    // What says whether an entry is current, and where to look next.
    struct Head {
        uint32_t parent = kNone;
        // What lies below the entry: nothing (0); exactly the entries right after it, this many
        // (a tree made in one go from a recipe takes its entries in a row, and a walking unit's
        // move then marks its parts with a short loop); or kLinked, not known to be in a row, so
        // marking walks the links.
        uint16_t span = 0;
        uint8_t flags = 0;
    };
    static constexpr uint16_t kLinked = UINT16_MAX;
    static_assert(sizeof(Head) == 8, "eight heads to a cache line");
    // The placement a read returns, in one cache line; the local values sit in their own array,
    // read only when the placement is recomputed or set.
    struct alignas(64) Node {
        World world;
        uint32_t firstChild = kNone;
        uint32_t nextSibling = kNone;
        uint32_t prevSibling = kNone;
        Drawn* drawn = nullptr; // the copy for the draw walk, if one is kept
    };
    static_assert(sizeof(Node) == 64, "a placement entry is one cache line");

    // Marks the placement of the entry and everything below it out of date; their shapes stand.
    void InvalidatePlace(uint32_t s) {
        Head& h = heads_[s];
        if (!(h.flags & kPlaced)) return; // everything below is out of date already
        h.flags &= static_cast<uint8_t>(~kPlaceFlags);
        if (h.span != 0) InvalidateBelow(s, kPlaced, kPlaceFlags);
    }
    // Marks placement and shape of the entry and everything below it out of date.
    void InvalidateShape(uint32_t s) {
        Head& h = heads_[s];
        if (!(h.flags & kShaped)) return;
        h.flags = 0;
        if (h.span != 0) InvalidateBelow(s, kShaped, kAllFlags);
    }
    // Clears `clear` below `top`, down to the entries already without `test`. An entry without
    // `test` holds none of `clear`, and neither does anything below it (see the flags), so
    // clearing a whole row of entries does exactly what the walk down to where they stop does.
    void InvalidateBelow(uint32_t top, uint8_t test, uint8_t clear) {
        const uint32_t span = heads_[top].span;
        if (span == kLinked) return InvalidateLinked(top, test, clear);
        const uint8_t keep = static_cast<uint8_t>(~clear);
        Head* h = &heads_[top + 1];
        for (uint32_t i = 0; i < span; ++i) h[i].flags &= keep;
    }
    void InvalidateLinked(uint32_t top, uint8_t test, uint8_t clear);
    // Keep `span` true as `child`, with everything below it, joins or leaves the entries above.
    void GrowSpans(uint32_t parent, uint32_t child);
    void ForgetSpans(uint32_t parent);
    const Affine2& ComputeInverse(uint32_t s);
    void Unlink(uint32_t s);
    void Turn(uint32_t s, float degrees);
    void Ensure(uint32_t s);
    void EnsureLinked(uint32_t top);
    // An entry that has only moved, below a current parent (or none): its translation, by the
    // very terms of the full product in RecomputeShape.
    [[gnu::always_inline]] void PlaceMoved(uint32_t s, Head& h) {
        const Local& l = locals_[s];
        World& w = nodes_[s].world;
        if (h.parent != kNone) {
            const World& p = nodes_[h.parent].world;
            w.matrix.tx = p.matrix.a * l.position.x + p.matrix.c * l.position.y + p.matrix.tx;
            w.matrix.ty = p.matrix.b * l.position.x + p.matrix.d * l.position.y + p.matrix.ty;
            w.z = p.z + l.position.z;
        } else {
            w.matrix.tx = l.position.x;
            w.matrix.ty = l.position.y;
            w.z = l.position.z;
        }
        if (Drawn* d = nodes_[s].drawn) {
            d->tx = w.matrix.tx;
            d->ty = w.matrix.ty;
        }
        h.flags |= kPlaced;
    }
    void Recompute(uint32_t s);
    void RecomputeShape(uint32_t s);

    std::vector<Head> heads_;
    std::vector<Node> nodes_;
    std::vector<Local> locals_;
    std::vector<Affine2> inverses_;
    std::vector<uint32_t> free_;

    static TransformStore store_;
};

// It holds the heads' address, which stays put until an entry is allocated: a walk that may
// allocate takes a fresh view after. Asking the store itself each time would read that address
// again for every entry, as the compiler cannot tell the walk's own writes do not move it.
class TransformStore::PlacedView {
public:
    explicit PlacedView(const Head* heads) : heads_(heads) {}
    [[gnu::always_inline]] bool operator()(uint32_t s) const { return heads_[s].flags & kPlaced; }

private:
    const Head* heads_;
};
inline TransformStore::PlacedView TransformStore::Placed() const { return PlacedView(heads_.data()); }

SIEGELINE_CONSTINIT inline TransformStore TransformStore::store_;

} // namespace platform
