#pragma once
// Steps the trigger areas each frame and answers "what is under this point?". Also turns a press
// and release on a world collider into OnPointerDown / OnPointerUp(AsButton) on its object.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TransformStore.h"
#include "platform/physics/TriggerOther.h"
#include "platform/physics/TriggerSolver.h"

namespace platform {

class Collider;
class SceneObject;

struct HitResult {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    Vec2 point;
    explicit operator bool() const { return collider != nullptr; }
};

class PhysicsSystem final : public EngineSystem {
public:
    static PhysicsSystem& Get();

    void Input(const RawInput& input) override;
    void Physics() override;
    void Reset() override;

    // The collider drawn on top at the map point, trigger areas ignored; the background is last.
    HitResult HitTest(Vec2 world, uint32_t layerMask = 0xFFFFFFFFu) const;

    // Called by Collider.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void SetEnabled(Collider* c, bool enabled);
    bool InContact(const Collider& area, const Collider& other) const;
    void Refeed(Collider* c);

private:
    void Dispatch(const ContactEvent& e);
    static const std::vector<Ref<Component>>& ListenersOf(Collider& area);
    static int DrawPriority(const SceneObject& o);

    // What the per-frame shape push needs of each collider, copied out of it and kept by proxy:
    // the push then walks this array, the solver's proxies and (since colliders and their
    // placements are made together) the placement store in the same order, instead of visiting
    // thousands of scattered objects. A crowd's push is bound by the bytes it reads, so the feed
    // holds only what a walking unit's circle needs each frame, four to a line; the outline's
    // sizes wait apart (outline_) until its scale changes.
    struct Feed {
        uint32_t slot = 0; // in the placement store
        // A circle's scale (the larger of the placement's x and y) as the push last gave the
        // solver its radius from; NaN (never equal) until then, and whenever the collider
        // changes, which sends the next push the long way. kBoxMark for a box (never a scale).
        float pushedScale = std::numeric_limits<float>::quiet_NaN();
        Vec2 offset{};
    };
    static_assert(sizeof(Feed) == 16, "four feeds to a line");
    static constexpr float kBoxMark = -1.0f;
    struct Outline {
        bool box = false;
        Vec2 extent{}; // a circle's radius in x, a box's size
    };
    // Whose proxy it is, and all that dispatch and the listeners ask of the other side of a
    // contact but whether it is still switched on: its object, that object's handle and tag. At
    // 10,000 walkers each of those was a wait on a line of its own for every event; kept here, a
    // leave reads this record alone and an arrival this and the collider's flags. The handle
    // never changes while the object lives; the tag is taken again if any tag changed since.
    // Aligned, so that no record straddles two lines: the array's start from the heap is only
    // 16-byte aligned, and half the records would then need a second line, one not asked for.
    struct alignas(32) Owner {
        Collider* collider = nullptr;
        SceneObject* object = nullptr;
        uint32_t objectSlot = 0, objectGeneration = 0;
        uint32_t tag = 0;      // TriggerOther::TagKeyOf the object's tag ...
        uint32_t tagEpoch = 0; // ... as of this SceneObject::TagEpoch (its low half)
    };
    static_assert(sizeof(Owner) == 32, "two records to a line");
    // The record of the other side, its tag brought up to date first.
    static bool TagStale(const Owner& o) { return o.tagEpoch != static_cast<uint32_t>(SceneObject::TagEpoch()); }
    static void RetakeTag(Owner& o);
    static TriggerOther OtherOf(Owner& o) {
        if (TagStale(o)) RetakeTag(o);
        return TriggerOther(o.collider, o.object, o.objectSlot, o.objectGeneration, o.tag);
    }
    void Refill(ProxyId id, Collider* c);
    Shape ShapeOf(ProxyId id) const;
    void PushShapes();
    template <bool kAskAhead> void PushShapesFrom();
    // Whether a shape pushed can be passed by while its placement stands: pushing it again would
    // give the solver the very floats it has. Not so for a NaN, which never equals itself.
    static bool Settled(const Shape& s) {
        return s.center == s.center && s.radius == s.radius && s.halfExtents == s.halfExtents &&
               s.rotationDeg == s.rotationDeg;
    }
    void SetLive(ProxyId id, bool live) {
        uint64_t& word = live_[id / 64];
        const uint64_t bit = uint64_t{1} << (id % 64);
        if (bool(word & bit) == live) return;
        word ^= bit;
        if (live)
            ++liveCount_;
        else
            --liveCount_;
    }
    bool IsLive(ProxyId id) const { return live_[id / 64] >> (id % 64) & 1; }
    Collider* ColliderOf(ProxyId id) const { return id < owners_.size() ? owners_[id].collider : nullptr; }

    TriggerSolver solver_;
    std::vector<Feed> feed_;    // by proxy
    std::vector<Outline> outline_; // by proxy
    // A bit per proxy, set while its collider is switched on (its feed holds nothing else). A battle keeps pools of switched-off
    // units and effects whose proxies outnumber the live ones; the push walks only the set bits.
    std::vector<uint64_t> live_;
    size_t liveCount_ = 0;
    // The placement store's read mark the next push hands on to (the other one is what the last
    // push left): see PushShapesFrom.
    uint8_t pushMark_ = TransformStore::kReadMarkA;
    std::vector<Owner> owners_; // by proxy
    std::vector<ContactEvent> events_;
    std::vector<ContactEvent> dispatching_;
    std::vector<Ref<Component>> listeners_;
    mutable std::vector<ProxyId> hits_;
    Ref<SceneObject> pressed_;
    // Colliders switched off or removed since the last step: until one is, every contact the step
    // reported still stands.
    size_t silencedSinceStep_ = 0;
};

} // namespace platform
