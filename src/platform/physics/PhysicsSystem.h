#pragma once
// Steps the trigger areas each frame and answers "what is under this point?". Also turns a press
// and release on a world collider into OnPointerDown / OnPointerUp(AsButton) on its object.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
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

    // What the per-frame shape push needs of each enabled collider, copied out of it, so the push
    // reads one dense array and the placement store instead of thousands of scattered objects.
    struct Feed {
        Collider* collider;
        ProxyId proxy;
        uint32_t slot; // in the placement store
        bool box;
        float radius;
        Vec2 size, offset;
    };
    static Feed FeedOf(Collider* c);
    static Shape ShapeOf(const Feed& f);
    void PushShapes();

    TriggerSolver solver_;
    std::vector<Collider*> byProxy_;
    std::vector<Feed> enabled_;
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
